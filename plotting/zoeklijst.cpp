/*
 * Builds, reads and writes lists of find-the-formula exercises, grouped in named categories. File,
 * download and byte sources all end in loadrest, which throws StreamError on damage; readList
 * turns that into an empty list and an ok flag. ToBytes writes the layout that loadrest reads,
 * field for field, so the two must change together. loadrest sets the global LoadedFileVersion
 * before it reads an exercise, because tzoekfunctie::CreateFromStream takes the record version
 * from there.
 */
#include "plotting/zoeklijst.h"

#include <QFile>

#include "formula/download.h"
#include "formula/globals.h"
#include "formula/savefile.h"
#include "formula/stream.h"
#include "formula/profile.h"
#include "plotting/compilefun.h"
#include "plotting/loadmessages.h"

// --- tzoekfunctie ----------------------------------------------------------------

std::unique_ptr<tzoekfunctie> tzoekfunctie::Create()
{
    // The constructor is private, so std::make_unique cannot reach it and the object is made with
    // new here.
    std::unique_ptr<tzoekfunctie> e(new tzoekfunctie);
    e->Formula = tfunctie::CreateFromText(QString());
    e->Axes = t_assen::CreateFromBounds("-3", "3", "-4", "4");
    return e;
}

std::unique_ptr<tzoekfunctie> tzoekfunctie::CreateFromStream(TStreamReader& stream)
{
    std::unique_ptr<tzoekfunctie> e(new tzoekfunctie);
    // The function record comes first and the axes second, the order in which SaveToStream writes
    // them.
    e->Formula = tfunctie::CreateFromStream(stream, LoadedFileVersion);
    e->Axes = t_assen::CreateFromStream(stream, LoadedFileVersion);
    return e;
}

std::unique_ptr<tzoekfunctie> tzoekfunctie::CreateCopy(const tzoekfunctie& source)
{
    // Formula and axes are copied as separate objects, so a change to the copy leaves the source
    // alone; Done starts false again.
    std::unique_ptr<tzoekfunctie> e(new tzoekfunctie);
    e->Formula = tfunctie::CreateCopy(*source.Formula);
    e->Axes = t_assen::CreateCopy(*source.Axes);
    return e;
}

std::unique_ptr<tzoekfunctie> tzoekfunctie::CreateFromFormula(const QString& text, const QString& yMinText,
    const QString& yMaxText, const QString& xMinText, const QString& xMaxText, Tformule* formule)
{
    std::unique_ptr<tzoekfunctie> e(new tzoekfunctie);
    e->Formula = tfunctie::CreateFromText(text, formule);
    e->Axes = t_assen::CreateFromBounds(yMinText, yMaxText, xMinText, xMaxText);
    e->Axes->HorzName = QStringLiteral("x");
    e->Axes->VertName = QStringLiteral("y");
    // The compiler is handed the axes, so their variable names are set before this call. Without a
    // current profile the last argument is false.
    CompileFunction(*e->Formula, *e->Axes, CurrentProfile && CurrentProfile->yverplicht);
    return e;
}

void tzoekfunctie::SaveToStream(TStreamWriter& stream) const
{
    Formula->SaveToStream(stream);
    Axes->SaveToStream(stream);
}

// --- tzoeklijst ------------------------------------------------------------------

namespace {
std::unique_ptr<tzoeklijst> readList(TStreamReader& stream, bool* ok)
{
    auto list = std::make_unique<tzoeklijst>();
    bool read = true;
    try {
        // When this throws, loadrest has added nothing, so the list returned below is still empty.
        // Exceptions of other types pass on to the caller.
        list->loadrest(stream);
    } catch (const StreamError&) {
        read = false;
    }
    if (ok)
        *ok = read;
    return list;
}

std::unique_ptr<tzoeklijst> readList(const QByteArray& bytes, bool* ok)
{
    TStreamReader stream(bytes);
    return readList(stream, ok);
}
} // namespace

std::unique_ptr<tzoeklijst> tzoeklijst::CreateFromFile(const QString& fileName, bool* ok)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return std::make_unique<tzoeklijst>();
    }
    // The file is opened before its name is looked at: a file that cannot be opened reports false
    // whatever its name, while one of another kind reports true with an empty list.
    if (!fileName.toUpper().contains(QLatin1String(".SRC"))) {
        if (ok)
            *ok = true;
        return std::make_unique<tzoeklijst>();
    }
    TStreamReader stream(&file);
    return readList(stream, ok);
}

std::unique_ptr<tzoeklijst> tzoeklijst::CreateFromURL(const QString& url, bool* ok)
{
    QByteArray body;
    if (!DownloadUrl(url, body)) {
        if (ok)
            *ok = false;
        return std::make_unique<tzoeklijst>();
    }
    return readList(body, ok);
}

std::unique_ptr<tzoeklijst> tzoeklijst::CreateFromBytes(const QByteArray& bytes, bool* ok)
{
    return readList(bytes, ok);
}

std::unique_ptr<tzoeklijst> tzoeklijst::CreateDefault(Tformule* formule)
{
    static const char* const lines[] = {"y=2x", "y=-x", "y=3*x", "y=2*x+1", "y=-x+2", "y=2-x/2", "y=x+3", "y=x",
        "y=2*x+4", "y=4-x", "y=x-2", "y=4"};
    static const char* const parabolas[] = {
        "y=x^2-4", "y=2x^2", "y=x^2/4-4", "y=x^2/4-4", "y=x^2/2", "y=-1-x^2/4", "y=x^2-3"};
    auto list = std::make_unique<tzoeklijst>();
    // The arrays arrive by reference and so keep their length for the loop. The exercises
    // reference stays good because no category is added while it is in use.
    auto fill = [&](const char* name, auto& formulas) {
        TExercises& exercises = list->Exercises(list->AddCategory(QString::fromLatin1(name)));
        for (const char* f : formulas)
            exercises.push_back(tzoekfunctie::CreateFromFormula(QString::fromLatin1(f), "-6", "6", "-4", "4", formule));
    };
    fill("Rechte", lines);
    fill("Parabool", parabolas);
    return list;
}

QByteArray tzoeklijst::ToBytes() const
{
    QByteArray bytes;
    TStreamWriter stream(&bytes);
    stream.writeInt32(FileVersion);
    stream.writeByte(HeaderByte);
    stream.writeInt32(Count());
    for (const Category& c : categories_) {
        WriteShortString(stream, c.name);
        stream.writeInt32(static_cast<qint32>(c.exercises.size()));
        for (const auto& e : c.exercises)
            e->SaveToStream(stream);
    }
    return bytes;
}

bool tzoeklijst::store(const QString& fileName) const
{
    // The whole list is serialised in memory before the file is touched.
    const QByteArray bytes = ToBytes();
    return SaveBytesAtomically(fileName, bytes);
}

void tzoeklijst::loadrest(TStreamReader& stream)
{
    LoadedFileVersion = stream.readInt32();
    if (VersionVerdict(LoadedFileVersion, FileVersion) == TDocumentLoad::Damaged)
        throw StreamError("exercise list: no such version");
    stream.readByte(); // header byte, not used
    // A count of zero or less skips the check and the loop, and adds no category.
    const qint32 count = stream.readInt32();
    // Every category takes at least its name and its count (4 bytes each).
    if (count > 0)
        stream.requireAvailable(count, 8);
    // Categories are gathered here first, so a throw halfway leaves categories_ as it was.
    std::vector<Category> read;
    for (qint32 i = 0; i < count; ++i) {
        Category c;
        c.name = ReadShortString(stream);
        // A positive count must be backed by 8 bytes per exercise before the loop starts: 1000
        // exercises need at least 8000 bytes still in the stream.
        const qint32 n = stream.readInt32();
        if (n > 0)
            stream.requireAvailable(n, 8);
        for (qint32 j = 0; j < n; ++j)
            c.exercises.push_back(tzoekfunctie::CreateFromStream(stream));
        read.push_back(std::move(c));
    }
    // Reached once the whole body has been read; the new categories go after those already in the
    // list.
    for (Category& c : read)
        categories_.push_back(std::move(c));
}

int tzoeklijst::aantalfuncties() const
{
    int total = 0;
    for (const Category& c : categories_)
        total += static_cast<int>(c.exercises.size());
    return total;
}

int tzoeklijst::AddCategory(const QString& name)
{
    categories_.push_back(Category{name, {}});
    return Count() - 1;
}

void tzoeklijst::DeleteCategory(int index)
{
    // The index is not checked and must lie from 0 to Count() - 1. Later categories move down one
    // place, so indexes and references to them held elsewhere no longer fit.
    categories_.erase(categories_.begin() + index);
}
