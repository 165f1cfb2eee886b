/*
 * Builds, copies, loads and saves the documents of the equation and two-variable topics. A load
 * makes a document with defaults first; LoadFromStream then reads the body into a second, local
 * document and moves it over the first as its last step, so a StreamError on the way leaves the
 * defaults standing. Saving goes the other way: ToBytes lets writeBody fill a byte array, which
 * SaveBytesAtomically stores. These classes write no field names, so the reads in LoadFromStream
 * must keep the order of the writes in writeBody of the same class. File names are not part of the
 * body and are carried over by hand.
 */
#include "plotting/topicdocs.h"

#include <QFile>
#include <QFileInfo>

#include "formula/download.h"
#include "formula/editnode.h"
#include "formula/globals.h"
#include "formula/profile.h"
#include "formula/savefile.h"
#include "formula/stream.h"
#include "plotting/compilefun.h"
#include "plotting/loadmessages.h"

namespace {

// Drops the directories: "/a/b/c.dvg" gives "c.dvg".
QString fileNamePart(const QString& path)
{
    return QFileInfo(path).fileName();
}

// Lets callers pass a null ok when the outcome does not interest them.
void setOk(bool* ok, bool value)
{
    if (ok)
        *ok = value;
}

// Reads Doc's body from Reader; Doc is left as it was when the body is damaged.
template <class T>
bool loadInto(T& doc, TStreamReader& reader)
{
    // No rollback is needed in the handler, because LoadFromStream changes doc in its last
    // statement, after all reads have succeeded. Exceptions other than StreamError pass through to
    // the caller.
    try {
        doc.LoadFromStream(reader);
        return true;
    } catch (const StreamError&) {
        return false;
    }
}

// A document read from a file, or its defaults when the file cannot be opened or
// is damaged.
template <class T>
std::unique_ptr<T> loadFile(const QString& fileName, bool* ok)
{
    // The defaults are made before the file is touched, so a failed open and a damaged body both
    // return this same untouched object.
    auto doc = T::Create();
    QFile file(fileName);
    // The && keeps the lambda from running on a file that did not open. The reader lives inside
    // the lambda and is gone before the file object it points to is destroyed.
    const bool read = file.open(QIODevice::ReadOnly) && [&] {
        TStreamReader reader(&file);
        return loadInto(*doc, reader);
    }();
    setOk(ok, read);
    return doc;
}

// The fallback document is also the one read into. A good body replaces its contents, so its
// defaults are seen by the caller just when the read fails.
template <class T>
std::unique_ptr<T> loadBytes(const QByteArray& bytes, bool* ok, std::unique_ptr<T> (*fallback)())
{
    auto doc = fallback();
    TStreamReader reader(bytes);
    setOk(ok, loadInto(*doc, reader));
    return doc;
}

// A failed download and a damaged body end alike, with the fallback document and ok false; the
// caller cannot tell them apart.
template <class T>
std::unique_ptr<T> loadUrl(const QString& url, bool* ok, std::unique_ptr<T> (*fallback)())
{
    QByteArray body;
    if (!DownloadUrl(url, body)) {
        setOk(ok, false);
        return fallback();
    }
    return loadBytes<T>(body, ok, fallback);
}

// The version at the head of a body; one far beyond ours is damage.
int readVersion(TStreamReader& stream)
{
    const int version = stream.readInt32();
    // Set before the verdict, so after a refusal it holds the refused number. The throw happens
    // before any nested record is read.
    LoadedFileVersion = version;
    if (VersionVerdict(version, FileVersion) == TDocumentLoad::Damaged)
        throw StreamError("topic document: no such version");
    return version;
}

// An optional function or curve: a presence byte, then the record when it is 1.
std::unique_ptr<tfunctie> readOptionalFunction(TStreamReader& stream, int version)
{
    // A byte other than 0 counts as present, though writeOptional writes 1. Null means there is no
    // overlay, which is a valid result and not an error.
    return stream.readByte() != 0 ? tfunctie::CreateFromStream(stream, version) : nullptr;
}

std::unique_ptr<tkromme> readOptionalCurve(TStreamReader& stream, int version)
{
    return stream.readByte() != 0 ? tkromme::CreateFromStream(stream, version) : nullptr;
}

// An absent function still costs one byte, 0; without it the reader would take the first byte of
// the next field for the presence byte.
void writeOptional(TStreamWriter& stream, tfunctie* f)
{
    stream.writeByte(f ? 1 : 0);
    if (f)
        f->SaveToStream(stream);
}

void writeOptional(TStreamWriter& stream, tkromme* c)
{
    stream.writeByte(c ? 1 : 0);
    if (c)
        c->SaveToStream(stream);
}

// The range test relies on the method values being consecutive, 0 to 2. An unknown number does not
// make the file damaged: 7 with the fallback imRungeKutta gives 2.
qint32 methodOrDefault(qint32 method, qint32 fallback)
{
    return method >= imEuler && method <= imRungeKutta ? method : fallback;
}

// Same leniency as for the method: 5 or -1 becomes 1, the value a new document starts with.
qint32 bestOrDefault(qint32 value)
{
    return value == 0 || value == 1 ? value : 1;
}

} // namespace

// --- tdvobject -----------------------------------------------------------------------

tdvobject::tdvobject(tdvobject&&) noexcept = default;
// The target's old axes, formula and overlays are destroyed here. LoadFromStream ends with this
// move, so pointers to those parts taken before a successful load dangle after it.
tdvobject& tdvobject::operator=(tdvobject&&) noexcept = default;
tdvobject::~tdvobject() = default;

std::unique_ptr<tdvobject> tdvobject::Create()
{
    // Plain new, because the constructor is private and std::make_unique could not reach it.
    std::unique_ptr<tdvobject> d(new tdvobject);
    d->Axes = t_assen::CreateFromBounds("-4", "4", "-5", "5");
    d->Axes->HorzName = QStringLiteral("t");
    d->Axes->ThirdName = QStringLiteral("y");
    // The formula is empty and not compiled here, and Complete stays false; CreateDefault shows
    // the steps that finish a document.
    d->Formula = tfunctie::CreateFromText(QString());
    // There may be no current profile yet; the field then starts out switched off.
    d->RandomField = CurrentProfile ? CurrentProfile->random_dv : false;
    return d;
}

std::unique_ptr<tdvobject> tdvobject::CreateDefault()
{
    auto d = Create();
    d->Formula = tfunctie::CreateFromText(QStringLiteral("ty"));
    // The compile is given the axes, so it comes after Create has named the variables "t" and "y"
    // that the text "ty" uses.
    CompileFunction(*d->Formula, *d->Axes, false);
    d->Complete = true;
    return d;
}

// A deep copy: the new document owns its own axes, formula and overlays. The fields are listed by
// hand, so a new member has to be added here too. Axes and Formula of the source must not be null,
// while the overlays may be.
std::unique_ptr<tdvobject> tdvobject::CreateCopy(const tdvobject& source)
{
    std::unique_ptr<tdvobject> d(new tdvobject);
    d->Axes = t_assen::CreateCopy(*source.Axes);
    d->Formula = tfunctie::CreateCopy(*source.Formula);
    if (source.ExtraFunction)
        d->ExtraFunction = tfunctie::CreateCopy(*source.ExtraFunction);
    if (source.ExtraCurve)
        d->ExtraCurve = tkromme::CreateCopy(*source.ExtraCurve);
    d->Complete = source.Complete;
    d->Step = source.Step;
    d->Method = source.Method;
    d->BestXOrY = source.BestXOrY;
    d->RandomField = source.RandomField;
    d->FileName = source.FileName;
    d->StartX = source.StartX;
    d->StartY = source.StartY;
    d->ArrowMode = source.ArrowMode;
    d->Fresh = source.Fresh;
    d->DirectionField = source.DirectionField;
    d->Reversed = source.Reversed;
    return d;
}

// Here a source without a formula is accepted and gives a copy without one, but the axes must
// exist. Numbers and their texts, such as X0 and X0Text, are copied separately; neither is rebuilt
// from the other.
std::unique_ptr<tsecdvobject> tsecdvobject::CreateCopy(const tsecdvobject& source)
{
    std::unique_ptr<tsecdvobject> d(new tsecdvobject);
    d->Axes = t_assen::CreateCopy(*source.Axes);
    if (source.Formula)
        d->Formula = tfunctie::CreateCopy(*source.Formula);
    if (source.ExtraFunction)
        d->ExtraFunction = tfunctie::CreateCopy(*source.ExtraFunction);
    if (source.ExtraCurve)
        d->ExtraCurve = tkromme::CreateCopy(*source.ExtraCurve);
    d->Complete = source.Complete;
    d->Forward = source.Forward;
    d->Step = source.Step;
    d->StepText = source.StepText;
    d->Method = source.Method;
    d->BestXOrY = source.BestXOrY;
    d->X0 = source.X0;
    d->X0Text = source.X0Text;
    d->Y0 = source.Y0;
    d->Y0Text = source.Y0Text;
    d->DY0 = source.DY0;
    d->DY0Text = source.DY0Text;
    d->FileName = source.FileName;
    return d;
}

// Either formula may be missing in the source and is then missing in the copy; the axes are
// dereferenced without a test and must exist.
std::unique_ptr<tlindvobject> tlindvobject::CreateCopy(const tlindvobject& source)
{
    std::unique_ptr<tlindvobject> d(new tlindvobject);
    d->Axes = t_assen::CreateCopy(*source.Axes);
    if (source.FormulaX)
        d->FormulaX = tfunctie::CreateCopy(*source.FormulaX);
    if (source.FormulaY)
        d->FormulaY = tfunctie::CreateCopy(*source.FormulaY);
    d->Complete = source.Complete;
    d->Forward = source.Forward;
    d->Step = source.Step;
    d->StepText = source.StepText;
    d->Method = source.Method;
    d->TStart = source.TStart;
    d->XStart = source.XStart;
    d->YStart = source.YStart;
    d->TFrom = source.TFrom;
    d->TTo = source.TTo;
    d->TStartText = source.TStartText;
    d->XStartText = source.XStartText;
    d->YStartText = source.YStartText;
    d->TFromText = source.TFromText;
    d->TToText = source.TToText;
    d->FileName = source.FileName;
    return d;
}

std::unique_ptr<tdvobject> tdvobject::CreateFromFile(const QString& fileName, bool* ok)
{
    // A local flag, because ok may be null while the name must be set after a good read and not
    // otherwise. A failed load leaves FileName empty.
    bool read = false;
    auto d = loadFile<tdvobject>(fileName, &read);
    if (read)
        d->FileName = fileNamePart(fileName);
    setOk(ok, read);
    return d;
}

std::unique_ptr<tdvobject> tdvobject::CreateFromURL(const QString& url, bool* ok)
{
    // The fallback is the complete document with the formula "ty", so a failed download still
    // gives something usable.
    return loadUrl<tdvobject>(url, ok, &tdvobject::CreateDefault);
}

std::unique_ptr<tdvobject> tdvobject::CreateFromBytes(const QByteArray& bytes, bool* ok)
{
    // Unlike the download, damaged bytes give the document of Create: an empty formula and
    // Complete false.
    return loadBytes<tdvobject>(bytes, ok, &tdvobject::Create);
}

void tdvobject::LoadFromStream(TStreamReader& stream)
{
    // Everything is read into this local document. An exception part way destroys it and leaves
    // the current one unchanged.
    tdvobject d;
    const int version = readVersion(stream);
    d.Axes = t_assen::CreateFromStream(stream, version);
    d.Formula = tfunctie::CreateFromStream(stream, version);
    d.ExtraFunction = readOptionalFunction(stream, version);
    d.ExtraCurve = readOptionalCurve(stream, version);
    d.Step = stream.readExtended();
    d.Method = methodOrDefault(stream.readInt32(), imEulerPredictor);
    d.BestXOrY = bestOrDefault(stream.readInt32());
    // Bodies before version 29 have no such byte, and reading it there would run past the body.
    // They get false, not the profile's setting that Create uses.
    d.RandomField = version >= 29 ? stream.readBool() : false;
    // A version 29 body ends before these fields, so they keep their member defaults: no start
    // point, ArrowMode and Fresh on, the other two off.
    if (version >= 30) {
        d.StartX = stream.readExtended();
        d.StartY = stream.readExtended();
        d.ArrowMode = stream.readBool();
        d.Fresh = stream.readBool();
        d.DirectionField = stream.readBool();
        d.Reversed = stream.readBool();
    }
    // The name is not in the body; without this line the move below would replace it with an empty
    // one.
    d.FileName = FileName;
    d.Complete = true;
    *this = std::move(d);
}

// Writes the fields without the version tests of LoadFromStream, since the head announces the
// current FileVersion. A new field belongs at the same place in both methods, with a version test
// on the reading side so that older files still load.
void tdvobject::writeBody(TStreamWriter& stream)
{
    stream.writeInt32(FileVersion);
    Axes->SaveToStream(stream);
    Formula->SaveToStream(stream);
    writeOptional(stream, ExtraFunction.get());
    writeOptional(stream, ExtraCurve.get());
    stream.writeExtended(Step);
    stream.writeInt32(Method);
    stream.writeInt32(BestXOrY);
    stream.writeBool(RandomField);
    stream.writeExtended(StartX);
    stream.writeExtended(StartY);
    stream.writeBool(ArrowMode);
    stream.writeBool(Fresh);
    stream.writeBool(DirectionField);
    stream.writeBool(Reversed);
}

// The whole body is built in memory, so an exception while writing the fields comes before
// SaveToFile touches the disk.
QByteArray tdvobject::ToBytes()
{
    QByteArray bytes;
    TStreamWriter stream(&bytes);
    writeBody(stream);
    return bytes;
}

bool tdvobject::SaveToFile(const QString& fileName)
{
    return SaveBytesAtomically(fileName, ToBytes());
}

// --- tsecdvobject --------------------------------------------------------------------

tsecdvobject::tsecdvobject(tsecdvobject&&) noexcept = default;
tsecdvobject& tsecdvobject::operator=(tsecdvobject&&) noexcept = default;
tsecdvobject::~tsecdvobject() = default;

std::unique_ptr<tsecdvobject> tsecdvobject::Create()
{
    std::unique_ptr<tsecdvobject> d(new tsecdvobject);
    d->Axes = t_assen::CreateFromBounds("-4", "4", "-5", "5");
    d->Axes->HorzName = QStringLiteral("x");
    d->Axes->ThirdName = QStringLiteral("y");
    // Derived from the third name, "y" giving "y'". The formula text below is put together from
    // the same names, so the axes must be named before it is built and compiled.
    d->Axes->FourthName = d->Axes->ThirdName + '\'';
    // y' times x.
    d->Formula = tfunctie::CreateFromText(d->Axes->ThirdName + '\'' + d->Axes->HorzName);
    CompileFunction(*d->Formula, *d->Axes, false);
    // The formula is compiled, but Complete stays false until a body is loaded or a caller sets
    // it.
    return d;
}

std::unique_ptr<tsecdvobject> tsecdvobject::CreateFromFile(const QString& fileName, bool* ok)
{
    bool read = false;
    auto d = loadFile<tsecdvobject>(fileName, &read);
    if (read)
        d->FileName = fileNamePart(fileName);
    setOk(ok, read);
    return d;
}

std::unique_ptr<tsecdvobject> tsecdvobject::CreateFromURL(const QString& url, bool* ok)
{
    // Create already compiles a formula here, so it serves as the fallback for downloads as well
    // as for bytes.
    return loadUrl<tsecdvobject>(url, ok, &tsecdvobject::Create);
}

std::unique_ptr<tsecdvobject> tsecdvobject::CreateFromBytes(const QByteArray& bytes, bool* ok)
{
    return loadBytes<tsecdvobject>(bytes, ok, &tsecdvobject::Create);
}

// No field depends on the version here; it is just handed on to the nested records. The overlays
// come at the end of the body, whereas tdvobject has them right after the formula.
void tsecdvobject::LoadFromStream(TStreamReader& stream)
{
    tsecdvobject d;
    const int version = readVersion(stream);
    d.Axes = t_assen::CreateFromStream(stream, version);
    d.Formula = tfunctie::CreateFromStream(stream, version);
    d.Step = stream.readExtended();
    d.Forward = stream.readBool();
    // An unknown method becomes Runge Kutta, the default of this class, where tdvobject falls back
    // to imEulerPredictor.
    d.Method = methodOrDefault(stream.readInt32(), imRungeKutta);
    d.BestXOrY = bestOrDefault(stream.readInt32());
    d.X0 = stream.readExtended();
    d.Y0 = stream.readExtended();
    d.DY0 = stream.readExtended();
    // The texts follow as a block after the numbers and are taken as stored, without comparing
    // them with the values.
    d.X0Text = ReadShortString(stream);
    d.Y0Text = ReadShortString(stream);
    d.DY0Text = ReadShortString(stream);
    d.StepText = ReadShortString(stream);
    d.ExtraFunction = readOptionalFunction(stream, version);
    d.ExtraCurve = readOptionalCurve(stream, version);
    d.FileName = FileName;
    d.Complete = true;
    *this = std::move(d);
}

void tsecdvobject::writeBody(TStreamWriter& stream)
{
    stream.writeInt32(FileVersion);
    Axes->SaveToStream(stream);
    Formula->SaveToStream(stream);
    stream.writeExtended(Step);
    stream.writeBool(Forward);
    stream.writeInt32(Method);
    stream.writeInt32(BestXOrY);
    stream.writeExtended(X0);
    stream.writeExtended(Y0);
    stream.writeExtended(DY0);
    WriteShortString(stream, X0Text);
    WriteShortString(stream, Y0Text);
    WriteShortString(stream, DY0Text);
    // StepText comes last of the texts although Step is the first number; LoadFromStream reads it
    // in the same place.
    WriteShortString(stream, StepText);
    writeOptional(stream, ExtraFunction.get());
    writeOptional(stream, ExtraCurve.get());
}

QByteArray tsecdvobject::ToBytes()
{
    QByteArray bytes;
    TStreamWriter stream(&bytes);
    writeBody(stream);
    return bytes;
}

bool tsecdvobject::SaveToFile(const QString& fileName)
{
    // The name changes after a successful save, so a failed one leaves the document tied to its
    // earlier file.
    if (!SaveBytesAtomically(fileName, ToBytes()))
        return false;
    FileName = fileNamePart(fileName);
    return true;
}

// --- tlindvobject --------------------------------------------------------------------

tlindvobject::tlindvobject(tlindvobject&&) noexcept = default;
tlindvobject& tlindvobject::operator=(tlindvobject&&) noexcept = default;
tlindvobject::~tlindvobject() = default;

std::unique_ptr<tlindvobject> tlindvobject::Create()
{
    std::unique_ptr<tlindvobject> d(new tlindvobject);
    d->Axes = t_assen::CreateFromBounds("-2", "2", "-2", "2");
    d->Axes->HorzName = QStringLiteral("x");
    d->Axes->VertName = QStringLiteral("y");
    d->Axes->ThirdName = QStringLiteral("y");
    d->Axes->FourthName = QStringLiteral("t");
    // x' = y and y' = -x turn about the origin: at the default start (1, 0) the direction is (0,
    // -1), so the exact solution runs clockwise round the unit circle. One turn takes 2 pi, about
    // 6.28, which fits the default range 0 to 7. Neither formula is compiled here.
    d->FormulaX = tfunctie::CreateFromText(QStringLiteral("y"));
    d->FormulaY = tfunctie::CreateFromText(QStringLiteral("-x"));
    return d;
}

std::unique_ptr<tlindvobject> tlindvobject::CreateFromFile(const QString& fileName, bool* ok)
{
    bool read = false;
    auto d = loadFile<tlindvobject>(fileName, &read);
    if (read)
        d->FileName = fileNamePart(fileName);
    setOk(ok, read);
    return d;
}

std::unique_ptr<tlindvobject> tlindvobject::CreateFromURL(const QString& url, bool* ok)
{
    return loadUrl<tlindvobject>(url, ok, &tlindvobject::Create);
}

std::unique_ptr<tlindvobject> tlindvobject::CreateFromBytes(const QByteArray& bytes, bool* ok)
{
    return loadBytes<tlindvobject>(bytes, ok, &tlindvobject::Create);
}

// This body has no overlays and no BestXOrY, so its layout cannot be shared with tsecdvobject,
// though both start with a version and axes.
void tlindvobject::LoadFromStream(TStreamReader& stream)
{
    tlindvobject d;
    const int version = readVersion(stream);
    d.Axes = t_assen::CreateFromStream(stream, version);
    d.FormulaX = tfunctie::CreateFromStream(stream, version);
    d.FormulaY = tfunctie::CreateFromStream(stream, version);
    d.Step = stream.readExtended();
    d.Forward = stream.readBool();
    d.Method = methodOrDefault(stream.readInt32(), imRungeKutta);
    // Five numbers and then six texts, in the order of the two lists in writeBody.
    d.TStart = stream.readExtended();
    d.XStart = stream.readExtended();
    d.YStart = stream.readExtended();
    d.TFrom = stream.readExtended();
    d.TTo = stream.readExtended();
    d.TStartText = ReadShortString(stream);
    d.XStartText = ReadShortString(stream);
    d.YStartText = ReadShortString(stream);
    d.TFromText = ReadShortString(stream);
    d.TToText = ReadShortString(stream);
    d.StepText = ReadShortString(stream);
    d.FileName = FileName;
    d.Complete = true;
    *this = std::move(d);
}

void tlindvobject::writeBody(TStreamWriter& stream)
{
    stream.writeInt32(FileVersion);
    Axes->SaveToStream(stream);
    FormulaX->SaveToStream(stream);
    FormulaY->SaveToStream(stream);
    stream.writeExtended(Step);
    stream.writeBool(Forward);
    stream.writeInt32(Method);
    // The order in this list is the file layout; rearranging it makes existing files load with
    // swapped values and no error.
    for (Extended v : {TStart, XStart, YStart, TFrom, TTo})
        stream.writeExtended(v);
    // Pointers, so that the list does not copy the strings.
    for (const QString* t : {&TStartText, &XStartText, &YStartText, &TFromText, &TToText, &StepText})
        WriteShortString(stream, *t);
}

QByteArray tlindvobject::ToBytes()
{
    QByteArray bytes;
    TStreamWriter stream(&bytes);
    writeBody(stream);
    return bytes;
}

bool tlindvobject::SaveToFile(const QString& fileName)
{
    if (!SaveBytesAtomically(fileName, ToBytes()))
        return false;
    FileName = fileNamePart(fileName);
    return true;
}

// --- txyobject -----------------------------------------------------------------------

namespace {
// Shared by Create and LoadFromStream, because the body of a txyobject holds no axes. The vertical
// axis is "z" here and "y" is the third name.
std::unique_ptr<t_assen> twoVariableAxes()
{
    auto axes = t_assen::Create();
    axes->HorzName = QStringLiteral("x");
    axes->VertName = QStringLiteral("z");
    axes->ThirdName = QStringLiteral("y");
    return axes;
}

// x^2 + y^2 as the editor builds it: "x", a power holding "2", " + y", a power holding "2".
std::unique_ptr<tfunctie> twoVariableFormula()
{
    // Starts from an empty function and gives it a finished tree below, since the powers are
    // separate nodes and not plain text.
    auto f = tfunctie::CreateFromText(QString());
    auto root = std::make_unique<teditnode>(enList, QStringLiteral("hoofdlijst"));
    // Makes a power node with the exponent as its one child. The base is not inside it: it is the
    // text node that stands before the power in the root list.
    auto power = [](const QString& exponent) {
        auto p = std::make_unique<teditnode>(enPower, QStringLiteral("kwadraat"));
        p->Add(std::make_unique<teditnode>(enText, exponent));
        return p;
    };
    root->Add(std::make_unique<teditnode>(enText, QStringLiteral("x")));
    root->Add(power(QStringLiteral("2")));
    root->Add(std::make_unique<teditnode>(enText, QStringLiteral(" + y")));
    // Add takes ownership and returns a plain pointer to the node. It stays valid when root is
    // moved into the function, because that moves the owning pointer and not the nodes.
    teditnode* last = root->Add(power(QStringLiteral("2")));
    root->CursorChild = last;
    // Together with CursorChild this puts the cursor behind the last power, at the end of the
    // formula.
    last->CursorAtFront = false;
    f->Tree = std::move(root);
    // Replacing the tree directly does not touch this flag, so it is cleared by hand; the function
    // was made from an empty text.
    f->Empty = false;
    return f;
}

// Brings a count into low..high, both included: for the grid steps 500 becomes 100 and 0 becomes
// 2. It needs low <= high.
qint32 clampCount(qint32 value, qint32 low, qint32 high)
{
    return value < low ? low : (value > high ? high : value);
}
} // namespace

txyobject::txyobject(txyobject&&) noexcept = default;
txyobject& txyobject::operator=(txyobject&&) noexcept = default;
txyobject::~txyobject() = default;

std::unique_ptr<txyobject> txyobject::Create()
{
    std::unique_ptr<txyobject> d(new txyobject);
    d->Axes = twoVariableAxes();
    d->Formula = twoVariableFormula();
    CompileFunction(*d->Formula, *d->Axes, false);
    return d;
}

// Both the formula and the axes of the source must exist, as neither is tested. Path is copied
// too, so the copy refers to the same file as the source.
std::unique_ptr<txyobject> txyobject::CreateCopy(const txyobject& source)
{
    std::unique_ptr<txyobject> d(new txyobject);
    d->XFrom = source.XFrom;
    d->XTo = source.XTo;
    d->YFrom = source.YFrom;
    d->YTo = source.YTo;
    d->ZFrom = source.ZFrom;
    d->ZTo = source.ZTo;
    d->Phi = source.Phi;
    d->Theta = source.Theta;
    d->XFromText = source.XFromText;
    d->XToText = source.XToText;
    d->YFromText = source.YFromText;
    d->YToText = source.YToText;
    d->ZFromText = source.ZFromText;
    d->ZToText = source.ZToText;
    d->PhiText = source.PhiText;
    d->ThetaText = source.ThetaText;
    d->Formula = tfunctie::CreateCopy(*source.Formula);
    d->Axes = t_assen::CreateCopy(*source.Axes);
    d->XSteps = source.XSteps;
    d->YSteps = source.YSteps;
    d->LevelCount = source.LevelCount;
    d->GridSize = source.GridSize;
    d->FirstLevel = source.FirstLevel;
    d->FirstLevelText = source.FirstLevelText;
    d->LevelStep = source.LevelStep;
    d->LevelStepText = source.LevelStepText;
    d->XConstant = source.XConstant;
    d->YConstant = source.YConstant;
    d->ShowAxes = source.ShowAxes;
    d->Filled = source.Filled;
    d->Complete = source.Complete;
    d->Path = source.Path;
    d->FileName = source.FileName;
    return d;
}

std::unique_ptr<txyobject> txyobject::CreateFromFile(const QString& fileName, bool* ok)
{
    bool read = false;
    auto d = loadFile<txyobject>(fileName, &read);
    if (read) {
        // Path keeps the name as it was passed in. Documents from a download or from bytes have
        // both names empty.
        d->Path = fileName;
        d->FileName = fileNamePart(fileName);
    }
    setOk(ok, read);
    return d;
}

std::unique_ptr<txyobject> txyobject::CreateFromURL(const QString& url, bool* ok)
{
    return loadUrl<txyobject>(url, ok, &txyobject::Create);
}

std::unique_ptr<txyobject> txyobject::CreateFromBytes(const QByteArray& bytes, bool* ok)
{
    return loadBytes<txyobject>(bytes, ok, &txyobject::Create);
}

void txyobject::LoadFromStream(TStreamReader& stream)
{
    txyobject d;
    // The axes do not come from the stream, so a loaded document loses changes made to the old
    // ones, including their range.
    d.Axes = twoVariableAxes();
    const int version = readVersion(stream);
    // The pointers let one loop fill the members of d; the list must match the order of the value
    // list in writeBody.
    for (Extended* v : {&d.XFrom, &d.XTo, &d.YFrom, &d.YTo, &d.ZFrom, &d.ZTo, &d.Phi, &d.Theta})
        *v = stream.readExtended();
    for (QString* t : {&d.XFromText, &d.XToText, &d.YFromText, &d.YToText, &d.ZFromText, &d.ZToText, &d.PhiText,
             &d.ThetaText})
        *t = ReadShortString(stream);
    d.Formula = tfunctie::CreateFromStream(stream, version);
    // The counts are limited to the ranges of the window's fixed arrays, so a number from a file
    // cannot index past them. An odd count is corrected and does not count as damage.
    d.XSteps = clampCount(stream.readInt32(), MinSteps, MaxSteps);
    d.YSteps = clampCount(stream.readInt32(), MinSteps, MaxSteps);
    d.LevelCount = clampCount(stream.readInt32(), MinLevels, MaxLevels);
    d.GridSize = clampCount(stream.readInt32(), MinGridSize, MaxGridSize);
    d.FirstLevel = stream.readExtended();
    d.LevelStep = stream.readExtended();
    d.FirstLevelText = ReadShortString(stream);
    d.LevelStepText = ReadShortString(stream);
    d.XConstant = stream.readBool();
    d.YConstant = stream.readBool();
    d.ShowAxes = stream.readBool();
    d.Filled = stream.readBool();
    // Neither name is stored in the body, so both are saved from being blanked by the move.
    d.Path = Path;
    d.FileName = FileName;
    d.Complete = true;
    *this = std::move(d);
}

// The axes are left out, unlike in the three equation documents. The counts are written as they
// stand; limiting them is left to LoadFromStream.
void txyobject::writeBody(TStreamWriter& stream)
{
    stream.writeInt32(FileVersion);
    for (Extended v : {XFrom, XTo, YFrom, YTo, ZFrom, ZTo, Phi, Theta})
        stream.writeExtended(v);
    for (const QString* t : {&XFromText, &XToText, &YFromText, &YToText, &ZFromText, &ZToText, &PhiText, &ThetaText})
        WriteShortString(stream, *t);
    Formula->SaveToStream(stream);
    // Four counts in the order in which LoadFromStream limits them; swapping two would apply the
    // wrong range to a value without any error.
    for (qint32 n : {XSteps, YSteps, LevelCount, GridSize})
        stream.writeInt32(n);
    stream.writeExtended(FirstLevel);
    stream.writeExtended(LevelStep);
    WriteShortString(stream, FirstLevelText);
    WriteShortString(stream, LevelStepText);
    stream.writeBool(XConstant);
    stream.writeBool(YConstant);
    stream.writeBool(ShowAxes);
    stream.writeBool(Filled);
}

QByteArray txyobject::ToBytes()
{
    QByteArray bytes;
    TStreamWriter stream(&bytes);
    writeBody(stream);
    return bytes;
}

bool txyobject::SaveToFile(const QString& fileName)
{
    // Path and FileName change together after a successful save; after a failure both still name
    // the earlier file.
    if (!SaveBytesAtomically(fileName, ToBytes()))
        return false;
    Path = fileName;
    FileName = fileNamePart(fileName);
    return true;
}
