/*
 * Approximates the area under a graph with strips, following one of six rules or several at once.
 * The fields keep the interval A0 to A1 and the step H, and startenoplossen loads these into
 * Strips and resets the sums. Run then calls volgendestap for one strip at a time until it returns
 * false. The first page draws the strips of one rule; the second plots the running sums as dots,
 * next to an optional primitive. View, Mapping and Placement, renewed by tekenf, are shared by
 * whatever is drawn, so tekenf must come before a run. Stopping ends in afsluitenoplossen, which
 * unlocks the inputs.
 */
#include "topics/opp.h"

#include <cmath>

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "formula/dialogs.h"
#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numberedit.h"
#include "formula/numbertext.h"
#include "formula/platform.h"
#include "formula/profile.h"
#include "plotting/axisdialogs.h"
#include "plotting/defformula.h"
#include "plotting/functielijst.h"
#include "plotting/plotfunction.h"
#include "plotting/plotview.h"

namespace {
// Takes a pointer to a member, so one function reads whichever on/off setting the caller names.
// The fallback counts only while no profile is loaded.
bool Switch(bool tinstelobject::*field, bool fallback = false)
{
    return CurrentProfile ? CurrentProfile->*field : fallback;
}

int GraphPenWidth()
{
    // A stored thickness of 0 or less is raised to 1, so the graph keeps a valid pen width.
    return CurrentProfile ? std::max(1, CurrentProfile->diktegrafiek) : 1;
}

// The order must match TAreaRule: startenoplossen casts the index of the chosen button straight to
// that type, and both pages use the same index for their rows, sums and labels.
const char* const RuleNames[AreaRuleCount] = {"Links", "Midden", "Rechts", "Random", "Trapezium", "Simpson"};
} // namespace

Toppervlakteform::Toppervlakteform(TWorkingDocument& doc, QWidget* parent)
    : TTopicForm(HelpContextAreas, parent)
    , TAnalysisWindow(doc, {.takesTables = false, .maximisedBehind = true})
    , Run(RunIntervals::Areas, this)
{
    setObjectName(QStringLiteral("oppervlakteform"));
    setWindowTitle(QStringLiteral("Oppervlakten"));
    formulebutton = AddToolButton(QStringLiteral("voorschrift"), QStringLiteral("Wijzig formule"), [this] { formulebuttonClick(); });
    primitievebutton = AddToolButton(QStringLiteral("primitieve"), QStringLiteral("Wijzig formule afgeleide"),
        [this] { primitievebuttonClick(); });
    // The window opens on the area page, where a primitive plays no part. PageControl1Change
    // switches this button on and off with the page.
    primitievebutton->setEnabled(false);
    SpeedButton5 = AddToolButton(QStringLiteral("Assen"), QStringLiteral("Assen"), [this] { SpeedButton5Click(); });
    AddToolSeparator();
    Startbutton = AddToolButton(QStringLiteral("Start"), QStringLiteral("Start"), [this] { StartbuttonClick(); });
    // The empty handlers are intentional for the run controls: these buttons are handed to
    // Run.Bind at the end of the constructor, which deals with them.
    onderbrbutton = AddToolButton(QStringLiteral("Onderbreken"), QStringLiteral("Onderbreken"), [] {});
    doorgaanbutton = AddToolButton(QStringLiteral("Doorgaan"), QStringLiteral("doorgaan"), [] {});
    SpeedButton0 = AddToolButton(QStringLiteral("Stap"), QStringLiteral("Stap"), [] {}, true);
    SpeedButton1 = AddToolButton(QStringLiteral("Normaal"), QStringLiteral("Normaal"), [] {}, true);
    SpeedButton2 = AddToolButton(QStringLiteral("Snel"), QStringLiteral("Snel"), [] {}, true);
    Stopbutton = AddToolButton(QStringLiteral("Stop"), QStringLiteral("Stop"), [] {});
    Veegbutton = AddToolButton(QStringLiteral("Schoon"), QStringLiteral("Schoon"), [this] { tekenf(); });

    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    PaintBox1 = new TPlotView(central);
    PaintBox1->setMinimumSize(100, 100);
    row->addWidget(PaintBox1, 1);
    // Both formulas are children of the plot and float over it, so redrawing the picture does not
    // remove them. Double-clicking one opens the same dialog as its tool button.
    formule1 = new Tformule(PaintBox1);
    formule1->setKanchange(false);
    formule1->Color = clWhite;
    formule1->move(10, 4);
    formule1->ondblclick = [this](Tformule&) { formulebuttonClick(); };
    formule2 = new Tformule(PaintBox1);
    formule2->setKanchange(false);
    formule2->Color = clWhite;
    formule2->hide();
    formule2->ondblclick = [this](Tformule&) { primitievebuttonClick(); };

    auto* panelWidget = new QWidget(central);
    panelWidget->setFixedWidth(199);
    row->addWidget(panelWidget);
    auto* panel = new QVBoxLayout(panelWidget);
    panel->setContentsMargins(2, 2, 2, 2);
    auto* interval = new QGroupBox(QStringLiteral("Interval"), panelWidget);
    auto* grid = new QGridLayout(interval);
    numberedit2 = new tnumberedit(interval);
    numberedit3 = new tnumberedit(interval);
    lmdSpinEdit1 = new QSpinBox(interval);
    // The lower bound of 1 matters, as the interval length is divided by this value.
    lmdSpinEdit1->setRange(1, 10000);
    lmdSpinEdit1->setValue(10);
    numberedit1 = new tnumberedit(interval);
    CheckBox8 = new QCheckBox(QStringLiteral("Random stap"), interval);
    grid->addWidget(new QLabel(QStringLiteral("Begin"), interval), 0, 0);
    grid->addWidget(numberedit2, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Einde"), interval), 1, 0);
    grid->addWidget(numberedit3, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Aantal Stappen"), interval), 2, 0);
    grid->addWidget(lmdSpinEdit1, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Stap"), interval), 3, 0);
    grid->addWidget(numberedit1, 3, 1);
    grid->addWidget(CheckBox8, 4, 0, 1, 2);
    panel->addWidget(interval);

    PageControl1 = new QTabWidget(panelWidget);
    auto* sheet1 = new QWidget;
    auto* g1 = new QGridLayout(sheet1);
    Label15 = new QLabel(sheet1);
    g1->addWidget(Label15, 0, 0, 1, 2);
    g1->addWidget(new QLabel(QStringLiteral("Methode"), sheet1), 1, 0);
    g1->addWidget(new QLabel(QStringLiteral("Waarde"), sheet1), 1, 1);
    Label17 = new QLabel(sheet1);
    for (int i = 0; i < AreaRuleCount; ++i) {
        Rules[i] = new QRadioButton(QString::fromLatin1(RuleNames[i]), sheet1);
        g1->addWidget(Rules[i], 2 + i, 0);
    }
    Rules[0]->setChecked(true);
    // One label shows the value for the single rule. It starts in row 2 beside the first button
    // and is moved to the chosen rule's row at each start.
    g1->addWidget(Label17, 2, 1);
    g1->setRowStretch(2 + AreaRuleCount, 1);
    auto* sheet2 = new QWidget;
    auto* g2 = new QGridLayout(sheet2);
    Label16 = new QLabel(sheet2);
    g2->addWidget(Label16, 0, 0, 1, 2);
    g2->addWidget(new QLabel(QStringLiteral("Methode"), sheet2), 1, 0);
    g2->addWidget(new QLabel(QStringLiteral("Waarde"), sheet2), 1, 1);
    for (int i = 0; i < AreaRuleCount; ++i) {
        Checks[i] = new QCheckBox(QString::fromLatin1(RuleNames[i]), sheet2);
        Values[i] = new QLabel(sheet2);
        Values[i]->hide();
        g2->addWidget(Checks[i], 2 + i, 0);
        g2->addWidget(Values[i], 2 + i, 1);
    }
    g2->setRowStretch(2 + AreaRuleCount, 1);
    PageControl1->addTab(sheet1, QStringLiteral("Oppervlakte"));
    PageControl1->addTab(sheet2, QStringLiteral("Opp. functie"));
    panel->addWidget(PageControl1, 1);
    setCentralWidget(central);

    // The connections come after the fields are filled and the tabs added. QTabWidget reports a
    // page change when its first tab is added, and the handler would then use parts of the window
    // that do not exist yet.
    connect(numberedit1, &tnumberedit::OnChange, this, [this] { Edit1Change(); });
    // Listening to the text as well means that a typed step counts at once. SetStepText writes to
    // the same field and therefore has to raise updating_.
    connect(numberedit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(numberedit2, &tnumberedit::OnChange, this, [this] { Edit2Change(); });
    connect(numberedit3, &tnumberedit::OnChange, this, [this] { Edit3Change(); });
    connect(lmdSpinEdit1, &QSpinBox::valueChanged, this, [this] { LMDSpinEdit1Change(); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
    // Resizing redraws the base picture and thus loses the strips drawn so far, so a run in
    // progress is ended first. The primitive is aligned to the right edge and has to move along.
    PaintBox1->OnResize = [this] {
        if (formule2->isVisible())
            formule2->move(PaintBox1->width() - formule2->width() - 4, 4);
        afsluitenoplossen();
        tekenf();
    };

    // The step function tells Run whether to continue: true while strips remain, false after the
    // last one or when there is no function.
    Run.Step = [this] { return volgendestap(); };
    Run.OnStop = [this] { afsluitenoplossen(); };
    Run.Bind({nullptr, Stopbutton, onderbrbutton, doorgaanbutton, {SpeedButton0, SpeedButton1, SpeedButton2}});
    Run.SetSpeed(TRunSpeed::Normal);
    Run.WatchActivation(this);
    // Nothing can be computed yet. SetWorkingFormula enables the button once the document has a
    // function.
    Startbutton->setEnabled(false);
}

Toppervlakteform::~Toppervlakteform() = default;

QString Toppervlakteform::T(Extended v) const
{
    return FormatValueBrief(-1, v);
}

int Toppervlakteform::Page() const
{
    // Every index other than 0 gives 1, also the -1 of a tab widget without a page, so the result
    // always fits the two-element page arrays.
    return PageControl1->currentIndex() == 0 ? 0 : 1;
}

bool Toppervlakteform::OnAreaPage() const
{
    return Page() == 0;
}

void Toppervlakteform::prepform()
{
    PrepareFrame();
}

void Toppervlakteform::SetWorkingFormula(std::unique_ptr<tfunctie> formula)
{
    formule1->SetFunction(std::move(formula));
    formule1->UpdateLayout();
    formule1->show();
    // The button depends on the document's function, not on the formula passed in, because the run
    // evaluates the former and the widget only displays a copy.
    Startbutton->setEnabled(Doc->Function != nullptr);
}

void Toppervlakteform::PrepareBehind()
{
    prepform();
}

// Requires that the document already has a function, since it is dereferenced without a test.
// PrepareBehind is the variant without that need.
void Toppervlakteform::Open()
{
    prepform();
    SetWorkingFormula(tfunctie::CreateCopy(*Doc->Function));
    prepareform();
}

QImage Toppervlakteform::ClipboardPicture() const
{
    return PaintBox1->Picture(false);
}

QImage Toppervlakteform::PrintPicture() const
{
    return PaintBox1->Picture(false);
}

void Toppervlakteform::MarkCount(TCountMark mark)
{
    // White means that step and count belong together; silver means that the step was typed by
    // itself and the count does not apply. Other methods test this mark, and the colour only shows
    // it to the user.
    countMark_ = mark;
    QPalette pal = lmdSpinEdit1->palette();
    pal.setColor(QPalette::Base, mark == TCountMark::Silver ? QColor(192, 192, 192) : QColor(Qt::white));
    lmdSpinEdit1->setPalette(pal);
}

void Toppervlakteform::SetStepText(Extended h)
{
    // Changing the text triggers Edit1Change, which would treat it as typed input and derive a new
    // count and step from it. The flag prevents that. Evaluate still runs, so value and correct
    // match the new text.
    updating_ = true;
    numberedit1->SetExpressionText(T(h));
    numberedit1->Evaluate();
    updating_ = false;
}

void Toppervlakteform::prepareform()
{
    PrepareFrame();
    {
        // A0 and A1 are already set here and are only shown. Without the blockers, Edit2Change and
        // Edit3Change would take the formatted texts as new limits.
        const QSignalBlocker q2(numberedit2), q3(numberedit3);
        numberedit2->SetExpressionText(T(A0));
        numberedit3->SetExpressionText(T(A1));
        numberedit2->Evaluate();
        numberedit3->Evaluate();
    }
    // During a page switch the step and count come from the stored page values, so only the limit
    // fields are refreshed.
    if (switching_)
        return;
    if (countMark_ == TCountMark::White) {
        // With the count in use the step follows the interval: from -5 to 5 in 10 strips H becomes
        // 1. A step the user typed is left alone.
        H = (A1 - A0) / lmdSpinEdit1->value();
        SetStepText(H);
    }
    // Both pages share the interval but have their own count, so the hidden page is updated too:
    // for the same 10 units a PageCount of 20 gives 0.5. A page with a typed step keeps it.
    for (int i = 0; i < 2; ++i)
        if (!PageCountNotInUse[i])
            PageStep[i] = (A1 - A0) / PageCount[i];
}

// Activation resets the interval to the visible x range. tekenf has to run first because it
// computes View. The flag keeps a nested activation from starting the same work again.
void Toppervlakteform::FormActivate()
{
    if (activating_)
        return;
    activating_ = true;
    tekenf();
    A0 = View.XMin;
    A1 = View.XMax;
    prepareform();
    SetStepText(PageStep[Page()]);
    // The stored step is taken back from the evaluated field, so it equals the number the user
    // sees and not a value with more digits.
    if (numberedit1->correct)
        PageStep[Page()] = numberedit1->value;
    activating_ = false;
}

void Toppervlakteform::changeEvent(QEvent* event)
{
    TTopicForm::changeEvent(event);
    // Qt sends this event on losing activation as well, so the window must be tested for being
    // active now.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void Toppervlakteform::resizeEvent(QResizeEvent* event)
{
    TTopicForm::resizeEvent(event);
}

void Toppervlakteform::tekenf()
{
    if (!Doc->List || !Doc->List->Axes)
        return;
    // Fits the layers to the current widget size before a reference to the image and its
    // dimensions are taken.
    PaintBox1->ResizeLayers();
    QImage& img = PaintBox1->Base;
    const int w = img.width(), h = img.height();
    // The automatic range is worked out before the limits are read from the axes, or View would
    // hold the previous ones.
    Doc->List->ComputeAutoRange(false, nullptr, 0);
    t_assen& axes = *Doc->List->Axes;
    // View is a copy, so adapting the y range to equal units changes this picture only and leaves
    // the limits in the document's axes alone.
    View = {axes.XMin, axes.XMax, axes.YMin, axes.YMax};
    if (axes.SquareView)
        EqualUnitYRange(View, w, h, ScreenAspectRatio(), false);
    QPainter p(&img);
    p.setFont(PaintBox1->font());
    p.setPen(Qt::black);
    // A rectangle drawn with a one-pixel pen extends one pixel beyond the given width and height,
    // hence the minus 1 to keep the right and lower edges inside the image.
    p.drawRect(0, 0, w - 1, h - 1);
    bool lx = false, ly = false;
    axes.ComputeTicks(w, h, View.XMin, View.XMax, View.YMin, View.YMax, false, false, lx, ly);
    p.setPen(QPen(Qt::black, GraphPenWidth()));
    // Axes come before curves: the Mapping and Placement passed here are used again for the graph,
    // the primitive, the strips and the dots, which must all land on the same scale.
    axes.Draw(w, h, p, View.XMin, View.XMax, View.YMin, View.YMax, false, false, Mapping, Placement);
    p.end();
    if (Doc->Function) {
        QPainter q(&img);
        q.setPen(QPen(Qt::blue, GraphPenWidth()));
        PlotFunction(*Doc->Function, w, h, Placement.LeftMargin, Placement.BottomMargin, q, View.XMin, View.XMax,
            View.YMin, View.YMax, Mapping, false, false, clBlue, View.XMin, View.XMax);
        q.end();
        // The primitive belongs to the second page only, where it can be compared with the dots.
        // A0 is passed along because the sums start there.
        if (!OnAreaPage() && Doc->Primitive)
            tekenprimitieve(A0);
    }
    PaintBox1->ShowBase();
}

void Toppervlakteform::tekenprimitieve(Extended x0)
{
    if (!Doc->Primitive)
        return;
    const TShiftedPrimitive shifted = ShiftPrimitive(*Doc->Primitive, x0, AdjustConstant);
    QImage& img = PaintBox1->Base;
    QPainter p(&img);
    p.setPen(QPen(Qt::red, GraphPenWidth()));
    // Range and mapping are shifted by the same amount, so the curve can be evaluated unchanged
    // and still appear moved. With a shift of 3 and a view from -5 to 5 it is plotted over -2 to
    // 8, and its value 3 falls on the axis value 0.
    const TAxesMapping m = ShiftedMapping(Mapping, shifted.Shift);
    PlotFunction(*shifted.F, img.width(), img.height(), Placement.LeftMargin, Placement.BottomMargin, p, View.XMin,
        View.XMax, View.YMin + shifted.Shift, View.YMax + shifted.Shift, m, false, false, clRed, View.XMin, View.XMax);
}

// Locks whatever determines the strips while a run uses it. The tabs and formula buttons stay
// usable: changing page stops the run, and the formula handlers check for a run themselves.
void Toppervlakteform::EnableInputs(bool on)
{
    SpeedButton5->setEnabled(on);
    Veegbutton->setEnabled(on);
    lmdSpinEdit1->setEnabled(on);
    numberedit1->setEnabled(on);
    numberedit2->setEnabled(on);
    numberedit3->setEnabled(on);
    CheckBox8->setEnabled(on);
    for (int i = 0; i < AreaRuleCount; ++i) {
        Checks[i]->setEnabled(on);
        Rules[i]->setEnabled(on);
    }
    Startbutton->setEnabled(on && Doc->Function);
}

// The size of H is tested, so a negative step for a backward interval passes. The negated
// comparison also refuses a step that is not a number, which a plain "smaller than" would let
// through.
void Toppervlakteform::StartbuttonClick()
{
    if (!Doc->Function || Run.Running())
        return;
    // With no width the run would never reach the end (and Simpson divides by it).
    if (!(std::fabs(H) > MinAreaStep)) {
        ShowMessageDialog(QStringLiteral("Kies getal ongelijk 0"), QString(), mtWarning, {mbOK});
        return;
    }
    if (!startenoplossen())
        return;
    Run.Start();
}

bool Toppervlakteform::startenoplossen()
{
    // Wipes the previous strips and renews View and Mapping, which the base line further down
    // depends on.
    tekenf();
    EnableInputs(false);
    std::array<bool, AreaRuleCount> on{};
    for (int i = 0; i < AreaRuleCount; ++i) {
        // The ticked rules are copied once, so Functions works with a fixed set. Their value
        // labels appear only for rules that take part, with the text and red colour of an earlier
        // run removed.
        on[i] = Checks[i]->isChecked();
        Values[i]->setVisible(on[i]);
        Values[i]->setText(QString());
        Values[i]->setStyleSheet(QString());
    }
    Functions.Reset(on);
    Strips.RandomStep = CheckBox8->isChecked();
    Strips.Start(A0, A1, H);
    // The pixel row of y = 0, from which strips are drawn. Since y * YScale + YOffset is the
    // mapping, zero lands on YOffset. If the view lies wholly below zero the top edge is used, and
    // if wholly above zero the bottom edge.
    BaseLine = View.YMax < 0 ? 0 : View.YMin > 0 ? PaintBox1->height() : RoundToPixel(Mapping.YOffset);
    Single.Reset();
    // The radio buttons are exclusive, so one index is found, and it becomes the rule after the
    // reset.
    for (int i = 0; i < AreaRuleCount; ++i)
        if (Rules[i]->isChecked())
            Single.Rule = static_cast<TAreaRule>(i);
    Label17->setText(T(0));
    Label17->show();
    if (auto* grid = qobject_cast<QGridLayout*>(Label17->parentWidget()->layout())) {
        grid->removeWidget(Label17);
        // Rule i stands in grid row 2 + i, below a title row and a heading row. Rechts has index
        // 2, so its value goes to row 4.
        grid->addWidget(Label17, 2 + static_cast<int>(Single.Rule), 1);
    }
    return true;
}

void Toppervlakteform::DrawSingleStrip(QPainter& p, const TAreaStrip& s, const TSingleStrip& r)
{
    const bool forward = Strips.Forward;
    auto px = [this](Extended x) { return RoundToPixel(Mapping.XScale * x + Mapping.XOffset); };
    auto py = [this](Extended y) { return RoundToPixel(Mapping.YScale * y + Mapping.YOffset); };
    // Green marks a positive contribution to the sum and red a negative one. That depends on
    // height and direction together: going backward, a height of 2 over a width of -0.5
    // contributes -1 and is drawn red.
    auto colour = [forward](Extended e) {
        return (forward && e < 0) || (!forward && e > 0) ? QColor(Qt::red) : QColor(0, 128, 0);
    };
    const int xa = px(s.A), xb = px(s.A + s.W);
    switch (Single.Rule) {
    case TAreaRule::Trapezium: {
        p.setPen(Qt::black);
        // Equal signs mean that the strip stays on one side of the axis and is a single
        // quadrilateral. If the signs differ or an end is zero, it is split into two triangles
        // meeting on the axis, each with its own colour.
        if (r.Fa * r.Fb > 0) {
            p.setBrush(colour(r.Fa));
            const QPoint pts[4] = {{xa, BaseLine}, {xa, py(r.Fa)}, {xb, py(r.Fb)}, {xb, BaseLine}};
            p.drawPolygon(pts, 4);
        } else {
            const int xz = px(TrapeziumZero(s.A, s.W, r.Fa, r.Fb));
            p.setBrush(colour(r.Fa));
            const QPoint left[3] = {{xa, BaseLine}, {xa, py(r.Fa)}, {xz, BaseLine}};
            p.drawPolygon(left, 3);
            p.setBrush(colour(r.Fb));
            const QPoint right[3] = {{xz, BaseLine}, {xb, py(r.Fb)}, {xb, BaseLine}};
            p.drawPolygon(right, 3);
        }
        break;
    }
    case TAreaRule::Simpson: {
        // The curved top is drawn one pixel column at a time, as a vertical line from the base
        // line to the parabola through the three function values.
        const auto rows = SimpsonColumns(SimpsonParabola(s.A, s.W, r.Fa, r.Fm, r.Fb), Mapping, xa, xb);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const int y = rows[i];
            // Pixel rows count downward, so a row smaller than BaseLine lies above the axis. The
            // comparison is per column, so one strip can show both colours.
            p.setPen((forward && y < BaseLine) || (!forward && y > BaseLine) ? QColor(0, 128, 0) : QColor(Qt::red));
            p.drawLine(xa + int(i), BaseLine, xa + int(i), y);
        }
        p.setPen(Qt::black);
        break;
    }
    default: {
        const QColor c = colour(r.E);
        p.setBrush(c);
        // A strip narrower than two pixels would consist of outline only and look black, so the
        // outline takes the fill colour.
        p.setPen(std::abs(xa - xb) < 2 ? c : QColor(Qt::black));
        // The corners are sorted because a backward strip has xb left of xa, and a negative height
        // lies below the base line.
        p.drawRect(QRect(QPoint(std::min(xa, xb), std::min(BaseLine, py(r.E))),
            QPoint(std::max(xa, xb), std::max(BaseLine, py(r.E)))));
        break;
    }
    }
    // The filling covers the graph, so the piece over this strip is drawn again on top. The limits
    // are sorted because the width may be negative.
    p.setPen(QPen(Qt::blue, GraphPenWidth()));
    PlotFunction(*Doc->Function, PaintBox1->Screen.width(), PaintBox1->Screen.height(), Placement.LeftMargin,
        Placement.BottomMargin, p, View.XMin, View.XMax, View.YMin, View.YMax, Mapping, false, false, clBlue,
        std::min(s.A, s.A + s.W), std::max(s.A, s.A + s.W));
}

bool Toppervlakteform::volgendestap()
{
    if (!Doc->Function)
        return false;
    const TAreaStrip s = Strips.Next(Random);
    const QString H0 = Doc->List->Axes->HorzName;
    // Progress is drawn on Screen and not on Base, so tekenf can bring back the clean picture
    // without strips or dots.
    QPainter p(&PaintBox1->Screen);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (!OnAreaPage()) {
        Label16->setText(QStringLiteral("   ") + H0 + QStringLiteral(" = ") + T(s.A + s.W));
        // Copied before Add, because a rule can drop out during that call. A rule that was on but
        // did not take this strip gets red dots in place of its value; one that was off already is
        // left untouched.
        const auto before = Functions.On;
        const auto took = Functions.Add(*Doc->Function, s, Random, &Strips);
        // The sum includes the current strip, so its dot belongs at the far end, at A + W. The
        // ellipse spans one pixel to each side of that point.
        const int x = RoundToPixel(Mapping.XScale * (s.A + s.W) + Mapping.XOffset);
        p.setPen(Qt::black);
        p.setBrush(Qt::black);
        for (int i = 0; i < AreaRuleCount; ++i) {
            if (took[i]) {
                const int y = RoundToPixel(Mapping.YScale * Functions.Sums[i] + Mapping.YOffset);
                p.drawEllipse(QRect(QPoint(x - 1, y - 1), QPoint(x + 1, y + 1)));
                Values[i]->setText(T(Functions.Sums[i]));
            } else if (before[i]) {
                Values[i]->setStyleSheet(QStringLiteral("color: red"));
                Values[i]->setText(QStringLiteral("  ....  "));
            }
        }
    } else {
        Label15->setText(QStringLiteral("  ") + H0 + QStringLiteral(" = ") + T(s.A + s.W));
        const TSingleStrip r = Single.Add(*Doc->Function, s, Strips.Forward, Random, &Strips);
        // A strip without a usable value is not drawn, and once the sum is no longer valid the
        // label shows dots instead of a number.
        if (r.Defined)
            DrawSingleStrip(p, s, r);
        Label17->setText(Single.Valid() ? T(Single.Sum) : QStringLiteral("..."));
    }
    p.end();
    PaintBox1->update();
    // Advance reports the end of the interval and Run expects "continue", hence the negation.
    return !Strips.Advance(s);
}

void Toppervlakteform::afsluitenoplossen()
{
    // Used both as the stop callback and directly by the resize handler, so it ends a run only if
    // one is still going. Unlocking the inputs is harmless when repeated.
    if (Run.Running())
        Run.Stop();
    EnableInputs(true);
}

void Toppervlakteform::Edit2Change()
{
    // An unfinished number is ignored and the last good limit stays in force. Comparing with A0
    // avoids recomputing when the value is the same, as after a mere change in notation.
    if (numberedit2->correct && numberedit2->value != A0) {
        A0 = numberedit2->value;
        // The step follows the count unless the pupil's own step is in use (silver),
        // also before the count field was first marked.
        if (countMark_ != TCountMark::Silver)
            LMDSpinEdit1Change();
    }
}

void Toppervlakteform::Edit3Change()
{
    // Works like Edit2Change for the other limit. With begin 0 and 10 strips, changing the end
    // from 10 to 5 halves the step from 1 to 0.5.
    if (numberedit3->correct && numberedit3->value != A1) {
        A1 = numberedit3->value;
        if (countMark_ != TCountMark::Silver)
            LMDSpinEdit1Change();
    }
}

void Toppervlakteform::LMDSpinEdit1Change()
{
    // While pages are being switched, the values would be stored under the new page before its own
    // were restored.
    if (switching_)
        return;
    const int n = std::max(1, lmdSpinEdit1->value());
    H = (A1 - A0) / n;
    MarkCount(TCountMark::White);
    PageCount[Page()] = n;
    // Count and step are kept per page, so each page finds its own settings again. Marking the
    // count as in use lets the step follow later changes of the interval.
    PageStep[Page()] = H;
    PageCountNotInUse[Page()] = false;
    SetStepText(H);
}

void Toppervlakteform::Edit1Change()
{
    if (switching_ || updating_)
        return;
    numberedit1->Evaluate();
    int count = lmdSpinEdit1->value();
    if (numberedit1->correct) {
        H = numberedit1->value;
        // Going from step to count: over 0 to 10 a step of 2.5 makes 4 strips. When CountFromStep
        // finds no matching count the field turns silver and keeps its old number, while H holds
        // the typed step.
        MarkCount(CountFromStep(A0, A1, H, count) ? TCountMark::White : TCountMark::Silver);
        if (countMark_ == TCountMark::White) {
            // Without the blocker the new count would start LMDSpinEdit1Change, which rewrites the
            // step field while the user is typing in it.
            const QSignalBlocker quiet(lmdSpinEdit1);
            lmdSpinEdit1->setValue(count);
        }
    } else {
        // For text that is no valid number H keeps its last value, and that value is also what the
        // page stores below.
        MarkCount(TCountMark::Silver);
    }
    PageStep[Page()] = H;
    PageCountNotInUse[Page()] = countMark_ == TCountMark::Silver;
    PageCount[Page()] = lmdSpinEdit1->value();
}

void Toppervlakteform::PageControl1Change()
{
    // The two pages draw different things and share H and the screen, so a run cannot continue
    // across a switch.
    if (Run.Running())
        Run.Stop();
    switching_ = true;
    const int page = Page();
    MarkCount(PageCountNotInUse[page] ? TCountMark::Silver : TCountMark::White);
    {
        const QSignalBlocker quiet(lmdSpinEdit1);
        lmdSpinEdit1->setValue(PageCount[page]);
    }
    // Count, mark and step are restored as a set with switching_ raised, so the change handlers
    // leave them alone and prepareform refreshes only the limits.
    H = PageStep[page];
    SetStepText(H);
    prepareform();
    switching_ = false;
    // Redraws after the switch because the primitive is part of the base picture on the second
    // page only.
    tekenf();
    formule2->setVisible(page == 1 && Doc->Primitive);
    primitievebutton->setEnabled(page == 1);
}

void Toppervlakteform::formulebuttonClick()
{
    if (!Doc->List || Run.Running())
        return;
    Tdefform3 dialog(this);
    dialog.ParametersAllowed = false;
    dialog.parameterbutton->hide();
    dialog.Edit1->hide();
    dialog.Label4->hide();
    const QString yName = Doc->List->Axes->VertName;
    // Values shown so far belong to the old formula, so they are cleared once a new one is
    // accepted. The block below also runs after cancelling and then just shows the current formula
    // again.
    if (RunWorkingFormulaDialog(*Doc, dialog)) {
        Label17->setText(QStringLiteral("     "));
        for (QLabel* l : Values)
            l->setText(QString());
        formule2->hide();
    }
    if (Doc->Function) {
        formule1->HorzName = Doc->List->Axes->HorzName;
        formule1->VertName = yName;
        SetWorkingFormula(tfunctie::CreateCopy(*Doc->Function));
        formule1->move(10, 4);
    }
    tekenf();
}

void Toppervlakteform::primitievebuttonClick()
{
    if (Run.Running()) {
        Platform().Beep();
        return;
    }
    if (!Doc->List)
        return;
    const QString hName = Doc->List->Axes->HorzName;
    // The setting chooses the notation, so the same prefix style appears in the dialog and on the
    // plot: with a horizontal axis named x it reads F(x)=, otherwise the word Primitieve.
    const bool ltr = Switch(&tinstelobject::left_to_right, true);
    Tdefform3 dialog(this);
    dialog.Axes = t_assen::CreateCopy(*Doc->List->Axes);
    dialog.Document = Doc->List.get();
    dialog.SetPrimitiveMode(ltr ? QStringLiteral("F(") + hName + QStringLiteral(")=") : QStringLiteral("Primitieve"),
        AdjustConstant);
    dialog.Formule1->SetFunction(Doc->Primitive ? tfunctie::CreateCopy(*Doc->Primitive)
                                                  : tfunctie::CreateFromText(QString()));
    dialog.prepare();
    if (dialog.ShowModal() == mrOk) {
        // After OK the old primitive goes first, so leaving the formula empty is the way to remove
        // it. Cancelling skips this block and keeps both the primitive and AdjustConstant.
        Doc->Primitive.reset();
        if (!dialog.Formule1->IsEmpty()) {
            Doc->Primitive = tfunctie::CreateCopy(dialog.EditedFunction());
            AdjustConstant = dialog.CheckBox1->isChecked();
        }
    }
    if (Doc->Primitive) {
        formule2->SetCopyWithPrefix(*Doc->Primitive,
            ltr ? QStringLiteral("F(") + hName + QStringLiteral(")=") : QStringLiteral("Primitieve "));
        // The layout is updated before the move because the position is measured from the right
        // edge with the formula's new width.
        formule2->UpdateLayout();
        formule2->show();
        formule2->move(PaintBox1->width() - formule2->width() - 1, 4);
    } else {
        formule2->hide();
    }
    tekenf();
}

void Toppervlakteform::SpeedButton5Click()
{
    if (!Doc->List || Run.Running())
        return;
    if (EditWorkingAxes(*Doc, this)) {
        Startbutton->setEnabled(Doc->Function != nullptr);
        // The redraw has to come before the limits are read: only then does View hold the range of
        // the edited axes. prepareform finally adapts the fields and steps to it.
        tekenf();
        A0 = View.XMin;
        A1 = View.XMax;
        prepareform();
    }
}

namespace {
// Constructing this object at program start registers the factory that makes the window for a
// given document under tcAreas.
const TAnalysisRegistration registration(tcAreas, [](TWorkingDocument& doc) { return new Toppervlakteform(doc); });
}
