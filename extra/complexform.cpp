// The complex topic's window and its opener.
#include "extra/complexform.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSlider>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "extra/complexdialog.h"
#include "extra/complexobject.h"
#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numberedit.h"
#include "formula/numbertext.h"
#include "formula/profile.h"
#include "plotting/plotview.h"
#include "shell/documenttopic.h"
#include "shell/registry.h"
#include "shell/topiccodes.h"

namespace {
constexpr int ZoomMinimum = 10; // pixels a zoom drag must exceed in both directions
const QString NoValueText = QStringLiteral("...");

void Cross(QPainter& p, QPoint c)
{
    p.drawLine(c.x() - 10, c.y(), c.x() + 10, c.y());
    p.drawLine(c.x(), c.y() - 10, c.x(), c.y() + 10);
}

// A drag may run in any direction, while drawing and the size test need a rectangle whose left is
// not beyond its right, nor its top below its bottom.
QRect Normalised(QPoint a, QPoint b) { return QRect(a, b).normalized(); }
} // namespace

// Builds the toolbar, the trace fields and the two planes, then connects the mouse. Nothing is
// drawn yet: Picture gets its document in prepareform, and until then tekenassen returns at once,
// also when a resize calls it.
Tcomplexform::Tcomplexform(QWidget* parent) : TTopicForm(HelpContext, parent)
{
    setWindowTitle(QStringLiteral("Complexe functies"));
    BitBtnPrinter->setText(QStringLiteral("Uitvoer"));
    BitBtn9 = AddToolButton(QStringLiteral("f(z)"), QStringLiteral("Functie"), [this] { FunctionClick(); });
    SpeedButton1 = AddToolButton(QStringLiteral("Rooster"), QStringLiteral("Rooster"), [this] { Rooster(); });
    SpeedButton2 = AddToolButton(QStringLiteral("Polar grid"), QStringLiteral("Polar grid"), [this] { PolarGrid(); });
    AddToolSeparator();
    struct {
        QToolButton** button;
        const char* caption;
    } tools[] = {{&SpeedButton7, "Volgen"}, {&SpeedButton8, "Lijn"}, {&SpeedButton10, "Cirkel"},
        {&SpeedButton9, "Rechthoek"}, {&SpeedButton4, "Handmatig zoomen"}};
    for (auto& t : tools) {
        // The button does not exist yet when its handler is made. The handler therefore captures
        // the address of the member and reads the button from it at the click.
        QToolButton** slot = t.button;
        *slot = AddToolButton(QString::fromLatin1(t.caption), QString::fromLatin1(t.caption),
            [this, slot] { selectTool(*slot); }, true);
    }
    SpeedButton8->setChecked(true);
    AddToolSeparator();
    SpeedButton3 = AddToolButton(QStringLiteral("Origineel"), QStringLiteral("Origineel"), [this] { Origineel(); });
    // The button has no action of its own; ZMove reads its checked state at each mouse movement.
    tracebutton = AddToolButton(QStringLiteral("Trace "), QStringLiteral("Trace "), [] {}, true);
    Vierkantbutton = AddToolButton(QStringLiteral("Assen vierkant"), QStringLiteral("Assen vierkant"),
        [this] { maakvierkant(); });
    Veegbutton = AddToolButton(QStringLiteral("Schoon"), QStringLiteral("Schoon"), [this] { Schoon(); });

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    auto* controls = new QHBoxLayout;
    TrackBar1 = new QSlider(Qt::Horizontal, central);
    // No signal is connected to the slider. Its value is read when something is drawn, so moving
    // it leaves the present picture alone until the next drawing.
    TrackBar1->setRange(1, 11);
    TrackBar1->setValue(1);
    TrackBar1->setToolTip(QStringLiteral("Aantal punten voor berekening"));
    TrackBar1->setMaximumWidth(160);
    controls->addWidget(TrackBar1);
    CheckBox1 = new QCheckBox(QStringLiteral("Punten verbinden"), central);
    CheckBox1->setChecked(true);
    // The box and PointsOnly are opposites. Whether points are joined affects what is already
    // drawn, so the whole picture is made again.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] {
        Picture.PointsOnly = !CheckBox1->isChecked();
        tekenassen();
    });
    controls->addWidget(CheckBox1);
    Edit1 = new QLineEdit(central);
    Edit2 = new QLineEdit(central);
    Label7 = new QLabel(QStringLiteral("...."), central);
    Label8 = new QLabel(QStringLiteral("...."), central);
    const std::pair<const char*, QWidget*> fields[] = {{"x =", Edit1}, {"y =", Edit2}, {"u =", Label7}, {"v =", Label8}};
    for (const auto& [caption, field] : fields) {
        controls->addWidget(new QLabel(QString::fromLatin1(caption), central));
        field->setMinimumWidth(90);
        controls->addWidget(field);
    }
    controls->addStretch(1);
    column->addLayout(controls);
    connect(Edit1, &QLineEdit::textChanged, this, [this] { editChanged(); });
    connect(Edit2, &QLineEdit::textChanged, this, [this] { editChanged(); });

    Splitter = new QSplitter(Qt::Horizontal, central);
    PaintBox1 = new TPlotView(Splitter);
    auto* wPane = new QWidget(Splitter);
    auto* wLayout = new QGridLayout(wPane);
    wLayout->setContentsMargins(0, 0, 0, 0);
    PaintBox2 = new TPlotView(wPane);
    wLayout->addWidget(PaintBox2, 0, 0);
    // The formula shares grid cell (0, 0) with PaintBox2 and lies over it. Being transparent for
    // the mouse, it lets presses on it reach the w-plane, and without focus or editing it serves
    // as a label only.
    Formule1 = new Tformule(wPane);
    Formule1->setKanchange(false);
    Formule1->setFocusPolicy(Qt::NoFocus);
    Formule1->setAttribute(Qt::WA_TransparentForMouseEvents);
    wLayout->addWidget(Formule1, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    for (TPlotView* v : {PaintBox1, PaintBox2})
        v->setMinimumSize(120, 120);
    Splitter->setSizes({371, 371});
    column->addWidget(Splitter, 1);
    setCentralWidget(central);

    connect(PaintBox1, &TPlotView::mousePressed, this, [this](QPoint p, Qt::MouseButton, Qt::KeyboardModifiers) {
        ZPress(p);
    });
    connect(PaintBox1, &TPlotView::mouseMoved, this, [this](QPoint p, Qt::MouseButtons b, Qt::KeyboardModifiers) {
        ZMove(p, b & Qt::LeftButton);
    });
    connect(PaintBox1, &TPlotView::mouseReleased, this, [this](QPoint p, Qt::MouseButton, Qt::KeyboardModifiers) {
        ZRelease(p);
    });
    connect(PaintBox2, &TPlotView::mousePressed, this, [this](QPoint p, Qt::MouseButton, Qt::KeyboardModifiers) {
        WPress(p);
    });
    connect(PaintBox2, &TPlotView::mouseMoved, this, [this](QPoint p, Qt::MouseButtons b, Qt::KeyboardModifiers) {
        WMove(p, b & Qt::LeftButton);
    });
    connect(PaintBox2, &TPlotView::mouseReleased, this, [this](QPoint p, Qt::MouseButton, Qt::KeyboardModifiers) {
        WRelease(p);
    });
    // A new size draws everything again; a paint only shows what is drawn.
    PaintBox1->OnResize = [this] { tekenassen(); };
    PaintBox2->OnResize = [this] { tekenassen(); };
    resize(1000, 700);
}

Tcomplexform::~Tcomplexform() = default;

// Makes the tool buttons exclude each other. Clicking the checked tool again, which would switch
// it off, checks it once more, so a tool stays chosen.
void Tcomplexform::selectTool(QToolButton* button)
{
    for (QToolButton* b : {SpeedButton7, SpeedButton8, SpeedButton10, SpeedButton9, SpeedButton4})
        b->setChecked(b == button);
}

// The checked button is the record of the chosen tool. ZPress copies the answer into tool_ for the
// length of a drag.
int Tcomplexform::currentTool() const
{
    if (SpeedButton8->isChecked())
        return LineTool;
    if (SpeedButton9->isChecked())
        return RectangleTool;
    if (SpeedButton10->isChecked())
        return EllipseTool;
    if (SpeedButton7->isChecked())
        return FollowTool;
    if (SpeedButton4->isChecked())
        return ZoomTool;
    return NoTool;
}

// Ties the window to the current document, takes over its views and draws. Origineel calls it to
// get back from a zoom, and FunctionClick calls it after the dialog.
void Tcomplexform::prepareform()
{
    PrepareFrame();
    if (!CurrentComplexDocument)
        CurrentComplexDocument = tcomplexobject::CreateDefault();
    // This is a plain pointer that does not own the document. After CurrentComplexDocument has
    // been replaced, prepareform must run again before the next drawing. TakeViews comes after it
    // because it needs the document.
    Picture.Document = CurrentComplexDocument.get();
    Picture.TakeViews();
    // A right-to-left profile reads the prefix mirrored and the formula stands at the
    // right of the w-plane.
    const bool leftToRight = !CurrentProfile || CurrentProfile->left_to_right;
    Formule1->SetCopyWithPrefix(*CurrentComplexDocument->Formula,
        leftToRight ? QStringLiteral("f(z) = ") : QStringLiteral("f)z(= "));
    if (auto* layout = qobject_cast<QGridLayout*>(Formule1->parentWidget()->layout()))
        layout->setAlignment(Formule1, Qt::AlignTop | (leftToRight ? Qt::AlignLeft : Qt::AlignRight));
    tekenassen();
}

// Draws both planes anew at their present sizes and with the slider's present value. Before
// prepareform has run there is no document, and the call does nothing.
void Tcomplexform::tekenassen()
{
    if (!Picture.Document)
        return;
    Picture.Multiplier = TrackBar1->value();
    Picture.Redraw(PaintBox1->size(), PaintBox2->size());
    // Crosses, drags and zoom rectangles are kept in pixels of the old picture. After a redraw
    // they would mark other points of the plane, so they are dropped.
    zZoomArmed_ = wZoomArmed_ = false;
    zCross_ = wCross_ = false;
    zDragging_ = wDragging_ = false;
    showPlanes();
}

void Tcomplexform::showPlanes()
{
    PaintBox1->Base = Picture.ZImage;
    PaintBox2->Base = Picture.WImage;
    PaintBox1->ShowBase();
    PaintBox2->ShowBase();
    setOverlays();
}

// Derives what lies over the two pictures from the state flags, so it has to be called after each
// change of them. Rubber bands and crosses are painted over the images and never into them, which
// keeps them out of the clipboard picture.
void Tcomplexform::setOverlays()
{
    // The follow tool adds real segments while the mouse moves and so needs no rubber band.
    const bool zBand = zDragging_ && tool_ != FollowTool && tool_ != NoTool;
    const bool zRect = zZoomArmed_, wRect = wDragging_ || wZoomArmed_;
    if (!zBand && !zRect && !zCross_)
        PaintBox1->ClearOverlay();
    else
        PaintBox1->SetOverlay([=, this](QPainter& p) {
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(Qt::NoBrush);
            if (zRect)
                p.drawRect(zoomRect_);
            else if (zBand) {
                const QRect r = Normalised(zStart_, zNow_);
                if (tool_ == LineTool)
                    p.drawLine(zStart_, zNow_);
                else if (tool_ == EllipseTool)
                    p.drawEllipse(r);
                else
                    p.drawRect(r);
            }
            if (zCross_)
                Cross(p, zCrossAt_);
        });
    if (!wRect && !wCross_)
        PaintBox2->ClearOverlay();
    else
        PaintBox2->SetOverlay([=, this](QPainter& p) {
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(Qt::NoBrush);
            if (wZoomArmed_)
                p.drawRect(zoomRect_);
            else if (wDragging_)
                p.drawRect(Normalised(wStart_, wNow_));
            if (wCross_)
                Cross(p, wCrossAt_);
        });
    PaintBox1->update();
    PaintBox2->update();
}

// Adds to the picture that is there instead of redrawing it, so a cross or an armed zoom rectangle
// stays, unlike after tekenassen.
void Tcomplexform::Rooster()
{
    Picture.Multiplier = TrackBar1->value();
    Picture.AddGrid();
    showPlanes();
}

void Tcomplexform::PolarGrid()
{
    Picture.Multiplier = TrackBar1->value();
    Picture.AddPolarGrid();
    showPlanes();
}

void Tcomplexform::Origineel()
{
    prepareform();
}

// Removes the figures but does not take the views again, so a zoomed plane stays zoomed.
void Tcomplexform::Schoon()
{
    Picture.Figures.clear();
    tekenassen();
}

void Tcomplexform::maakvierkant()
{
    Picture.MakeSquare(ScreenAspectRatio(), PaintBox1->size(), PaintBox2->size());
    tekenassen();
}

// Uses the shared definition dialog when there is one and otherwise a dialog that lives for this
// call only. The three results differ in what happens to the document: OK keeps the edited one,
// the main menu closes the window, anything else puts the kept copy back.
void Tcomplexform::FunctionClick()
{
    std::unique_ptr<Tdefcomplexform> own;
    Tdefcomplexform* dialog = DefinitionDialog;
    if (!dialog) {
        own = std::make_unique<Tdefcomplexform>(this);
        dialog = own.get();
    }
    // The copy must be made before the dialog opens, since New, Open, Save and the presets change
    // or replace the document while it is open. The path is set separately so that after Cancel
    // the document still belongs to its file.
    auto kept = tcomplexobject::CreateCopy(*CurrentComplexDocument);
    kept->FilePath = CurrentComplexDocument->FilePath;
    dialog->prepareform();
    const int result = dialog->ShowModal();
    if (result == mrOk) {
        // The figures were drawn for the previous function. The redraw also removes the cross, so
        // the point in the fields is computed again with the new function.
        Picture.Figures.clear();
        prepareform();
        Extended x = 0, y = 0;
        if (TracePoint(x, y))
            tekenpunten(x, y);
    } else if (result == ComplexMainMenuResult) {
        close();
    } else {
        // The document that Picture points to is destroyed here, so prepareform has to follow
        // directly. The figures stay, because the old function is back.
        CurrentComplexDocument = std::move(kept);
        prepareform();
    }
}

// Computes the image w of x + iy, shows it in the two labels and marks both points. Where the
// function is undefined the labels show dots and only the z-plane gets a cross.
void Tcomplexform::tekenpunten(Extended x, Extended y)
{
    TComplex w;
    const bool defined = Picture.Image(x, y, w);
    Label7->setText(defined ? FormatValueBrief(-1, w.Re) : NoValueText);
    Label8->setText(defined ? FormatValueBrief(-1, w.Im) : NoValueText);
    zCross_ = true;
    zCrossAt_ = Picture.ZPixel(x, y);
    wCross_ = defined;
    if (defined)
        wCrossAt_ = Picture.WPixel(w.Re, w.Im);
    setOverlays();
}

void Tcomplexform::editChanged()
{
    // While ZMove fills the fields, each setText arrives here too. Going from (1, 2) to (3, 4),
    // the first one would otherwise compute the point (3, 2), which the mouse never touched.
    if (traceUpdating_)
        return;
    Extended x = 0, y = 0;
    if (TracePoint(x, y))
        tekenpunten(x, y);
}

bool Tcomplexform::TracePoint(Extended& x, Extended& y) const
{
    // The fields hold what the trace wrote or the pupil typed, with the decimal
    // separator of the settings; text that is no number is ignored.
    QString message;
    // The second field is read only if the first is a number. On false x may already have been
    // changed, so callers use the pair only on true.
    return TextToValue(Edit1->text(), x, message) && TextToValue(Edit2->text(), y, message);
}

// A press has three meanings: with a zoom rectangle armed here it zooms or cancels, with one armed
// in the w-plane it only cancels that, and otherwise it starts a drag. In the first two cases no
// drag begins, so ZRelease ignores the release that follows.
void Tcomplexform::ZPress(QPoint p)
{
    if (zZoomArmed_) {
        inzoomen(p);
        return;
    }
    if (wZoomArmed_) {
        wZoomArmed_ = false;
        setOverlays();
        return;
    }
    zDragging_ = true;
    zStart_ = zNow_ = p;
    // The tool is fixed at the press, so the rest of the drag does not depend on the buttons.
    tool_ = currentTool();
}

void Tcomplexform::ZMove(QPoint p, bool buttonDown)
{
    const QPointF world = Picture.ZWorld(p);
    if (zDragging_ && buttonDown) {
        // The follow tool joins the previous mouse position to the new one, which is why zNow_ is
        // updated only after this block. ColourCounter is not stepped between the pieces, as it is
        // after a line, rectangle or ellipse.
        if (tool_ == FollowTool) {
            const QPointF from = Picture.ZWorld(zNow_);
            Picture.Multiplier = TrackBar1->value();
            Picture.AddSegment(from.x(), from.y(), world.x(), world.y(), Picture.NextColour());
            showPlanes();
        }
        zNow_ = p;
        setOverlays();
    }
    // Tracing does not look at the mouse button, so it also works during a drag. tekenpunten gets
    // the pointer's own position and not the shortened numbers written into the fields.
    if (tracebutton->isChecked()) {
        traceUpdating_ = true;
        Edit1->setText(FormatValueBrief(-1, world.x()));
        Edit2->setText(FormatValueBrief(-1, world.y()));
        traceUpdating_ = false;
        tekenpunten(world.x(), world.y());
    }
}

// Turns the finished drag into a figure or an armed zoom rectangle. zDragging_ is cleared before
// showPlanes, so the rubber band disappears as the figure appears.
void Tcomplexform::ZRelease(QPoint p)
{
    if (!zDragging_)
        return;
    zDragging_ = false;
    zNow_ = p;
    const QPointF a = Picture.ZWorld(zStart_), b = Picture.ZWorld(p);
    Picture.Multiplier = TrackBar1->value();
    switch (tool_) {
    case LineTool:
        Picture.AddSegment(a.x(), a.y(), b.x(), b.y(), Picture.NextColour());
        ++Picture.ColourCounter;
        break;
    case RectangleTool:
        Picture.AddRectangle(a.x(), a.y(), b.x(), b.y(), Picture.NextColour());
        ++Picture.ColourCounter;
        break;
    case EllipseTool:
        Picture.AddEllipse(a.x(), a.y(), b.x(), b.y(), Picture.NextColour());
        ++Picture.ColourCounter;
        break;
    case ZoomTool: {
        const QRect r = Normalised(zStart_, p);
        // QRect counts both end pixels in its width, hence the - 1. A drag from x = 100 to x = 110
        // has width 11 and distance 10, which is not enough; 111 is.
        if (r.width() - 1 > ZoomMinimum && r.height() - 1 > ZoomMinimum) {
            zoomRect_ = r;
            zZoomArmed_ = true;
        }
        break;
    }
    // The follow tool ends here: its segments were already added in ZMove.
    default:
        break;
    }
    showPlanes();
}

// The mirror image of ZPress, except that a drag in the w-plane makes a zoom rectangle whichever
// tool is chosen.
void Tcomplexform::WPress(QPoint p)
{
    if (zZoomArmed_) {
        zZoomArmed_ = false;
        setOverlays();
        return;
    }
    if (wZoomArmed_) {
        inzoomen(p);
        return;
    }
    wDragging_ = true;
    wStart_ = wNow_ = p;
}

void Tcomplexform::WMove(QPoint p, bool buttonDown)
{
    if (wDragging_ && buttonDown) {
        wNow_ = p;
        setOverlays();
    }
}

// A rectangle that is too small simply vanishes. The images have not changed, so renewing the
// overlays is enough.
void Tcomplexform::WRelease(QPoint p)
{
    if (!wDragging_)
        return;
    wDragging_ = false;
    const QRect r = Normalised(wStart_, p);
    if (r.width() - 1 > ZoomMinimum && r.height() - 1 > ZoomMinimum) {
        zoomRect_ = r;
        wZoomArmed_ = true;
    }
    setOverlays();
}

// Zooms in when the press falls strictly inside the armed rectangle; a press on its border or
// outside it cancels the zoom. zoomRect_ serves both planes, which works because a press in one
// plane disarms the other.
void Tcomplexform::inzoomen(QPoint p)
{
    // Which plane was armed must be read before both flags are cleared.
    const bool z = zZoomArmed_;
    zZoomArmed_ = wZoomArmed_ = false;
    if (!(p.x() > zoomRect_.left() && p.x() < zoomRect_.right() && p.y() > zoomRect_.top()
            && p.y() < zoomRect_.bottom())) {
        setOverlays();
        return;
    }
    // Both corners are converted before the view is overwritten, because the conversion depends on
    // the view still shown.
    const QPointF topLeft = z ? Picture.ZWorld(zoomRect_.topLeft()) : Picture.WWorld(zoomRect_.topLeft());
    const QPointF bottomRight = z ? Picture.ZWorld(zoomRect_.bottomRight()) : Picture.WWorld(zoomRect_.bottomRight());
    TViewBounds& v = z ? Picture.ZView : Picture.WView;
    // The order is left, right, bottom, top. Pixel rows count downwards, so the lower bound comes
    // from the bottom corner: with y = 4 at the top edge and y = 1 at the bottom edge, the new
    // view runs from 1 to 4.
    v = {topLeft.x(), bottomRight.x(), bottomRight.y(), topLeft.y()};
    tekenassen();
}

// Breaks off any drag, armed zoom and cross but leaves the figures. The tool's button stays
// checked, so the next press picks that tool up again.
void Tcomplexform::EscapePressed()
{
    zDragging_ = wDragging_ = false;
    zZoomArmed_ = wZoomArmed_ = false;
    zCross_ = wCross_ = false;
    tool_ = NoTool;
    setOverlays();
}

void Tcomplexform::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        EscapePressed();
        return;
    }
    TTopicForm::keyPressEvent(event);
}

QImage Tcomplexform::ClipboardPicture() const
{
    // Both planes side by side, from the back buffers.
    const QImage& z = Picture.ZImage;
    const QImage& w = Picture.WImage;
    // The widths add up and the larger height counts: 400 by 600 beside 350 by 580 gives 750 by
    // 600. The white fill shows below the shorter plane.
    QImage out(z.width() + w.width(), std::max(z.height(), w.height()), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, z);
    p.drawImage(z.width(), 0, w);
    // The formula box over the w-plane says which function the picture shows.
    const QPoint at = Formule1->geometry().topLeft() - PaintBox2->geometry().topLeft();
    // Both geometries are relative to the same parent, so their difference is the box's place
    // within the w-plane; the width of the z-image then shifts it into the joint picture.
    p.drawPixmap(z.width() + at.x(), at.y(), Formule1->grab());
    return out;
}

QImage Tcomplexform::PrintPicture() const
{
    return Framed(ClipboardPicture());
}

// Describes the topic as a set of steps and lets OpenDocumentTopic run them in its own order. The
// steps share the global document and the copy in kept.
void OpenComplexTopic()
{
    TComplexUnitName unit; // removed however the topic ends
    // Two steps need the same copy. Each holds the shared pointer by value and so reaches one
    // slot; a lambda that captured the unique_ptr itself could not be copied.
    auto kept = std::make_shared<std::unique_ptr<tcomplexobject>>();
    // Noted before ensureDocument can make a default document; asked later, the answer would be
    // true for a document the user never chose.
    const bool hadDocument = bool(CurrentComplexDocument);
    TDocumentTopicSteps steps;
    steps.ensureDocument = [] {
        if (!CurrentComplexDocument)
            CurrentComplexDocument = tcomplexobject::CreateDefault();
    };
    steps.complete = [hadDocument] { return hadDocument; };
    steps.resultWindow = [] {
        auto* window = new Tcomplexform;
        window->prepareform();
        return static_cast<TshoweditForm*>(window);
    };
    steps.definitionDialog = [] {
        auto* dialog = new Tdefcomplexform;
        dialog->prepareform();
        return static_cast<QDialog*>(dialog);
    };
    steps.beforeDialog = [kept] { *kept = tcomplexobject::CreateCopy(*CurrentComplexDocument); };
    steps.runDialog = [](QDialog* dialog) { return static_cast<Tdefcomplexform*>(dialog)->ShowModal(); };
    // If no copy was made the document stays as it is. The move empties the slot, so a second call
    // changes nothing.
    steps.cancelled = [kept] {
        if (*kept)
            CurrentComplexDocument = std::move(*kept);
    };
    OpenDocumentTopic(steps);
}

namespace {
// Constructing this object registers the topic during static initialisation. Nothing else here
// refers to it.
const TTopicRegistration registration(tcComplex, [](TTopicCode) { OpenComplexTopic(); });
} // namespace
