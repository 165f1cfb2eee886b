/*
 * Holds a graph document, which owns its axes, text boxes and an ordered list of functions and
 * curves, and reads and writes it as a versioned binary file. Loading reads the header, then the
 * records in the order they were saved, compiles the formulas again from their text, registers the
 * function names and computes the automatic range. Functions are also reached from outside, by the
 * name table and by working documents, so removing one or destroying the document clears those
 * references too. A damaged file still gives a usable document, without a file name.
 */
#include "plotting/functielijst.h"

#include <algorithm>

#include <QFile>
#include <QFileInfo>

#include "formula/dialogs.h"
#include "formula/download.h"
#include "formula/funtab.h"
#include "formula/profile.h"
#include "formula/savefile.h"
#include "formula/stream.h"
#include "plotting/compilefun.h"
#include "plotting/loadmessages.h"

std::unique_ptr<tfunctielijst> CurrentGraphDocument;
bool AdjustConstant = true;

namespace {
// The live working documents. Built on first use, so it outlives every working
// document made after it, statics included.
std::vector<TWorkingDocument*>& LiveWorkingDocuments()
{
    static std::vector<TWorkingDocument*> live;
    return live;
}
} // namespace

TWorkingDocument::TWorkingDocument()
{
    // The Forget functions walk this list, so each working document must be in it as long as it
    // lives.
    LiveWorkingDocuments().push_back(this);
}

TWorkingDocument::~TWorkingDocument()
{
    auto& live = LiveWorkingDocuments();
    // Once out of the list, this object is no longer touched by a Forget function that runs while
    // its members are being destroyed.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // Function points into List: let it go first.
    Function = nullptr;
}

void TWorkingDocument::DropFunction()
{
    if (!Function)
        return;
    // The index is looked up while Function still points at the item. A function that is not in
    // List is only let go, not deleted.
    const int index = List ? List->IndexOf(Function) : -1;
    Function = nullptr;
    if (index >= 0)
        List->Delete(index);
}

void TWorkingDocument::ForgetDocument(const tfunctielijst* document)
{
    for (TWorkingDocument* work : LiveWorkingDocuments()) {
        if (work->Source == document)
            work->Source = nullptr;
        // Function can belong to the document even when Source does not, so the two are checked
        // apart. The search needs the document's items, so this must run before they are freed.
        if (work->Function && document->IndexOf(work->Function) >= 0)
            work->Function = nullptr;
    }
}

void TWorkingDocument::ForgetFunction(const tfunctie* function)
{
    // Only addresses are compared. More than one working document can hold the same function, so
    // the search does not stop at the first.
    for (TWorkingDocument* work : LiveWorkingDocuments())
        if (work->Function == function)
            work->Function = nullptr;
}

void TWorkingDocument::ForgetSources()
{
    for (TWorkingDocument* work : LiveWorkingDocuments())
        work->Source = nullptr;
}

namespace {

// Lower bounds of the records a count announces, so that a damaged count is a read
// failure before anything is allocated or read for it. The smallest defined-function
// record of any version takes 64 bytes; a text box takes more than 32.
constexpr qint64 MinItemBytes = 64;
constexpr qint64 MinTextBoxBytes = 32;

// The profile new documents take their values from; the built-in one while no
// profile is current (documents named on the command line load before the profiles).
const tinstelobject& Profile()
{
    // Static because a reference to it is returned. CurrentProfile is looked at on every call, so
    // a profile set later is used from then on.
    static const tinstelobject builtIn;
    return CurrentProfile ? *CurrentProfile : builtIn;
}

// The axes of a new document, named after the profile.
std::unique_ptr<t_assen> ProfileAxes()
{
    const tinstelobject& p = Profile();
    auto axes = t_assen::CreateFromBounds(QString(), QString(), p.from, p.to);
    axes->HorzName = p.xaxis;
    axes->VertName = p.yaxis;
    axes->HorzUnit = p.eenheidx.left(MaxUnitLength);
    axes->VertUnit = p.eenheidy.left(MaxUnitLength);
    return axes;
}

void Warn(const QString& message)
{
    // In quiet mode the message is dropped, but the caller still gets the outcome through its load
    // result.
    if (TQuietGraphBody::Active())
        return;
    ShowMessageDialog(message, QString(), mtWarning, {mbOK});
}

} // namespace

// ---------------------------------------------------------------------------------
// TGraphItem

TGraphItem::TGraphItem(std::unique_ptr<tfunctie> function) : function_(std::move(function)) {}

TGraphItem::TGraphItem(std::unique_ptr<tkromme> curve) : curve_(std::move(curve)) {}

bool TGraphItem::Visible() const
{
    // The conditional takes everything after the colon as its second branch, so an item holding
    // neither a function nor a curve counts as not visible.
    return function_ ? function_->Visible : curve_ && curve_->Visible;
}

bool TGraphItem::InSliderMode() const
{
    return function_ ? function_->SliderMode : curve_ && curve_->SliderMode;
}

// ---------------------------------------------------------------------------------
// Construction

tfunctielijst::tfunctielijst()
    : PointDensity(0), ReservedInt(0), AnimationSpeed(0), LineWidth(0), ListDocked(false), ListShown(false)
{
}

tfunctielijst::~tfunctielijst()
{
    // The name table must not keep entries that call into freed functions.
    for (const TGraphItem& item : items_)
        if (const tfunctie* f = item.Function())
            UnregisterFunction(f);
    // The destructor body runs before the members are destroyed, so IndexOf can still search the
    // items here.
    TWorkingDocument::ForgetDocument(this);
}

void tfunctielijst::SetCreateDefaults()
{
    // Sets the settings only; items already in the document stay. The axes are made anew without
    // names, so a caller that wants names or units must set them afterwards.
    const tinstelobject& p = Profile();
    Axes = t_assen::CreateFromBounds(QString(), QString(), p.from, p.to);
    GraphTotal = 0;
    PlotStyle = 0;
    PointDensity = 1;
    ReservedInt = -1;
    FilePath.clear();
    FileName.clear();
    TraceContinuous = 0;
    TraceTogether = false;
    AnimateOneFunction = false;
    AnimationSpeed = 2;
    LineWidth = p.diktegrafiek;
    TextBoxes.reset();
    ListDocked = true;
    ListBounds = TListBounds();
    ListShown = true;
    LetterSize = 0;
    TablePanelShown = false;
    TableStart = 0;
    TableStep = 0;
    ActiveItem = 0;
}

std::unique_ptr<tfunctielijst> tfunctielijst::Create()
{
    std::unique_ptr<tfunctielijst> doc(new tfunctielijst);
    doc->SetCreateDefaults();
    return doc;
}

std::unique_ptr<tfunctielijst> tfunctielijst::CreateCopy(const tfunctielijst& s)
{
    // Starts from the bare constructor, not from Create, because the profile's axes would only be
    // made to be replaced by the copied ones.
    std::unique_ptr<tfunctielijst> doc(new tfunctielijst);
    doc->CopyGraphPartFrom(s);
    return doc;
}

void tfunctielijst::CopyGraphPartFrom(const tfunctielijst& s)
{
    // The copies are added behind items already present, and axes or text boxes that s lacks leave
    // the present ones alone. On an empty document the result has the items in the same order as
    // s.
    tfunctielijst* doc = this;
    if (s.Axes)
        doc->Axes = t_assen::CreateCopy(*s.Axes);
    for (const TGraphItem& item : s.items_) {
        if (item.IsFunction())
            doc->Add(tfunctie::CreateCopy(*item.Function()));
        else
            doc->Add(tkromme::CreateCopy(*item.Curve()));
    }
    if (s.TextBoxes) {
        doc->TextBoxes = std::make_unique<TTextBoxList>();
        for (const auto& box : *s.TextBoxes)
            doc->TextBoxes->push_back(ttextbox::CreateCopy(*box));
    }
    doc->PlotStyle = s.PlotStyle;
    doc->PointDensity = s.PointDensity;
    doc->ReservedInt = s.ReservedInt;
    doc->FilePath = s.FilePath;
    doc->FileName = s.FileName;
    doc->TraceContinuous = s.TraceContinuous;
    doc->TraceTogether = s.TraceTogether;
    doc->AnimateOneFunction = s.AnimateOneFunction;
    doc->AnimationSpeed = s.AnimationSpeed;
    doc->LineWidth = s.LineWidth;
    doc->ListDocked = s.ListDocked;
    doc->ListBounds = s.ListBounds;
    doc->ListShown = s.ListShown;
    doc->TablePanelShown = s.TablePanelShown;
    doc->TableStart = s.TableStart;
    doc->TableStep = s.TableStep;
    doc->ActiveItem = s.ActiveItem;
}

void tfunctielijst::ResetToProfileDefaults()
{
    // This comes first because it replaces Axes, which would throw away the names and units that
    // ProfileAxes fills in.
    SetCreateDefaults();
    Axes = ProfileAxes();
}

std::unique_ptr<tfunctielijst> NewGraphDocumentFromProfile(bool axisNames)
{
    const tinstelobject& p = Profile();
    auto doc = tfunctielijst::Create();
    if (axisNames) {
        doc->Axes->HorzName = p.xaxis;
        doc->Axes->VertName = p.yaxis;
    }
    doc->Axes->HorzUnit = p.eenheidx.left(MaxUnitLength);
    doc->Axes->VertUnit = p.eenheidy.left(MaxUnitLength);
    // The profile number is held within 0 to 2 before the cast: 5 gives 2 and -1 gives 0.
    doc->Axes->GridStyle = static_cast<TGridStyle>(std::clamp(p.Lijn, 0, 2));
    return doc;
}

// ---------------------------------------------------------------------------------
// Items

tfunctie* tfunctielijst::Add(std::unique_ptr<tfunctie> function)
{
    // The address is taken before the move empties the pointer. The document owns the function;
    // the returned pointer stays good when the item list grows, as only the owning pointers are
    // moved. A null function adds nothing and gives null.
    tfunctie* f = function.get();
    if (f)
        items_.emplace_back(std::move(function));
    return f;
}

tkromme* tfunctielijst::Add(std::unique_ptr<tkromme> curve)
{
    tkromme* c = curve.get();
    if (c)
        items_.emplace_back(std::move(curve));
    return c;
}

void tfunctielijst::Insert(int index, std::unique_ptr<tfunctie> function)
{
    if (!function)
        return;
    // An index out of range is no error: with 3 items, -2 inserts at the front and 9 at the end.
    index = std::clamp(index, 0, Count());
    items_.insert(items_.begin() + index, TGraphItem(std::move(function)));
}

void tfunctielijst::Insert(int index, std::unique_ptr<tkromme> curve)
{
    if (!curve)
        return;
    index = std::clamp(index, 0, Count());
    items_.insert(items_.begin() + index, TGraphItem(std::move(curve)));
}

TGraphItem tfunctielijst::Take(int index)
{
    // A bad index makes at() throw before anything has changed. The item is moved out first and
    // its empty place erased after that. The caller then owns it; working documents that point at
    // its function keep doing so, unlike with Delete.
    TGraphItem item = std::move(items_.at(static_cast<std::size_t>(index)));
    items_.erase(items_.begin() + index);
    // Calls of a function that left the document give undefined values.
    if (const tfunctie* f = item.Function())
        UnregisterFunction(f);
    return item;
}

void tfunctielijst::Delete(int index)
{
    // The local item keeps the function alive until this method returns, so the working documents
    // let go of it before it is freed.
    TGraphItem item = Take(index);
    if (item.Function())
        TWorkingDocument::ForgetFunction(item.Function());
}

void tfunctielijst::Move(int from, int to)
{
    if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to)
        return;
    // The target index is the place in the finished list: moving 1 to 3 in A B C D first leaves A
    // C D, then inserts B at 3 and gives A C D B. The function itself stays at its address, so
    // name table entries and working documents need no update.
    TGraphItem item = std::move(items_[static_cast<std::size_t>(from)]);
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, std::move(item));
}

void tfunctielijst::Clear()
{
    // Goes through Delete so that each function also leaves the name table and the working
    // documents. Taking the last item each time saves shifting the others.
    while (!items_.empty())
        Delete(Count() - 1);
}

int tfunctielijst::IndexOf(const tfunctie* function) const
{
    // A curve item has a null function, so without this test a null argument would match the first
    // curve.
    if (!function)
        return -1;
    for (int i = 0; i < Count(); ++i)
        if (items_[static_cast<std::size_t>(i)].Function() == function)
            return i;
    return -1;
}

int tfunctielijst::IndexOf(const tkromme* curve) const
{
    // The same guard the other way round: a null curve would match the first function item.
    if (!curve)
        return -1;
    for (int i = 0; i < Count(); ++i)
        if (items_[static_cast<std::size_t>(i)].Curve() == curve)
            return i;
    return -1;
}

int tfunctielijst::FunctionCount() const
{
    return static_cast<int>(std::count_if(items_.begin(), items_.end(),
        [](const TGraphItem& item) { return item.IsFunction(); }));
}

bool tfunctielijst::HasVisibleFunction() const
{
    return std::any_of(items_.begin(), items_.end(),
        [](const TGraphItem& item) { return item.IsFunction() && item.Function()->Visible; });
}

int tfunctielijst::TableCount() const
{
    return static_cast<int>(std::count_if(items_.begin(), items_.end(),
        [](const TGraphItem& item) { return item.IsFunction() && IsTableFunction(*item.Function()); }));
}

ttextbox* tfunctielijst::TextBoxAt(int x, int y) const
{
    // The leading :: picks the free function; without it the name would find this method. A
    // document without text boxes passes null.
    return ::TextBoxAt(TextBoxes.get(), x, y);
}

// ---------------------------------------------------------------------------------
// Names

void tfunctielijst::RegisterFunctionNames()
{
    // The functions are gathered in document order and curves are left out. Registering needs
    // axes, so a document without them gets the profile's here.
    std::vector<tfunctie*> functions;
    for (const TGraphItem& item : items_)
        if (tfunctie* f = item.Function())
            functions.push_back(f);
    if (!Axes)
        Axes = ProfileAxes();
    ::RegisterFunctionNames(functions, *Axes);
}

void tfunctielijst::CompileFormulaItems()
{
    // Compiling needs the axes, so without them nothing is done. Table functions are passed over
    // because they have no formula to compile.
    if (!Axes)
        return;
    // Stored code is never run: every formula is compiled again from its text.
    for (TGraphItem& item : items_)
        if (tfunctie* f = item.Function(); f && !IsTableFunction(*f))
            CompileFunction(*f, *Axes, false);
}

// ---------------------------------------------------------------------------------
// The file

void tfunctielijst::SaveToStream(TStreamWriter& w)
{
    // The order of the writes from here on is the file layout, and LoadFromStream must read the
    // same order. A new field needs a higher file version and a version test there, or older files
    // will be read out of step.
    if (!Axes)
        Axes = t_assen::Create();
    Axes->SaveToStream(w);
    w.writeInt32(Count());
    for (TGraphItem& item : items_) {
        if (tkromme* c = item.Curve()) {
            // The byte before each record tells the reader its kind: 0 for a curve, 1 for a
            // function.
            w.writeByte(0);
            c->SaveToStream(w);
        } else {
            // The parameter slots hold whichever member was drawn last; the file holds
            // the values compiling gives them, so that it reads back as the same bytes.
            tfunctie* f = item.Function();
            f->SetParameterConstants(0);
            w.writeByte(1);
            f->SaveToStream(w);
        }
    }
    w.writeByte(PlotStyle);
    w.writeByte(PointDensity);
    w.writeInt32(ReservedInt);
    w.writeInt32(TraceContinuous);
    w.writeBool(TraceTogether);
    w.writeBool(AnimateOneFunction);
    w.writeInt32(AnimationSpeed);
    // No list and an empty list are both written as 0, and read back as no list.
    const qint32 boxes = TextBoxes ? static_cast<qint32>(TextBoxes->size()) : 0;
    w.writeInt32(boxes);
    if (TextBoxes)
        for (const auto& box : *TextBoxes)
            box->SaveToStream(w);
    w.writeBool(ListDocked);
    w.writeBool(ListShown);
    w.writeInt32(ListBounds.Left);
    w.writeInt32(ListBounds.Top);
    w.writeInt32(ListBounds.Width);
    w.writeInt32(ListBounds.Height);
    w.writeInt32(LineWidth);
    w.writeInt32(LetterSize);
    w.writeBool(TablePanelShown);
    // A step of 0 makes every reader take "no start": write it so, and the file
    // reads back as the same bytes.
    w.writeExtended(TableStep == 0 ? NoValue : TableStart);
    w.writeExtended(TableStep);
    w.writeInt32(ActiveItem);
}

QByteArray tfunctielijst::ToBytes()
{
    QByteArray bytes;
    TStreamWriter w(&bytes);
    // The version and one header byte stand before the document itself; LoadFromBytes takes them
    // off again before it calls LoadFromStream.
    w.writeInt32(FileVersion);
    w.writeByte(HeaderByte);
    SaveToStream(w);
    return bytes;
}

bool tfunctielijst::SaveToFile(const QString& fileName)
{
    if (!SavingAllowed) {
        ShowMessageDialog(GraphFileMessage::NotAllowed, QString(), mtInformation, {mbOK});
        return false;
    }
    // The whole document is built in memory before the file is touched. The name and path below
    // change only after a successful save, so after a failure the document keeps the ones it had.
    const QByteArray bytes = ToBytes();
    if (!SaveBytesAtomically(fileName, bytes)) {
        ShowMessageDialog(GraphFileMessage::SaveFailed + fileName + GraphFileMessage::OldFileKept, QString(),
            mtError, {mbOK});
        return false;
    }
    FileName = QFileInfo(fileName).fileName();
    FilePath = fileName;
    return true;
}

TLoadResult tfunctielijst::LoadFromStream(TStreamReader& r, int version)
{
    // A newer file is refused before anything is read from the stream, so the document still has
    // the values it came with.
    if (VersionVerdict(version, FileVersion) == TDocumentLoad::Newer) {
        Warn(GraphFileMessage::Newer);
        return TLoadResult::Refused;
    }
    // Each version test below reads a field or gives it the value that suits files without it. A
    // version 15 file, for instance, has text boxes, but gets a docked list, line width 1 and
    // letter size 0.
    const int v = version;
    bool axesRead = false;
    bool compiled = false;
    try {
        // An impossible version that passed the check above is thrown as a stream error, so the
        // catch below treats it as damage.
        if (v < 1 || v > HighestPlausibleVersion)
            throw StreamError("graph document: no such version");
        Axes = t_assen::CreateFromStream(r, v);
        axesRead = true;
        LetterSizeOffset = Axes->LetterSize;

        const qint32 n = ReadRecordCount(r, MinItemBytes);
        for (qint32 i = 0; i < n; ++i) {
            // Version 1 has no kind byte, as its records are all functions.
            const quint8 kind = v >= 2 ? r.readByte() : 1;
            if (kind == 0)
                Add(tkromme::CreateFromStream(r, v));
            else
                Add(tfunctie::CreateFromStream(r, v));
        }
        if (v >= 2) {
            PlotStyle = r.readByte();
            PointDensity = r.readByte();
            ReservedInt = r.readInt32();
        } else {
            PlotStyle = 0;
            PointDensity = 1;
            ReservedInt = -1;
        }
        // Files before version 11 get 2 here, while a new document starts with 0.
        TraceContinuous = v >= 11 ? r.readInt32() : 2;

        // All items have been read by now. The flag set after this keeps the catch below from
        // compiling a second time when a later field turns out to be damaged.
        CompileFormulaItems();
        compiled = true;

        if (v >= 12) {
            TraceTogether = r.readBool();
            AnimateOneFunction = r.readBool();
            AnimationSpeed = r.readInt32();
        } else {
            TraceTogether = false;
            AnimateOneFunction = false;
            AnimationSpeed = 2;
        }
        if (v >= 15) {
            const qint32 m = ReadRecordCount(r, MinTextBoxBytes);
            if (m == 0) {
                TextBoxes.reset();
            } else {
                // Boxes read before a damage are kept.
                TextBoxes = std::make_unique<TTextBoxList>();
                for (qint32 i = 0; i < m; ++i)
                    TextBoxes->push_back(ttextbox::CreateFromStream(r, v));
            }
        }

        SyncAllParameters();

        if (v >= 16) {
            ListDocked = r.readBool();
            ListShown = r.readBool();
            ListBounds.Left = r.readInt32();
            ListBounds.Top = r.readInt32();
            ListBounds.Width = r.readInt32();
            ListBounds.Height = r.readInt32();
        } else {
            ListDocked = true;
            ListShown = true;
        }
        LineWidth = v >= 17 ? r.readInt32() : 1;
        LetterSize = v >= 19 ? r.readInt32() : 0;
        // This last block is recognised by bytes being left over, not by the version. A file that
        // ends here just has no table panel, but one that stops halfway through the block counts
        // as damaged.
        if (!r.atEnd()) {
            TablePanelShown = r.readBool();
            TableStart = r.readExtended();
            TableStep = r.readExtended();
            ActiveItem = r.readInt32();
            if (TableStep == 0)
                TableStart = NoValue;
        } else {
            TablePanelShown = false;
        }
    } catch (const StreamError&) {
        // What was read before the damage stays in the document. The axes are filled in first
        // because CompileFormulaItems does nothing without them.
        if (!axesRead)
            Axes = ProfileAxes();
        if (!compiled)
            CompileFormulaItems();
        Warn(GraphFileMessage::Damaged);
        return TLoadResult::Damaged;
    }
    return TLoadResult::Loaded;
}

std::unique_ptr<tfunctielijst> tfunctielijst::LoadFromBytes(const QByteArray& bytes, const QString& path,
    bool fromUrl, TLoadResult* result)
{
    auto doc = Create();
    TStreamReader r(bytes);
    TLoadResult outcome = TLoadResult::Damaged;
    bool headerRead = false;
    try {
        // Kept outside the document, so it shows the version of the latest load, even of a refused
        // one. If the number itself cannot be read, the old value stays.
        LoadedFileVersion = r.readInt32();
        r.readByte();
        headerRead = true;
    } catch (const StreamError&) {
    }
    if (headerRead) {
        doc->FilePath = path;
        // A document from a URL gets the address as its path, but no file name.
        if (!fromUrl)
            doc->FileName = QFileInfo(path).fileName();
        outcome = doc->LoadFromStream(r, LoadedFileVersion);
    } else {
        Warn(GraphFileMessage::Damaged);
    }
    if (outcome == TLoadResult::Damaged) {
        // Only part of the file is in the document: saving it under the file's name
        // would replace the file with that part, so it has no name until given one.
        doc->FilePath.clear();
        doc->FileName.clear();
    }
    if (outcome == TLoadResult::Refused || !headerRead) {
        // Nothing of the file is in the document: it is a new one, and saving it must
        // not replace the file it was not read from.
        auto fresh = Create();
        // The half-filled document is destroyed by the assignment that follows, which also takes
        // its functions out of the name table.
        fresh->ResetToProfileDefaults();
        doc = std::move(fresh);
    }
    // Done here for whichever document is left, the loaded or the fresh one. A null result pointer
    // is allowed and just means the caller does not want the outcome.
    doc->RegisterFunctionNames();
    doc->ComputeAutoRange(false, nullptr, 0);
    TWorkingDocument::ForgetSources();
    if (result)
        *result = outcome;
    return doc;
}

std::unique_ptr<tfunctielijst> tfunctielijst::CreateFromBytes(const QByteArray& bytes, const QString& path,
    TLoadResult* result)
{
    return LoadFromBytes(bytes, path, false, result);
}

std::unique_ptr<tfunctielijst> tfunctielijst::CreateFromFile(const QString& fileName, TLoadResult* result)
{
    QFileInfo info(fileName);
    if (fileName.isEmpty() || !info.exists()) {
        // A missing file or an empty name still gives a usable new document. No message is shown
        // here; the caller learns of it from the Missing result.
        auto doc = Create();
        doc->ResetToProfileDefaults();
        doc->RegisterFunctionNames();
        doc->ComputeAutoRange(false, nullptr, 0);
        TWorkingDocument::ForgetSources();
        if (result)
            *result = TLoadResult::Missing;
        return doc;
    }
    QFile file(fileName);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // A file that exists but cannot be read counts as damaged: its header is missing.
    return LoadFromBytes(bytes, fileName, false, result);
}

std::unique_ptr<tfunctielijst> tfunctielijst::CreateFromURL(const QString& url, int version, TLoadResult* result)
{
    (void)version; // the header gives the version
    QByteArray body;
    // A failed download is reported as Missing, not as damaged, and gives a new document with the
    // profile's values.
    if (!DownloadUrl(url, body)) {
        auto doc = Create();
        doc->ResetToProfileDefaults();
        doc->RegisterFunctionNames();
        doc->ComputeAutoRange(false, nullptr, 0);
        if (result)
            *result = TLoadResult::Missing;
        return doc;
    }
    return LoadFromBytes(body, url, true, result);
}

// ---------------------------------------------------------------------------------
// The program's documents

void ReplaceCurrentGraphDocument(std::unique_ptr<tfunctielijst> document)
{
    // The old document's destructor makes the working documents forget it.
    CurrentGraphDocument = std::move(document);
}

void LoadCurrentGraphDocument(const QString& name, bool isUrl)
{
    // The old document goes first, so that its functions leave the name table before
    // the new one registers its own.
    ReplaceCurrentGraphDocument(nullptr);
    // Both loaders return a document even when they fail, so there is a current one afterwards.
    // While they run there is none, and a warning may be on screen at that moment, so code reached
    // from there must allow for a null CurrentGraphDocument.
    ReplaceCurrentGraphDocument(isUrl ? tfunctielijst::CreateFromURL(name) : tfunctielijst::CreateFromFile(name));
}

void MakeNewCurrentGraphDocument(bool axisNames)
{
    // The old document is gone before the new one is built, so here too CurrentGraphDocument is
    // null for a moment.
    ReplaceCurrentGraphDocument(nullptr);
    ReplaceCurrentGraphDocument(NewGraphDocumentFromProfile(axisNames));
}
