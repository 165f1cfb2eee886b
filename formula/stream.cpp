/*
 * Reads and writes binary records over either a device or a byte array, with numbers stored lowest
 * byte first. Every read goes through readBytes, which checks the length against what remains and
 * throws StreamError, so the typed readers can index their bytes without checks. Writing does not
 * throw: the first failure clears ok_ and later writes do nothing. The text functions build on
 * these and put an int32 count before the bytes; each reader must be paired with the writer of the
 * same format.
 */
#include "formula/stream.h"

#include <cstring>

#include "formula/textcodec.h"

namespace {
constexpr qint32 kMaxRecordBytes = 256; // 255 characters and their NUL or length byte
}

TStreamReader::TStreamReader(QIODevice* device) : device_(device) {}

TStreamReader::TStreamReader(const QByteArray& bytes) : owned_(bytes) {}

// For a sequential device this is only what has arrived so far, so a read of data still under way
// is refused.
qint64 TStreamReader::remaining() const
{
    if (device_)
        return device_->isSequential() ? device_->bytesAvailable() : device_->size() - device_->pos();
    return owned_.size() - pos_;
}

qint64 TStreamReader::position() const
{
    return device_ ? device_->pos() : pos_;
}

// Divides instead of multiplying, so a huge count cannot overflow. With 10 bytes left and items of
// 4, 10 / 4 = 2, so a count of 3 throws. An item size of 0 lets any count from 0 up pass.
void TStreamReader::requireAvailable(qint64 count, qint64 itemSize) const
{
    if (count < 0 || itemSize < 0 || (itemSize > 0 && count > remaining() / itemSize))
        throw StreamError("stream: count beyond end of data");
}

QByteArray TStreamReader::readBytes(qint64 count)
{
    if (count < 0)
        throw StreamError("stream: negative length");
    requireAvailable(count);
    if (device_) {
        // A device can deliver less than it announced, hence the second check; by then its
        // position may have moved.
        QByteArray data = device_->read(count);
        if (data.size() != count)
            throw StreamError("stream: read past end");
        return data;
    }
    QByteArray data = owned_.mid(pos_, count);
    pos_ += count;
    return data;
}

// Built by shifts, so the result does not depend on the machine's byte order: 01 02 00 00 gives 1
// + 2 * 256 = 513. The bytes are widened to unsigned first, as a high top byte would not fit a
// signed shift.
qint32 TStreamReader::readInt32()
{
    const QByteArray b = readBytes(4);
    const auto* u = reinterpret_cast<const unsigned char*>(b.constData());
    return static_cast<qint32>(static_cast<quint32>(u[0]) | (static_cast<quint32>(u[1]) << 8) |
                               (static_cast<quint32>(u[2]) << 16) | (static_cast<quint32>(u[3]) << 24));
}

// The last cast brings back the sign: FE FF is 65534 unsigned and -2 here.
qint16 TStreamReader::readInt16()
{
    const QByteArray b = readBytes(2);
    const auto* u = reinterpret_cast<const unsigned char*>(b.constData());
    return static_cast<qint16>(static_cast<quint16>(u[0] | (u[1] << 8)));
}

quint8 TStreamReader::readByte()
{
    return static_cast<quint8>(readBytes(1).at(0));
}

Extended TStreamReader::readExtended()
{
    const QByteArray b = readBytes(10);
    return ExtendedFromBytes(reinterpret_cast<const std::uint8_t*>(b.constData()));
}

double TStreamReader::readDouble()
{
    const QByteArray b = readBytes(8);
    // Runs from the last byte to the first, so the first ends up lowest; memcpy then takes the
    // bits over unchanged as a double.
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | static_cast<unsigned char>(b[i]);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

TStreamWriter::TStreamWriter(QIODevice* device) : device_(device) {}

TStreamWriter::TStreamWriter(QByteArray* bytes) : bytes_(bytes) {}

// A partial write counts as a failure. Since nothing is written after it, the output stops there
// and has no gap with later records behind it.
void TStreamWriter::writeBytes(const char* data, qint64 size)
{
    if (!ok_)
        return;
    if (bytes_) {
        bytes_->append(data, size);
    } else if (!device_ || device_->write(data, size) != size) {
        ok_ = false;
    }
}

void TStreamWriter::writeBytes(const QByteArray& bytes)
{
    writeBytes(bytes.constData(), bytes.size());
}

void TStreamWriter::writeInt32(qint32 value)
{
    const auto u = static_cast<quint32>(value);
    const char b[4] = {char(u & 0xFF), char((u >> 8) & 0xFF), char((u >> 16) & 0xFF), char((u >> 24) & 0xFF)};
    writeBytes(b, 4);
}

void TStreamWriter::writeInt16(qint16 value)
{
    const auto u = static_cast<quint16>(value);
    const char b[2] = {char(u & 0xFF), char((u >> 8) & 0xFF)};
    writeBytes(b, 2);
}

void TStreamWriter::writeByte(quint8 value)
{
    const char b = static_cast<char>(value);
    writeBytes(&b, 1);
}

void TStreamWriter::writeExtended(Extended value)
{
    const ExtendedBytes b = ExtendedToBytes(value);
    writeBytes(reinterpret_cast<const char*>(b.data()), 10);
}

void TStreamWriter::writeDouble(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    char b[8];
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    writeBytes(b, 8);
}

// A missing text is a count of 0, an empty one a count of 1 and a NUL, so the two stay distinct.
// "ab" is written as count 3, a, b, NUL.
void WritePChar(TStreamWriter& stream, const std::optional<QString>& text)
{
    if (!text) {
        stream.writeInt32(0);
        return;
    }
    QByteArray bytes = ToWin1252(*text);
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    // With the NUL this makes 256 at most, the largest count ReadPChar accepts.
    bytes.truncate(255);
    stream.writeInt32(static_cast<qint32>(bytes.size() + 1));
    stream.writeBytes(bytes);
    stream.writeByte(0);
}

std::optional<QString> ReadPChar(TStreamReader& stream)
{
    const qint32 n = stream.readInt32();
    if (n == 0)
        return std::nullopt;
    // Tested before reading, so a damaged count does not swallow the records behind it.
    if (n < 0 || n > kMaxRecordBytes)
        throw StreamError("stream: bad text length");
    const QByteArray bytes = stream.readBytes(n);
    // Text ends at the first NUL; without one, all n bytes count.
    const int nul = bytes.indexOf('\0');
    return FromWin1252(nul >= 0 ? bytes.left(nul) : bytes);
}

// The count includes the length byte: "abc" is written as 4, 3, a, b, c. An empty text is the
// count 0 alone, without a length byte.
void WriteShortString(TStreamWriter& stream, const QString& text)
{
    QByteArray bytes = ToWin1252(text);
    bytes.truncate(255);
    if (bytes.isEmpty()) {
        stream.writeInt32(0);
        return;
    }
    stream.writeInt32(static_cast<qint32>(bytes.size() + 1));
    stream.writeByte(static_cast<quint8>(bytes.size()));
    stream.writeBytes(bytes);
}

QString ReadShortString(TStreamReader& stream)
{
    const qint32 n = stream.readInt32();
    if (n == 0)
        return QString();
    // A length no writer makes is damage.
    if (n < 0 || n > kMaxRecordBytes)
        throw StreamError("stream: bad string length");
    // Drops the length byte without comparing it; the count alone decides how much is read.
    QByteArray bytes = stream.readBytes(n).mid(1);
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return FromWin1252(bytes);
}

// Has no limit of 255 characters and no length byte or NUL, so ReadShortString and ReadPChar
// cannot read it.
void WriteLongString(TStreamWriter& stream, const QString& text)
{
    WriteBlob(stream, ToWin1252(text));
}

QString ReadLongString(TStreamReader& stream)
{
    return FromWin1252(ReadBlob(stream));
}

void WriteBlob(TStreamWriter& stream, const QByteArray& bytes)
{
    stream.writeInt32(static_cast<qint32>(bytes.size()));
    stream.writeBytes(bytes);
}

// A negative count gives an empty result here, whereas the short text readers throw on it.
QByteArray ReadBlob(TStreamReader& stream)
{
    const qint32 n = stream.readInt32();
    if (n <= 0)
        return QByteArray();
    return stream.readBytes(n); // throws when n is beyond the rest
}

void WriteStringList(TStreamWriter& stream, const QStringList& strings)
{
    stream.writeInt32(static_cast<qint32>(strings.size()));
    for (const QString& s : strings)
        WriteShortString(stream, s);
}

// For callers that read the records themselves. itemSize must be the smallest size a record can
// have; a larger value would refuse valid data.
qint32 ReadRecordCount(TStreamReader& stream, qint64 itemSize)
{
    const qint32 n = stream.readInt32();
    if (n < 0)
        throw StreamError("negative count");
    stream.requireAvailable(n, itemSize);
    return n;
}

QStringList ReadStringList(TStreamReader& stream)
{
    const qint32 count = stream.readInt32();
    QStringList list;
    if (count < 0)
        throw StreamError("stream: negative count");
    if (count == 0)
        return list;
    // Twelve bytes left allow 3 strings at most; a count of 4 throws before the first is read.
    stream.requireAvailable(count, 4); // every record is at least its int32
    for (qint32 i = 0; i < count; ++i)
        list.append(ReadShortString(stream));
    return list;
}
