/*
 * Runs a dialog window in which one rich-text document is edited, opened and saved, either in the
 * own RVF form or as RTF. Most commands come from a shared TrvActionsResource, while New, Open,
 * Save and Save As are the window's own. The file state lies in m_fileName (empty for an unsaved
 * document), m_filterIndex (0 writes RVF, anything else RTF) and the document's modified flag.
 * After a failed or cancelled command the name and the form still describe the earlier file.
 * Creation makes an empty document; a file given as argument is loaded at the first show.
 */
#include "launcher/richviewform.h"

#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

#include "formula/dialogs.h"
#include "formula/savefile.h"
#include "launcher/editorbars.h"
#include "launcher/editortools.h"
#include "launcher/pageeditor.h"
#include "launcher/rvactions.h"
#include "richtext/richdocument.h"
#include "richtext/richeditor.h"
#include "richtext/richstorage.h"
#include "richtext/rtfwriter.h"

namespace {
const QString kCaptionPrefix = QStringLiteral("RVF editor  ");
} // namespace

QStringList Trichviewform::DefaultArguments()
{
    return QCoreApplication::arguments().mid(1);
}

TRichStyleSheet Trichviewform::EditorStyleSheet()
{
    TRichStyleSheet sheet;
    auto style = [](const char* name, const QColor& colour, qreal size, bool bold) {
        TRichTextStyle s;
        s.Name = QLatin1String(name);
        s.Format.setFontFamilies({QStringLiteral("Arial")});
        s.Format.setFontPointSize(size);
        s.Format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
        s.Format.setForeground(colour);
        return s;
    };
    // Several styles share a name, so their position is what tells them apart: number 3 is 14
    // point bold, number 4 is 12 point. One inserted in the middle would shift those after it.
    sheet.TextStyles = {style("Normal", Qt::black, 10, false), style("Font Style", Qt::blue, 10, false),
        style("Font Style", Qt::blue, 10, false), style("Font Style", Qt::blue, 14, true),
        style("Font Style", Qt::blue, 12, false)};
    QTextBlockFormat tabs;
    tabs.setTabPositions({QTextOption::Tab(0, QTextOption::LeftTab), QTextOption::Tab(0, QTextOption::LeftTab),
        QTextOption::Tab(0, QTextOption::LeftTab)});
    QTextBlockFormat indented;
    indented.setLeftMargin(1);
    sheet.ParaStyles = {TRichParaStyle{QStringLiteral("Left"), QTextBlockFormat()},
        TRichParaStyle{QStringLiteral("Paragraph Style"), tabs},
        TRichParaStyle{QStringLiteral("Paragraph Style"), QTextBlockFormat()},
        TRichParaStyle{QStringLiteral("Paragraph Style"), QTextBlockFormat()},
        TRichParaStyle{QStringLiteral("Paragraph Style"), indented}};
    return sheet;
}

Trichviewform::Trichviewform(QWidget* parent, const QStringList& arguments)
    : QDialog(parent), RVStyle1(EditorStyleSheet()), m_resource(TrvActionsResource::Instance()), m_arguments(arguments)
{
    setObjectName(QStringLiteral("richviewform"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    editor = new TRichEditor(this);
    // The editor owns its document, so that it never outlives it.
    m_doc = new TRichDocument(editor);
    m_doc->setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    editor->setObjectName(QStringLiteral("editor"));
    editor->SetRichDocument(m_doc);

    // The window has its own New, Open and Save, which work on the file name and form kept here;
    // from the shared actions they borrow just the icons.
    actNew = new QAction(QStringLiteral("Nieuw"), this);
    actNew->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    actNew->setIcon(m_resource.Action(QStringLiteral("TrvActionNew"))->icon());
    actOpen = new QAction(QStringLiteral("Open..."), this);
    actOpen->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    actOpen->setIcon(m_resource.Action(QStringLiteral("TrvActionOpen"))->icon());
    actSave = new QAction(QStringLiteral("Opslaan"), this);
    actSave->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    actSave->setIcon(m_resource.Action(QStringLiteral("TrvActionSave"))->icon());
    actSaveAs = new QAction(QStringLiteral("Opslaan Als..."), this);
    actExit = new QAction(QStringLiteral("Afsluiten"), this);
    connect(actNew, &QAction::triggered, this, &Trichviewform::NewClick);
    connect(actOpen, &QAction::triggered, this, &Trichviewform::OpenClick);
    connect(actSave, &QAction::triggered, this, &Trichviewform::SaveClick);
    connect(actSaveAs, &QAction::triggered, this, &Trichviewform::SaveAsClick);
    connect(actExit, &QAction::triggered, this, &QWidget::close);

    // Creation, in its order: no file; the save action's notifications reach this
    // window; the bars hook the colour pickers and set their hints.
    m_fileName.clear();
    // The action is shared, so its signal can concern another editor; the slot drops those.
    connect(m_resource.ActionAs<TRichSaveAction>(QStringLiteral("TrvActionSave")), &TRichSaveAction::DocumentFileChanged,
        this, &Trichviewform::DocumentFileChanged);
    TEditorBarsOptions options;
    // The bars are handed the window's own actions, not the shared ones of the same purpose.
    options.newAction = actNew;
    options.openAction = actOpen;
    options.saveAction = actSave;
    m_bars = new TEditorBars(editor, m_resource, this, options);
    LocalizeEditorActions(m_resource);

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    BuildMenus();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu1);
    auto* coolBar = new QWidget(this);
    coolBar->setObjectName(QStringLiteral("CoolBar1"));
    auto* bars = new QVBoxLayout(coolBar);
    bars->setContentsMargins(2, 0, 2, 0);
    bars->setSpacing(0);
    bars->addWidget(m_bars->ToolBar1);
    bars->addWidget(m_bars->ToolBar2);
    bars->addWidget(m_bars->ToolBar3);
    layout->addWidget(coolBar);
    layout->addWidget(m_bars->RVRuler1);
    layout->addWidget(editor, 1);

    m_resource.NewDocument(*editor);
    m_bars->Fonts->CurTextStyleChanged();
    // Cleared after the steps above, since a flag left set by them would make an untouched window
    // ask to be saved.
    m_doc->setModified(false);
    m_firstActivation = true;

    // The window's size, but never wider or higher than the screen leaves room for
    // (with its frame and title bar), so that its title-bar buttons stay on the screen.
    QSize size(863, 518 + MainMenu1->sizeHint().height());
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        size = size.boundedTo(room.size() - QSize(16, 40));
        // Resized before rect() is read, as the centring needs the final size. With an available
        // area of 800 by 600 at (0, 0) and a menu 22 high, 863 by 540 is cut to 784 by 540 and
        // placed at (8, 30). The maxima keep the top-left corner inside the area.
        resize(size);
        const QPoint topLeft = room.center() - rect().center();
        move(std::max(topLeft.x(), room.left()), std::max(topLeft.y(), room.top()));
    } else {
        resize(size);
    }
}

Trichviewform::~Trichviewform() = default;

// Looks at the top-level menus alone and compares the title as it was given to addMenu, so a
// submenu such as "Stijl" is not found and gives null.
QMenu* Trichviewform::Menu(const QString& title) const
{
    for (QAction* a : MainMenu1->actions())
        if (a->menu() && a->text() == title)
            return a->menu();
    return nullptr;
}

void Trichviewform::BuildMenus()
{
    auto act = [&](const char* className) { return m_resource.Action(QLatin1String(className)); };
    // "-" gives a separator. A name for which the resource returns no action is passed over, so a
    // misspelt one is missing from the menu without any message.
    auto fill = [&](QMenu* menu, std::initializer_list<const char*> names) {
        for (const char* n : names) {
            if (QLatin1String(n) == QLatin1String("-"))
                menu->addSeparator();
            else if (QAction* a = act(n))
                menu->addAction(a);
        }
    };
    QMenu* file = MainMenu1->addMenu(QStringLiteral("Bestand"));
    file->addAction(actNew);
    file->addAction(actOpen);
    file->addAction(actSave);
    file->addAction(actSaveAs);
    file->addSeparator();
    fill(file, {"TrvActionPrintPreview", "TrvActionPrint"});
    file->addSeparator();
    file->addAction(actExit);

    fill(MainMenu1->addMenu(QStringLiteral("Wijzig")),
        {"TrvActionUndo", "TrvActionRedo", "-", "TrvActionCut", "TrvActionCopy", "TrvActionPaste",
            "TrvActionPasteSpecial", "-", "TrvActionFind", "TrvActionFindNext", "TrvActionReplace", "-",
            "TrvActionCharCase", "-", "TrvActionInsertPageBreak", "TrvActionRemovePageBreak", "-",
            "TrvActionSelectAll"});
    fill(MainMenu1->addMenu(QStringLiteral("Paragraaf")),
        {"TrvActionParagraph", "TrvActionParaBorder", "-", "TrvActionAlignLeft", "TrvActionAlignCenter",
            "TrvActionAlignRight", "TrvActionAlignJustify", "-", "TrvActionParaList", "TrvActionParaBullets",
            "TrvActionParaNumbering", "-", "TrvActionWordWrap", "-", "TrvActionIndentDec", "TrvActionIndentInc", "-",
            "TrvActionLineSpacing100", "TrvActionLineSpacing150", "TrvActionLineSpacing200", "-",
            "TrvActionParaColor"});
    QMenu* font = MainMenu1->addMenu(QStringLiteral("Lettertype"));
    // The closing "-" puts a separator before the submenus. A menu's order is that of these calls,
    // which is why its list is split around addMenu here and in the table menu.
    fill(font, {"TrvActionFonts", "TrvActionFontEx", "-"});
    fill(font->addMenu(QStringLiteral("Stijl")),
        {"TrvActionFontBold", "TrvActionFontItalic", "TrvActionFontUnderline", "TrvActionFontStrikeout",
            "TrvActionFontAllCaps", "TrvActionFontOverline"});
    fill(font->addMenu(QStringLiteral("Grootte")),
        {"TrvActionFontShrink", "TrvActionFontGrow", "TrvActionFontShrinkOnePoint", "TrvActionFontGrowOnePoint"});
    fill(font, {"-", "TrvActionFontColor", "TrvActionFontBackColor"});
    fill(MainMenu1->addMenu(QStringLiteral("Beeld")),
        {"TrvActionBackground", "TrvActionColor", "TrvActionFillColor", "TrvActionItemProperties"});
    fill(MainMenu1->addMenu(QStringLiteral("Invoegen")),
        {"TrvActionInsertFile", "TrvActionInsertPicture", "TrvActionInsertHLine", "TrvActionInsertHyperlink",
            "TrvActionInsertSymbol"});
    QMenu* table = MainMenu1->addMenu(QStringLiteral("Tabel"));
    fill(table, {"TrvActionInsertTable", "-", "TrvActionTableInsertColLeft", "TrvActionTableInsertColRight", "-",
                    "TrvActionTableInsertRowsAbove", "TrvActionTableInsertRowsBelow", "-", "TrvActionTableDeleteRows",
                    "TrvActionTableDeleteCols", "TrvActionTableDeleteTable", "-"});
    fill(table->addMenu(QStringLiteral("S&elect")),
        {"TrvActionTableSelectTable", "TrvActionTableSelectCols", "TrvActionTableSelectRows", "TrvActionTableSelectCell"});
    fill(table->addMenu(QStringLiteral("Align Cell Contents")),
        {"TrvActionTableCellVAlignTop", "TrvActionTableCellVAlignMiddle", "TrvActionTableCellVAlignBottom",
            "TrvActionTableCellVAlignDefault"});
    fill(table->addMenu(QStringLiteral("Cell Borders")),
        {"TrvActionTableCellLeftBorder", "TrvActionTableCellTopBorder", "TrvActionTableCellRightBorder",
            "TrvActionTableCellBottomBorder", "TrvActionTableCellAllBorders", "TrvActionTableCellNoBorders"});
    fill(table, {"-", "TrvActionTableSplitCells", "TrvActionTableMergeCells", "-", "TrvActionTableGrid", "-",
                    "TrvActionTableProperties"});
}

// Comes with every show; the flag set during creation lets the argument in just once.
void Trichviewform::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_firstActivation)
        FirstActivation();
}

void Trichviewform::FirstActivation()
{
    // Cleared before anything can return or show a message, so a refused argument is not tried
    // again at the next show.
    m_firstActivation = false;
    // The argument is taken as given: only its extension is compared without
    // regard to case (another case of a Linux path can name another file).
    if (m_arguments.isEmpty())
        return;
    const QFileInfo info(m_arguments.first());
    if (!info.isFile() || info.suffix().compare(QLatin1String("rvf"), Qt::CaseInsensitive) != 0)
        return;
    m_doc->ClearAll();
    if (!m_resource.LoadFile(*editor, info.filePath()))
        return;
    m_fileName = info.filePath();
    // Here the suffix settles the form: a later Save writes RVF, without the look at the contents
    // that OpenFile takes.
    m_filterIndex = 0;
    m_bars->Fonts->CurTextStyleChanged();
    setWindowTitle(kCaptionPrefix + info.fileName());
}

// Takes the name from three sources in turn: the file, SetDocumentName, the default. A document
// named "Les 3" without a file gives "Les 3 - RVF texteditor"; with neither, a new one gets the
// default name followed by " (*)". The print title never carries that mark.
void Trichviewform::DocumentFileChanged(TRichEditor* changed, const QString& fileName, bool isNew)
{
    if (changed != editor)
        return;
    QString name = QFileInfo(fileName).fileName();
    if (name.isEmpty() && !m_documentName.isEmpty()) {
        name = m_documentName;
        isNew = false;
    }
    if (name.isEmpty())
        name = TrvActionsResource::DefaultFileName;
    m_resource.SetPrintTitle(name);
    setWindowTitle(name + (isNew ? QStringLiteral(" (*)") : QString()) + QStringLiteral(" - RVF texteditor"));
}

// Calls the slot directly to refresh both titles at once. When a file is open, its name still goes
// before the one given here.
void Trichviewform::SetDocumentName(const QString& name)
{
    m_documentName = name;
    DocumentFileChanged(editor, m_fileName, m_fileName.isEmpty());
}

// True means that the caller may drop the document: it was unmodified, the answer was No, or Yes
// was followed by a save that succeeded. A cancelled Save As or a failed write gives false, so the
// caller stops and the text stays.
bool Trichviewform::SaveIfNeeded()
{
    if (!m_doc->isModified())
        return true;
    const int answer = ShowMessageDialog(QStringLiteral("Save file now?"), QStringLiteral("File was modified"),
        mtConfirmation, {mbYes, mbNo, mbCancel});
    if (answer == mrYes)
        return SaveClick();
    return answer == mrNo;
}

bool Trichviewform::NewClick()
{
    if (!SaveIfNeeded())
        return false;
    // With the old name left in place, the next Save would overwrite the previous file with the
    // new document.
    m_fileName.clear();
    m_filterIndex = 0;
    m_resource.NewDocument(*editor);
    m_bars->Fonts->CurTextStyleChanged();
    setWindowTitle(kCaptionPrefix + QStringLiteral("untitled"));
    return true;
}

bool Trichviewform::OpenClick()
{
    if (!SaveIfNeeded())
        return false;
    TEditorFileRequest request;
    request.caption = QStringLiteral("Open");
    request.filters = {QStringLiteral("RichView Format Files (*.rvf)")};
    request.fileName = m_fileName;
    const TEditorFileReply reply = ChooseEditorFile(request);
    if (reply.fileName.isEmpty() || !QFileInfo(reply.fileName).isFile())
        return false;
    return OpenFile(reply.fileName);
}

// Does not ask about changes: OpenClick has done so, and another caller must do it first. When the
// load fails, the name and form stay as they were.
bool Trichviewform::OpenFile(const QString& fileName)
{
    if (!m_resource.LoadFile(*editor, fileName))
        return false;
    m_fileName = fileName;
    // A plain save writes the file back in the form it came in.
    m_filterIndex = DetectRichKind([&] {
        QFile f(fileName);
        return f.open(QIODevice::ReadOnly) ? f.read(16) : QByteArray();
    }()) == TRichKind::Rtf ? 1 : 0;
    m_bars->Fonts->CurTextStyleChanged();
    m_bars->UpdateStyleButtons();
    setWindowTitle(kCaptionPrefix + QFileInfo(fileName).fileName());
    return true;
}

// Writes in the form that m_filterIndex names, so a caller sets that first. The bytes are complete
// before the file is touched, and each failure returns before the modified flag is cleared, so
// SaveIfNeeded still asks afterwards.
bool Trichviewform::WriteFile(const QString& fileName)
{
    const QByteArray bytes = m_filterIndex == 0 ? SaveRichDocument(*m_doc) : WriteRtf(*m_doc);
    if (bytes.size() > TRichLimits::MaxDocumentBytes) { // its reader would refuse it: the old file stays
        ShowMessageDialog(TooLargeToSaveMessage, QString(), mtError, {mbOK});
        return false;
    }
    if (!SaveBytesAtomically(fileName, bytes)) {
        ShowMessageDialog(QStringLiteral("Het bestand %1 kan niet worden bewaard.").arg(QDir::toNativeSeparators(fileName)),
            QString(), mtError, {mbOK});
        return false;
    }
    m_doc->setModified(false);
    return true;
}

bool Trichviewform::SaveClick()
{
    if (m_fileName.isEmpty())
        return SaveAsClick();
    return WriteFile(m_fileName);
}

bool Trichviewform::SaveAsClick()
{
    TEditorFileRequest request;
    request.save = true;
    request.caption = QStringLiteral("Opslaan Als");
    request.filters = {QStringLiteral("RichView Format Files (*.rvf)"), QStringLiteral("Richview Format(*.rtf)")};
    request.filterIndex = m_filterIndex;
    request.fileName = m_fileName;
    request.defaultSuffix = TrvActionsResource::DefaultExt;
    const TEditorFileReply reply = ChooseEditorFile(request);
    if (reply.fileName.isEmpty())
        return false;
    // WriteFile reads m_filterIndex, so it is set before the write and put back if that fails;
    // otherwise the next Save would write the old file in the new form. "les.RVF" with the RTF
    // filter gives 0, "les.rtf" with that filter gives 1.
    const int oldIndex = m_filterIndex;
    // A name ending in ".rvf" is always the own form; otherwise the chosen filter decides.
    m_filterIndex = QFileInfo(reply.fileName).suffix().toUpper() == QLatin1String("RVF") ? 0 : reply.filterIndex;
    if (!WriteFile(reply.fileName)) {
        m_filterIndex = oldIndex;
        return false;
    }
    m_fileName = reply.fileName;
    // The shared action is told the name as well, because closing goes through the shared actions.
    // The caption is set after this, so that one set by DocumentFileChanged does not stay.
    if (auto* save = m_resource.ActionAs<TRichSaveAction>(QStringLiteral("TrvActionSave")))
        save->SetFileName(*editor, m_fileName);
    setWindowTitle(kCaptionPrefix + QFileInfo(m_fileName).fileName());
    return true;
}

// Escape, the title bar's close button and actExit all end here, because QDialog's closeEvent
// calls reject on a visible dialog. As long as the base is not called, the window stays open.
void Trichviewform::reject()
{
    // Closing asks the shared save action's question first.
    if (m_resource.CanCloseDocument(*editor))
        QDialog::reject();
}

// No question is asked here, since the base class goes through reject and the user would be asked
// twice. If reject leaves the window visible, the base ignores the event.
void Trichviewform::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
}
