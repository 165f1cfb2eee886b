// The graph window's commands on the document as a whole and on its picture:
// clearing, opening, saving, importing a text table, exporting, printing, copying.
#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QPrinter>
#include <QToolButton>

#include "formula/dialogs.h"
#include "formula/download.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numbertext.h"
#include "formula/savefile.h"
#include "plotting/filechooser.h"
#include "graphwindow/graphglobals.h"
#include "graphwindow/sidewindows.h"
#include "graphwindow/tekengrafiek.h"
#include "graphwindow/texttable.h"
#include "plotting/functielijst.h"
#include "plotting/printpreview.h"
#include "plotting/valuetable.h"
#include "shell/analysistopic.h"

namespace {

// Label and pattern alternate, divided by bars, and one pattern may hold several masks divided by
// semicolons.
const QString GraphFilter = QStringLiteral("Grafiek bestanden(*.grf)|*.grf;*.grp;*.grx");
const QString GraphSaveFilter = QStringLiteral("Grafiek bestanden|*.GRF;*.GRP");
const QString TextFilter = QStringLiteral("*.txt|*.txt|*.*|*.*");
// The order of the pairs counts: ExportPicture takes filter index 1, the first pair, as BMP and
// any other index as JPG.
const QString PictureFilter = QStringLiteral("*.bmp|*.bmp|*.jpg|*.jpg");
const QString NotAGoodDataFile = QStringLiteral("Not a good data file");

// Holds the one callback that prints a picture. The static is made at the first call and handed
// out by reference, so SetPicturePrinter can assign to it and BitBtn4Click later calls whatever
// was put there.
std::function<void(const QImage&)>& PicturePrinter()
{
    static std::function<void(const QImage&)> printer = [](const QImage& picture) { PrintBitmap(picture); };
    return printer;
}

// The lines of a text file; false when it cannot be read or is too large to be a table.
bool ReadTextLines(const QString& fileName, QStringList& lines)
{
    QFile file(fileName);
    // The size test comes before reading, so a huge file is turned down without being loaded.
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxTableFileBytes)
        return false;
    // Asks for one byte more than the limit, because the size reported at opening may differ from
    // what the read yields. With a limit of 1000 the read asks for 1001, and getting all 1001
    // shows that the file is too large. A file of exactly the limit is still accepted.
    const QByteArray bytes = file.read(MaxTableFileBytes + 1);
    if (bytes.size() > MaxTableFileBytes)
        return false;
    lines = TableLinesFromBytes(bytes);
    return true;
}

} // namespace

void Ttekengrafiekform::SetPicturePrinter(std::function<void(const QImage&)> printer)
{
    // An empty function brings back the default printer, so the stored callback can be called
    // without a test.
    PicturePrinter() = printer ? std::move(printer) : [](const QImage& picture) { PrintBitmap(picture); };
}

// ---- clearing ----

void Ttekengrafiekform::allesschoon(bool freeDocument)
{
    tracebutton->setChecked(false);
    tracesuit();
    if (CurveTableWindow) {
        CurveTableWindow->close();
        delete CurveTableWindow.data();
    }
    SpeedButton9->setChecked(false);
    SpeedButton9->setEnabled(false);
    SpeedButton7->setChecked(false);

    // These are plain pointers to items the document owns. Left in place, they would point at
    // freed memory after the reset or Clear below.
    ForgetGraphDocumentReferences();
    TraceFunction = LastTraceFunction = nullptr;
    // The working document of the analysis windows is emptied too, and its step goes back to
    // NoValue so that no old step remains without a list.
    if (TWorkingDocument& work = AnalysisWorkingDocument(); work.List) {
        work.List.reset();
        work.Step = NoValue;
    }
    if (freeDocument)
        CurrentGraphDocument.reset();
    else if (CurrentGraphDocument)
        CurrentGraphDocument->Clear();
    FreeSideTable(VerticalTableWindow, tabelPanel);
    FreeSideTable(HorizontalTableWindow, horzPanel);
}

void Ttekengrafiekform::Allesverwijderen1Click()
{
    // A horizontal axis without a name counts as a document not yet begun, so clearing it needs no
    // confirmation.
    const tfunctielijst* doc = CurrentGraphDocument.get();
    if (doc && doc->Axes && !doc->Axes->HorzName.isEmpty()) {
        if (ShowMessageDialog(QStringLiteral("Alles verwijderen?"), QString(), mtInformation, {mbYes, mbNo}) != mrYes)
            return;
    }
    // Also the untouched document (no question asked) goes through the whole clean-up,
    // so nothing of the window keeps pointing into it.
    allesschoon(true);
    // allesschoon(true) has left no current document, so the new one must be in place before its
    // axes are read on the next line.
    SetDocument(NewGraphDocumentFromProfile(true));
    const int grid = CurrentGraphDocument->Axes->GridStyle;
    // Grid style 0 ticks Geen1, 1 ticks Stippen1 and any other value ticks Lijnen1.
    CheckOne({Geen1, Stippen1, Lijnen1}, grid == 0 ? Geen1 : grid == 1 ? Stippen1 : Lijnen1);
    xaslogaritmisch1->setChecked(false);
    yaslogaritmisch1->setChecked(false);
    geefcaption();
    ClearValueTableStarts();
    CurrentGraphDocument->RebuildFunctionNames();
    maakactievefunctie(-1);
    IncreaseDiagramFunction = nullptr;
    zetbuttons();
    updatelijst(true);
    updategrafieken(true);
    geefcaption();
}

// ---- opening ----

void Ttekengrafiekform::Openen1Click()
{
    // The animation is stopped before the modal dialog opens, and it stays stopped when the dialog
    // is cancelled.
    stopanimate();
    TFileDialogRequest request;
    request.Kind = TFileDialogKind::Open;
    request.Filter = GraphFilter;
    request.DefaultExtension = QStringLiteral("grf");
    request.InitialFolder = DataFolder;
    request.MustExist = true;
    const TFileDialogReply reply = RunFileDialog(request, this);
    if (!reply.Accepted)
        return;
    OpenDocumentFile(reply.FileName);
}

// Loads the file completely into a separate document first and replaces the one on screen after
// that has succeeded. The menu ticks and the letter size are taken from the new document while it
// is still held locally; the old one is then cleared away and the new one installed.
void Ttekengrafiekform::OpenDocumentFile(const QString& fileName)
{
    TLoadResult result = TLoadResult::Loaded;
    std::unique_ptr<tfunctielijst> document = tfunctielijst::CreateFromFile(fileName, &result);
    // A refused file still sets the folder for the next save dialog, since the file was found
    // there; a missing file does not.
    if (result != TLoadResult::Missing)
        LastGraphFileFolder = QFileInfo(fileName).absolutePath();
    // A file that was refused or is gone leaves the document on screen as it was.
    if (!document || result == TLoadResult::Refused || result == TLoadResult::Missing) {
        // The old document stays in use, so its function names are entered in the name table again
        // after the load attempt.
        if (CurrentGraphDocument)
            CurrentGraphDocument->RebuildFunctionNames();
        return;
    }
    // A value other than 0 or 1 leaves the trace choice in the menu as it was.
    if (document->TraceContinuous == 0)
        CheckOne({Continue1, Stapjes1}, Stapjes1);
    else if (document->TraceContinuous == 1)
        CheckOne({Continue1, Stapjes1}, Continue1);
    // A document without axes gets grid style 1, which ticks Stippen1.
    const int grid = document->Axes ? document->Axes->GridStyle : 1;
    CheckOne({Geen1, Stippen1, Lijnen1}, grid == 0 ? Geen1 : grid == 1 ? Stippen1 : Lijnen1);
    if (document->Axes)
        LetterSizeOffset = document->Axes->LetterSize;

    allesschoon(true);
    // The move leaves the local pointer empty, so the rest of the method works through
    // CurrentGraphDocument.
    SetDocument(std::move(document));
    tfunctielijst& doc = *CurrentGraphDocument;
    doc.RegisterFunctionNames();
    ListTableStart = doc.TableStart;
    ListTableStep = doc.TableStep;

    setbuttons();
    maakactievefunctie(-2);
    geefcaption();
    IncreaseDiagramFunction = nullptr;
    TracedFunction = nullptr;
    zetbuttons();
    zetlijst(doc);
    zettabel();
    updategrafieken(true);
}

// ---- saving ----

void Ttekengrafiekform::Opslaab1Click()
{
    tfunctielijst* doc = CurrentGraphDocument.get();
    if (!doc)
        return;
    // A document that has no file yet takes the route through the save dialog, which comes back to
    // SaveDocumentTo with the chosen name.
    if (doc->FilePath.isEmpty()) {
        OpslaanAls1Click();
        return;
    }
    SaveDocumentTo(doc->FilePath);
}

// Copies the settings that live in the menu and the list window into the document, then writes it.
// There must be a current document; both callers test for that first. When the write fails, the
// copied settings stay in the document, but the save folder is not changed and no success message
// appears.
void Ttekengrafiekform::SaveDocumentTo(const QString& fileName)
{
    tfunctielijst& doc = *CurrentGraphDocument;
    // The same coding as in OpenDocumentFile: 0 for Stapjes1, 1 for Continue1.
    doc.TraceContinuous = Stapjes1->isChecked() ? 0 : 1;
    if (doc.Axes) {
        doc.Axes->LogX = xaslogaritmisch1->isChecked();
        doc.Axes->LogY = yaslogaritmisch1->isChecked();
    }
    doc.LetterSize = LetterSizeOffset;
    if (ListWindow) {
        const QRect r = ListWindow->geometry();
        doc.ListBounds = {r.left(), r.top(), r.width(), r.height()};
        // A list window that is not a top-level window sits inside another widget, which is what
        // docked means here.
        doc.ListDocked = !ListWindow->isWindow();
        doc.ListShown = true;
        doc.TablePanelShown = ListWindow->TableShown();
        doc.TableStart = ListWindow->TableStart();
        doc.TableStep = ListWindow->TableStep();
    } else {
        // Without a list window the document records a docked, hidden list, and NoValue marks the
        // table's start and step as not set.
        doc.ListDocked = true;
        doc.ListShown = false;
        doc.TablePanelShown = false;
        doc.TableStart = NoValue;
        doc.TableStep = NoValue;
    }
    const QString path = WithDefaultExtension(fileName, QStringLiteral("grf"));
    // The document reports a refusal or a failed write itself; only a file really
    // written is reported as saved.
    if (!doc.SaveToFile(path))
        return;
    LastGraphFileFolder = QFileInfo(path).absolutePath();
    ShowMessageDialog(QStringLiteral("Het bestand ") + path + QStringLiteral(" ") + QStringLiteral(" is op schijf bewaard"),
        QString(), mtInformation, {mbOK});
    geefcaption();
}

void Ttekengrafiekform::OpslaanAls1Click()
{
    tfunctielijst* doc = CurrentGraphDocument.get();
    if (!doc)
        return;
    // The dialog starts beside the document's own file, so saving under the same name
    // replaces it rather than leaving a second copy elsewhere; a document without a
    // file starts where the last one was opened or saved.
    const QFileInfo file(doc->FilePath);
    QString address = doc->FilePath;
    // A path that is a web address gives no folder to save in, so such a document is treated as
    // one without a file.
    const bool hasFile = !address.isEmpty() && !IsUrl(address);
    QString name = hasFile ? file.fileName() : QString();
    // A name without a dot gets the extension here: som becomes som.grf, and an empty name becomes
    // just .grf.
    if (!name.contains(QLatin1Char('.')))
        name += QStringLiteral(".grf");
    TFileDialogRequest request;
    request.Kind = TFileDialogKind::Save;
    request.Filter = GraphSaveFilter;
    request.DefaultExtension = QStringLiteral("GRF");
    request.InitialFolder = hasFile ? file.absolutePath()
        : !LastGraphFileFolder.isEmpty() ? LastGraphFileFolder : DataFolder;
    request.FileName = name;
    const TFileDialogReply reply = RunFileDialog(request, this);
    if (!reply.Accepted)
        return;
    SaveDocumentTo(reply.FileName);
    geefcaption();
}

// ---- importing a text table ----

void Ttekengrafiekform::Tabelimporteren1Click()
{
    TFileDialogRequest request;
    request.Kind = TFileDialogKind::Open;
    request.Filter = TextFilter;
    request.DefaultExtension = QStringLiteral("txt");
    request.MustExist = true;
    const TFileDialogReply reply = RunFileDialog(request, this);
    if (!reply.Accepted)
        return;
    ImportTextTable(reply.FileName);
}

// Fits the horizontal axis to a table that was just added. If the table is the sole item, the axis
// takes its range; otherwise the axis is widened where needed and never narrowed. A table from 2
// to 8 on an axis from 0 to 5 gives 0 to 8, but 2 to 8 when it stands alone. The document and its
// axes must exist.
void Ttekengrafiekform::ApplyTableRange(Extended lo, Extended hi, const tfunctie* table)
{
    tfunctielijst& doc = *CurrentGraphDocument;
    t_assen& axes = *doc.Axes;
    // A table with one x value would give an axis of no width, so x = 3 becomes the range 2 to 4.
    if (lo == hi) {
        lo = hi - 1;
        hi = hi + 1;
    }
    const bool onlyThisTable = doc.Count() == 1 && doc.Function(0) == table;
    if (onlyThisTable || lo < axes.XMin) {
        // The number and its text are set together, so that they keep showing the same limit.
        axes.XMin = lo;
        axes.XMinText = GeneralText(lo);
    }
    if (onlyThisTable || hi > axes.XMax) {
        axes.XMax = hi;
        axes.XMaxText = GeneralText(hi);
    }
}

// Reads the file, turns its lines into rows and adds them as a table function. An unreadable file
// or one with too many rows gives a warning; a file that yields no rows ends without a message.
// The document is not touched until all these tests have passed.
void Ttekengrafiekform::ImportTextTable(const QString& fileName)
{
    tfunctielijst* doc = CurrentGraphDocument.get();
    if (!doc || !doc->Axes)
        return;
    QStringList lines;
    TImportRows rows;
    Extended minX = NoValue, maxX = -NoValue;
    tfunctie* table = nullptr;
    if (!ReadTextLines(fileName, lines)) {
        ShowMessageDialog(NotAGoodDataFile, QString(), mtWarning, {mbOK});
        return;
    }
    rows = vertaalnaartabel(lines, minX, maxX);
    if (static_cast<int>(rows.size()) > MaxTableRows) {
        ShowMessageDialog(NotAGoodDataFile, QString(), mtWarning, {mbOK});
        return;
    }
    if (rows.empty())
        return;
    SortTableRows(rows);
    std::unique_ptr<tfunctie> f = MakeTableFunction(rows);
    f->SetName(TableNameFromFile(fileName));
    // Add takes over ownership, so f is empty from here on and the returned pointer is the one to
    // use.
    table = doc->Add(std::move(f));
    doc->RegisterFunctionNames();
    doc->ComputeAutoRange();
    maakactievefunctie(doc->IndexOf(table));
    zetbuttons();
    updategrafieken(true);
    updatelijst(false);

    // Has to come after Add, because the test for a sole item counts the new table. The axis may
    // change here, so the range is computed and the graphs are refreshed a second time.
    ApplyTableRange(minX, maxX, table);
    doc->ComputeAutoRange();
    updategrafieken(true);
    updatelijst(true);
    // Naming the axes removes curves and formulas but keeps tables, so the imported table survives
    // this step.
    if (doc->Axes->HorzName.isEmpty())
        Namenassen1Click();
}

// ---- the picture ----

void Ttekengrafiekform::Opslaanbitmap1Click()
{
    TFileDialogRequest request;
    request.Kind = TFileDialogKind::Save;
    request.Filter = PictureFilter;
    const TFileDialogReply reply = RunFileDialog(request, this);
    if (!reply.Accepted)
        return;
    ExportPicture(reply.FileName, reply.FilterIndex);
}

bool Ttekengrafiekform::ExportPicture(QString fileName, int filterIndex)
{
    fileName = WithDefaultExtension(fileName, filterIndex == 1 ? QStringLiteral("BMP") : QStringLiteral("JPG"));
    // The finished name decides the encoder, not the filter. Upper-casing makes .jpg and .JPG
    // equal, and leaving out the folder keeps a directory name from influencing the choice.
    const bool jpeg = QFileInfo(fileName).fileName().toUpper().contains(QStringLiteral(".JPG"));
    // Encoded in memory and written whole, so that a full disk is a failure and
    // leaves the old file as it was.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    bool written = buffer.open(QIODevice::WriteOnly);
    if (written) {
        QImageWriter writer(&buffer, jpeg ? "JPG" : "BMP");
        written = writer.write(BackBuffer);
    }
    // The flag runs through opening, encoding and writing. The first failure skips the steps after
    // it, and all of them end in the one message below.
    written = written && SaveBytesAtomically(fileName, bytes);
    if (!written)
        ShowMessageDialog(QStringLiteral("De afbeelding kan niet worden opgeslagen: ") + fileName, QString(), mtError,
            {mbOK});
    return written;
}

// Draws the window's contents below Panel3 into a new image with a black frame. With a client area
// of 800 by 600 and a visible Panel3 of 40, the picture is 560 high. If outerWidth is set and the
// window frame is 816 wide, the 16 extra columns on the right stay white, since the grab stops at
// the client width.
QImage Ttekengrafiekform::WindowPicture(bool outerWidth)
{
    QWidget* client = centralWidget();
    const int top = Panel3->isVisible() ? Panel3->height() : 0;
    // At least one pixel each way, because an image of zero size would be null and could not be
    // painted on.
    const int width = std::max(1, outerWidth ? frameGeometry().width() : client->width());
    const int height = std::max(1, client->height() - top);
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.drawPixmap(QPoint(0, 0), client->grab(QRect(0, top, std::min(width, client->width()), height)));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, 0));
        // A rectangle drawn with a one-pixel pen covers one pixel more than its given size, so the
        // subtraction keeps the right and bottom edges inside the image. The enclosing block ends
        // the painter before the image is returned.
        painter.drawRect(0, 0, width - 1, height - 1);
    }
    return picture;
}

void Ttekengrafiekform::BitBtn4Click()
{
    QPrinter& printer = printbmpform()->Printer();
    // Both scales are worked out anew from the printer's current resolution before the picture is
    // handed over, as the printer may have been changed in its setup. The cast drops the fraction.
    PrinterPixelsPerCmX = static_cast<int>(printer.logicalDpiX() / PrinterCmDivisor);
    PrinterPixelsPerCmY = static_cast<int>(printer.logicalDpiY() / PrinterCmDivisor);
    const QImage picture = WindowPicture(true);
    PicturePrinter()(picture);
}

void Ttekengrafiekform::InstellenPrinter1Click()
{
    RunPrinterSetup(printbmpform()->Printer(), this);
}

void Ttekengrafiekform::BitBtn3Click()
{
    // The clipboard gets the client width, without the white strip that the printed picture may
    // have.
    QGuiApplication::clipboard()->setImage(WindowPicture(false));
}
