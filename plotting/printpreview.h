#pragma once
// The print preview every window prints its picture through: the page in proportion
// with the picture on it, moved and resized by handles, placed in centimetres that
// survive from one print to the next.
#include <functional>
#include <memory>

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include "formula/extended.h"

class QComboBox;
class QPainter;
class QPrinter;
class QPushButton;
class QRadioButton;

// The centimetre model and the screen layout of the preview, without widgets.
class TPrintPlacement {
public:
    enum TDragState {
        dsNone = 0, dsMove, dsTopLeft, dsTop, dsTopRight, dsLeft, dsRight, dsBottomLeft, dsBottom, dsBottomRight
    };
    static constexpr int HandleSize = 10;

    // Printed size and place in centimetres; kept for the whole run.
    Extended PicWidth = 15, PicHeight = 15, PosX = 3, PosY = 3;
    Extended StretchFactor = 1;
    bool EdgeHandles = true;

    // Printer: pixels per cm (dpi / 2.514, truncated) and page size in printer pixels.
    int PixelsPerCmX = 0, PixelsPerCmY = 0;
    QSize PagePixels;

    QRect SourceRect;  // part of the picture that is printed
    QRect PageRect, ImageRect, FrameRect;
    QPoint HandleMid;
    Extended PageAspect = 1, PictureAspect = 1, PreviewScaleX = 1, PreviewScaleY = 1;

    static int PixelsPerCm(int dotsPerInch);
    void SetPrinter(int dpiX, int dpiY, QSize pagePixels);
    // Lays out the page in an area of the form's width and the height left above the
    // button panel, then places the picture.
    void Layout(int formWidth, int clientHeight, int panelHeight);
    void PlacePicture();

    TDragState HandleAt(QPoint p) const;
    bool BeginDrag(QPoint p);  // false when the pointer is on nothing
    void DragTo(QPoint p);     // updates DragFrame
    void EndDrag();            // applies DragFrame to the centimetres and places again
    TDragState DragState() const { return state_; }
    QRect DragFrame() const { return dragFrame_; }

    // Where the picture lands on the printed page, in printer pixels; a name printed
    // above it with text height `nameHeight` pushes it down to two text heights.
    QRect PrintTarget(bool withName, int nameHeight) const;
    // Prints the name and the framed picture on a painter over the page.
    void PaintPrinted(QPainter& painter, const QImage& picture, const QString& pupilName) const;

private:
    TDragState state_ = dsNone;
    QRect dragFrame_, startFrame_;
    Extended lineSlope_ = 0, lineOffset_ = 0;
};

class TPrintPaintBox;

class Tprintbmpform : public QDialog {
    Q_OBJECT
public:
    explicit Tprintbmpform(QWidget* parent = nullptr);
    ~Tprintbmpform() override;

    void SetPicture(const QImage& picture); // the whole picture, edge handles on
    TPrintPlacement& Placement() { return placement_; }
    QPrinter& Printer() { return *printer_; }
    // Prints to the printer (or, with no printer on the machine, to a PDF file that is
    // asked for); returns false when nothing was printed.
    bool PrintNow();
    void Relayout();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TPrintPaintBox;
    void NameClick();
    void SetupClick();
    bool EnsurePrinter();

    TPrintPlacement placement_;
    QImage picture_;
    std::unique_ptr<QPrinter> printer_;
    TPrintPaintBox* paintBox_ = nullptr;
    QWidget* panel_ = nullptr;
    QPushButton* nameButton_ = nullptr;
    QString pdfProposal_; // the file the last print went into, when it went into a file
};

// The form, created once and reused for the whole run.
Tprintbmpform* printbmpform();
// Shows the preview modally with the whole picture; the caller keeps the picture.
void PrintBitmap(const QImage& picture);

// The printer set-up ("Setup" of the preview, the graph window's printer set-up): which
// printer, or a PDF file (the only choice without a printer), the paper and the
// orientation. Unlike the print dialog it prints nothing, and its button says so.
class TPrinterSetupDialog : public QDialog {
    Q_OBJECT
public:
    TPrinterSetupDialog(QPrinter& printer, QWidget* parent = nullptr);
    void Apply(); // the choice into the printer

    QComboBox* PrinterBox = nullptr;
    QComboBox* PaperBox = nullptr;
    QRadioButton* Portrait = nullptr;
    QRadioButton* Landscape = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    QPrinter& printer_;
};
// Runs the set-up on `printer`; true when the choice was taken. Tests answer the
// dialog through the runner (it returns the dialog's result).
std::function<int(TPrinterSetupDialog&)>& PrinterSetupRunner();
bool RunPrinterSetup(QPrinter& printer, QWidget* parent);

// The printer a text or document prints on, chosen in the print dialog under the
// document name `docName`; null when the user cancels. The dialog starts from
// NewTextPrinter. Tests put their own chooser here: it gets the printer the dialog
// would start with and answers whether to print.
using TPrinterChooser = std::function<bool(QPrinter& printer, QWidget* parent)>;
TPrinterChooser& PrinterChooser();
std::unique_ptr<QPrinter> ChoosePrinter(const QString& docName, QWidget* parent, const QString& fileTitle = QString(),
    const QString& folder = QString());
// A printer for text under `docName` with the margins of every text print of the
// program; without a printer it proposes a PDF file that no file has yet, named after
// `fileTitle` (docName when empty) in `folder` (the home folder when empty).
std::unique_ptr<QPrinter> NewTextPrinter(const QString& docName, const QString& fileTitle, const QString& folder);
// Margins of printed text, from the paper's edge, in millimetres.
inline constexpr double TextPrintMarginMm = 20;
