// The complex topic's document and its ".cmp" file.
#include "extra/complexobject.h"

#include <algorithm>

#include <QFile>
#include <QFileInfo>

#include "extra/complex.h"
#include "formula/dialogs.h"
#include "formula/download.h"
#include "formula/editnode.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/savefile.h"
#include "formula/stream.h"
#include "plotting/axes.h"
#include "plotting/compilefun.h"
#include "shell/registry.h"

// Builds, copies, saves and loads the complex topic's document, and holds the current one in a
// global. Every route to a finished document starts from an empty object: Create fills it with
// fixed values, CreateCopy from another document, and CreateFromBytes through readFrom, which
// reads the fields in the order ToBytes wrote them. Loaded and default documents then pass through
// CompileFormula before they are handed out. At start-up a handler for ".cmp" is registered, and
// it replaces the global only when a load has succeeded.
std::unique_ptr<tcomplexobject> CurrentComplexDocument;

namespace {
constexpr Extended TwoPi = 6.283185307179586476925286766559L;

// Brings a count into 0..MaxComplexGridCount instead of rejecting the file: -3 becomes 0 and 500
// becomes 200.
qint32 GridCount(qint32 v) { return std::clamp<qint32>(v, 0, MaxComplexGridCount); }
} // namespace

tcomplexobject::tcomplexobject() = default;
tcomplexobject::~tcomplexobject() = default;

// CutAngleEnd is derived here and nowhere else in these functions, so assigning CutAngle directly
// would leave the two ends of the range out of step.
void tcomplexobject::SetCutAngle(Extended angle)
{
    CutAngle = angle;
    CutAngleEnd = angle + TwoPi;
}

std::unique_ptr<tcomplexobject> tcomplexobject::Create()
{
    std::unique_ptr<tcomplexobject> doc(new tcomplexobject);
    doc->ZAxes = t_assen::CreateFromBounds(QStringLiteral("-4"), QStringLiteral("4"), QStringLiteral("-4"),
        QStringLiteral("4"));
    doc->ZAxes->HorzName = QStringLiteral("x");
    doc->ZAxes->VertName = QStringLiteral("y");
    doc->WAxes = t_assen::CreateFromBounds(QStringLiteral("-16"), QStringLiteral("16"), QStringLiteral("-16"),
        QStringLiteral("16"));
    doc->WAxes->HorzName = QStringLiteral("u");
    doc->WAxes->VertName = QStringLiteral("v");
    doc->Formula = tfunctie::CreateFromText(QString());
    // Both ends of the range start as 0 in the class, an empty range; this call opens it to a full
    // turn.
    doc->SetCutAngle(0);
    return doc;
}

// Throwaway axes carry the variable name, because the document's own axes are named x, y and u, v
// while the formula is written in z. The unit object must stay in scope until CompileFunction
// returns.
void tcomplexobject::CompileFormula()
{
    // "i" is the unit in every complex formula, whoever reads the document and when.
    TComplexUnitName unit;
    auto axes = t_assen::Create();
    axes->HorzName = QStringLiteral("z");
    axes->VertName.clear();
    CompileFunction(*Formula, *axes, false);
}

std::unique_ptr<tcomplexobject> tcomplexobject::CreateDefault()
{
    auto doc = Create();
    doc->Formula = tfunctie::CreateFromText(QStringLiteral("z"));
    // The tree is extended by hand: the power node is attached to the parsed z first, since the
    // exponent 2 needs it as its parent. Compiling waits until both are in place.
    teditnode* power = teditnode::CreateNode(4, QStringLiteral("macht"), doc->Formula->Tree.get(), true);
    teditnode::CreateNode(0, QStringLiteral("2"), power, true);
    doc->CompileFormula();
    return doc;
}

// A new stored field has to be added here as well as in ToBytes and readFrom, or copies silently
// fall back to its default.
std::unique_ptr<tcomplexobject> tcomplexobject::CreateCopy(const tcomplexobject& source)
{
    std::unique_ptr<tcomplexobject> doc(new tcomplexobject);
    doc->ZAxes = t_assen::CreateCopy(*source.ZAxes);
    doc->WAxes = t_assen::CreateCopy(*source.WAxes);
    doc->Formula = tfunctie::CreateCopy(*source.Formula);
    doc->PolarCircleCount = source.PolarCircleCount;
    doc->PolarRayCount = source.PolarRayCount;
    doc->SpareText = source.SpareText;
    doc->SpareValue = source.SpareValue;
    doc->SegmentCount = source.SegmentCount;
    doc->CutAngleText = source.CutAngleText;
    // Goes through the setter so that the copy's CutAngleEnd is computed too.
    doc->SetCutAngle(source.CutAngle);
    doc->ConstantXLineCount = source.ConstantXLineCount;
    doc->ConstantYLineCount = source.ConstantYLineCount;
    doc->FileName = source.FileName;
    return doc;
}

// The order of these writes is the file format and must match readFrom step for step. CutAngleEnd,
// FilePath and FileName are left out.
QByteArray tcomplexobject::ToBytes() const
{
    QByteArray bytes;
    TStreamWriter w(&bytes);
    w.writeInt32(FileVersion);
    ZAxes->SaveToStream(w);
    WAxes->SaveToStream(w);
    Formula->SaveToStream(w);
    w.writeInt32(PolarCircleCount);
    w.writeInt32(PolarRayCount);
    WriteShortString(w, SpareText);
    w.writeExtended(SpareValue);
    w.writeInt32(SegmentCount);
    WriteShortString(w, CutAngleText);
    w.writeExtended(CutAngle);
    w.writeInt32(ConstantXLineCount);
    w.writeInt32(ConstantYLineCount);
    return bytes;
}

bool tcomplexobject::SaveToFile(const QString& path)
{
    if (!SaveBytesAtomically(path, ToBytes())) {
        ShowMessageDialog(GraphFileMessage::SaveFailed + path, QString(), mtError, {mbOK});
        return false;
    }
    // The names change only after the bytes are written, so a failed save leaves the document tied
    // to its previous file.
    FilePath = path;
    FileName = QFileInfo(path).fileName();
    return true;
}

// Fields are assigned as they are read, so a stream that breaks off halfway leaves this object
// partly filled. CreateFromBytes discards it in that case.
TDocumentLoad tcomplexobject::readFrom(const QByteArray& bytes)
{
    TStreamReader r(bytes);
    try {
        const int version = r.readInt32();
        LoadedFileVersion = version;
        // A newer file is refused: its fields would be misread.
        if (const TDocumentLoad verdict = VersionVerdict(version, FileVersion); verdict != TDocumentLoad::Loaded)
            return verdict;
        ZAxes = t_assen::CreateFromStream(r, version);
        WAxes = t_assen::CreateFromStream(r, version);
        Formula = tfunctie::CreateFromStream(r, version);
        PolarCircleCount = GridCount(r.readInt32());
        PolarRayCount = GridCount(r.readInt32());
        SpareText = ReadShortString(r);
        SpareValue = r.readExtended();
        // The lower limit is 1, not 0, because the drawing code divides by a multiple of this
        // count.
        SegmentCount = std::clamp<qint32>(r.readInt32(), 1, MaxComplexSegmentCount);
        CutAngleText = ReadShortString(r);
        SetCutAngle(r.readExtended());
        ConstantXLineCount = GridCount(r.readInt32());
        ConstantYLineCount = GridCount(r.readInt32());
    } catch (const StreamError&) {
        return TDocumentLoad::Damaged;
    }
    return TDocumentLoad::Loaded;
}

std::unique_ptr<tcomplexobject> tcomplexobject::CreateFromBytes(const QByteArray& bytes, TDocumentLoad* result)
{
    std::unique_ptr<tcomplexobject> doc(new tcomplexobject);
    const TDocumentLoad outcome = doc->readFrom(bytes);
    if (result)
        *result = outcome;
    if (outcome != TDocumentLoad::Loaded)
        return nullptr;
    // Only a completely read document is compiled; the early return above destroys the others.
    doc->CompileFormula();
    return doc;
}

std::unique_ptr<tcomplexobject> tcomplexobject::CreateFromFile(const QString& path, TDocumentLoad* result)
{
    return LoadDocumentFile<tcomplexobject>(path, result);
}

std::unique_ptr<tcomplexobject> tcomplexobject::CreateFromUrl(const QString& url, TDocumentLoad* result)
{
    QByteArray body;
    if (!DownloadUrl(url, body)) {
        if (result)
            *result = TDocumentLoad::Loaded;
        return CreateDefault();
    }
    TDocumentLoad outcome = TDocumentLoad::Loaded;
    auto doc = CreateFromBytes(body, &outcome);
    if (doc)
        doc->FilePath = url;
    ShowLoadMessage(outcome, url);
    if (result)
        *result = outcome;
    return doc;
}

void RegisterComplexDocumentKind()
{
    static bool done = false;
    if (done)
        return;
    // The flag makes a second call harmless, whether the static initialiser or an explicit call
    // comes first.
    done = true;
    TDocumentKind kind;
    kind.acceptsUrl = true;
    kind.loadsMissing = false;
    kind.load = [](const QString& name, bool isUrl) {
        // A document that cannot be read keeps what was there.
        auto doc = isUrl ? tcomplexobject::CreateFromUrl(name) : tcomplexobject::CreateFromFile(name);
        if (doc)
            CurrentComplexDocument = std::move(doc);
    };
    RegisterDocumentKind(QStringLiteral(".cmp"), std::move(kind));
}

namespace {
// The comma expression runs the registration and yields true; the constant exists only to trigger
// the call during static initialisation.
const bool registered = (RegisterComplexDocumentKind(), true);
} // namespace
