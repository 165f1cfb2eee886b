/*
 * Builds the set of commands that rich-text editors share and carries out those that need files,
 * printing or a dialog. The constructor takes the general editing actions, adds or overrides its
 * own, and then lets a table give them captions, shortcuts, icons and categories; that order
 * matters, because the later steps look actions up by name. A command receives the editor it works
 * on, so the actions hold no document themselves. What the commands do share is one printer, the
 * last search values and the instance pointer. Opening, closing and printing take the document's
 * file name from the save action.
 */
#include "launcher/rvactions.h"

#include <map>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPainterPath>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrintPreviewDialog>
#include <QTextTable>

#include "formula/dialogs.h"
#include "formula/filenamedialog.h"
#include "formula/platform.h"
#include "formula/printoutput.h"
#include "launcher/editortools.h"
#include "richtext/embeddedcontrols.h"
#include "richtext/richclipboard.h"
#include "richtext/richdocument.h"
#include "richtext/richedit.h"
#include "richtext/richeditor.h"
#include "richtext/richstorage.h"
#include "richtext/richviewer.h"

// When set, this answers each request made through ChooseEditorFile and no dialog appears. It must
// follow the same convention as the dialog: an empty file name means cancelled.
std::function<TEditorFileReply(const TEditorFileRequest&)> EditorFileChooser;

// Callers recognise a cancelled question by the empty file name in the reply, so they test that
// before using anything else.
TEditorFileReply ChooseEditorFile(const TEditorFileRequest& request)
{
    if (EditorFileChooser)
        return EditorFileChooser(request);
    TFileNameDialog dialog(QApplication::activeWindow(), request.caption);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(request.filters);
    // An index outside the filter list is ignored, and the dialog then keeps its own initial
    // filter.
    if (request.filterIndex >= 0 && request.filterIndex < request.filters.size())
        dialog.selectNameFilter(request.filters[request.filterIndex]);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    TEditorFileReply reply;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return reply;
    reply.fileName = dialog.selectedFiles().first();
    // indexOf gives -1 when the dialog reports a filter that is not in the request; the reply then
    // falls back to 0, so the index can be used on a non-empty filter list unchecked.
    reply.filterIndex = std::max(0, int(request.filters.indexOf(dialog.selectedNameFilter())));
    return reply;
}

// The extended font action -------------------------------------------------------

TrvActionFontEx::TrvActionFontEx(QObject* parent)
    : TRichAction(QStringLiteral("TrvActionFontEx"), QStringLiteral("&Font..."), parent)
{
}

// The dialog starts from the font at the cursor. textCursor() hands out a copy, so the cursor that
// ApplyFont worked on has to be put back with setTextCursor before the editor takes over its
// state. Most dialog commands below follow the same read, ask, apply, put back pattern.
void TrvActionFontEx::ExecuteOn(TRichEditor& editor)
{
    TFontExDialog dialog(ReadFont(editor.textCursor()), &editor);
    if (RunEditorDialog(dialog) != QDialog::Accepted)
        return;
    QTextCursor c = editor.textCursor();
    ApplyFont(c, dialog.Values());
    editor.setTextCursor(c);
}

void TrvActionFontEx::ApplyFontName(TRichEditor& editor, const QString& family)
{
    // Read-only mode blocks typing in the widget but not edits made through a QTextCursor, so it
    // has to be tested here. An empty family leaves the text alone.
    if (editor.isReadOnly() || family.isEmpty())
        return;
    QTextCursor c = editor.textCursor();
    RichEdit::SetFontName(c, family);
    editor.setTextCursor(c);
}

void TrvActionFontEx::ApplyFontSize(TRichEditor& editor, qreal points)
{
    // Zero and negative sizes are dropped because a font needs a point size above zero.
    if (editor.isReadOnly() || points <= 0)
        return;
    QTextCursor c = editor.textCursor();
    RichEdit::SetFontSize(c, points);
    editor.setTextCursor(c);
}

// The table of actions ---------------------------------------------------------------

namespace {

// One row of presentation data, joined to its action by class name. The texts are UTF-8 literals.
struct TActionEntry {
    const char* className;
    const char* category;
    const char* caption; // nullptr: the action keeps the caption it was made with
    // An empty text is meaningful: it takes away any shortcut the action was made with.
    const char* shortcut;
    const char* glyph;   // drawn as the action's icon; empty: none
};

const char* const kFile = "RVE File";
const char* const kEdit = "RVE Edit";
const char* const kPara = "RVE Paragraph";
const char* const kText = "RVE Text";
const char* const kTable = "RVE Table";
const char* const kMisc = "RVE Miscellaneous";
const char* const kInsert = "RVE Insert";
const char* const kList = "RVE List";
const char* const kBiDi = "RVE BiDi";

// Each name must match an action's class name exactly, since a row that finds no action is skipped
// silently. Keep the shortcuts distinct: two actions with the same key in one window are ambiguous
// to Qt, and neither is then triggered. The order of the rows has no effect on the result.
const TActionEntry kActions[] = {
    {"TrvActionNew", kFile, "Nieuw", "Ctrl+N", "new"},
    {"TrvActionOpen", kFile, "Open...", "Ctrl+O", "open"},
    {"TrvActionSave", kFile, "Opslaan", "Ctrl+S", "save"},
    {"TrvActionSaveAs", kFile, "Opslaan Als...", "", ""},
    {"TrvActionPrintPreview", kFile, "Afdrukvoorbeeld", "", "preview"},
    {"TrvActionPrint", kFile, "Afdrukken...", "Ctrl+P", "print"},
    {"TrvActionQuickPrint", kFile, "Print", "", "print"},
    {"TrvActionPageSetup", kFile, "Pagina Instellingen...", "", ""},
    {"TrvActionCut", kEdit, "Knip", "Ctrl+X", "cut"},
    {"TrvActionCopy", kEdit, "Kopieer", "Ctrl+C", "copy"},
    {"TrvActionPaste", kEdit, "Plakken", "Ctrl+V", "paste"},
    {"TrvActionPasteSpecial", kEdit, "Plakken Speciaal...", "", ""},
    {"TrvActionSelectAll", kEdit, "Selecteer Alles", "Ctrl+A", ""},
    {"TrvActionUndo", kEdit, "Ongedaan maken", "Ctrl+Z", "undo"},
    {"TrvActionRedo", kEdit, "Opnieuw uitvoeren", "Ctrl+Y", "redo"},
    {"TrvActionFind", kEdit, "Zoek...", "Ctrl+F", "find"},
    {"TrvActionFindNext", kEdit, "Zoek Volgende", "F3", ""},
    {"TrvActionReplace", kEdit, "Vervang...", "Ctrl+H", ""},
    {"TrvActionCharCase", kEdit, "Character Case", "Shift+F3", ""},
    {"TrvActionParagraph", kPara, "Paragraaf...", "", ""},
    {"TrvActionIndentInc", kPara, "Inspringen vergroten", "", "indent+"},
    {"TrvActionIndentDec", kPara, "Inspringen verkleinen", "", "indent-"},
    {"TrvActionWordWrap", kPara, "Afbreken woorden", "", ""},
    {"TrvActionAlignLeft", kPara, "Links uitlijnen", "", "left"},
    {"TrvActionAlignRight", kPara, "Rechts uitlijnen", "", "right"},
    {"TrvActionAlignCenter", kPara, "Centreren", "", "center"},
    {"TrvActionAlignJustify", kPara, "Uitvullen", "", "justify"},
    {"TrvActionParaColor", kPara, "Paragraaf Achtergrond Kleur...", "", "paracolor"},
    {"TrvActionLineSpacing100", kPara, "Enkele regelruimte", "", ""},
    {"TrvActionLineSpacing150", kPara, "1.5 Regelruimte", "", ""},
    {"TrvActionLineSpacing200", kPara, "Dubbele regelruimte", "", ""},
    {"TrvActionParaBorder", kPara, "Paragraaf Randen en achtergrond...", "", ""},
    {"TrvActionFonts", kText, "Lettertype...", "", ""},
    {"TrvActionFontEx", kText, nullptr, "", ""},
    {"TrvActionFontBold", kText, "Vet", "Ctrl+B", "B"},
    {"TrvActionFontItalic", kText, "Schuin", "Ctrl+I", "I"},
    {"TrvActionFontUnderline", kText, "Onderstreept", "Ctrl+U", "U"},
    {"TrvActionFontStrikeout", kText, "Doorhalen", "", "S"},
    {"TrvActionFontGrow", kText, "Vergroot lettertype", "", ""},
    {"TrvActionFontShrink", kText, "Verklein lettertype", "", ""},
    {"TrvActionFontGrowOnePoint", kText, "Vergroot letterype met 1 punt", "", "A+"},
    {"TrvActionFontShrinkOnePoint", kText, "Verklein letterype met 1 punt", "", "A-"},
    {"TrvActionFontAllCaps", kText, "Alleen Hoofdletters", "", ""},
    {"TrvActionFontOverline", kText, "Bovenstreep", "", "O"},
    {"TrvActionFontColor", kText, "Tekst Kleur...", "", "textcolor"},
    {"TrvActionFontBackColor", kText, "Tekst Achtergrond kleur...", "", "backcolor"},
    {"TrvActionInsertTable", kTable, "Invoegen Tabel...", "", "table"},
    {"TrvActionTableInsertRowsAbove", kTable, "Invoegen rij Boven", "", "rowabove"},
    {"TrvActionTableInsertRowsBelow", kTable, "Invoegen rij Onder", "", "rowbelow"},
    {"TrvActionTableInsertColLeft", kTable, "Invoegen kolom Links", "", "colleft"},
    {"TrvActionTableInsertColRight", kTable, "Invoegen kolom Rechts", "", "colright"},
    {"TrvActionTableDeleteRows", kTable, "Verwijder Rijen", "", "delrows"},
    {"TrvActionTableDeleteCols", kTable, "Verwijder Kolommen", "", "delcols"},
    {"TrvActionTableDeleteTable", kTable, "Verwijder tabel", "", "deltable"},
    {"TrvActionTableMergeCells", kTable, "Cellen Samenvoegen", "", "merge"},
    {"TrvActionTableSplitCells", kTable, "Cellen Splitsen...", "", "split"},
    {"TrvActionTableSelectTable", kTable, "Selecteer tabel", "Alt+Num+5", ""},
    {"TrvActionTableSelectRows", kTable, "Selecteer rijen", "", ""},
    {"TrvActionTableSelectCols", kTable, "Selecteer kolommen", "", ""},
    {"TrvActionTableSelectCell", kTable, "Selecteer cel", "", ""},
    {"TrvActionTableCellVAlignTop", kTable, "Celuitlijning boven", "", ""},
    {"TrvActionTableCellVAlignMiddle", kTable, "Celuitlijning Midden", "", ""},
    {"TrvActionTableCellVAlignBottom", kTable, "Celuitlijning  Onder", "", ""},
    {"TrvActionTableCellVAlignDefault", kTable, "Standaard verticale celuitlijning", "", ""},
    {"TrvActionTableProperties", kTable, "Tabel Bewerken...", "", ""},
    {"TrvActionTableGrid", kTable, "Toon tabel lijnen", "", ""},
    {"TrvActionTableCellLeftBorder", kTable, "Rand Links", "", "bleft"},
    {"TrvActionTableCellRightBorder", kTable, "Rand Rechts", "", "bright"},
    {"TrvActionTableCellTopBorder", kTable, "Rand Boven", "", "btop"},
    {"TrvActionTableCellBottomBorder", kTable, "Rand Onder", "", "bbottom"},
    {"TrvActionTableCellAllBorders", kTable, "Alle randen", "", "ball"},
    {"TrvActionTableCellNoBorders", kTable, "Geen randen", "", "bnone"},
    {"TrvActionsTableCellRadio", kTable, "Multiple choice", "", ""},
    {"TrvActionsTableCellCheck", kTable, "Vink vraag", "", ""},
    {"TrvActionsTableCellDefault", kTable, "Normale cel", "", ""},
    {"TrvActionTableCellChecked", kTable, nullptr, "", ""},
    {"TrvActionTableNoGrids", kTable, nullptr, "", ""},
    {"TrvActionColor", kMisc, "Achtergrond kleur ...", "", ""},
    {"TrvActionFillColor", kMisc, "Vul kleur...", "", ""},
    {"TrvActionInsertPageBreak", kMisc, "Invoegen Pagina einde", "Ctrl+Return", ""},
    {"TrvActionRemovePageBreak", kMisc, "Verwijder pagina einde", "", ""},
    {"TrvActionItemProperties", kMisc, "Object Eigenschappen...", "Alt+Return", ""},
    {"TrvActionBackground", kMisc, "Achtergrond...", "", "background"},
    {"TrvActionShowSpecialCharacters", kMisc, "Show Special Characters", "", ""},
    {"TrvActionInsertFile", kInsert, "Invoegen Bestand...", "", ""},
    {"TrvActionInsertPicture", kInsert, "Illustratie...", "", "picture"},
    {"TrvActionInsertHLine", kInsert, "Horizontale Lijn", "", ""},
    {"TrvActionInsertHyperlink", kInsert, "Hypertekst Link...", "", "link"},
    {"TrvActionInsertSymbol", kInsert, "Symbool...", "", ""},
    {"TrvActionParaList", kList, "Opsommingstekens en nummering...", "", ""},
    {"TrvActionParaBullets", kList, "Opsommingstekens", "", "bullets"},
    {"TrvActionParaNumbering", kList, "Nummering", "", "numbering"},
    {"TrvActionTextRTL", kBiDi, "Right to Left Text", "", ""},
    {"TrvActionTextLTR", kBiDi, "Left to Right Text", "", ""},
    {"TrvActionParaRTL", kBiDi, "Right to Left", "", ""},
    {"TrvActionParaLTR", kBiDi, "Left to Right", "", ""},
};

// Takes a non-empty text; ApplyTable deals with the empty ones itself.
QKeySequence ShortcutOf(const char* text)
{
    // The keypad 5 has no name of its own in key sequence texts.
    if (QLatin1String(text) == QLatin1String("Alt+Num+5"))
        return QKeySequence(Qt::AltModifier | Qt::KeypadModifier | Qt::Key_5);
    return QKeySequence(QLatin1String(text));
}

// The icons are drawn here: small pictures of what each button does.
QIcon GlyphIcon(const QString& glyph)
{
    // A new pixmap has undefined contents, so it is filled with transparency before drawing. All
    // coordinates below are pixels in this 16 by 16 square.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(30, 30, 30);
    p.setPen(QPen(ink, 1.2));
    auto lines = [&](std::initializer_list<std::pair<int, int>> spans) {
        int y = 3;
        for (auto [x0, x1] : spans) {
            p.drawLine(x0, y, x1, y);
            y += 3;
        }
    };
    // Draws a table of two by two cells, with its outer frame from (1,2) to (14,13) and its
    // dividers at x = 7 and y = 7. The highlight is filled first so that the lines stay visible
    // over it. QRect(1, 2, 13, 5), for example, colours the top row and QRect(7, 2, 7, 11) the
    // right column.
    auto grid = [&](const QColor& highlight, QRect hl) {
        p.fillRect(hl, highlight);
        p.setPen(QPen(ink, 1));
        p.drawRect(1, 2, 13, 11);
        p.drawLine(1, 7, 14, 7);
        p.drawLine(7, 2, 7, 13);
    };
    // The sides are bits: 1 left, 2 top, 4 right, 8 bottom. A dotted grey frame comes first and
    // the chosen sides are drawn over it in solid ink, so 15 shows a full border and 0 leaves just
    // the dots.
    auto border = [&](int sides) {
        p.setPen(QPen(QColor(160, 160, 160), 1, Qt::DotLine));
        p.drawRect(2, 2, 11, 11);
        p.setPen(QPen(ink, 2));
        if (sides & 1) p.drawLine(2, 2, 2, 13);
        if (sides & 2) p.drawLine(2, 2, 13, 2);
        if (sides & 4) p.drawLine(13, 2, 13, 13);
        if (sides & 8) p.drawLine(2, 13, 13, 13);
    };
    const QColor add(0, 140, 0), del(200, 0, 0);
    // The names are tried in turn, and a non-empty name that matches none of them reaches the last
    // branch, where it is drawn as text. A misspelt glyph in the table therefore shows up as
    // letters on the button.
    if (glyph == "left") lines({{1, 14}, {1, 9}, {1, 14}, {1, 9}});
    else if (glyph == "right") lines({{1, 14}, {6, 14}, {1, 14}, {6, 14}});
    else if (glyph == "center") lines({{1, 14}, {4, 11}, {1, 14}, {4, 11}});
    else if (glyph == "justify") lines({{1, 14}, {1, 14}, {1, 14}, {1, 14}});
    else if (glyph == "bullets") {
        for (int y : {3, 8, 13}) {
            p.setBrush(ink);
            p.drawEllipse(QPointF(2.5, y), 1.5, 1.5);
            p.drawLine(6, y, 14, y);
        }
    } else if (glyph == "numbering") {
        QFont f;
        f.setPixelSize(6);
        p.setFont(f);
        int n = 1;
        for (int y : {4, 9, 14}) {
            p.drawText(QRect(0, y - 5, 5, 6), Qt::AlignCenter, QString::number(n++));
            p.drawLine(6, y - 1, 14, y - 1);
        }
    } else if (glyph == "indent+" || glyph == "indent-") {
        lines({{1, 14}, {7, 14}, {7, 14}, {1, 14}});
        const bool inc = glyph == "indent+";
        p.setPen(QPen(QColor(0, 0, 180), 1.5));
        p.drawLine(inc ? 1 : 5, 7, inc ? 5 : 1, 7);
    } else if (glyph == "table") grid(QColor(220, 235, 255), QRect(1, 2, 13, 5));
    else if (glyph == "rowabove") grid(add, QRect(1, 2, 13, 5));
    else if (glyph == "rowbelow") grid(add, QRect(1, 7, 13, 6));
    else if (glyph == "colleft") grid(add, QRect(1, 2, 6, 11));
    else if (glyph == "colright") grid(add, QRect(7, 2, 7, 11));
    else if (glyph == "delrows") grid(del, QRect(1, 7, 13, 6));
    else if (glyph == "delcols") grid(del, QRect(7, 2, 7, 11));
    else if (glyph == "deltable") grid(del, QRect(1, 2, 13, 11));
    else if (glyph == "merge") { grid(QColor(220, 235, 255), QRect(1, 2, 13, 5)); p.fillRect(QRect(2, 3, 12, 4), QColor(220, 235, 255)); }
    else if (glyph == "split") { grid(QColor(220, 235, 255), QRect(1, 2, 13, 5)); p.setPen(QPen(del, 1.5)); p.drawLine(7, 0, 7, 15); }
    else if (glyph == "bleft") border(1);
    else if (glyph == "btop") border(2);
    else if (glyph == "bright") border(4);
    else if (glyph == "bbottom") border(8);
    else if (glyph == "ball") border(15);
    else if (glyph == "bnone") border(0);
    else if (glyph == "textcolor" || glyph == "backcolor" || glyph == "paracolor") {
        // The three colour buttons share one picture: a band in the bottom three rows shows the
        // colour, and the sign is centred in the twelve rows above it.
        const QColor c = glyph == "textcolor" ? QColor(Qt::red) : glyph == "backcolor" ? QColor(Qt::yellow) : QColor(120, 200, 255);
        p.fillRect(QRect(1, 12, 14, 3), c);
        QFont f;
        f.setPixelSize(11);
        f.setBold(true);
        p.setFont(f);
        p.setPen(ink);
        p.drawText(QRect(0, 0, 16, 12), Qt::AlignCenter, glyph == "paracolor" ? QStringLiteral("¶") : QStringLiteral("A"));
    } else if (glyph == "new" || glyph == "open" || glyph == "save" || glyph == "print" || glyph == "preview") {
        p.setBrush(Qt::white);
        if (glyph == "new") p.drawPolygon(QPolygon({QPoint(3, 1), QPoint(10, 1), QPoint(13, 4), QPoint(13, 15), QPoint(3, 15)}));
        else if (glyph == "open") { p.setBrush(QColor(240, 200, 80)); p.drawRect(1, 5, 14, 9); p.drawRect(1, 3, 5, 2); }
        else if (glyph == "save") { p.setBrush(QColor(60, 90, 170)); p.drawRect(1, 1, 14, 14); p.setBrush(Qt::white); p.drawRect(4, 2, 8, 5); }
        else if (glyph == "print") { p.drawRect(4, 1, 8, 5); p.setBrush(QColor(180, 180, 180)); p.drawRect(1, 6, 14, 6); p.setBrush(Qt::white); p.drawRect(4, 10, 8, 5); }
        else { p.drawRect(2, 1, 9, 13); p.setBrush(Qt::NoBrush); p.drawEllipse(QPointF(10, 10), 3, 3); p.drawLine(12, 12, 15, 15); }
    } else if (glyph == "cut") { p.drawEllipse(QPointF(4, 12), 2.5, 2.5); p.drawEllipse(QPointF(12, 12), 2.5, 2.5); p.drawLine(5, 10, 11, 1); p.drawLine(11, 10, 5, 1); }
    else if (glyph == "copy") { p.setBrush(Qt::white); p.drawRect(1, 1, 8, 10); p.drawRect(6, 5, 8, 10); }
    else if (glyph == "paste") { p.setBrush(QColor(200, 160, 100)); p.drawRect(2, 2, 10, 13); p.setBrush(Qt::white); p.drawRect(6, 6, 8, 9); }
    else if (glyph == "undo" || glyph == "redo") {
        // Redo is undo mirrored, each x becoming 16 - x: the curve starts at 13 or 3 and ends at 3
        // or 13. The two short lines meet at that end point, (3,7) or (13,7), and form the arrow
        // head.
        const bool u = glyph == "undo";
        QPainterPath path;
        path.moveTo(u ? 13 : 3, 12);
        path.cubicTo(u ? 13 : 3, 4, u ? 5 : 11, 3, u ? 3 : 13, 7);
        p.setPen(QPen(QColor(0, 0, 180), 1.6));
        p.drawPath(path);
        p.drawLine(u ? 3 : 13, 7, u ? 3 : 13, 3);
        p.drawLine(u ? 3 : 13, 7, u ? 7 : 9, 7);
    } else if (glyph == "find") { p.drawEllipse(QPointF(6, 6), 4, 4); p.setPen(QPen(ink, 2)); p.drawLine(9, 9, 14, 14); }
    else if (glyph == "picture") { p.setBrush(QColor(190, 225, 255)); p.drawRect(1, 2, 14, 12); p.setBrush(QColor(60, 160, 60)); p.drawPolygon(QPolygon({QPoint(2, 13), QPoint(7, 7), QPoint(10, 10), QPoint(12, 8), QPoint(14, 13)})); }
    else if (glyph == "background") { p.fillRect(QRect(1, 1, 14, 14), QColor(255, 240, 200)); p.drawRect(1, 1, 14, 14); lines({{4, 12}, {4, 12}, {4, 12}}); }
    else if (glyph == "link") { p.setPen(QPen(QColor(0, 0, 200), 1.5)); p.drawEllipse(QRectF(1, 5, 8, 6)); p.drawEllipse(QRectF(7, 5, 8, 6)); }
    else if (!glyph.isEmpty()) {
        // Letter glyphs show their own effect: "B" is bold, "I" slanted, "U" underlined and "S"
        // struck out. "A+" and "A-" are drawn plainly, and "O" becomes an overlined "A" so that it
        // is not read as a letter O.
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(12);
        f.setBold(glyph == "B");
        f.setItalic(glyph == "I");
        f.setUnderline(glyph == "U");
        f.setStrikeOut(glyph == "S");
        f.setOverline(glyph == "O");
        p.setFont(f);
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, glyph == "O" ? QStringLiteral("A") : glyph);
    }
    // The painter has to let go of the pixmap before the icon takes a copy of it.
    p.end();
    return QIcon(pixmap);
}

// The resource that Instance() hands out. The first one constructed enters itself here, and its
// destructor takes it out again.
TrvActionsResource* g_instance = nullptr;

} // namespace

// The module -------------------------------------------------------------------------------

TrvActionsResource::TrvActionsResource(QObject* parent)
    : QObject(parent), m_list(this)
{
    setObjectName(QStringLiteral("TrvActionsResource"));
    m_list.setObjectName(QStringLiteral("ActionList1"));
    // The page colour for new documents is the palette's input background, so the application
    // object must exist before this class is constructed.
    DefaultColor = QApplication::palette().color(QPalette::Base);
    // The editing actions come first because AddOwnActions changes some of them by name, and the
    // table comes last because it can dress only actions that are already in the list.
    AddEditingActions(m_list);
    AddOwnActions();
    ApplyTable();
    // Colours are picked from the popup beside the button that asked.
    TRichColorAction::PickColour = [](const QColor& start, QWidget* caller) {
        return TColorPickerPopup::Pick(start, caller);
    };
    // Both hooks belong to the action classes, not to this object. They capture nothing, so they
    // stay usable after this resource is gone, and a further resource just sets them again. This
    // one returns an empty name on cancel and passes on the name alone, without the chosen filter.
    TRichSaveAction::AskFileName = [](TRichEditor& editor) {
        TEditorFileRequest request;
        request.save = true;
        request.caption = QStringLiteral("Opslaan Als");
        request.filters = {QStringLiteral("RichView Format Files (*.rvf)"), QStringLiteral("Richview Format (*.rtf)")};
        // A document that already has a file is offered under its current name, an unnamed one
        // under the default name.
        request.fileName = TRichSaveAction::FileNameOf(editor);
        if (request.fileName.isEmpty())
            request.fileName = DefaultFileName;
        request.defaultSuffix = DefaultExt;
        return ChooseEditorFile(request).fileName;
    };
    // A second resource does not push out the first; SetInstance is the way to do that.
    if (!g_instance)
        g_instance = this;
}

TrvActionsResource::~TrvActionsResource()
{
    // Only the registered resource clears the pointer. After that, Instance() makes a new one
    // instead of returning a dangling reference.
    if (g_instance == this)
        g_instance = nullptr;
}

// Made on first use with the application as parent, which then deletes it. The application object
// must therefore exist at the first call.
TrvActionsResource& TrvActionsResource::Instance()
{
    if (!g_instance)
        g_instance = new TrvActionsResource(qApp);
    return *g_instance;
}

void TrvActionsResource::SetInstance(TrvActionsResource* resource)
{
    // The previous resource is neither deleted nor changed, and no ownership is taken of the new
    // one. Passing null makes the next Instance() call create a fresh resource.
    g_instance = resource;
}

// Filled by ApplyTable, so an unknown class name and an action without a table row both give an
// empty string.
QString TrvActionsResource::Category(const QString& className) const
{
    const auto it = m_categories.find(className);
    return it == m_categories.end() ? QString() : it->second;
}

// Can be run again without piling anything up, as each step overwrites the earlier value.
void TrvActionsResource::ApplyTable()
{
    for (const TActionEntry& e : kActions) {
        TRichAction* a = m_list.Find(QLatin1String(e.className));
        if (!a)
            continue;
        m_categories[a->ClassName()] = QLatin1String(e.category);
        // A null caption keeps the action's own text, as with TrvActionFontEx, which stays
        // "&Font...".
        if (e.caption)
            a->setText(QString::fromUtf8(e.caption));
        // The first character tells whether there is a shortcut at all. An empty text assigns an
        // empty sequence, which makes the table decide for every action it lists.
        a->setShortcut(*e.shortcut ? ShortcutOf(e.shortcut) : QKeySequence());
        // Shortcuts act in the editor's window only, so two editors never clash.
        a->setShortcutContext(Qt::WindowShortcut);
        if (*e.glyph)
            a->setIcon(GlyphIcon(QLatin1String(e.glyph)));
    }
}

// The printer is made at the first request and then kept, so margins, paper and other settings
// chosen in one dialog carry over to the next print or preview. It starts with 20 millimetres on
// each side.
QPrinter& TrvActionsResource::Printer()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    }
    return *m_printer;
}

// The title goes to the printer as its job name and to both print actions as a property. This
// creates the printer if it did not exist yet.
void TrvActionsResource::SetPrintTitle(const QString& title)
{
    m_printTitle = title;
    Printer().setDocName(title);
    for (const char* name : {"TrvActionPrint", "TrvActionQuickPrint"})
        if (TRichAction* a = Action(QLatin1String(name)))
            a->setProperty("printTitle", title);
}

// Answers false when there is no document or the user cancels. True means the document was handed
// to PrintRichDocument; it does not report how the printing itself went.
bool TrvActionsResource::PrintDocument(TRichEditor& editor, bool withDialog)
{
    TRichDocument* doc = editor.RichDocument();
    if (!doc)
        return false;
    QPrinter& printer = Printer();
    // Into a file (no printer, or a PDF chosen): every print proposes a file that no
    // file has yet, beside the document, so an earlier printout is never replaced unasked.
    const bool toFile = !PrintsOnPaper(printer);
    const QString proposal = toFile ? PdfProposal(editor) : QString();
    if (withDialog) {
        // Set before the dialog is built, so that it opens with the proposed file. For a paper
        // printer the output name is left alone.
        if (toFile)
            printer.setOutputFileName(proposal);
        QPrintDialog dialog(&printer, &editor);
        if (RunEditorDialog(dialog) != QDialog::Accepted)
            return false;
    } else if (toFile) {
        // Quick printing shows no print dialog, so when the output is a file its name has to be
        // asked for here.
        TEditorFileRequest request;
        request.save = true;
        request.caption = QStringLiteral("Afdrukken naar bestand");
        request.filters = {QStringLiteral("PDF-bestanden (*.pdf)")};
        request.fileName = proposal;
        request.defaultSuffix = QStringLiteral("pdf");
        const TEditorFileReply reply = ChooseEditorFile(request);
        // Leaving at this point keeps the shared printer unchanged.
        if (reply.fileName.isEmpty())
            return false;
        // The format is stated outright, so a name typed with another extension still yields a
        // PDF. Both settings stay on the shared printer after this print.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(reply.fileName);
    }
    PrintRichDocument(*doc, &printer, doc->ReadingMode());
    return true;
}

// Proposes a PDF named after the document and in its folder. completeBaseName drops just the last
// extension, so "brief.v2.rvf" gives "brief.v2". A document without a file gets the title "Afdruk"
// and no folder.
QString TrvActionsResource::PdfProposal(const TRichEditor& editor)
{
    const QFileInfo document(TRichSaveAction::FileNameOf(editor));
    if (document.fileName().isEmpty())
        return FreePdfPath(QString(), QStringLiteral("Afdruk"));
    return FreePdfPath(document.absolutePath(), FileTitle(document.completeBaseName()));
}

void TrvActionsResource::PreviewDocument(TRichEditor& editor)
{
    TRichDocument* doc = editor.RichDocument();
    if (!doc)
        return;
    // The preview's print asks for a file too; it proposes a new one.
    if (!PrintsOnPaper(Printer()))
        Printer().setOutputFileName(PdfProposal(editor));
    QPrintPreviewDialog dialog(&Printer(), &editor);
    dialog.setWindowTitle(QStringLiteral("Afdrukvoorbeeld"));
    // The preview asks for its pages when it opens and again whenever its settings change, so the
    // document is laid out anew each time, on the printer passed in. The captured document must
    // live as long as the dialog runs.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
        [doc](QPrinter* printer) { PrintRichDocument(*doc, printer, doc->ReadingMode()); });
    RunEditorDialog(dialog);
}

// Replaces the contents without asking, so callers first get permission from CanCloseDocument.
void TrvActionsResource::NewDocument(TRichEditor& editor)
{
    TRichDocument* doc = editor.RichDocument();
    if (!doc)
        return;
    doc->ClearAll();
    // An invalid default colour leaves the editor's present page colour as it is.
    if (DefaultColor.isValid())
        editor.SetPageColour(DefaultColor);
    // Undo history and the modified mark are reset after the clearing and colouring, so that
    // neither counts as a change by the user.
    editor.ClearUndo();
    doc->setModified(false);
    // An empty name marks the document as unnamed; the save question and the PDF proposal then
    // fall back to their default names.
    if (auto* save = ActionAs<TRichSaveAction>(QStringLiteral("TrvActionSave")))
        save->SetFileName(editor, QString());
}

// Loads without asking about unsaved changes; that is up to the caller. The editor's file name
// changes only after a successful load.
bool TrvActionsResource::LoadFile(TRichEditor& editor, const QString& fileName)
{
    TRichDocument* doc = editor.RichDocument();
    if (!doc)
        return false;
    QFile file(fileName);
    // Starting from Damaged lets a file that is too big or cannot be opened share the general
    // error message without a branch of its own.
    TRichLoadResult result = TRichLoadResult::Damaged;
    // The size is checked first, so an oversized file is not read into memory at all. A missing
    // file has size 0 and passes that test, but then fails to open.
    if (file.size() <= TRichLimits::MaxDocumentBytes && file.open(QIODevice::ReadOnly))
        result = LoadAnyRichDocument(*doc, file.readAll());
    if (result != TRichLoadResult::Ok) {
        const QString name = QFileInfo(fileName).fileName();
        // TooLarge comes from the loader and concerns the number of paragraphs. A file over the
        // byte limit does not get this text but the general one.
        ShowMessageDialog(result == TRichLoadResult::TooLarge
                ? QStringLiteral("Het bestand %1 heeft meer dan 50000 alinea's en kan niet worden gelezen.").arg(name)
                : QStringLiteral("Het bestand %1 kan niet worden gelezen.").arg(name),
            QString(), mtError, {mbOK});
        return false;
    }
    editor.SetRichDocument(doc); // shows the marks of question cells in editing mode
    // Done after the document is in place, so the user can't undo back past the load and the fresh
    // text counts as unchanged.
    editor.ClearUndo();
    doc->setModified(false);
    if (auto* save = ActionAs<TRichSaveAction>(QStringLiteral("TrvActionSave")))
        save->SetFileName(editor, fileName);
    return true;
}

// Tells whether the contents may be thrown away. An unmodified document and the answer No both
// give true; cancelling gives false.
bool TrvActionsResource::CanCloseDocument(TRichEditor& editor)
{
    TRichDocument* doc = editor.RichDocument();
    if (!doc || !doc->isModified())
        return true;
    // Just the file name is shown, without its folder, and the default name stands in for an
    // unnamed document.
    QString name = QFileInfo(TRichSaveAction::FileNameOf(editor)).fileName();
    if (name.isEmpty())
        name = DefaultFileName;
    const int answer = ShowMessageDialog(QStringLiteral("Wijzigingen in %1 bewaren?").arg(name), QString(),
        mtConfirmation, {mbYes, mbNo, mbCancel});
    if (answer == mrNo)
        return true;
    if (answer != mrYes)
        return false;
    Action(QStringLiteral("TrvActionSave"))->ExecuteOn(editor);
    // The modified mark tells whether saving worked. If the user cancels the file question or
    // writing fails, the mark remains, the answer is false and the document stays open.
    return !doc->isModified();
}

// The actions made here have no caption yet; ApplyTable supplies it. The order within the method
// matters where an action is looked up again, as with the find-next test.
void TrvActionsResource::AddOwnActions()
{
    // Leaving out the test hands an empty function to the action, so the conditions below are
    // given only where a command needs its own.
    auto add = [&](const char* className, TRichFuncAction::TRun run, TRichFuncAction::TTest enabled = {}) {
        return m_list.Add(new TRichFuncAction(QLatin1String(className), QString(), std::move(run), std::move(enabled)));
    };
    // Swaps what an existing action does but keeps the action object, so its place in the list and
    // its enabled test remain. If the name is not in the list, nothing happens.
    auto replace = [&](const char* className, TRichFuncAction::TRun run) {
        if (auto* a = m_list.FindAs<TRichFuncAction>(QLatin1String(className)))
            a->SetRun(std::move(run));
    };
    // For commands that leave the text itself alone, such as printing, previewing and page setup,
    // so they are available in any state of the editor.
    const auto always = [](TRichEditor&) { return true; };

    add("TrvActionNew", [this](TRichEditor& e) {
        if (CanCloseDocument(e))
            NewDocument(e);
    });
    add("TrvActionOpen", [this](TRichEditor& e) {
        // Unsaved changes are settled before a file is chosen. If the user answers No and then
        // cancels the file question, the document is still there, because nothing is cleared until
        // LoadFile runs.
        if (!CanCloseDocument(e))
            return;
        TEditorFileRequest request;
        request.caption = QStringLiteral("Open");
        request.filters = {QStringLiteral("RichView Files (*.rvf)"), QStringLiteral("RTF (*.rtf)")};
        request.fileName = TRichSaveAction::FileNameOf(e);
        const TEditorFileReply reply = ChooseEditorFile(request);
        if (!reply.fileName.isEmpty())
            LoadFile(e, reply.fileName);
    });
    // Asks for a name even when the document already has one. An empty name, from cancelling or
    // from a missing hook, ends the command without a message.
    add("TrvActionSaveAs", [this](TRichEditor& e) {
        auto* save = ActionAs<TRichSaveAction>(QStringLiteral("TrvActionSave"));
        const QString name = TRichSaveAction::AskFileName ? TRichSaveAction::AskFileName(e) : QString();
        if (name.isEmpty() || !save)
            return;
        QString failure;
        if (!save->SaveTo(e, name, &failure))
            ShowMessageDialog(failure.isEmpty()
                    ? QStringLiteral("Het bestand %1 kan niet worden bewaard.").arg(QFileInfo(name).fileName())
                    : failure,
                QString(), mtError, {mbOK});
    });
    add("TrvActionPrintPreview", [this](TRichEditor& e) { PreviewDocument(e); }, always);
    add("TrvActionPrint", [this](TRichEditor& e) { PrintDocument(e, true); }, always);
    add("TrvActionQuickPrint", [this](TRichEditor& e) { PrintDocument(e, false); }, always);
    // The dialog works directly on the shared printer, so its choices hold for later prints and
    // previews.
    add("TrvActionPageSetup", [this](TRichEditor& e) {
        QPageSetupDialog dialog(&Printer(), &e);
        RunEditorDialog(dialog);
    }, always);
    add("TrvActionPasteSpecial", [](TRichEditor& e) {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        const QList<TPasteForm> forms = data ? PasteFormsOf(*data) : QList<TPasteForm>();
        // With nothing on the clipboard that can be pasted, a beep replaces an empty choice list.
        if (forms.isEmpty()) {
            Platform().Beep();
            return;
        }
        TPasteSpecialDialog dialog(forms, &e);
        if (RunEditorDialog(dialog) != QDialog::Accepted)
            return;
        // The clipboard data is cut down to the chosen form before pasting, so PasteMime cannot
        // pick another form that the clipboard also offers. The reduced copy is owned here and
        // freed when the command ends.
        std::unique_ptr<QMimeData> only(MimeInForm(*data, dialog.Form()));
        QTextCursor c = e.textCursor();
        // On refusal the editor's cursor is left where it was and the user is told; otherwise the
        // cursor moves along with the pasted contents.
        if (PasteMime(*e.RichDocument(), c, *only) == TPasteResult::Refused)
            ShowMessageDialog(CannotInsertMessage, QString(), mtWarning, {mbOK});
        else
            e.setTextCursor(c);
    });
    // Makes the command for both Find and Replace. The flag is captured by value, because the
    // returned function runs long after this call has ended.
    auto find = [this](bool withReplace) {
        return [this, withReplace](TRichEditor& e) {
            TFindValues start = LastFind;
            const QString selected = e.textCursor().selectedText();
            // Selected text becomes the search text, with the other values kept from last time.
            // selectedText() marks a paragraph break with a separator character, so a selection
            // running over several paragraphs is not used.
            if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator))
                start.text = selected;
            TFindReplaceDialog dialog(e, start, withReplace, &e);
            RunEditorDialog(dialog);
            // Stored however the dialog was closed, so Find Next continues with what was last
            // entered.
            LastFind = dialog.Values();
        };
    };
    replace("TrvActionFind", find(false));
    add("TrvActionReplace", find(true));
    replace("TrvActionFindNext", [this](TRichEditor& e) { FindInEditor(e, LastFind); });
    // Without a search text there is nothing to repeat, so the command stays disabled until a
    // search has supplied one. The test reads LastFind each time it is asked.
    if (auto* next = m_list.FindAs<TRichFuncAction>(QStringLiteral("TrvActionFindNext")))
        next->SetEnabledTest([this](TRichEditor&) { return !LastFind.text.isEmpty(); });
    add("TrvActionParagraph", [](TRichEditor& e) {
        TParagraphDialog dialog(ReadParagraph(e.textCursor()), &e);
        if (RunEditorDialog(dialog) != QDialog::Accepted)
            return;
        // The cursor is fetched again after the dialog, so the values go to the selection as it is
        // at that moment.
        QTextCursor c = e.textCursor();
        ApplyParagraph(c, dialog.Values());
        e.setTextCursor(c);
    });
    replace("TrvActionParaBorder", [](TRichEditor& e) {
        TParaBorderDialog dialog(ReadBorders(e.textCursor()), &e);
        if (RunEditorDialog(dialog) != QDialog::Accepted)
            return;
        QTextCursor c = e.textCursor();
        ApplyBorders(c, dialog.Values());
        e.setTextCursor(c);
    });
    m_list.Add(new TrvActionFontEx);
    replace("TrvActionInsertTable", [](TRichEditor& e) {
        TInsertTableDialog dialog(&e);
        if (RunEditorDialog(dialog) != QDialog::Accepted)
            return;
        QTextCursor c = e.textCursor();
        // The cursor is put back only when a table was really inserted; otherwise the editor's own
        // cursor stays untouched.
        if (ApplyInsertTable(c, dialog.Values()))
            e.setTextCursor(c);
    });
    replace("TrvActionTableSplitCells", [](TRichEditor& e) {
        QTextCursor c = e.textCursor();
        QTextTable* table = c.currentTable();
        // Outside a table there is no cell to split, and the command ends before showing a dialog.
        if (!table)
            return;
        const QTextTableCell cell = table->cellAt(c.position());
        // The dialog receives the size of the cell at the cursor in grid units. A cell merged over
        // two columns in one row, for example, passes 2 and 1.
        TSplitCellsDialog dialog(cell.columnSpan(), cell.rowSpan(), &e);
        if (RunEditorDialog(dialog) != QDialog::Accepted)
            return;
        if (ApplySplitCells(c, dialog.Values()))
            e.setTextCursor(c);
    });
    replace("TrvActionInsertHyperlink", [](TRichEditor& e) {
        QTextCursor c = e.textCursor();
        // The link under the cursor fills the dialog, and the second argument tells it whether
        // there is no selected text for the link. Both come from the same cursor that the link is
        // applied to afterwards.
        THyperlinkDialog dialog(ReadHyperlink(c), !c.hasSelection(), &e);
        if (RunEditorDialog(dialog) != QDialog::Accepted)
            return;
        ApplyHyperlink(c, dialog.Values());
        e.setTextCursor(c);
    });
    add("TrvActionInsertSymbol", [](TRichEditor& e) {
        TSymbolDialog dialog(e.textCursor().charFormat().font().family(), &e);
        // A code point of 0 means no symbol was picked, so even after OK nothing is inserted.
        if (RunEditorDialog(dialog) != QDialog::Accepted || !dialog.CodePoint())
            return;
        QTextCursor c = e.textCursor();
        RichEdit::InsertSymbol(c, dialog.CodePoint(), dialog.Family());
        e.setTextCursor(c);
    });
    add("TrvActionParaList", [](TRichEditor& e) {
        TListDialog dialog(ReadListStyle(e.textCursor()), &e);
        if (RunEditorDialog(dialog) != QDialog::Accepted)
            return;
        QTextCursor c = e.textCursor();
        ApplyListStyle(c, dialog.Style());
        e.setTextCursor(c);
    });
    add("TrvActionBackground", [](TRichEditor& e) {
        // The background belongs to the whole document, so this command reads and writes the
        // document and needs no cursor.
        TBackgroundDialog dialog(ReadBackground(*e.RichDocument()), &e);
        if (RunEditorDialog(dialog) != QDialog::Accepted)
            return;
        if (!ApplyBackground(*e.RichDocument(), dialog.Values()))
            ShowMessageDialog(CannotInsertMessage, QString(), mtWarning, {mbOK});
        // Read back from the document, so the editor shows what is really stored, also after a
        // refusal. An invalid colour means the document sets none, and the editor keeps its
        // present one.
        const QColor page = e.RichDocument()->PageColor();
        if (page.isValid())
            e.SetPageColour(page);
        e.viewport()->update();
    });
    add("TrvActionShowSpecialCharacters", [](TRichEditor& e) {
        QTextOption option = e.document()->defaultTextOption();
        const QTextOption::Flags marks = QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators;
        // If either mark is showing, both are switched off; if neither is, both are switched on.
        // With just the tab and space marks visible, the first use hides everything and the second
        // shows both kinds. Other flags of the option are preserved.
        option.setFlags(option.flags() & marks ? option.flags() & ~marks : option.flags() | marks);
        // The setting lives in the document's default text option, so it applies to this document
        // and not to other editors. defaultTextOption() returned a copy, which has to be set back
        // to take effect.
        e.document()->setDefaultTextOption(option);
    }, always);
}

// Uses nothing from the action resource, so it can be called before one exists.
void RegisterLauncherControlClasses()
{
    RegisterEditBoxControlClass();
}
