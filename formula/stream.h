#pragma once
// Little-endian field forms shared by every binary document.
// Reads are bounded: a short read, or a length or count that cannot fit in what
// remains of the stream, throws StreamError; document readers catch it and keep
// what they had.
#include <optional>
#include <stdexcept>

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include "formula/extended.h"

class StreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TStreamReader {
public:
    explicit TStreamReader(QIODevice* device);
    explicit TStreamReader(const QByteArray& bytes); // reads from its own copy

    qint32 readInt32();
    quint8 readByte();
    bool readBool() { return readByte() != 0; }
    Extended readExtended();
    double readDouble();            // 8-byte IEEE double
    qint16 readInt16();
    QByteArray readBytes(qint64 count);
    void skip(qint64 count) { readBytes(count); }

    qint64 remaining() const;
    bool atEnd() const { return remaining() <= 0; }
    qint64 position() const;
    // Throws unless `count` items of at least `itemSize` bytes can still follow.
    void requireAvailable(qint64 count, qint64 itemSize = 1) const;

private:
    QByteArray owned_;
    QIODevice* device_ = nullptr;
    qint64 pos_ = 0; // in owned_ when device_ is null
};

class TStreamWriter {
public:
    explicit TStreamWriter(QIODevice* device);
    explicit TStreamWriter(QByteArray* bytes);

    void writeInt32(qint32 value);
    void writeInt16(qint16 value);
    void writeByte(quint8 value);
    void writeBool(bool value) { writeByte(value ? 1 : 0); }
    void writeExtended(Extended value);
    void writeDouble(double value);
    void writeBytes(const QByteArray& bytes);
    void writeBytes(const char* data, qint64 size);

    bool ok() const { return ok_; } // false once a write failed

private:
    QIODevice* device_ = nullptr;
    QByteArray* bytes_ = nullptr;
    bool ok_ = true;
};

// PChar record: int32 n (length + 1, or 0 for no text), the characters and a NUL.
// No text is std::nullopt.
void WritePChar(TStreamWriter& stream, const std::optional<QString>& text);
std::optional<QString> ReadPChar(TStreamReader& stream);

// Short string: int32 n (length + 1, 0 for empty), the length byte, the characters.
// Longer texts are cut to 255 characters.
void WriteShortString(TStreamWriter& stream, const QString& text);
QString ReadShortString(TStreamReader& stream);

// An int32 count of records of at least `itemSize` bytes each; throws StreamError when
// it is negative or more than the rest of the stream can hold.
qint32 ReadRecordCount(TStreamReader& stream, qint64 itemSize);

// Long string: int32 byte count n, then n bytes of Windows-1252 text; n <= 0 is the
// empty string with no bytes after it. The writer writes 0 for an empty string.
void WriteLongString(TStreamWriter& stream, const QString& text);
QString ReadLongString(TStreamReader& stream);

// Blob: int32 size n, then n bytes; n <= 0 is empty and only the size is read.
void WriteBlob(TStreamWriter& stream, const QByteArray& bytes);
QByteArray ReadBlob(TStreamReader& stream);

// A rich-text document kept in memory as its stored bytes; stored as a blob.
class tRVF {
public:
    static tRVF CreateFromStream(TStreamReader& stream) { return tRVF{ReadBlob(stream)}; }
    static tRVF CreateCopy(const tRVF& source) { return source; }
    void WriteToStream(TStreamWriter& stream) const { WriteBlob(stream, Bytes); }
    QByteArray Bytes;
};

// String list: int32 count, then that many short strings.
void WriteStringList(TStreamWriter& stream, const QStringList& strings);
QStringList ReadStringList(TStreamReader& stream);
