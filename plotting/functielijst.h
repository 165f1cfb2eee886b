#pragma once
// The graph document: an ordered list of formula items (tfunctie: graphs and tables)
// and curve items (tkromme), the axes they are drawn on, an optional list of text
// boxes, and the view settings the graph window and its list window keep with it;
// and its ".grf" file (".grp" and ".grx" are the same format).
//
// File: int32 version, one header byte, then the body that SaveToStream writes.
// Loading reads into a fresh document:
//   - a newer version is refused with a warning; the document is then a new one
//     (valid axes from the profile, no items, no path);
//   - a damaged or truncated body keeps everything read up to the damage, the rest at
//     the defaults of Create, and the user is warned that the file is damaged;
//   - a missing file or a failed download gives a new document without a message.
// Saving replaces the file atomically; a failure leaves the old file whole and is
// reported.
#include <memory>
#include <vector>

#include <QByteArray>
#include <QString>

#include "formula/extended.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "plotting/axes.h"
#include "plotting/kromme.h"
#include "plotting/textbox.h"

class TStreamReader;
class TStreamWriter;

// One item of a graph document: a formula or a curve, owned.
class TGraphItem {
public:
    explicit TGraphItem(std::unique_ptr<tfunctie> function);
    explicit TGraphItem(std::unique_ptr<tkromme> curve);

    bool IsFunction() const { return function_ != nullptr; }
    bool IsCurve() const { return curve_ != nullptr; }
    tfunctie* Function() const { return function_.get(); } // null for a curve
    tkromme* Curve() const { return curve_.get(); }        // null for a formula
    bool Visible() const;
    bool InSliderMode() const;
    std::unique_ptr<tfunctie> TakeFunction() { return std::move(function_); }
    std::unique_ptr<tkromme> TakeCurve() { return std::move(curve_); }

private:
    std::unique_ptr<tfunctie> function_;
    std::unique_ptr<tkromme> curve_;
};

// How a body was read.
enum class TLoadResult {
    Loaded,   // read whole
    Refused,  // a newer version: nothing read
    Damaged,  // read up to a damage; the rest at defaults
    Missing,  // no such file, or the download failed: a new document
};

// Messages of loading and saving.
namespace GraphFileMessage {
inline const QString Newer =
    QStringLiteral("Dit bestand is aangemaakt met latere versie van Plotmira\rKan bestand niet laden.");
inline const QString Damaged = QStringLiteral(
    "Dit bestand is beschadigd.\rAlleen het leesbare deel is geladen; de rest staat op de beginwaarden.");
inline const QString NotAllowed = QStringLiteral("Bewaren niet toegestaan");
// Followed by the file name.
inline const QString SaveFailed = QStringLiteral("Het bestand kan niet worden opgeslagen: ");
inline const QString OldFileKept = QStringLiteral("\rEen bestaand bestand met deze naam is niet veranderd.");
} // namespace GraphFileMessage

// The list window's place.
struct TListBounds {
    qint32 Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const TListBounds&) const = default;
};

class tfunctielijst {
public:
    // A new empty document: axes from the profile's "from" and "to" with empty
    // vertical bounds, line width from "diktegrafiek", the other defaults below.
    static std::unique_ptr<tfunctielijst> Create();
    // A deep copy of items, axes and text boxes and of every field except GraphTotal
    // and LetterSize.
    static std::unique_ptr<tfunctielijst> CreateCopy(const tfunctielijst& source);
    // Reads the file. Sets LoadedFileVersion to its version, registers the function
    // names and fills the automatic bounds. A file that does not exist gives a new
    // document with the profile's axis names and units.
    static std::unique_ptr<tfunctielijst> CreateFromFile(const QString& fileName, TLoadResult* result = nullptr);
    // The same from a web address; FilePath := url, FileName stays empty. A failed
    // download gives a new document with the profile's names, without a message.
    // `version` is only a start value: the header gives the version read.
    static std::unique_ptr<tfunctielijst> CreateFromURL(const QString& url, int version = FileVersion,
        TLoadResult* result = nullptr);
    // The same from the bytes of a file (header and body); FilePath := path.
    static std::unique_ptr<tfunctielijst> CreateFromBytes(const QByteArray& bytes, const QString& path = QString(),
        TLoadResult* result = nullptr);

    virtual ~tfunctielijst(); // also takes the document's functions out of FunctionNames
    tfunctielijst(const tfunctielijst&) = delete;
    tfunctielijst& operator=(const tfunctielijst&) = delete;

    // Writes header and body atomically. FileName := the file-name part and FilePath
    // := fileName on success. Where saving is not allowed, or the file cannot be
    // written, a Dutch message is shown, nothing is changed on disk and the answer is
    // false; callers report success only on true.
    bool SaveToFile(const QString& fileName);
    // The body in the current layout.
    void SaveToStream(TStreamWriter& stream);
    // Header and body, as SaveToFile writes them.
    QByteArray ToBytes();
    // Reads a body of the given version into this document (shows the warnings of
    // the top of this file, except while a TQuietGraphBody lives). Formula items are compiled against the axes read;
    // names are not registered.
    TLoadResult LoadFromStream(TStreamReader& stream, int version);

    // Items, in list order.
    int Count() const { return static_cast<int>(items_.size()); }
    const TGraphItem& Item(int index) const { return items_.at(static_cast<std::size_t>(index)); }
    tfunctie* Function(int index) const { return Item(index).Function(); } // null for a curve
    tkromme* Curve(int index) const { return Item(index).Curve(); }          // null for a formula
    bool IsFunction(int index) const { return Item(index).IsFunction(); }
    bool IsCurve(int index) const { return Item(index).IsCurve(); }
    tfunctie* Add(std::unique_ptr<tfunctie> function);
    tkromme* Add(std::unique_ptr<tkromme> curve);
    void Insert(int index, std::unique_ptr<tfunctie> function); // index clamped to 0..Count()
    void Insert(int index, std::unique_ptr<tkromme> curve);
    // Removes the item and hands it over; a taken formula leaves the name table (enter
    // it again with RegisterFunctionNames when it comes back).
    TGraphItem Take(int index);
    void Delete(int index);
    void Move(int from, int to);
    void Clear();
    int IndexOf(const tfunctie* function) const; // -1 when not an item
    int IndexOf(const tkromme* curve) const;
    int FunctionCount() const;

    bool HasVisibleFunction() const;
    int TableCount() const; // formula items that are tables, visible or not
    // The first text box whose last drawn rectangle holds the pixel, or null.
    ttextbox* TextBoxAt(int x, int y) const;

    // Functions and names (the name table).
    // Enters every formula that has no parameters or is in slider mode in
    // FunctionNames (after removing every defined-function entry), then compiles
    // every formula that is not a table and marks the functions that others call.
    void RegisterFunctionNames();
    void RebuildFunctionNames() { RegisterFunctionNames(); }

    // Automatic ranges, names, graph counts and shared parameters.
    // Fills the bounds whose texts are empty; in increase mode (with F) the vertical
    // range also covers the increases F(x + step) - F(x).
    void ComputeAutoRange(bool increaseMode = false, tfunctie* F = nullptr, Extended step = 0);
    // The vertical range of all items over [xMin, xMax]; yMin changes only when
    // yMinAuto and yMax only when yMaxAuto.
    void ComputeYRange(bool yMinAuto, bool yMaxAuto, Extended xMin, Extended xMax, Extended& yMin,
        Extended& yMax);
    QString NextFunctionName() const;
    int CountGraphs(); // also stored in GraphTotal
    // The formula that draws graph `graphIndex` (from 0, over the visible formulas and
    // their family members), or null; itemIndex and member are changed only on success.
    tfunctie* GraphAt(int graphIndex, int& itemIndex, int& member) const;
    int MaxParameterCount() const;
    int CurveGraphCount() const;
    // A copy of the parameter called `name`: the first formula's that has it, else the
    // last curve's; null when no item has it.
    std::unique_ptr<tparam> FindParameter(const QString& name) const;
    // The slider parameters of one item go to every other item (nothing unless the
    // item is in slider mode).
    void SyncParameters(int itemIndex);
    void SyncParameters(const tfunctie& item);
    void SyncParameters(const tkromme& item);
    // The slider parameters of every item go to the items after it.
    void SyncAllParameters();

    // Fields; the comment gives the value of a new document.
    std::unique_ptr<t_assen> Axes;     // from the profile
    qint32 GraphTotal = 0;             // as last counted; not stored, not copied
    quint8 PlotStyle = 0;              // 0 line, 1 points, 2 random, 3 binary
    quint8 PointDensity = 1;           // 0 few, 1 normal, 2 many points
    qint32 ReservedInt = -1;           // stored and copied, read by nothing
    QString FilePath;                  // where it was loaded from or saved to (or a URL)
    QString FileName;                  // file-name part of the path
    qint32 TraceContinuous = 0;        // 1 continuous, 0 in steps, 2 not recorded
    bool TraceTogether = false;        // trace all graphs at once
    bool AnimateOneFunction = false;
    qint32 AnimationSpeed = 2;
    qint32 LineWidth = 1;              // the profile's "diktegrafiek"
    std::unique_ptr<TTextBoxList> TextBoxes; // null when there are none
    bool ListDocked = true;
    TListBounds ListBounds;
    bool ListShown = true;
    qint32 LetterSize = 0;             // LetterSizeOffset when last saved by the window
    bool TablePanelShown = false;
    Extended TableStart = 0;           // NoValue: chosen by the list window
    Extended TableStep = 0;
    qint32 ActiveItem = 0;

protected:
    // Every field zero or null and no axes; Create fills in the defaults. For derived
    // documents.
    tfunctielijst();
    void SetCreateDefaults();
    // CreateCopy's work on an empty document: for derived documents' copies.
    void CopyGraphPartFrom(const tfunctielijst& source);

private:
    static std::unique_ptr<tfunctielijst> LoadFromBytes(const QByteArray& bytes, const QString& path,
        bool fromUrl, TLoadResult* result);
    // The state of a document that could not be read: Create's defaults with the
    // profile's axis names and units (the items are kept).
    void ResetToProfileDefaults();
    void CompileFormulaItems();
    void ShareParametersFrom(int source, int firstTarget);

    std::vector<TGraphItem> items_;
};

// A new document whose axes take the profile's units and grid style ("Lijn") and,
// with axisNames, its axis names too.
std::unique_ptr<tfunctielijst> NewGraphDocumentFromProfile(bool axisNames);

// When `curve` is in slider mode and holds parameters called `name`, they take the
// slider range and value of `source`.
void CopyParameterToCurve(tkromme& curve, const tparam& source, const QString& name);

// The program's graph document, and the document the analysis topics work on.
extern std::unique_ptr<tfunctielijst> CurrentGraphDocument;

// The document the analysis topics work on, with what they keep of it between visits.
// Whoever opens the topics owns one; the graph documents only know that such documents
// exist, so that one never keeps a pointer into a document that is gone.
struct TWorkingDocument {
    TWorkingDocument();
    ~TWorkingDocument();
    TWorkingDocument(const TWorkingDocument&) = delete;
    TWorkingDocument& operator=(const TWorkingDocument&) = delete;

    // A copy of the graph document's axes and formulas.
    std::unique_ptr<tfunctielijst> List;
    // The working formula: an item of List (not owned; cleared whenever that item goes),
    // and the derivative and primitive the pupil typed for it (owned).
    tfunctie* Function = nullptr;
    std::unique_ptr<tfunctie> Derivative;
    std::unique_ptr<tfunctie> Primitive;
    // The step of the increase diagram (NoValue until one is chosen).
    Extended Step = NoValue;
    // The graph document the working formula was last taken from; not owned. Cleared
    // whenever the document it points to is replaced through the functions below, and
    // by every load.
    tfunctielijst* Source = nullptr;

    // The working formula leaves List and is freed (what was typed for it stays).
    void DropFunction();

    // What every live working document must forget: a document that goes (as source,
    // and its items as working formula), one formula that goes, the source after a load.
    static void ForgetDocument(const tfunctielijst* document);
    static void ForgetFunction(const tfunctie* function);
    static void ForgetSources();
};
// The areas window draws the primitive shifted to 0 at the interval's begin.
extern bool AdjustConstant;

// Replaces CurrentGraphDocument (the old one is freed).
void ReplaceCurrentGraphDocument(std::unique_ptr<tfunctielijst> document);
// CurrentGraphDocument := the document read from a path or a web address.
void LoadCurrentGraphDocument(const QString& name, bool isUrl);
// CurrentGraphDocument := NewGraphDocumentFromProfile(axisNames).
void MakeNewCurrentGraphDocument(bool axisNames);
