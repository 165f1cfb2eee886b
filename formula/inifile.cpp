/*
 * Keeps an ini file in memory as an ordered list of sections, each with ordered entries, and turns
 * it into bytes and back. Loading and WriteString look a name up before adding it, so a section
 * name, or a key within its section, occurs once whatever its case; the lookups and deletions rely
 * on this and stop at the first match. Comments and other lines without a key travel with the
 * entry they follow. Nothing reaches the disk before Save or SaveAs.
 */
#include "formula/inifile.h"

#include <QFile>

#include "formula/savefile.h"
#include "formula/textcodec.h"

namespace {
bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

// A file that cannot be opened leaves an empty object with Loaded() false. The name is kept all
// the same, so a later Save can create the file.
TIniFile::TIniFile(const QString& fileName) : fileName_(fileName)
{
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly)) {
        LoadFromBytes(file.readAll());
        loaded_ = true;
    }
}

// The result has no file name: call SetFileName before Save, or use SaveAs.
TIniFile TIniFile::FromBytes(const QByteArray& bytes)
{
    TIniFile ini;
    ini.LoadFromBytes(bytes);
    ini.loaded_ = true;
    return ini;
}

namespace {
// Only spaces and tabs are trimmed around names and values, as the Windows ini
// rules do: other characters (a no-break space, say) belong to the value.
QString TrimBlanks(const QString& text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return text.mid(begin, end - begin);
}
} // namespace

// Replaces all sections held so far, but leaves the file name and the loaded flag alone; the
// callers above set that flag.
void TIniFile::LoadFromBytes(const QByteArray& bytes)
{
    sections_.clear();
    // Points into sections_, whose elements can move when it grows, so it is taken again after
    // each push_back.
    Section* current = nullptr;
    const QString text = FromWin1252(bytes);
    for (QString line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QString trimmed = TrimBlanks(line);
        if (trimmed.isEmpty())
            continue;
        if (trimmed.startsWith('[')) {
            const int close = trimmed.indexOf(']');
            // "[ Main ]" gives "Main". Text after the bracket is ignored, and without a closing
            // bracket the rest of the line is the name.
            const QString name = TrimBlanks(close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1));
            // A section that returns further on continues the first one: its new keys are added
            // there, under the first spelling of the name.
            current = findSection(name);
            if (!current) {
                sections_.push_back(Section{name, {}, {}});
                current = &sections_.back();
            }
            continue;
        }
        if (!current)
            continue; // lines before any section are not reachable by name
        // The first "=" divides the line, so "a=b=c" is key "a" with value "b=c". A line such as
        // "=5" has an empty key and is kept as a raw line.
        const int eq = trimmed.indexOf('=');
        const QString key = eq < 0 ? QString() : TrimBlanks(trimmed.left(eq));
        if (trimmed.startsWith(';') || key.isEmpty()) {
            // The untrimmed line is stored, so indentation survives a rewrite. Before the first
            // key it belongs to the section, afterwards to the latest entry.
            if (current->entries.empty())
                current->rawLead << line;
            else
                current->entries.back().rawAfter << line;
            continue;
        }
        const QString value = TrimBlanks(trimmed.mid(eq + 1));
        bool found = false;
        for (const Entry& e : current->entries)
            if (sameName(e.key, key)) {
                found = true; // the first occurrence wins, as in Windows
                break;
            }
        if (!found)
            current->entries.push_back(Entry{key, value, {}});
    }
}

QByteArray TIniFile::ToBytes() const
{
    QString out;
    bool first = true;
    const auto rawLines = [&out](const QStringList& lines) {
        for (const QString& l : lines)
            out += l + QStringLiteral("\r\n");
    };
    for (const Section& s : sections_) {
        // The blank line goes between sections, not before the first. Loading skips blank lines,
        // so they do not pile up over repeated saves.
        if (!first)
            out += QStringLiteral("\r\n");
        first = false;
        out += '[' + s.name + QStringLiteral("]\r\n");
        rawLines(s.rawLead);
        for (const Entry& e : s.entries) {
            out += e.key + '=' + e.value + QStringLiteral("\r\n");
            rawLines(e.rawAfter);
        }
    }
    return ToWin1252(out);
}

TIniFile::Section* TIniFile::findSection(const QString& name)
{
    for (Section& s : sections_)
        if (sameName(s.name, name))
            return &s;
    return nullptr;
}

const TIniFile::Section* TIniFile::findSection(const QString& name) const
{
    for (const Section& s : sections_)
        if (sameName(s.name, name))
            return &s;
    return nullptr;
}

// A key that is present with an empty value returns that empty text, not the default.
QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    if (const Section* s = findSection(section))
        for (const Entry& e : s->entries)
            if (sameName(e.key, key))
                return e.value;
    return defaultValue;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    // An empty default makes a missing key and an empty value look alike here; both give
    // defaultValue.
    const QString text = ReadString(section, key, QString()).trimmed();
    if (text.isEmpty())
        return defaultValue;
    bool ok = false;
    int value = 0;
    // "$1F" gives 31 and "0x10" gives 16. A bare "$" or a number beyond the int range fails to
    // convert and gives the default.
    if (text.startsWith('$'))
        value = text.mid(1).toInt(&ok, 16);
    else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = text.mid(2).toInt(&ok, 16);
    else
        value = text.toInt(&ok, 10);
    return ok ? value : defaultValue;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    // Numbers other than 0 count as true, also -1. A word such as "true" is not a number and
    // therefore gives the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    Section* s = findSection(section);
    if (!s) {
        sections_.push_back(Section{section, {}, {}});
        s = &sections_.back();
    }
    // "a\r\nb" becomes value "a" with raw line "b". Splitting an empty text still yields one empty
    // part, so takeFirst has something to take.
    QStringList lines = QString(value).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split('\n');
    const QString firstLine = lines.takeFirst();
    for (Entry& e : s->entries)
        if (sameName(e.key, key)) {
            e.value = firstLine;
            // Replaces the raw lines that followed the key, including comments read from the file;
            // otherwise the further lines of an old value would stay behind the new one.
            e.rawAfter = lines;
            return;
        }
    s->entries.push_back(Entry{key, firstLine, lines});
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::SectionExists(const QString& section) const
{
    return findSection(section) != nullptr;
}

// Tells a key stored with an empty value from a missing one, which ReadString with an empty
// default cannot.
bool TIniFile::ValueExists(const QString& section, const QString& key) const
{
    if (const Section* s = findSection(section))
        for (const Entry& e : s->entries)
            if (sameName(e.key, key))
                return true;
    return false;
}

QStringList TIniFile::ReadSections() const
{
    QStringList names;
    for (const Section& s : sections_)
        names << s.name;
    return names;
}

QStringList TIniFile::ReadSection(const QString& section) const
{
    QStringList keys;
    if (const Section* s = findSection(section))
        for (const Entry& e : s->entries)
            keys << e.key;
    return keys;
}

void TIniFile::EraseSection(const QString& section)
{
    for (auto it = sections_.begin(); it != sections_.end(); ++it)
        if (sameName(it->name, section)) {
            // Erasing invalidates the iterator, so the loop must end here.
            sections_.erase(it);
            return;
        }
}

void TIniFile::DeleteKey(const QString& section, const QString& key)
{
    if (Section* s = findSection(section))
        for (auto it = s->entries.begin(); it != s->entries.end(); ++it)
            if (sameName(it->key, key)) {
                // The raw lines after the key go with it. The section stays, even without entries,
                // and SectionExists still finds it.
                s->entries.erase(it);
                return;
            }
}

// Empties the contents only: file name and loaded flag remain, and a following Save writes an
// empty file.
void TIniFile::Clear()
{
    sections_.clear();
}

bool TIniFile::Save() const
{
    return SaveAs(fileName_);
}

// Leaves FileName() unchanged, so a later Save still goes to the earlier name.
bool TIniFile::SaveAs(const QString& fileName) const
{
    return SaveBytesAtomically(fileName, ToBytes());
}
