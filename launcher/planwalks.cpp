/*
 * Walks a plan's items, and in most walks the plans they link to, to list missing files, export
 * text lines, build an overview document, restyle documents or list the plan's files. Most walks
 * are a pair of functions calling each other: one takes a plan, notes it as visited and sets up
 * its folder context, the other handles an item by its kind and opens linked plans. The visited
 * list ends cycles between plans, and a shared TProgramUse gathers which programs the items need.
 * The public functions at the end start these walks; only CollectFiles stays within the one plan.
 */
#include "launcher/planwalks.h"

#include <functional>
#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCursor>

#include "formula/download.h"
#include "formula/savefile.h"
#include "launcher/commandline.h"
#include "launcher/guidesettings.h"
#include "launcher/plan.h"
#include "launcher/planpaths.h"
#include "richtext/richclipboard.h"
#include "richtext/richdocument.h"
#include "richtext/richstorage.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"
#include "richtext/stylesheet.h"

namespace {

const QString kMissing = QStringLiteral("Ontbrekende bestanden");

QString Blanks(int n) { return QString(n, QLatin1Char(' ')); }

// A name as the item stores it, taken against the plan's folder.
QString StoredPath(const QString& name, const TItemContext& context)
{
    return IsHttpAddress(name) ? name : ExpandLocalPath(name, context.folder);
}

// A folder counts as existing too, and a web address is asked for through UrlExists, so a test
// over many addresses depends on the network.
bool PathExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    if (IsHttpAddress(path))
        return UrlExists(path);
    return QFileInfo::exists(path);
}

// Stricter than PathExists: folders and web addresses are refused, since callers go on to open the
// path.
bool LocalFileExists(const QString& path)
{
    return !path.isEmpty() && !IsHttpAddress(path) && QFileInfo(path).isFile();
}

// The linked plan of path, or none when it cannot be read (its reader has told why).
std::unique_ptr<tstartplanning> OpenLinkedPlan(const QString& path)
{
    auto plan = tstartplanning::CreateFromFile(path);
    // A plan without a FullPath counts as unreadable; the walks need that path for the visited
    // list.
    if (!plan || plan->FullPath.isEmpty())
        return nullptr;
    return plan;
}

// Flags are only ever set, so one TProgramUse can gather over many items and linked plans. With
// all false, lessons and map items are left out, which the font walk uses.
void NoteUse(const tstarter& item, TProgramUse& uses, bool all)
{
    switch (item.Kind) {
    // One item kind serves two programs: UseStatistics picks which of the two flags is set.
    case pkStatistics:
        (item.UseStatistics ? uses.Statistics : uses.Survey) = true;
        break;
    case pkGraphing:
        uses.Graphing = true;
        break;
    case pkMindMap:
        uses.MindMap = true;
        break;
    case pkLessons:
        uses.LessonsPlayer |= all;
        break;
    case pkMap:
        uses.MapProgram |= all;
        break;
    default:
        break;
    }
}

void ForEachItem(tstarter& item, const std::function<bool(tstarter&)>& visit)
{
    // Returning false from visit skips the branch below this item only; its siblings are still
    // visited.
    if (!visit(item))
        return;
    for (tstarter* child : item.Children)
        ForEachItem(*child, visit);
}

// ---- file test ----

void MissingOfItem(const tstartplanning& plan, const tstarter& item, QStringList& missing, QStringList& visited,
    TProgramUse& uses, const TItemContext& context);

void MissingOfPlan(tstartplanning& plan, QStringList& missing, QStringList& visited, TProgramUse& uses)
{
    // Noted before the items are walked: if plan A links to B and B links back to A, B finds A in
    // the list and stops.
    visited << VisitedKey(plan.FullPath);
    // Each plan gets its own context, so the names in a linked plan are taken against that plan's
    // folder and not the first one's.
    const TItemContext context = ItemContextOf(&plan);
    if (plan.Root)
        ForEachItem(*plan.Root, [&](tstarter& item) {
            MissingOfItem(plan, item, missing, visited, uses, context);
            return true;
        });
}

void MissingOfItem(const tstartplanning& plan, const tstarter& item, QStringList& missing, QStringList& visited,
    TProgramUse& uses, const TItemContext& context)
{
    NoteUse(item, uses, true);
    // Most report lines start with the plan's file name, so that problems in linked plans can be
    // told apart.
    const QString p = plan.FileName + Blanks(2) + item.Name;
    // Lists a field whose resolved path does not exist. An empty field is no problem here; the
    // kinds that require a file test for that themselves. With showStored the line shows the name
    // as the item holds it instead of the resolved path.
    const auto resolved = [&](const QString& field, int blanks, bool showStored = false) {
        const QString path = ResolveFilePath(field, context);
        if (!path.isEmpty() && !PathExists(path))
            missing << p + Blanks(blanks) + (showStored ? field : path);
    };
    switch (item.Kind) {
    case pkStatistics:
        for (const QString* f : {&item.StatisticsFile, &item.StatisticsIniFile, &item.StatisticsOnTopFile1,
                 &item.StatisticsOnTopFile2, &item.StatisticsLessonsFile})
            resolved(*f, 6);
        break;
    case pkGraphing:
        resolved(item.GraphingFile, 6, true);
        for (const QString* f : {&item.GraphingOnTopFile1, &item.GraphingOnTopFile2, &item.GraphingIniFile,
                 &item.GraphingLessonsFile})
            resolved(*f, 6);
        break;
    case pkAssociation:
        // The name is tested as stored; upper-casing it, as on Windows, would make
        // every file on a case-sensitive system missing.
        if (item.AssociationFile.isEmpty() ||
            (!IsHttpAddress(item.AssociationFile) && !PathExists(StoredPath(item.AssociationFile, context))))
            missing << p + Blanks(6) + item.AssociationFile;
        break;
    // An item without a file is reported by its own name alone, without the plan's. Web addresses
    // are accepted without being looked up.
    case pkPictureSound:
        if (item.MediaFile.isEmpty())
            missing << item.Name + QLatin1Char(' ') + kMissing;
        else if (!IsHttpAddress(item.MediaFile) && !PathExists(StoredPath(item.MediaFile, context)))
            missing << p + Blanks(5) + item.MediaFile;
        break;
    case pkExtraProgram:
        // The program is required, its file is optional, so one item can add two lines: one for
        // each that is not found.
        if (item.ExtraProgram.isEmpty())
            missing << p + QLatin1Char(' ') + kMissing;
        else if (!PathExists(StoredPath(item.ExtraProgram, context)))
            missing << p + Blanks(4) + item.ExtraProgram;
        if (!item.ExtraProgramFile.isEmpty() && !PathExists(StoredPath(item.ExtraProgramFile, context)))
            missing << p + Blanks(5) + item.ExtraProgramFile;
        break;
    case pkPlan: {
        const QString path = ResolveFilePath(item.PlanFile, context);
        // A link that resolves to nothing is passed over in silence; only a named plan that does
        // not exist is listed.
        if (path.isEmpty())
            break;
        if (!PathExists(path)) {
            missing << p + Blanks(6) + path;
            break;
        }
        // Linked plans on the web are tested for existence above but not opened, and a plan walked
        // before is not walked again.
        if (IsHttpAddress(path) || visited.contains(VisitedKey(path)))
            break;
        // The linked plan's problems land in the same list right after the lines found so far, and
        // the plan is freed once its walk ends.
        if (auto linked = OpenLinkedPlan(path))
            MissingOfPlan(*linked, missing, visited, uses);
        break;
    }
    case pkMindMap:
        resolved(item.MindMapFile, 5);
        resolved(item.MindMapOnTopFile, 6);
        break;
    case pkLessons:
        resolved(item.LessonsFile, 5);
        resolved(item.LessonsOnTopFile, 6);
        break;
    case pkMap:
        resolved(item.MapFile, 5);
        resolved(item.MapOnTopFile, 5);
        break;
    default:
        break;
    }
}

// ---- text export ----

void ExportOfPlan(tstartplanning& plan, QStringList& lines, QStringList& visited, TProgramUse& uses);

// Keeps empty fields from leaving double blanks: the fields "a", empty and "b" join to "a b ".
QString WithBlank(const QString& field)
{
    return field.isEmpty() ? QString() : field + QLatin1Char(' ');
}

// Adds the item's text line and returns whether its children should be exported too, as
// ForEachItem expects.
bool ExportOfItem(const tstarter& item, QStringList& lines, QStringList& visited, TProgramUse& uses,
    const TItemContext& context)
{
    NoteUse(item, uses, true);
    const QString name = item.Name;
    switch (item.Kind) {
    case pkStatistics:
        lines << name + QLatin1String(" LADRIX ") + WithBlank(item.StatisticsFile) +
                     WithBlank(item.StatisticsOnTopFile1) + WithBlank(item.StatisticsOnTopFile2) +
                     WithBlank(item.StatisticsLessonsFile) + item.StatisticsIniFile;
        break;
    case pkGraphing:
        lines << name + QLatin1String(" QX ") + WithBlank(item.GraphingFile) + WithBlank(item.GraphingOnTopFile1) +
                     WithBlank(item.GraphingOnTopFile2) + WithBlank(item.GraphingLessonsFile) +
                     item.GraphingIniFile;
        break;
    case pkAssociation:
        lines << name + QLatin1String(" Associatie bestand ") + item.AssociationFile;
        break;
    case pkPictureSound:
        lines << name + QLatin1String(" Associatie bestand ") + item.MediaFile;
        break;
    case pkExtraProgram:
        lines << name + QLatin1String(" EXTRA ") + item.ExtraProgram +
                     (item.ExtraProgramFile.isEmpty() ? QString() : QLatin1Char(' ') + item.ExtraProgramFile);
        break;
    case pkPlan: {
        // The one case that cuts off the branch: without a plan file, the items below this one are
        // not exported either.
        if (item.PlanFile.isEmpty())
            return false;
        const QString path = StoredPath(item.PlanFile, context);
        // A plan that is not a local file, or was visited already, adds no line at all, yet the
        // children of the item are still exported.
        if (!LocalFileExists(path))
            break;
        const QString key = VisitedKey(path);
        if (visited.contains(key))
            break;
        // The heading of a linked plan is its visited key, so the path appears absolute and in
        // capitals. It is written before the plan is opened, and stays when reading fails.
        lines << QString() << key << QString();
        if (auto linked = OpenLinkedPlan(path))
            ExportOfPlan(*linked, lines, visited, uses);
        break;
    }
    case pkMindMap:
        lines << name + QLatin1String(" MINDMAP ") + WithBlank(item.MindMapFile) + WithBlank(item.MindMapOnTopFile);
        break;
    case pkLessons:
        lines << name + QLatin1String(" MAP ") + WithBlank(item.LessonsFile) + WithBlank(item.LessonsOnTopFile);
        break;
    case pkMap: {
        QString line = name + QLatin1String(" MAP ") + WithBlank(item.MapFile) + WithBlank(item.MapOnTopFile);
        static const char* const modes[] = {" NONE", " TABEL", " KAART"};
        // The mode is used as an array index, so values outside 0 to 2 are kept out and add no
        // word.
        if (item.MapShowMode >= 0 && item.MapShowMode <= 2)
            line += QLatin1String(modes[item.MapShowMode]);
        // Each part brings its own leading blank. With mode 1, level 2, left 10 and the other
        // places -1, the line ends in " TABEL LEVEL2 L10".
        if (item.MapLevel != 0)
            line += QLatin1String(" LEVEL") + QString::number(item.MapLevel);
        const std::pair<const char*, qint32> places[] = {{" L", item.OnTopLeft}, {" W", item.OnTopWidth},
            {" T", item.OnTopTop}, {" H", item.OnTopHeight}};
        // Here -1 means not set. A place of 0 is a real value and is written.
        for (const auto& [tag, value] : places)
            if (value != -1)
                line += QLatin1String(tag) + QString::number(value);
        lines << line;
        break;
    }
    default:
        break;
    }
    return true;
}

void ExportOfPlan(tstartplanning& plan, QStringList& lines, QStringList& visited, TProgramUse& uses)
{
    visited << VisitedKey(plan.FullPath);
    const TItemContext context = ItemContextOf(&plan);
    // Linked plans are exported in the middle of this walk, so their lines follow their heading
    // and come before the next item's.
    if (plan.Root)
        ForEachItem(*plan.Root, [&](tstarter& item) { return ExportOfItem(item, lines, visited, uses, context); });
}

// ---- rich-text documents ----

// Reads a document file of either form; the kind it was read in, Unknown when the layer
// cannot read it.
TRichKind ReadDocumentFile(const QString& path, TRichDocument& doc)
{
    QFile file(path);
    // The size is checked before reading, so an oversized file never gets into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > TRichLimits::MaxDocumentBytes)
        return TRichKind::Unknown;
    const QByteArray bytes = file.readAll();
    // Only these two forms are let through, because the caller that saves a document again must
    // know which form to write.
    const TRichKind kind = DetectRichKind(bytes);
    if (kind != TRichKind::RichForm && kind != TRichKind::Rtf)
        return TRichKind::Unknown;
    return LoadAnyRichDocument(doc, bytes) == TRichLoadResult::Ok ? kind : TRichKind::Unknown;
}

void AppendDocument(TRichDocument& view, const TRichDocument& source)
{
    QTextCursor c(&view);
    c.movePosition(QTextCursor::End);
    // A new block first, or the source's first paragraph would run on in the view's last one.
    c.insertBlock();
    InsertDocument(view, c, source);
}

void AppendEmptyParagraph(TRichDocument& view)
{
    QTextCursor c(&view);
    c.movePosition(QTextCursor::End);
    c.insertBlock();
}

// ---- overview ----

void OverviewOfPlan(tstartplanning& plan, const TOverviewOptions& options, QStringList& files, TRichDocument& view,
    const TRichStyleSheet& sheet, TProgramUse& uses, QStringList& visited);

// Writes the item's heading, page and on-top documents to the view, adds its file names to files,
// then does the same for its children.
void OverviewOfItem(tstarter& item, int depth, const TOverviewOptions& options, QStringList& files,
    TRichDocument& view, const TRichStyleSheet& sheet, TProgramUse& uses, QStringList& visited,
    const TItemContext& context)
{
    NoteUse(item, uses, true);
    // Items at the top of a plan get 3 and deeper ones 4. A linked plan starts again at depth 0,
    // so its top items get the same heading as those of the first plan.
    sheet.AppendParagraph(view, item.Name, depth == 0 ? 3 : 4);
    if (options.withPages && item.Page && !item.Page->Bytes.isEmpty()) {
        TRichDocument page;
        // A page that cannot be read is left out; the item's heading is already there and the walk
        // goes on.
        if (LoadAnyRichDocument(page, item.Page->Bytes) == TRichLoadResult::Ok) {
            AppendDocument(view, page);
            AppendEmptyParagraph(view);
        }
    }
    // Collects the names as stored, not resolved and whether or not the files exist. A name used
    // by several items is listed each time.
    const auto add = [&](std::initializer_list<const QString*> fields) {
        for (const QString* f : fields)
            if (!f->isEmpty())
                files << *f;
    };
    // Copies an on-top document into the view if the options ask for it. A missing, remote or
    // unreadable file is skipped without a message.
    const auto onTop = [&](const QString& field) {
        if (!options.onTopDocs)
            return;
        const QString path = ResolveFilePath(field, context);
        if (!LocalFileExists(path))
            return;
        TRichDocument doc;
        if (ReadDocumentFile(path, doc) == TRichKind::Unknown)
            return;
        AppendDocument(view, doc);
        AppendEmptyParagraph(view);
    };
    switch (item.Kind) {
    case pkStatistics:
        add({&item.StatisticsFile, &item.StatisticsOnTopFile1, &item.StatisticsOnTopFile2,
            &item.StatisticsLessonsFile, &item.StatisticsIniFile});
        onTop(item.StatisticsOnTopFile1);
        onTop(item.StatisticsOnTopFile2);
        break;
    case pkGraphing:
        add({&item.GraphingFile, &item.GraphingOnTopFile1, &item.GraphingOnTopFile2, &item.GraphingLessonsFile,
            &item.GraphingIniFile});
        onTop(item.GraphingOnTopFile1);
        onTop(item.GraphingOnTopFile2); // tested and read at its resolved path
        break;
    case pkExtraProgram:
        add({&item.ExtraProgramFile});
        break;
    case pkPlan: {
        // Without a plan file the item ends here, so its children are left out, as in the text
        // export.
        if (item.PlanFile.isEmpty())
            return;
        add({&item.PlanFile});
        const QString path = ResolveFilePath(item.PlanFile, context);
        // The link's name is in files by now, even when the plan is not followed. A plan linked
        // from two items is written out only at the first.
        if (options.linkedPlans && LocalFileExists(path) && !visited.contains(VisitedKey(path)))
            if (auto linked = OpenLinkedPlan(path)) {
                AppendEmptyParagraph(view);
                AppendEmptyParagraph(view);
                OverviewOfPlan(*linked, options, files, view, sheet, uses, visited);
            }
        break;
    }
    case pkMindMap:
        add({&item.MindMapFile, &item.MindMapOnTopFile});
        onTop(item.MindMapOnTopFile);
        break;
    case pkLessons:
        add({&item.LessonsFile, &item.LessonsOnTopFile});
        onTop(item.LessonsOnTopFile);
        break;
    case pkMap:
        onTop(item.MapOnTopFile);
        break;
    default:
        break;
    }
    // Children come after the whole text of a linked plan, because the linked walk has finished by
    // this point.
    for (tstarter* child : item.Children)
        OverviewOfItem(*child, depth + 1, options, files, view, sheet, uses, visited, context);
}

void OverviewOfPlan(tstartplanning& plan, const TOverviewOptions& options, QStringList& files, TRichDocument& view,
    const TRichStyleSheet& sheet, TProgramUse& uses, QStringList& visited)
{
    visited << VisitedKey(plan.FullPath);
    const TItemContext context = ItemContextOf(&plan);
    // Starts with the root's children, so the root gets no heading of its own.
    if (plan.Root)
        for (tstarter* top : plan.Root->Children)
            OverviewOfItem(*top, 0, options, files, view, sheet, uses, visited, context);
}

// ---- fonts and background ----

void Restyle(TRichDocument& doc, const TFontAndBackground& options, TRichStyleSheet& sheet)
{
    // The sheet is passed on by reference through the whole walk, so all documents are restyled
    // with the same sheet object.
    SetFontNameOfStyles(sheet, options.fontName, &doc);
    SetViewColor(doc, options.background);
}

bool FontsOfPlan(tstartplanning& plan, const TFontAndBackground& options, TRichStyleSheet& sheet, TProgramUse& uses,
    QStringList& visited);

// Restyles the item's page in memory and its on-top documents on disk, then its children. The
// result is false once any save failed, but the walk still handles the rest.
bool FontsOfItem(tstarter& item, const TFontAndBackground& options, TRichStyleSheet& sheet, TProgramUse& uses,
    QStringList& visited, const TItemContext& context)
{
    bool ok = true;
    NoteUse(item, uses, false);
    if (options.pages && item.Page && !item.Page->Bytes.isEmpty()) {
        TRichDocument page;
        // The item's flag, not the bytes, decides which reader is used here.
        const TRichLoadResult read = item.PageIsRtf ? (LoadRtfDocument(page, item.Page->Bytes)
                                                              ? TRichLoadResult::Ok
                                                              : TRichLoadResult::NotThisForm)
                                                    : LoadRichDocument(page, item.Page->Bytes);
        if (read == TRichLoadResult::Ok) { // a page the layer cannot read keeps its bytes
            Restyle(page, options, sheet);
            // Pages are written back in the rich form, also those read as RTF. The flag must
            // change with the bytes, or the next read would take the wrong reader.
            item.Page->Bytes = SaveRichDocument(page);
            item.PageIsRtf = 0;
        }
    }
    const auto onTop = [&](const QString& field) {
        if (!options.onTop)
            return;
        const QString path = ResolveFilePath(field, context);
        if (!LocalFileExists(path))
            return;
        TRichDocument doc;
        const TRichKind kind = ReadDocumentFile(path, doc);
        if (kind == TRichKind::Unknown)
            return;
        Restyle(doc, options, sheet);
        // The file keeps the form it was read in. Because &= has no short circuit, the save still
        // happens when an earlier one failed.
        ok &= SaveBytesAtomically(path, kind == TRichKind::Rtf ? WriteRtf(doc) : SaveRichDocument(doc));
    };
    switch (item.Kind) {
    case pkStatistics:
        onTop(item.StatisticsOnTopFile1);
        onTop(item.StatisticsOnTopFile2);
        break;
    case pkGraphing:
        onTop(item.GraphingOnTopFile1);
        onTop(item.GraphingOnTopFile2);
        break;
    case pkPlan: {
        const QString path = ResolveFilePath(item.PlanFile, context);
        // As in the other walks, an item without a plan file also ends the work for its children.
        if (path.isEmpty())
            return ok;
        if (options.linkedPlans && LocalFileExists(path) && !visited.contains(VisitedKey(path)))
            if (auto linked = OpenLinkedPlan(path)) {
                // The linked plan exists only inside this block, so its changed pages must be
                // saved here, after its items are done. It is saved even if one of its documents
                // could not be.
                ok &= FontsOfPlan(*linked, options, sheet, uses, visited);
                ok &= linked->SaveToFile();
            }
        break;
    }
    default:
        break;
    }
    for (tstarter* child : item.Children)
        ok &= FontsOfItem(*child, options, sheet, uses, visited, context);
    return ok;
}

bool FontsOfPlan(tstartplanning& plan, const TFontAndBackground& options, TRichStyleSheet& sheet, TProgramUse& uses,
    QStringList& visited)
{
    // Keeps a plan linked from several places from being restyled and saved more than once.
    visited << VisitedKey(plan.FullPath);
    const TItemContext context = ItemContextOf(&plan);
    bool ok = true;
    if (plan.Root)
        for (tstarter* top : plan.Root->Children)
            ok &= FontsOfItem(*top, options, sheet, uses, visited, context);
    return ok;
}

// ---- file list ----

tbestand MakeEntry(const QString& key, const QString& localPath, const QString& planPath)
{
    // The short name comes from the key and the folder from the file's real place, relative to the
    // plan. Date and size are read from disk now, so the entry describes the file as it is at this
    // moment.
    tbestand b;
    b.Key = key;
    const QFileInfo info(localPath);
    b.ShortName = FileNamePart(key);
    b.RelativeFolder = FolderPart(MakeRelativePath(planPath, info.absoluteFilePath()));
    b.FileDate = info.lastModified();
    b.FileSize = info.size();
    return b;
}

} // namespace

QString VisitedKey(const QString& path)
{
    // Different spellings of one path give one key: "/les/b/../Plan1" and "/les/plan1" both become
    // "/LES/PLAN1". It serves for comparing, as the capitals may not match the name on disk.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath()).toUpper();
}

void CollectMissingFiles(tstartplanning& plan, QStringList& missing, QStringList& visited, TProgramUse& uses)
{
    // The visited list is the caller's: linked plans already in it are not walked, and afterwards
    // it names each plan that was.
    MissingOfPlan(plan, missing, visited, uses);
}

void CollectOverviewLines(tstartplanning& plan, QStringList& lines, QStringList& visited, TProgramUse& uses)
{
    ExportOfPlan(plan, lines, visited, uses);
}

void BuildOverviewText(tstartplanning& plan, const TOverviewOptions& options, QStringList& files,
    TRichDocument& view, const TRichStyleSheet& sheet, TProgramUse& uses)
{
    // A fresh list per call, so an earlier overview does not keep linked plans out of this one.
    QStringList visited;
    OverviewOfPlan(plan, options, files, view, sheet, uses, visited);
}

bool ApplyFontAndBackground(tstartplanning& plan, const TFontAndBackground& options, TRichStyleSheet& sheet,
    TProgramUse& uses)
{
    QStringList visited;
    // The given plan's pages are changed in memory only; saving it is left to the caller, unlike
    // the linked plans, which the walk saves itself.
    return FontsOfPlan(plan, options, sheet, uses, visited);
}

QList<tbestand> CollectFiles(const tstartplanning& plan)
{
    QList<tbestand> list;
    // The plan itself is the first entry and goes in without the checks that the items' files get.
    list << MakeEntry(FileNamePart(plan.FullPath), plan.FullPath, plan.FullPath);
    const TItemContext context = ItemContextOf(&plan);
    // Adds a file if it exists locally, with the trimmed stored name as its key. Names starting
    // with a dot are passed over, so "../a" and "./a" are not listed, nor are web addresses and
    // folders.
    const auto offer = [&](QString name) {
        name = name.trimmed();
        if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || IsHttpAddress(name))
            return;
        const QString local = ExpandLocalPath(name, context.folder);
        if (QFileInfo(local).isFile())
            list << MakeEntry(name, local, plan.FullPath);
    };
    // Compares with the trimmed name because offer stores its keys trimmed; the comparison minds
    // capitals.
    const auto listed = [&](const QString& name) {
        for (const tbestand& b : list)
            if (b.Key == name.trimmed())
                return true;
        return false;
    };
    // Linked plans are not opened here: the link's own file is listed, but not the files that its
    // items name.
    if (plan.Root)
        ForEachItem(*plan.Root, [&](tstarter& item) {
            switch (item.Kind) {
            case pkStatistics:
                for (const QString* f : {&item.StatisticsFile, &item.StatisticsOnTopFile1, &item.StatisticsOnTopFile2,
                         &item.StatisticsLessonsFile, &item.StatisticsIniFile})
                    offer(*f);
                break;
            case pkGraphing:
                for (const QString* f : {&item.GraphingFile, &item.GraphingOnTopFile1, &item.GraphingOnTopFile2,
                         &item.GraphingLessonsFile, &item.GraphingIniFile})
                    offer(*f);
                break;
            case pkAssociation:
                offer(item.AssociationFile);
                break;
            case pkPictureSound:
                offer(item.MediaFile);
                break;
            case pkExtraProgram:
                offer(item.ExtraProgramFile);
                offer(item.ExtraProgram);
                break;
            case pkPlan:
                offer(item.PlanFile);
                break;
            case pkMindMap:
                offer(item.MindMapFile);
                offer(item.MindMapOnTopFile);
                break;
            case pkLessons:
                offer(item.LessonsFile);
                offer(item.LessonsOnTopFile);
                break;
            case pkMap:
                // Map items are checked against the list first. Two map items with the same file
                // give one entry, while two statistics items with the same file give two.
                for (const QString* f : {&item.MapFile, &item.MapOnTopFile})
                    if (!listed(*f))
                        offer(*f);
                break;
            default:
                break;
            }
            return true;
        });
    return list;
}
