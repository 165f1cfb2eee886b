#pragma once
// Ini files by the Windows rules: section and key names match case-insensitively,
// values are raw text (spaces and tabs trimmed, never quoted or escaped), sections and keys keep
// the order in which they were read or added. Text is Windows-1252.
// Changes stay in memory until Save() writes the whole file atomically.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class TIniFile {
public:
    TIniFile() = default;
    explicit TIniFile(const QString& fileName); // reads the file if it exists

    static TIniFile FromBytes(const QByteArray& bytes);
    void LoadFromBytes(const QByteArray& bytes);
    QByteArray ToBytes() const;

    const QString& FileName() const { return fileName_; }
    void SetFileName(const QString& fileName) { fileName_ = fileName; }
    bool Loaded() const { return loaded_; } // the file existed and was read

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Decimal, or hexadecimal with "$" or "0x"; the default when missing or malformed.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value); // "1" / "0"

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    QStringList ReadSections() const;
    QStringList ReadSection(const QString& section) const; // key names in order
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& key);
    void Clear();

    // Writes to FileName() (or the given name) through a temporary file renamed
    // into place: on failure the old file is left whole and false is returned.
    bool Save() const;
    bool SaveAs(const QString& fileName) const;

private:
    // A value written with line breaks keeps its further lines as raw lines after the
    // key (readers see the first line only, as Windows does); lines without "=" and
    // comments are kept the same way, so a file read and written again is unchanged.
    struct Entry {
        QString key;
        QString value;
        QStringList rawAfter;
    };
    struct Section {
        QString name;
        QStringList rawLead; // raw lines before the first key
        std::vector<Entry> entries;
    };
    Section* findSection(const QString& name);
    const Section* findSection(const QString& name) const;

    QString fileName_;
    bool loaded_ = false;
    std::vector<Section> sections_;
};
