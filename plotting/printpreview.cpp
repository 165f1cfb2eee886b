/*
 * Shows a picture on a scaled page, lets the user move, size and stretch it there, and prints it
 * at the same place. The place is held in centimetres on paper: Layout and PlacePicture turn it
 * into preview pixels, PrintTarget into printer pixels. The paint box passes the mouse to
 * BeginDrag, DragTo and EndDrag, and the last of these converts the result back to centimetres.
 * The form feeds the printer's resolution and page size in before each layout. The functions at
 * the end set up or choose printers, also for text output.
 */
#include "plotting/printpreview.h"

#include <cmath>

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "formula/dialogs.h"
#include "formula/globals.h"
#include "formula/helppages.h"
#include "formula/painting.h"
#include "formula/printoutput.h"
#include "plotting/filechooser.h"

namespace {
// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int roundInt(Extended v)
{
    return static_cast<int>(std::lround(static_cast<double>(v)));
}
// The frame lies one HandleSize outside the picture on each side, so a frame of four leaves at
// least two for the picture. That keeps the widths EndDrag divides and multiplies by above zero
// after a resize.
constexpr int kMinFrame = 4 * TPrintPlacement::HandleSize;
} // namespace

// The fraction is dropped, so a very low resolution can give 0; SetPrinter raises that to 1.
int TPrintPlacement::PixelsPerCm(int dotsPerInch)
{
    return static_cast<int>(std::trunc(dotsPerInch / PrinterCmDivisor));
}

// The pixels per centimetre are kept at 1 or more because the layout divides by them. A printer
// that reports no page size gets a page of 21 by 29 cm.
void TPrintPlacement::SetPrinter(int dpiX, int dpiY, QSize pagePixels)
{
    PixelsPerCmX = std::max(1, PixelsPerCm(dpiX));
    PixelsPerCmY = std::max(1, PixelsPerCm(dpiY));
    PagePixels = pagePixels.isEmpty() ? QSize(PixelsPerCmX * 21, PixelsPerCmY * 29) : pagePixels;
}

// Fits the page into the space above the button panel and centres it horizontally. For a 21 x 29
// cm page, a form 640 wide, a client height of 720 and a panel of 40, the space is 620 x 670; 670
// * 21 / 29 rounds to 485, so the page becomes 485 x 670 at x = 77, y = 5.
void TPrintPlacement::Layout(int formWidth, int clientHeight, int panelHeight)
{
    if (PixelsPerCmX <= 0 || PixelsPerCmY <= 0 || PagePixels.isEmpty())
        SetPrinter(600, 600, QSize());
    // The ratio is taken in centimetres, not in pixels, because a printer's horizontal and
    // vertical resolutions may differ. For the same reason there are two preview scales.
    PageAspect = (static_cast<Extended>(PagePixels.width()) / PixelsPerCmX) /
                 (static_cast<Extended>(PagePixels.height()) / PixelsPerCmY);
    int width = std::max(1, formWidth - 20);
    int height = std::max(1, clientHeight - panelHeight - 10);
    if (width > height * PageAspect)
        width = std::max(1, roundInt(height * PageAspect));
    else
        height = std::max(1, roundInt(width / PageAspect));
    PreviewScaleX = static_cast<Extended>(width) / PagePixels.width();
    PreviewScaleY = static_cast<Extended>(height) / PagePixels.height();
    PageRect = QRect((formWidth - width) / 2, 5, width, height);
    PlacePicture();
}

// Turns the stored position and width into preview rectangles, limits them to the page and stores
// the limited values again. The height is never an input: it follows from the width and the aspect
// ratio, so callers change PicWidth or StretchFactor and then call this.
void TPrintPlacement::PlacePicture()
{
    const Extended innerW = std::max(1, PageRect.width() - 20);
    const Extended innerH = std::max(1, PageRect.height() - 20);
    const QRect src = SourceRect.isEmpty() ? QRect(0, 0, 1, 1) : SourceRect;
    // StretchFactor above 1 makes the picture relatively wider. A source of 800 x 400 with a
    // factor of 1.5 has aspect 3, so a width of 300 gives a height of 100.
    PictureAspect = static_cast<Extended>(src.width()) / src.height() * StretchFactor;
    Extended w = std::min<Extended>(PreviewScaleX * PicWidth * PixelsPerCmX, innerW);
    Extended h = w / PictureAspect;
    // Too tall for the page: the height now decides and the width follows, which can only make it
    // smaller, so the width limit still holds.
    if (h > innerH) {
        h = innerH;
        w = h * PictureAspect;
    }
    Extended x = PreviewScaleX * PosX * PixelsPerCmX;
    // Keeps 10 pixels free at the right. On a page 485 wide innerW is 465; a picture 400 wide at x
    // = 100 would end at 500, so x becomes 465 - 400 + 10 = 75 and it ends at 475.
    if (x + w > innerW + 10)
        x = innerW - w + 10;
    // Only a negative PosX gets here: w is at most innerW, so the limit above never gives less
    // than 10.
    if (x < 0)
        x = 0;
    Extended y = PreviewScaleY * PosY * PixelsPerCmY;
    if (y + h > innerH + 10)
        y = innerH - h + 10;
    if (y < 0)
        y = 0;
    // Storing the limited place makes the print match the preview, and lets a layout at another
    // scale start from the same spot on paper.
    PosX = x / (PixelsPerCmX * PreviewScaleX);
    PosY = y / (PixelsPerCmY * PreviewScaleY);
    PicWidth = w / (PixelsPerCmX * PreviewScaleX);
    PicHeight = h / (PixelsPerCmY * PreviewScaleY);
    ImageRect = QRect(roundInt(PageRect.left() + x), roundInt(PageRect.top() + y), roundInt(w), roundInt(h));
    FrameRect = ImageRect.adjusted(-HandleSize, -HandleSize, HandleSize, HandleSize);
    HandleMid = QPoint(FrameRect.left() + FrameRect.width() / 2, FrameRect.top() + FrameRect.height() / 2);
}

// The corners are tested before the edge handles, so they win where a small frame makes them
// overlap. The picture comes last, because a handle's reach of HandleSize in each direction
// extends to the picture's border.
TPrintPlacement::TDragState TPrintPlacement::HandleAt(QPoint p) const
{
    // Right and bottom are computed as left plus width and top plus height, since QRect::right()
    // and bottom() give one less.
    const int l = FrameRect.left(), t = FrameRect.top();
    const int r = FrameRect.left() + FrameRect.width(), b = FrameRect.top() + FrameRect.height();
    const auto near = [&](int x, int y) {
        return std::abs(p.x() - x) <= HandleSize && std::abs(p.y() - y) <= HandleSize;
    };
    if (near(l, t)) return dsTopLeft;
    if (near(r, t)) return dsTopRight;
    if (near(l, b)) return dsBottomLeft;
    if (near(r, b)) return dsBottomRight;
    if (EdgeHandles) {
        if (near(HandleMid.x(), t)) return dsTop;
        if (near(l, HandleMid.y())) return dsLeft;
        if (near(r, HandleMid.y())) return dsRight;
        if (near(HandleMid.x(), b)) return dsBottom;
    }
    if (PointInsideRect(p.x(), p.y(), ImageRect))
        return dsMove;
    return dsNone;
}

// Remembers the frame as it was and, for a corner, the line along which that corner may travel.
// Returns false when the point hits neither a handle nor the picture, and then DragTo and EndDrag
// do nothing.
bool TPrintPlacement::BeginDrag(QPoint p)
{
    state_ = HandleAt(p);
    startFrame_ = dragFrame_ = FrameRect;
    if (state_ == dsTopLeft || state_ == dsBottomRight || state_ == dsTopRight || state_ == dsBottomLeft) {
        // The line through the two opposite corners keeps the aspect ratio.
        const bool falling = state_ == dsTopLeft || state_ == dsBottomRight;
        const Extended x1 = ImageRect.left(), x2 = ImageRect.left() + ImageRect.width();
        const Extended y1 = falling ? ImageRect.top() : ImageRect.top() + ImageRect.height();
        const Extended y2 = falling ? ImageRect.top() + ImageRect.height() : ImageRect.top();
        // A picture of 200 x 100 at (100, 50) gives, for the top left corner, slope 0.5 and offset
        // 0, so the pointer at x = 120 puts the corner at y = 60. The top right corner gets slope
        // -0.5 and offset 200. A picture without width divides by 1 instead of 0.
        lineSlope_ = (y2 - y1) / (x2 - x1 == 0 ? 1 : x2 - x1);
        lineOffset_ = y1 - lineSlope_ * x1;
    }
    return state_ != dsNone;
}

// Changes only dragFrame_, the rubber band; ImageRect and the stored place stay as they are until
// EndDrag. The pointer is first held one pixel inside the page.
void TPrintPlacement::DragTo(QPoint p)
{
    if (state_ == dsNone)
        return;
    const int pl = PageRect.left() + 1, pt = PageRect.top() + 1;
    const int pr = PageRect.left() + PageRect.width() - 1, pb = PageRect.top() + PageRect.height() - 1;
    p.setX(std::clamp(p.x(), pl, pr));
    p.setY(std::clamp(p.y(), pt, pb));
    int l = dragFrame_.left(), t = dragFrame_.top();
    int r = dragFrame_.left() + dragFrame_.width(), b = dragFrame_.top() + dragFrame_.height();
    if (state_ == dsTopLeft || state_ == dsBottomRight || state_ == dsTopRight || state_ == dsBottomLeft) {
        // For a corner the pointer's x decides and y is read from the line. If that y falls off
        // the page, the band keeps its last place.
        const int y = roundInt(lineSlope_ * p.x() + lineOffset_);
        if (y < pt || y > pb)
            return; // off the page
        p.setY(y);
    }
    switch (state_) {
    case dsMove: {
        // The frame's centre follows the pointer, wherever the picture was gripped. The shift is
        // taken from startFrame_ on each call, so moves do not add up: a centre at 200 and a
        // pointer at 230 give 30, however many events came between.
        const int dx = p.x() - (startFrame_.left() + startFrame_.width() / 2);
        const int dy = p.y() - (startFrame_.top() + startFrame_.height() / 2);
        QRect moved = startFrame_.translated(dx, dy);
        // Kept on the page.
        if (moved.left() < PageRect.left()) moved.moveLeft(PageRect.left());
        if (moved.top() < PageRect.top()) moved.moveTop(PageRect.top());
        if (moved.left() + moved.width() > PageRect.left() + PageRect.width())
            moved.moveLeft(PageRect.left() + PageRect.width() - moved.width());
        if (moved.top() + moved.height() > PageRect.top() + PageRect.height())
            moved.moveTop(PageRect.top() + PageRect.height() - moved.height());
        dragFrame_ = moved;
        return;
    }
    // A handle moves only its own edges; the opposite ones stay where the drag found them.
    case dsTopLeft: l = p.x(); t = p.y(); break;
    case dsTop: t = p.y(); break;
    case dsTopRight: r = p.x(); t = p.y(); break;
    case dsLeft: l = p.x(); break;
    case dsRight: r = p.x(); break;
    case dsBottomLeft: l = p.x(); b = p.y(); break;
    case dsBottom: b = p.y(); break;
    case dsBottomRight: r = p.x(); b = p.y(); break;
    default: break;
    }
    // A frame that is too small, or turned inside out by dragging past the opposite edge, is
    // ignored and the last good one stays.
    if (r - l >= kMinFrame && b - t >= kMinFrame)
        dragFrame_ = QRect(l, t, r - l, b - t);
}

// Converts the band to centimetres and lays the picture out again. A corner drag or a move leaves
// StretchFactor alone, so the aspect ratio is kept exactly even though the band was rounded to
// whole pixels.
void TPrintPlacement::EndDrag()
{
    if (state_ == dsNone)
        return;
    const Extended oldW = startFrame_.width() - 2 * HandleSize, newW = dragFrame_.width() - 2 * HandleSize;
    const Extended oldH = startFrame_.height() - 2 * HandleSize, newH = dragFrame_.height() - 2 * HandleSize;
    // A side handle must leave the height as it was. Widening 200 x 100 to 300 multiplies the
    // factor by 1.5, the aspect goes from 2 to 3, and 300 / 3 is again 100.
    if ((state_ == dsLeft || state_ == dsRight) && oldW > 0 && newW > 0)
        StretchFactor *= newW / oldW;
    // The ratio is inverted here because the width stays: halving the height of 200 x 100 doubles
    // the aspect to 4, and 200 / 4 gives 50.
    if ((state_ == dsTop || state_ == dsBottom) && oldH > 0 && newH > 0)
        StretchFactor *= oldH / newH;
    PosX = (dragFrame_.left() + HandleSize - PageRect.left()) / (PixelsPerCmX * PreviewScaleX);
    PosY = (dragFrame_.top() + HandleSize - PageRect.top()) / (PixelsPerCmY * PreviewScaleY);
    PicWidth = newW / (PixelsPerCmX * PreviewScaleX);
    state_ = dsNone;
    // Has to come after the values above: it derives PicHeight and the new rectangles from them,
    // and may still shift or shrink the picture to fit the page.
    PlacePicture();
}

// Gives the picture's rectangle in printer pixels. With a name of height 50 and a picture starting
// at 30, the limit is 100, so top becomes 100 and bottom moves down by 70.
QRect TPrintPlacement::PrintTarget(bool withName, int nameHeight) const
{
    const int left = roundInt(PixelsPerCmX * PosX);
    int top = roundInt(PixelsPerCmY * PosY);
    const int right = roundInt(PixelsPerCmX * (PosX + PicWidth));
    int bottom = roundInt(PixelsPerCmY * (PosY + PicHeight));
    if (withName && top < 2 * nameHeight) {
        // Moved down below the name, keeping its size.
        bottom += 2 * nameHeight - top;
        top = 2 * nameHeight;
    }
    // This QRect constructor takes both corners as part of the rectangle, hence the 1 taken off:
    // left 100 and right 300 must give a width of 200.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void TPrintPlacement::PaintPrinted(QPainter& painter, const QImage& picture, const QString& pupilName) const
{
    PreparePrintPainter(painter);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(12);
    painter.setFont(font);
    // Measured for the painter's own device, so the text height is in printer pixels, as
    // PrintTarget expects.
    const QFontMetrics fm(painter.font(), painter.device());
    const int textHeight = fm.height();
    const bool withName = !pupilName.isEmpty();
    if (withName) {
        const int pageWidth = painter.device()->width();
        painter.setPen(Qt::black);
        // The baseline lies one ascent below textHeight, so the name fills the second text line
        // from the top. That is why PrintTarget keeps two text heights free.
        painter.drawText((pageWidth - fm.horizontalAdvance(pupilName)) / 2, textHeight + fm.ascent(), pupilName);
    }
    const QRect target = PrintTarget(withName, textHeight);
    const QRect src = SourceRect.isEmpty() ? picture.rect() : SourceRect;
    painter.drawImage(target, picture.convertToFormat(QImage::Format_RGB888), src);
    // A pen of width 0 is cosmetic in Qt: one device pixel at any resolution.
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(target);
}

// The paint box of the preview: page, picture, frame with handles and the rubber band.
class TPrintPaintBox : public QWidget {
public:
    // Mouse tracking delivers moves without a pressed button, which the cursor shapes over the
    // handles depend on.
    explicit TPrintPaintBox(Tprintbmpform* form) : QWidget(form), form_(form) { setMouseTracking(true); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const TPrintPlacement& pl = form_->placement_;
        p.fillRect(rect(), palette().color(QPalette::Button));
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        // A one-pixel outline covers one pixel more than the rectangle's width and height, so the
        // rectangles drawn here are made one smaller.
        p.drawRect(pl.PageRect.adjusted(0, 0, -1, -1));
        if (!form_->picture_.isNull())
            p.drawImage(pl.ImageRect, form_->picture_, pl.SourceRect);
        p.setBrush(Qt::NoBrush);
        p.drawRect(pl.ImageRect.adjusted(0, 0, -1, -1));
        p.drawRect(pl.FrameRect.adjusted(0, 0, -1, -1));
        const int hs = TPrintPlacement::HandleSize;
        const QRect f = pl.FrameRect;
        // The handles are drawn inside the frame, in the band of HandleSize around the picture, so
        // they do not cover it.
        const int r = f.left() + f.width() - hs, b = f.top() + f.height() - hs;
        QList<QPoint> handles{{f.left(), f.top()}, {r, f.top()}, {f.left(), b}, {r, b}};
        if (pl.EdgeHandles)
            handles << QPoint(pl.HandleMid.x() - hs / 2, f.top()) << QPoint(pl.HandleMid.x() - hs / 2, b)
                    << QPoint(f.left(), pl.HandleMid.y() - hs / 2) << QPoint(r, pl.HandleMid.y() - hs / 2);
        for (const QPoint& h : handles)
            p.fillRect(QRect(h, QSize(hs, hs)), Qt::black);
        if (pl.DragState() != TPrintPlacement::dsNone) {
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            p.drawRect(pl.DragFrame().adjusted(0, 0, -1, -1));
        }
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && form_->placement_.BeginDrag(e->position().toPoint()))
            update();
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        TPrintPlacement& pl = form_->placement_;
        // During a drag the cursor keeps its shape, even when the pointer is no longer over the
        // handle.
        if (pl.DragState() != TPrintPlacement::dsNone) {
            pl.DragTo(e->position().toPoint());
            update();
            return;
        }
        switch (pl.HandleAt(e->position().toPoint())) {
        case TPrintPlacement::dsTopLeft:
        case TPrintPlacement::dsBottomRight: setCursor(Qt::SizeFDiagCursor); break;
        case TPrintPlacement::dsTopRight:
        case TPrintPlacement::dsBottomLeft: setCursor(Qt::SizeBDiagCursor); break;
        case TPrintPlacement::dsLeft:
        case TPrintPlacement::dsRight: setCursor(Qt::SizeHorCursor); break;
        case TPrintPlacement::dsTop:
        case TPrintPlacement::dsBottom: setCursor(Qt::SizeVerCursor); break;
        default: unsetCursor(); break;
        }
    }
    void mouseReleaseEvent(QMouseEvent*) override
    {
        if (form_->placement_.DragState() != TPrintPlacement::dsNone) {
            form_->placement_.EndDrag();
            update();
        }
    }

private:
    Tprintbmpform* form_;
};

Tprintbmpform::Tprintbmpform(QWidget* parent)
    : QDialog(parent), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // The picture's place is measured from the paper's edge, not from the printable area.
    printer_->setFullPage(true);
    setWindowTitle(CaptionPrefix + QStringLiteral("Printen"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    // Without margins the paint box starts at the dialog's top left corner and has its full width.
    // Layout centres the page in the form's width, and mouse positions are used as placement
    // coordinates, so both rely on this.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    paintBox_ = new TPrintPaintBox(this);
    layout->addWidget(paintBox_, 1);
    panel_ = new QWidget(this);
    auto* buttons = new QHBoxLayout(panel_);
    auto* print = new QPushButton(QStringLiteral("Print"), panel_);
    print->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Annuleren"), panel_);
    auto* help = new QPushButton(QStringLiteral("Help"), panel_);
    auto* setup = new QPushButton(QStringLiteral("Setup"), panel_);
    nameButton_ = new QPushButton(QStringLiteral("Naam"), panel_);
    nameButton_->setToolTip(QStringLiteral("Naam op uitvoer"));
    for (QPushButton* b : {print, cancel, help, setup, nameButton_})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addWidget(panel_);
    // The dialog closes only after a successful print; a cancelled file choice or a failure leaves
    // it open for another try.
    connect(print, &QPushButton::clicked, this, [this] {
        if (PrintNow())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(15); });
    connect(setup, &QPushButton::clicked, this, &Tprintbmpform::SetupClick);
    connect(nameButton_, &QPushButton::clicked, this, &Tprintbmpform::NameClick);
    resize(640, 720);
}

Tprintbmpform::~Tprintbmpform() = default;

// The whole picture becomes the source. A null image gives an empty SourceRect, for which
// PlacePicture uses a 1 x 1 source so that the aspect ratio stays defined.
void Tprintbmpform::SetPicture(const QImage& picture)
{
    picture_ = picture;
    placement_.SourceRect = picture.rect();
    placement_.EdgeHandles = true;
}

// Reads the printer again on each call, because a setup can change the resolution, the paper and
// the orientation. SetPrinter has to precede Layout, which computes its scales from those values.
void Tprintbmpform::Relayout()
{
    const QRect page = printer_->paperRect(QPrinter::DevicePixel).toRect();
    placement_.SetPrinter(printer_->logicalDpiX(), printer_->logicalDpiY(), page.size());
    PrinterPixelsPerCmX = placement_.PixelsPerCmX;
    PrinterPixelsPerCmY = placement_.PixelsPerCmY;
    // The size hint is available before the panel has been given its real height.
    const int panelHeight = panel_->sizeHint().height();
    placement_.Layout(width(), height(), panelHeight);
    paintBox_->update();
}

void Tprintbmpform::showEvent(QShowEvent* event)
{
    // The form is reused, so a stretch made for an earlier picture is dropped here; the position
    // and width in centimetres carry over.
    placement_.StretchFactor = 1;
    Relayout();
    QDialog::showEvent(event);
}

void Tprintbmpform::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Relayout();
}

// Cancelling keeps the old name. Accepting an empty one turns the name off, since PaintPrinted
// draws it only when there is text.
void Tprintbmpform::NameClick()
{
    QString name = PupilName;
    if (InputQueryDialog(QStringLiteral("Naam leerling"), QStringLiteral("Geef je naam"), name)) {
        PupilName = name;
        nameButton_->setToolTip(name);
    }
}

void Tprintbmpform::SetupClick()
{
    RunPrinterSetup(*printer_, this);
    Relayout();
}

// Makes sure there is somewhere to print to, asking for a PDF file when the output does not go to
// paper. False means the user gave no file, and PrintNow then stops without a message.
bool Tprintbmpform::EnsurePrinter()
{
    if (PrintsOnPaper(*printer_))
        return true;
    // No printer (or a PDF file chosen): every print asks for its own file.
    if (pdfProposal_.isEmpty())
        pdfProposal_ = FreePdfPath(DataFolder, QStringLiteral("Afdruk"));
    TFileDialogRequest request;
    request.Kind = TFileDialogKind::Save;
    request.Filter = QStringLiteral("PDF-bestanden|*.pdf");
    request.DefaultExtension = QStringLiteral("pdf");
    request.FileName = NextPdfProposal(pdfProposal_);
    const TFileDialogReply reply = RunFileDialog(request, this);
    if (!reply.Accepted || reply.FileName.isEmpty())
        return false;
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(WithDefaultExtension(reply.FileName, request.DefaultExtension));
    return true;
}

bool Tprintbmpform::PrintNow()
{
    if (picture_.isNull() || !EnsurePrinter())
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QPainter painter;
    // Fails when the print job cannot be started, for instance because the file cannot be written.
    // The wait cursor is taken away on both paths, before any message appears.
    const bool ok = painter.begin(printer_.get());
    if (ok) {
        placement_.PaintPrinted(painter, picture_, PupilName);
        painter.end();
    }
    QApplication::restoreOverrideCursor();
    if (!PrintsOnPaper(*printer_))
        pdfProposal_ = printer_->outputFileName(); // the next print proposes a new file beside it
    if (!ok)
        ShowMessageDialog(QStringLiteral("Kan niet printen."), QString(), mtError, {mbOK}, 0);
    return ok;
}

// Made on first use and kept without a parent, so the printer settings, the placement and the PDF
// proposal last from one print to the next.
Tprintbmpform* printbmpform()
{
    static Tprintbmpform* form = nullptr;
    if (!form)
        form = new Tprintbmpform(nullptr);
    return form;
}

void PrintBitmap(const QImage& picture)
{
    Tprintbmpform* form = printbmpform();
    form->SetPicture(picture);
    // Blocks until the dialog closes; whether anything was printed is not reported to the caller.
    form->exec();
    form->SetPicture(QImage()); // the caller keeps the picture
}

// Only reads the printer to fill the controls; changes wait for Apply. The dialog holds a
// reference, so the printer must outlive it.
TPrinterSetupDialog::TPrinterSetupDialog(QPrinter& printer, QWidget* parent) : QDialog(parent), printer_(printer)
{
    setWindowTitle(QStringLiteral("Printerinstelling"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    PrinterBox = new QComboBox(this);
    const QString pdf = QStringLiteral("PDF-bestand");
    if (HasPrinter())
        for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
            PrinterBox->addItem(info.description().isEmpty() ? info.printerName() : info.description(),
                info.printerName());
    // The file entry carries an empty printer name, by which Apply recognises it. It is added
    // last, so the index count() - 1 below selects it when the current printer is not in the list.
    PrinterBox->addItem(pdf, QString());
    const int current = PrintsOnPaper(printer) ? PrinterBox->findData(printer.printerName()) : -1;
    PrinterBox->setCurrentIndex(current >= 0 ? current : PrinterBox->count() - 1);
    form->addRow(QStringLiteral("&Printer:"), PrinterBox);
    PaperBox = new QComboBox(this);
    for (const QPageSize::PageSizeId id : {QPageSize::A4, QPageSize::A3, QPageSize::A5, QPageSize::Letter, QPageSize::Legal})
        PaperBox->addItem(QPageSize(id).name(), static_cast<int>(id));
    const int paper = PaperBox->findData(static_cast<int>(printer.pageLayout().pageSize().id()));
    // A paper size outside this list shows as the first entry, A4, and Apply then sets A4.
    PaperBox->setCurrentIndex(paper >= 0 ? paper : 0);
    form->addRow(QStringLiteral("P&apier:"), PaperBox);
    auto* orientation = new QWidget(this);
    auto* row = new QHBoxLayout(orientation);
    row->setContentsMargins(0, 0, 0, 0);
    Portrait = new QRadioButton(QStringLiteral("&Staand"), orientation);
    Landscape = new QRadioButton(QStringLiteral("&Liggend"), orientation);
    (printer.pageLayout().orientation() == QPageLayout::Landscape ? Landscape : Portrait)->setChecked(true);
    row->addWidget(Portrait);
    row->addWidget(Landscape);
    row->addStretch();
    form->addRow(QStringLiteral("Afdrukstand:"), orientation);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    OkButton = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    CancelButton = buttons->addButton(QStringLiteral("Annuleren"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TPrinterSetupDialog::Apply()
{
    const QString name = PrinterBox->currentData().toString();
    const bool fullPage = printer_.fullPage(); // a new engine starts from its defaults
    if (name.isEmpty()) {
        // Into a file: each print asks which.
        printer_.setOutputFormat(QPrinter::PdfFormat);
    } else {
        // A file name left from PDF output would keep sending pages to that file, so it is cleared
        // before the native printer is selected.
        printer_.setOutputFileName(QString());
        printer_.setOutputFormat(QPrinter::NativeFormat);
        printer_.setPrinterName(name);
    }
    printer_.setFullPage(fullPage);
    // Paper and orientation are set after the output format, so that they reach the engine that
    // will print.
    printer_.setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(PaperBox->currentData().toInt())));
    printer_.setPageOrientation(Landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
}

// Returns a reference, so the way the dialog is run can be replaced. An empty function counts as
// cancelling.
std::function<int(TPrinterSetupDialog&)>& PrinterSetupRunner()
{
    static std::function<int(TPrinterSetupDialog&)> runner = [](TPrinterSetupDialog& dialog) { return dialog.exec(); };
    return runner;
}

// False leaves the printer as it was, because Apply is the only step that writes to it.
bool RunPrinterSetup(QPrinter& printer, QWidget* parent)
{
    TPrinterSetupDialog dialog(printer, parent);
    if (!PrinterSetupRunner() || PrinterSetupRunner()(dialog) != QDialog::Accepted)
        return false;
    dialog.Apply();
    return true;
}

std::unique_ptr<QPrinter> NewTextPrinter(const QString& docName, const QString& fileTitle, const QString& folder)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(docName);
    printer->setPageMargins(QMarginsF(TextPrintMarginMm, TextPrintMarginMm, TextPrintMarginMm, TextPrintMarginMm),
        QPageLayout::Millimeter);
    // Without a printer the output goes to a file in the folder, named after fileTitle, or after
    // docName when that is empty.
    if (!HasPrinter())
        printer->setOutputFileName(FreePdfPath(folder, FileTitle(fileTitle.isEmpty() ? docName : fileTitle)));
    return printer;
}

// Replaceable like PrinterSetupRunner. The default dialog writes the user's choices straight into
// the printer it is given.
TPrinterChooser& PrinterChooser()
{
    static TPrinterChooser chooser = [](QPrinter& printer, QWidget* parent) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    return chooser;
}

// The caller owns the result and must test it: null means the choice was cancelled or no chooser
// is set, and the prepared printer is then destroyed.
std::unique_ptr<QPrinter> ChoosePrinter(const QString& docName, QWidget* parent, const QString& fileTitle,
    const QString& folder)
{
    std::unique_ptr<QPrinter> printer = NewTextPrinter(docName, fileTitle, folder);
    if (!PrinterChooser() || !PrinterChooser()(*printer, parent))
        return nullptr;
    return printer;
}
