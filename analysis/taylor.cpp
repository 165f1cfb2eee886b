/*
 * Runs the window in which Taylor polynomials of the working formula appear one degree at a time.
 * setbuttons turns the formula and the point X0 into Series; a run raises Degree step by step, and
 * the polynomials up to Degree are drawn from Series. Drawing has two layers: tekenf settles the
 * ranges and paints axes and graph on Base, then calls tekenafgeleiden, which paints the
 * polynomials on Screen. A newly typed point or a changed formula sets Degree to -1 before the
 * redraw, so nothing of the old Series is shown, and setbuttons then computes the new one.
 */
#include "analysis/taylor.h"

#include <cmath>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "analysis/taylormodel.h"
#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numberedit.h"
#include "formula/numbertext.h"
#include "formula/profile.h"
#include "plotting/axisdialogs.h"
#include "plotting/defformula.h"
#include "plotting/functielijst.h"
#include "plotting/listgrid.h"
#include "plotting/plotfunction.h"
#include "plotting/plotview.h"

namespace {
// Without a profile the width is 1, and a stored width of 0 or less is raised to 1.
int GraphPenWidth()
{
    return CurrentProfile ? std::max(1, CurrentProfile->diktegrafiek) : 1;
}

bool LeftToRight()
{
    return CurrentProfile ? CurrentProfile->left_to_right : true;
}

const QColor NewestDegreeColour(0, 255, 0);
} // namespace

Ttaylorform::Ttaylorform(TWorkingDocument& doc, QWidget* parent)
    : TTopicForm(HelpContextTaylor, parent)
    , TAnalysisWindow(doc, {.takesTables = false})
    , Run(RunIntervals::Taylor, this)
{
    setObjectName(QStringLiteral("taylorform"));
    setWindowTitle(CaptionPrefix + QStringLiteral("Taylor-veeltermen"));
    formulebutton = AddToolButton(QStringLiteral("voorschrift"), QStringLiteral("Wijzig formule"),
        [this] { formulebuttonClick(); });
    SpeedButton5 = AddToolButton(QStringLiteral("Assen"), QStringLiteral("Assen"), [this] { SpeedButton5Click(); });
    AddToolSeparator();
    Startbutton = AddToolButton(QStringLiteral("Start"), QStringLiteral("Start"), [this] { StartbuttonClick(); });
    onderbrbutton = AddToolButton(QStringLiteral("Onderbreken"), QStringLiteral("Onderbreken"), [] {});
    doorgaanbutton = AddToolButton(QStringLiteral("Doorgaan"), QStringLiteral("doorgaan"), [] {});
    SpeedButton0 = AddToolButton(QStringLiteral("Stap"), QStringLiteral("Stap"), [] {}, true);
    SpeedButton1 = AddToolButton(QStringLiteral("Normaal"), QStringLiteral("Normaal"), [] {}, true);
    SpeedButton2 = AddToolButton(QStringLiteral("Snel"), QStringLiteral("Snel"), [] {}, true);
    Stopbutton = AddToolButton(QStringLiteral("Stop"), QStringLiteral("Stop"), [] {});
    Veegbutton = AddToolButton(QStringLiteral("Schoon"), QStringLiteral("Schoon"), [this] { VeegbuttonClick(); });

    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    PaintBox1 = new TPlotView(central);
    PaintBox1->setMinimumSize(100, 100);
    row->addWidget(PaintBox1, 1);

    auto* panel = new QWidget(central);
    panel->setFixedWidth(175);
    row->addWidget(panel);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(4, 4, 4, 4);
    GroupBox1 = new QGroupBox(QStringLiteral("Voorschrift "), panel);
    auto* g1 = new QVBoxLayout(GroupBox1);
    formule2 = new Tformule(GroupBox1);
    formule2->setKanchange(false);
    formule2->Color = clWhite;
    formule2->ondblclick = [this](Tformule&) { formulebuttonClick(); };
    g1->addWidget(formule2);
    column->addWidget(GroupBox1);
    GroupBox2 = new QGroupBox(panel);
    auto* g2 = new QHBoxLayout(GroupBox2);
    Label1 = new QLabel(GroupBox2);
    numberedit1 = new tnumberedit(GroupBox2);
    numberedit1->SetIncrement(0.1L);
    numberedit1->setTospin(true);
    g2->addWidget(Label1);
    g2->addWidget(numberedit1, 1);
    column->addWidget(GroupBox2);
    DrawGrid1 = new TDrawGrid(panel);
    DrawGrid1->SetColCount(2);
    DrawGrid1->SetColWidth(0, 35);
    DrawGrid1->SetColWidth(1, 122);
    DrawGrid1->SetFixedRows(1);
    DrawGrid1->SetRowCount(2);
    QFont gridFont(QStringLiteral("Arial"));
    gridFont.setPixelSize(13);
    DrawGrid1->setFont(gridFont);
    DrawGrid1->OnDrawCell = [this](int col, int r, const QRect& rect, int, QPainter& p) {
        DrawGrid1DrawCell(col, r, rect, p);
    };
    column->addWidget(DrawGrid1, 1);
    setCentralWidget(central);

    connect(numberedit1, &tnumberedit::OnChange, this, [this] { numberedit1Change(); });
    PaintBox1->OnResize = [this] { tekenf(); };

    // The result tells the run whether another step follows. A skipped first step draws nothing
    // and returns true, so degree 0 comes with the next call.
    Run.Step = [this] {
        // Only "Stap" shows degree 0 at once; the timed speeds wait for their tick.
        if (skipFirstStep_) {
            skipFirstStep_ = false;
            return true;
        }
        return volgendestap();
    };
    Run.OnStop = [this] { afsluitenoplossen(); };
    // Startbutton is left out of this binding, because its state also depends on the length of
    // Series, which this class tests itself.
    Run.Bind({nullptr, Stopbutton, onderbrbutton, doorgaanbutton, {SpeedButton0, SpeedButton1, SpeedButton2}});
    Run.SetSpeed(TRunSpeed::Step);
    Run.PassEscapeOn = true; // Escape stops the run and still goes on to the window
    Run.PreviewKeys(this);
    Run.WatchActivation(this);
    Startbutton->setEnabled(false);
}

Ttaylorform::~Ttaylorform() = default;

void Ttaylorform::prepform()
{
    PrepareFrame();
}

// The order matters: tekenf fills View from the axes, zetstartpunt takes the middle of View as X0,
// and setbuttons computes Series at that X0.
void Ttaylorform::prepareform()
{
    PrepareFrame();
    tekenf();
    zetstartpunt();
    setbuttons();
}

void Ttaylorform::SetWorkingFormula(std::unique_ptr<tfunctie> formula)
{
    formule2->SetFunction(std::move(formula));
    formule2->UpdateLayout();
}

void Ttaylorform::PrepareBehind()
{
    prepform();
}

// Needs a document with a function, since Doc->Function is dereferenced. The formula field gets
// its own copy, so the document keeps its function.
void Ttaylorform::Open()
{
    prepform();
    SetWorkingFormula(tfunctie::CreateCopy(*Doc->Function));
    prepareform();
}

QImage Ttaylorform::ClipboardPicture() const
{
    return PaintBox1->Picture(false);
}

QImage Ttaylorform::PrintPicture() const
{
    return PaintBox1->Picture(false);
}

// Puts the expansion point in the middle of the view: a range from -4 to 6 gives X0 = 1. The
// caller must still run setbuttons, because Series is not renewed here.
void Ttaylorform::zetstartpunt()
{
    X0 = (View.XMin + View.XMax) / 2;
    QString text = QString::number(double(X0), 'g', 15);
    text.replace(QLatin1Char('.'), DecimalSeparator());
    {
        // With the signals blocked, filling the field does not run numberedit1Change, which would
        // redraw and compute the series before the caller is ready.
        const QSignalBlocker quiet(numberedit1);
        numberedit1->SetExpressionText(text);
        numberedit1->Evaluate();
    }
    Run.SetSpeed(TRunSpeed::Step);
}

// Recomputes Series, so it has to run after a change of X0 or of the function. Start needs at
// least three coefficients, which means a polynomial of degree 2 or higher. The table is repainted
// because its cells read Series directly.
void Ttaylorform::setbuttons()
{
    Series = EvaluateSeries(Doc->Function, X0);
    Startbutton->setEnabled(!Run.Running() && Series.size() >= 3);
    DrawGrid1->viewport()->update();
}

// Runs at each tekenf, as the name of the horizontal axis can have changed. Both widgets are taken
// out of the layout and put back, which lets the same code swap their order for the other reading
// direction.
void Ttaylorform::PlacePointLabel()
{
    const QString name = Doc->List && Doc->List->Axes ? Doc->List->Axes->HorzName
                                                                          : QStringLiteral("x");
    auto* box = static_cast<QHBoxLayout*>(GroupBox2->layout());
    box->removeWidget(Label1);
    box->removeWidget(numberedit1);
    if (LeftToRight()) {
        Label1->setText(name + QStringLiteral(" ="));
        box->addWidget(Label1);
        box->addWidget(numberedit1, 1);
    } else {
        QString reversed;
        ReverseText(name + QStringLiteral(" ="), reversed);
        Label1->setText(reversed);
        box->addWidget(numberedit1, 1);
        box->addWidget(Label1);
    }
}

// Without a list or axes just the label is placed, and View and Mapping keep their former values.
void Ttaylorform::tekenf()
{
    PlacePointLabel();
    if (!Doc->List || !Doc->List->Axes)
        return;
    PaintBox1->ResizeLayers();
    QImage& img = PaintBox1->Base;
    const int w = img.width(), h = img.height();
    // The automatic range must be settled before the bounds are copied to View, which the rest of
    // the drawing and the polynomial samples use.
    Doc->List->ComputeAutoRange(false, nullptr, 1);
    t_assen& axes = *Doc->List->Axes;
    View = {axes.XMin, axes.XMax, axes.YMin, axes.YMax};
    QPainter p(&img);
    p.setFont(PaintBox1->font());
    bool lx = false, ly = false;
    axes.ComputeTicks(w, h, View.XMin, View.XMax, View.YMin, View.YMax, false, false, lx, ly);
    // Mapping and Placement have to be set for this picture size before PlotFunction and
    // tekenafgeleiden use them.
    axes.Draw(w, h, p, View.XMin, View.XMax, View.YMin, View.YMax, false, false, Mapping, Placement);
    if (Doc->Function) {
        p.setPen(QPen(QColor(0, 0, 255), GraphPenWidth()));
        PlotFunction(*Doc->Function, w, h, Placement.LeftMargin, Placement.BottomMargin, p, View.XMin, View.XMax,
            View.YMin, View.YMax, Mapping, false, false, clBlue, View.XMin, View.XMax);
    }
    // Painting on Base ends here, before tekenafgeleiden shows that layer.
    p.end();
    tekenafgeleiden();
}

// Redraws all polynomials from degree 0 up to Degree on a fresh show of the base, so it can be
// called after a step as well as after a change of range.
void Ttaylorform::tekenafgeleiden()
{
    PaintBox1->ShowBase();
    const auto values = TaylorPolynomialValues(Series, Degree, View.XMin, View.XMax, X0);
    if (!values.empty() && !PaintBox1->Screen.isNull()) {
        QPainter p(&PaintBox1->Screen);
        p.setRenderHint(QPainter::Antialiasing, false);
        // The sample columns are the same for each polynomial and are computed once. With a view
        // from -5 to 5, XScale 40 and XOffset 200, sample 250 gives 200 - 200 + 200 = 200, the
        // pixel of x = 0.
        std::vector<int> columns(TaylorSamples + 1);
        for (int i = 0; i <= TaylorSamples; ++i)
            columns[std::size_t(i)] = RoundToPixel(
                i * (View.XMax - View.XMin) * Mapping.XScale / TaylorSamples + Mapping.XScale * View.XMin + Mapping.XOffset);
        // The degrees come in rising order, so the newest one, thicker and in its own colour, is
        // drawn last and lies on top of the others.
        for (std::size_t k = 0; k < values.size(); ++k) {
            const bool newest = int(k) == Degree;
            p.setPen(QPen(newest ? NewestDegreeColour : QColor(Qt::black), newest ? 2 : 1));
            const auto& y = values[k];
            QPoint last(columns[0], RoundToPixel(y[0] * Mapping.YScale + Mapping.YOffset));
            for (int i = 1; i <= TaylorSamples; ++i) {
                const QPoint next(columns[std::size_t(i)], RoundToPixel(y[std::size_t(i)] * Mapping.YScale + Mapping.YOffset));
                p.drawLine(last, next);
                last = next;
            }
        }
    }
    PaintBox1->update();
    // One header row plus a row for each order from 0 to Degree: Degree 2 gives four rows. With
    // Degree -1 one row stays below the header, so the function value at X0 is visible before a
    // run.
    DrawGrid1->SetRowCount(Degree >= 0 ? Degree + 2 : 2);
    DrawGrid1->viewport()->update();
}

// Row r holds the derivative of order r - 1. The 10 pixels taken from the width when the text is
// chosen are the same 10 left free at the right when it is drawn.
void Ttaylorform::DrawGrid1DrawCell(int col, int row, const QRect& rect, QPainter& p)
{
    p.setPen(Qt::black); // the grid leaves the pen of its last line
    QString text;
    if (row == 0)
        text = col == 0 ? QStringLiteral("nr") : QStringLiteral("Afgeleide");
    else if (col == 0)
        text = QString::number(row - 1);
    else
        text = TaylorDerivativeText(Series, row, rect.width() - 10,
            [&p](const QString& s) { return p.fontMetrics().horizontalAdvance(s); });
    if (row == 0 || col == 0)
        p.drawText(rect, Qt::AlignHCenter | Qt::AlignTop, text);
    else
        p.drawText(rect.adjusted(0, 0, -10, 0), Qt::AlignRight | Qt::AlignTop, text);
}

void Ttaylorform::EnableInputs(bool on)
{
    formulebutton->setEnabled(on);
    Veegbutton->setEnabled(on);
    numberedit1->setEnabled(on);
    SpeedButton5->setEnabled(on);
    Startbutton->setEnabled(on && Series.size() >= 3);
}

// skipFirstStep_ has to be set before Run.Start, since Run.Step reads it at its first call.
void Ttaylorform::StartbuttonClick()
{
    if (Run.Running() || Series.size() < 3)
        return;
    startenoplossen();
    skipFirstStep_ = Run.Speed() != TRunSpeed::Step;
    Run.Start();
}

void Ttaylorform::startenoplossen()
{
    Degree = -1;
    tekenf();
    EnableInputs(false);
}

// Raises Degree before drawing, so a run that begins at -1 shows degree 0 first. With three
// coefficients the calls show degrees 0, 1 and 2 and return true, true and false.
bool Ttaylorform::volgendestap()
{
    ++Degree;
    tekenafgeleiden();
    return Degree < int(Series.size()) - 1;
}

// This is also the OnStop handler, so it calls Run.Stop just while a run is going on, and then
// frees the inputs.
void Ttaylorform::afsluitenoplossen()
{
    if (Run.Running())
        Run.Stop();
    EnableInputs(true);
}

// Series stays as it is, because neither the point nor the formula changes; a new run can start at
// once.
void Ttaylorform::VeegbuttonClick()
{
    Degree = -1;
    tekenf();
}

// An unchanged value still clears polynomials that are on show. The redraw may come before
// setbuttons because with Degree -1 the outdated Series is not drawn.
void Ttaylorform::numberedit1Change()
{
    // A field that holds no number keeps the point it had.
    if (numberedit1->correct && (Degree >= 0 || numberedit1->value != X0)) {
        Degree = -1;
        X0 = numberedit1->value;
        tekenf();
    }
    setbuttons();
}

// When the dialog reports no change, Degree is kept and the polynomials shown are drawn again.
// After a change, setbuttons must follow to get the Series of the new function.
void Ttaylorform::formulebuttonClick()
{
    if (!Doc->List || Run.Running())
        return;
    Tdefform3 dialog(this);
    dialog.ParametersAllowed = false;
    dialog.parameterbutton->hide();
    dialog.Edit1->hide();
    dialog.Label4->hide();
    if (RunWorkingFormulaDialog(*Doc, dialog)) {
        Degree = -1;
    }
    tekenf();
    if (Doc->Function) {
        setbuttons();
        SetWorkingFormula(tfunctie::CreateCopy(*Doc->Function));
    }
}

// New axes change the view but not X0, so Degree stays and the polynomials are sampled again over
// the new range.
void Ttaylorform::SpeedButton5Click()
{
    if (!Doc->List || Run.Running())
        return;
    if (EditWorkingAxes(*Doc, this)) {
        tekenf();
        DrawGrid1->viewport()->update();
    }
    setbuttons();
}

namespace {
// A static object, constructed at program start, that ties tcTaylor to a function making a new
// window without a parent.
const TAnalysisRegistration registration(tcTaylor, [](TWorkingDocument& doc) { return new Ttaylorform(doc); });
}
