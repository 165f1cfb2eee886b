/*
 * Shows how a function grows over equal steps of x, as a diagram beside a panel with the formula,
 * the start, the step and a table. The fields and buttons fill Model and Doc->Step, tekenf draws
 * the picture into PaintBox1->Base, and ShowPicture brings that image to the screen, so a change
 * needs both calls in that order. tekenf also sets View, Mapping and TableDecimals, on which the
 * table and mouse clicks rely, so TableStart is taken from View only after drawing. While
 * Preparing is set, the resize and radio button handlers do not draw; PREPAREFORM clears it.
 * Slider changes go through tekening, which puts the value into the document's function before
 * drawing.
 */
#include "topics/toename.h"

#include <cmath>

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numberedit.h"
#include "formula/numbertext.h"
#include "formula/platform.h"
#include "formula/profile.h"
#include "plotting/autorepeat.h"
#include "plotting/axisdialogs.h"
#include "plotting/defformula.h"
#include "plotting/functielijst.h"
#include "plotting/listgrid.h"
#include "plotting/plotfunction.h"
#include "plotting/plotview.h"
#include "plotting/sliderframe.h"
#include "plotting/tableinput.h"

namespace {
// Reads one on/off setting through a pointer to member, so a single helper serves each switch.
// Without a loaded profile the caller's fallback counts.
bool Switch(bool tinstelobject::*field, bool fallback = false)
{
    return CurrentProfile ? CurrentProfile->*field : fallback;
}

// A widget its owner paints (the labels of the increase choice).
class TLabelBox : public QWidget {
public:
    using QWidget::QWidget;
    // Both callbacks may stay empty; the handlers test them before the call.
    std::function<void(QPainter&)> OnPaint;
    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (OnPaint)
            OnPaint(p);
    }
    void mousePressEvent(QMouseEvent*) override
    {
        if (OnClick)
            OnClick();
    }
};

// The step field takes no minus sign.
class TNoMinus : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true swallows the key press before the field sees it. Only a key whose text is
    // exactly "-" is stopped, so the value itself is still tested where the model takes it over.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->text() == QStringLiteral("-"))
            return true;
        return QObject::eventFilter(o, e);
    }
};
} // namespace

// Draws the small picture beside a style button with the same DrawIncreaseDiagram as the plot, fed
// with four made-up bars, so button and diagram keep the same look.
QImage IncreaseStylePicture(TIncreaseStyle style)
{
    QImage img(40, 24, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // A pixel is scale * value + offset. With 8 and 4, bar i runs from 8i + 4 to 8i + 12, so the
    // four bars cover 4 to 36 of the 40 pixels. YScale is negative because pixel rows count
    // downwards.
    TAxesMapping m;
    m.XScale = 8;
    m.XOffset = 4;
    m.YScale = -3;
    m.YOffset = style == TIncreaseStyle::Staircase ? 22 : 14;
    std::vector<TIncreaseBar> bars;
    const Extended ys[5] = {-2, -1, 1, 3, 6};
    for (int i = 0; i < 4; ++i) {
        TIncreaseBar b;
        b.X = i;
        // The staircase follows x * x / 2: step 2 starts at 2, rises by 2.5 and ends at 4.5,
        // exactly where step 3 starts. The other styles stand on the axis, so Y1 is 0, and their
        // increases become 0, 1, 1 and 2.
        b.Y1 = style == TIncreaseStyle::Staircase ? i * i / 2.0L : 0;
        b.Inc = style == TIncreaseStyle::Staircase ? i + 0.5L : ys[i + 1] - ys[i] - 1;
        b.Y2 = b.Y1 + b.Inc;
        b.Px = RoundToPixel(m.XScale * i + m.XOffset);
        b.Px2 = RoundToPixel(m.XScale * (i + 1) + m.XOffset);
        b.Py = RoundToPixel(m.YScale * b.Y1 + m.YOffset);
        b.Pe = RoundToPixel(m.YScale * (style == TIncreaseStyle::Staircase ? b.Y2 : b.Inc) + m.YOffset);
        b.Axis = RoundToPixel(m.YOffset);
        b.Colour = b.Inc >= 0 ? clLime : clRed;
        bars.push_back(b);
    }
    p.setPen(Qt::black);
    if (style != TIncreaseStyle::Staircase)
        p.drawLine(0, 14, 40, 14);
    DrawIncreaseDiagram(p, bars, style, false, 1, 8, 1);
    return img;
}

TToenameform::TToenameform(TWorkingDocument& doc, QWidget* parent)
    : TTopicForm(HelpContextIncrease, parent)
    , TAnalysisWindow(doc, {.asksFormula = false, .takesSliders = true, .keepsSliderFormula = true})
{
    setObjectName(QStringLiteral("Toenameform"));
    setWindowTitle(CaptionPrefix + QStringLiteral("Toenamediagram"));
    SpeedButton3 = AddToolButton(QStringLiteral("voorschrift"), QStringLiteral("Wijzig voorschrift"),
        [this] { SpeedButton3Click(); });
    SpeedButton14 = AddToolButton(QStringLiteral("tabel"), QStringLiteral("Nieuwe tabel"), [this] { SpeedButton14Click(); });
    SpeedButton5 = AddToolButton(QStringLiteral("Assen"), QStringLiteral("Assen instellen"), [this] { SpeedButton5Click(); });

    // The plot and the panel share the width through a splitter the pupil can drag.
    auto* central = new QSplitter(Qt::Horizontal, this);
    central->setChildrenCollapsible(false);
    Splitter1 = central;
    auto* plot = new QWidget(central);
    auto* plotColumn = new QVBoxLayout(plot);
    plotColumn->setContentsMargins(0, 0, 0, 0);
    plotColumn->setSpacing(0);
    PaintBox1 = new TPlotView(plot);
    PaintBox1->setMinimumSize(80, 80);
    plotColumn->addWidget(PaintBox1, 1);
    TFrame11 = new TFrame1(plot);
    TFrame11->setFixedHeight(40);
    TFrame11->hide();
    plotColumn->addWidget(TFrame11);
    central->addWidget(plot);

    Panel1 = new QWidget(central);
    Panel1->setMinimumWidth(204);
    central->addWidget(Panel1);
    central->setStretchFactor(0, 1);
    central->setStretchFactor(1, 0);
    auto* panel = new QVBoxLayout(Panel1);
    panel->setContentsMargins(2, 2, 2, 2);
    panel->setSpacing(2);

    GroupBox1 = new QGroupBox(QStringLiteral("Voorschrift "), Panel1);
    auto* g1 = new QVBoxLayout(GroupBox1);
    Formule1 = new Tformule(GroupBox1);
    Formule1->setKanchange(false);
    Formule1->Color = 0xDDDDDD;
    // A double click opens the editor that fits the function: the table dialog for a table,
    // otherwise the formula dialog.
    Formule1->ondblclick = [this](Tformule&) {
        if (Doc->Function && IsTableFunction(*Doc->Function))
            SpeedButton14Click();
        else
            SpeedButton3Click();
        DrawingForSlider = false;
    };
    // Keeps the whole formula visible when its layout grows: the group reaches at least 10 pixels
    // below it and is never lower than 65.
    Formule1->onchangemeasures = [this](Tformule&) {
        GroupBox1->setMinimumHeight(std::max(65, Formule1->y() + Formule1->GetFormulaHeight() + 10));
    };
    g1->addWidget(Formule1);
    panel->addWidget(GroupBox1);

    auto* g2box = new QGroupBox(QStringLiteral("Diagram"), Panel1);
    auto* g2 = new QVBoxLayout(g2box);
    g2->setSpacing(0);
    // The order matters: the cast of i + 1 to TIncreaseStyle must give bars, arrows and staircase
    // for buttons 1, 2 and 3, the same pairing as in RadioButton1Click. Sharing g2box as parent
    // makes the three exclude each other, apart from the pair in GroupBox5.
    QRadioButton** styles[3] = {&RadioButton1, &RadioButton2, &RadioButton3};
    for (int i = 0; i < 3; ++i) {
        auto* line = new QHBoxLayout;
        *styles[i] = new QRadioButton(g2box);
        auto* picture = new QLabel(g2box);
        picture->setPixmap(QPixmap::fromImage(IncreaseStylePicture(static_cast<TIncreaseStyle>(i + 1))));
        line->addWidget(*styles[i]);
        line->addWidget(picture);
        line->addStretch(1);
        g2->addLayout(line);
        // A change of choice toggles two buttons, one off and one on. Acting on the one switched
        // on gives a single redraw.
        connect(*styles[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                RadioButton1Click();
        });
    }
    panel->addWidget(g2box);

    LMDGroupBox1 = new QGroupBox(QStringLiteral("Begin"), Panel1);
    auto* g3 = new QVBoxLayout(LMDGroupBox1);
    numberedit2 = new tnumberedit(LMDGroupBox1);
    g3->addWidget(numberedit2);
    panel->addWidget(LMDGroupBox1);

    GroupBox4 = new QGroupBox(QStringLiteral("Toename x"), Panel1);
    auto* g4 = new QVBoxLayout(GroupBox4);
    numberedit1 = new tnumberedit(GroupBox4);
    numberedit1->SetIncrement(0.1L);
    // The filter is a child of the field it watches, so it is deleted together with it.
    numberedit1->installEventFilter(new TNoMinus(numberedit1));
    g4->addWidget(numberedit1);
    panel->addWidget(GroupBox4);

    GroupBox5 = new QGroupBox(QStringLiteral("Toename y"), Panel1);
    auto* g5 = new QVBoxLayout(GroupBox5);
    g5->setSpacing(0);
    RadioButton4 = new QRadioButton(GroupBox5);
    RadioButton5 = new QRadioButton(GroupBox5);
    // Checked before the toggled signal is connected, so RadioButton5Click does not run yet; it
    // needs PaintBox2 and PaintBox3, which are created below.
    RadioButton4->setChecked(true);
    auto* box2 = new TLabelBox(GroupBox5);
    auto* box3 = new TLabelBox(GroupBox5);
    PaintBox2 = box2;
    PaintBox3 = box3;
    box2->setFixedHeight(20);
    box3->setFixedHeight(36);
    // The button itself has no text, so a click on the painted label must select it too.
    box2->OnClick = [this] { RadioButton4->setChecked(true); };
    box3->OnClick = [this] { RadioButton5->setChecked(true); };
    box2->OnPaint = [this](QPainter& p) { DrawDeltaName(p, 5, 2, YName(), !Switch(&tinstelobject::left_to_right, true)); };
    box3->OnPaint = [this, box3](QPainter& p) {
        DrawDeltaQuotientHeader(p, QRect(0, 0, box3->width(), box3->height()), YName(), XName(),
            !Switch(&tinstelobject::left_to_right, true));
    };
    for (auto [button, box] : {std::pair<QRadioButton*, QWidget*>{RadioButton4, box2}, {RadioButton5, box3}}) {
        auto* line = new QHBoxLayout;
        line->addWidget(button);
        line->addWidget(box, 1);
        g5->addLayout(line);
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                RadioButton5Click();
        });
    }
    panel->addWidget(GroupBox5);

    GroupBox3 = new QGroupBox(QStringLiteral("Tabel"), Panel1);
    auto* g6 = new QVBoxLayout(GroupBox3);
    g6->setContentsMargins(2, 2, 2, 2);
    auto* buttons = new QHBoxLayout;
    auto small = [this](const QString& text, const QString& hint) {
        auto* b = new QToolButton(GroupBox3);
        b->setText(text);
        b->setToolTip(hint);
        return b;
    };
    SpeedButton10 = small(QStringLiteral("O"), QStringLiteral("Origineel"));
    SpeedButton7 = small(QStringLiteral("<"), QStringLiteral("Terug"));
    SpeedButton11 = small(QStringLiteral(">"), QStringLiteral("Verder"));
    buttons->addWidget(SpeedButton10);
    buttons->addWidget(SpeedButton7);
    buttons->addWidget(SpeedButton11);
    buttons->addStretch(1);
    g6->addLayout(buttons);
    DrawGrid1 = new TDrawGrid(GroupBox3);
    DrawGrid1->DefaultRowHeight = 20;
    DrawGrid1->SetColCount(3);
    DrawGrid1->SetRowCount(2);
    DrawGrid1->SetFixedRows(1);
    DrawGrid1->SetFixedCols(0);
    // The x column is the first one shown.
    DrawGrid1->SetCurrentCell(0, 1);
    DrawGrid1->horizontalScrollBar()->setValue(0);
    DrawGrid1->SetColWidth(0, 64);
    DrawGrid1->SetColWidth(1, 70);
    DrawGrid1->SetColWidth(2, 61);
    DrawGrid1->SetColumnSizing(true);
    DrawGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DrawGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DrawGrid1->OnDrawCell = [this](int col, int row, const QRect& rect, int, QPainter& p) { DrawCell(col, row, rect, p); };
    // The third column holds increases that stand between two rows, so its cells cannot be
    // selected.
    DrawGrid1->OnSelectCell = [](int col, int, bool& can) { can = col < 2; };
    g6->addWidget(DrawGrid1, 1);
    panel->addWidget(GroupBox3, 1);
    setCentralWidget(central);

    connect(SpeedButton10, &QToolButton::clicked, this, [this] { SpeedButton10Click(); });
    Timer2 = new TAutoRepeat(this);
    Timer2->Bind(SpeedButton7, SpeedButton11, [this](int d) { Step(d); });
    connect(numberedit1, &tnumberedit::OnChange, this, [this] { numberedit1Change(); });
    connect(numberedit2, &tnumberedit::OnChange, this, [this] { numberedit2Change(); });
    connect(PaintBox1, &TPlotView::mousePressed, this, [this](QPoint pos) { PaintBox1MouseDown(pos); });
    // The picture follows the plot's size, with or without a formula: a base image
    // of another size (drawn before the window was shown, say) is drawn again.
    PaintBox1->OnResize = [this] {
        if (!Preparing) {
            tekenf();
            ShowPicture();
        }
    };
    // The filter catches paint events of the plot whose base image still has an old size.
    PaintBox1->installEventFilter(this);
    connect(TFrame11->ComboBox1, &QComboBox::activated, this, [this] { TFrame11ComboBox1Change(); });
    connect(TFrame11->Edit1, &QLineEdit::textChanged, this, [this] { TFrame11Edit1Change(); });

    // Done after the connections, so that checking the button runs RadioButton1Click and
    // Model.Style agrees with it from the start.
    if (Switch(&tinstelobject::lantaarnpaal))
        RadioButton2->setChecked(true);
    else
        RadioButton1->setChecked(true);
}

TToenameform::~TToenameform() = default;

QString TToenameform::XName() const
{
    return Doc->List && Doc->List->Axes ? Doc->List->Axes->HorzName : QStringLiteral("x");
}

QString TToenameform::YName() const
{
    return Doc->List && Doc->List->Axes ? Doc->List->Axes->VertName : QStringLiteral("y");
}

void TToenameform::prepform()
{
    PrepareFrame();
}

// Takes over the given formula for display in the panel. The callers hand in a copy, so
// Doc->Function remains the one that is calculated with and changed by the sliders.
void TToenameform::SetWorkingFormula(std::unique_ptr<tfunctie> formula)
{
    Formule1->SetFunction(std::move(formula));
    Formule1->UpdateLayout();
}

// Fills the fields and evaluates them at once, so Model is up to date on return and does not
// depend on change signals.
void TToenameform::SetIncreaseFields(const QString& horzName, const QString& vertName, const QString& stepText,
    const QString& startText)
{
    Formule1->HorzName = horzName;
    Formule1->VertName = vertName;
    numberedit1->SetExpressionText(stepText);
    numberedit2->SetExpressionText(startText);
    SyncModelFromFields();
}

void TToenameform::SetFormulaCaption(const QString& caption)
{
    GroupBox1->setTitle(caption);
}

void TToenameform::PrepareBehind()
{
    prepform();
    PREPAREFORM();
}

// Needs Doc->List and its axes, which are used without a test. The fields come before the function
// because SetIncreaseFields sets Doc->Step, which ComputeAutoRange then reads. Without a function
// only the axes are drawn.
void TToenameform::Open()
{
    prepform();
    const t_assen& axes = *Doc->List->Axes;
    // The start field takes the left end of the x axis as typed, or as shown when
    // what was typed is not a number.
    Extended start = 0;
    QString message;
    QString startText = axes.XMinText;
    if (!TextToValue(startText, start, message))
        startText = FormatValueBrief(-1, axes.XMin);
    SetIncreaseFields(axes.HorzName, axes.VertName, QStringLiteral("1"), startText);
    if (Doc->Function) {
        SetWorkingFormula(tfunctie::CreateCopy(*Doc->Function));
        Doc->List->ComputeAutoRange(true, Doc->Function, Doc->Step);
        vulschuiven();
        SetFormulaCaption(IsTableFunction(*Doc->Function) ? QStringLiteral("Tabel") : QStringLiteral("Voorschrift "));
    }
    PREPAREFORM();
}

// OnResize does nothing while Preparing, so the base can lag behind the widget. Here it is redrawn
// just before the plot paints, after which the event goes on as usual.
bool TToenameform::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == PaintBox1 && event->type() == QEvent::Paint && !Preparing
        && PaintBox1->Base.size() != PaintBox1->size()) {
        tekenf();
        ShowPicture();
    }
    return TTopicForm::eventFilter(watched, event);
}

void TToenameform::closeEvent(QCloseEvent* event)
{
    Timer2->Release();
    TTopicForm::closeEvent(event);
}

void TToenameform::resizeEvent(QResizeEvent* event)
{
    TTopicForm::resizeEvent(event);
    // The table has as many rows as fit its height, with a minimum of two: the fixed header and
    // one row of values.
    DrawGrid1->SetRowCount(std::max(2, TIncreaseModel::TableRows(DrawGrid1->height())));
}

QImage TToenameform::ClipboardPicture() const
{
    return PaintBox1->Picture(false);
}

QImage TToenameform::PrintPicture() const
{
    return PaintBox1->Picture(false);
}

// Copies the fields into the model. A field without a correct number leaves the old value
// standing, and so does a step not above MinIncreaseStep; unlike numberedit1Change this gives no
// beep.
void TToenameform::SyncModelFromFields()
{
    numberedit1->Evaluate();
    if (numberedit1->correct && numberedit1->value > MinIncreaseStep) {
        Model.Dx = numberedit1->value;
        Doc->Step = Model.Dx;
    }
    numberedit2->Evaluate();
    if (numberedit2->correct)
        Model.Begin = numberedit2->value;
}

void TToenameform::PREPAREFORM()
{
    PrepareFrame();
    if (!Doc->List)
        return;
    if (FirstPrepare) {
        SyncModelFromFields();
        // Drawn before the step is checked, because tekenf computes the axis ticks from which a
        // missing step is derived.
        tekenf();
        // The negated test also catches NaN, for which every comparison is false.
        if (Doc->Step == NoValue || !(Doc->Step > 0)) {
            const auto& ticks = Doc->List->Axes->HorzTicks;
            if (ticks.size() >= 2) {
                // The step becomes the distance between the middle tick and its neighbour. With
                // five ticks these are numbers 2 and 3; with two ticks the middle is 1 and has no
                // next one, so 0 is taken. Fewer than two ticks give 1.
                const std::size_t mid = ticks.size() / 2;
                const std::size_t other = mid + 1 < ticks.size() ? mid + 1 : mid - 1;
                Doc->Step = std::fabs(ticks[other].Value - ticks[mid].Value);
            } else {
                Doc->Step = 1;
            }
            numberedit1->SetNumberText(Doc->Step);
            Model.Dx = Doc->Step;
        }
        ShowPicture();
        bepaalposities();
        DrawingForSlider = false;
        FirstPrepare = false;
        // Only the first time, so that a width the pupil has dragged survives later calls.
        Splitter1->setSizes({std::max(1, Splitter1->width() - 204), 204});
    }
    // From here on the handlers may draw. What changed while they were held back is picked up by
    // the redraw that follows.
    Preparing = false;
    if (Doc->Function) {
        tekenf();
        ShowPicture();
    }
    TableStart = View.XMin;
    DrawGrid1->viewport()->update();
    GroupBox5->setVisible(Switch(&tinstelobject::toename, true));
    // The plot keeps a tenth of the screen, the panel at most eight tenths.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // On a screen 1920 wide the plot keeps at least 192 pixels and the panel gets at most 1536.
    // Without a screen 800 is assumed, giving 80 and 640.
    const int screenWidth = screen ? screen->geometry().width() : 800;
    PaintBox1->setMinimumWidth(screenWidth / 10);
    Panel1->setMaximumWidth(std::max(Panel1->minimumWidth(), screenWidth * 8 / 10));
}

void TToenameform::bepaalposities()
{
    // Leaves as much room below the formula as above it: at y = 20 and height 40 the group needs 2
    // * 20 + 40 = 80 pixels.
    GroupBox1->setMinimumHeight(std::max(65, 2 * Formule1->y() + Formule1->height()));
}

void TToenameform::ShowPicture()
{
    PaintBox1->ShowBase();
}

// Redraws the base image from back to front: frame, axes with grid, bars, axes again, curve. It
// does not show the result; that is up to the caller with ShowPicture. Without a list or axes
// nothing changes, and View and Mapping keep their last values.
void TToenameform::tekenf()
{
    if (!Doc->List || !Doc->List->Axes)
        return;
    GroupBox5->setTitle((RadioButton5->isChecked() ? QStringLiteral("Gemiddelde Toename ") : QStringLiteral("Toename "))
        + YName());
    GroupBox4->setTitle(QStringLiteral("Toename ") + XName());
    // Must precede the use of Base, since the width and height of the image determine the ticks
    // and the mapping.
    PaintBox1->ResizeLayers();
    QImage& img = PaintBox1->Base;
    const int w = img.width(), h = img.height();
    QPainter p(&img);
    p.setFont(PaintBox1->font());
    p.setPen(Qt::blue);
    p.drawRect(0, 0, w - 1, h - 1);
    // While a slider runs by itself the y range stays fixed, otherwise the axes would jump with
    // each picture.
    const bool automatic = TFrame11->isVisible() && TFrame11->Model().Running;
    if (!automatic && RecomputeRange)
        Doc->List->ComputeAutoRange(true, Doc->Function, Model.Dx);
    // Clearing RecomputeRange holds for one drawing only; a caller that wants to keep the range
    // must clear it again before each call.
    RecomputeRange = true;
    t_assen& axes = *Doc->List->Axes;
    View = {axes.XMin, axes.XMax, axes.YMin, axes.YMax};
    bool lx = false, ly = false;
    axes.ComputeTicks(w, h, View.XMin, View.XMax, View.YMin, View.YMax, false, false, lx, ly);
    // The axes belong to the document, so the grid setting is only borrowed: on for the first
    // pass, off for the second, then put back. A return added in between would leave the setting
    // changed.
    const bool grid = axes.GridLinesAllowed;
    axes.GridLinesAllowed = true;
    axes.Draw(w, h, p, View.XMin, View.XMax, View.YMin, View.YMax, false, false, Mapping, Placement);
    if (Doc->Function) {
        Extended largest = 0;
        const auto bars = Model.Steps(*Doc->Function, View, Mapping, largest);
        if (bars.size() > 3000)
            setCursor(Qt::WaitCursor);
        const int r = Model.DotRadius(p.fontMetrics().height(), View);
        DrawIncreaseDiagram(p, bars, Model.Style, Model.Average, Model.Dx, Mapping.XScale, r);
        unsetCursor();
        // The number of decimals depends on the step and the largest increase, so the table takes
        // it from the same bars as the diagram.
        TableDecimals = TIncreaseModel::TableDecimals(Model.Dx, largest, ManyDecimals);
    }
    // The axes once more over the bars, without the grid.
    axes.GridLinesAllowed = false;
    axes.Draw(w, h, p, View.XMin, View.XMax, View.YMin, View.YMax, false, false, Mapping, Placement);
    axes.GridLinesAllowed = grid;
    // The curve comes last so that the bars do not cover it.
    if (Doc->Function)
        PlotFunction(*Doc->Function, w, h, Placement.LeftMargin, Placement.BottomMargin, p, View.XMin, View.XMax,
            View.YMin, View.YMax, Mapping, false, false, clBlack, View.XMin, View.XMax);
    p.end();
    // The step, start or decimals may have changed, so the table is repainted with the picture.
    DrawGrid1->viewport()->update();
}

// Serves all three style buttons and reads their state instead of asking which one was clicked.
void TToenameform::RadioButton1Click()
{
    Model.Style = RadioButton3->isChecked() ? TIncreaseStyle::Staircase
        : RadioButton2->isChecked()         ? TIncreaseStyle::Arrows
                                            : TIncreaseStyle::Bars;
    if (!Preparing) {
        tekenf();
        ShowPicture();
    }
}

void TToenameform::RadioButton5Click()
{
    Model.SetAverage(RadioButton5->isChecked());
    // SetAverage can leave the model on arrows while another style button is checked. The button
    // is then brought into line, with its signal blocked so that RadioButton1Click does not draw
    // the same picture an extra time.
    if (Model.Style == TIncreaseStyle::Arrows && !RadioButton2->isChecked()) {
        const QSignalBlocker quiet(RadioButton2);
        RadioButton2->setChecked(true);
    }
    RadioButton3->setEnabled(Model.StaircaseEnabled());
    PaintBox2->update();
    PaintBox3->update();
    if (!Preparing) {
        tekenf();
        ShowPicture();
    }
}

void TToenameform::numberedit1Change()
{
    if (!numberedit1->correct)
        return;
    // A refused step gives a beep and leaves the document's step and the picture as they were.
    if (!Model.SetStep(numberedit1->value)) {
        Platform().Beep();
        return;
    }
    Doc->Step = Model.Dx;
    tekenf();
    DrawingForSlider = false;
    ShowPicture();
}

void TToenameform::numberedit2Change()
{
    if (!numberedit2->correct)
        return;
    Model.Begin = numberedit2->value;
    tekenf();
    DrawingForSlider = false;
    ShowPicture();
}

// Moves the start of the table by one step: from -5 with Dx = 0.5 and direction 1 it goes to -4.5.
// The picture does not depend on TableStart, so only the grid is repainted.
void TToenameform::Step(int direction)
{
    TableStart += direction * Model.Dx;
    DrawGrid1->viewport()->update();
}

void TToenameform::SpeedButton10Click()
{
    TableStart = View.XMin;
    DrawGrid1->viewport()->update();
}

void TToenameform::PaintBox1MouseDown(QPoint pos)
{
    // Mapping is that of the last drawing, so the pixel is translated with the same scale as the
    // picture on screen.
    TableStart = Model.StartAtPixel(pos.x(), Mapping);
    DrawGrid1->viewport()->update();
}

void TToenameform::DrawCell(int col, int row, const QRect& cell, QPainter& p)
{
    if (!Doc->Function)
        return;
    if (DrawGrid1->LeftCol() == 2) {
        // The increase column alone says nothing: back to the values.
        DrawGrid1->horizontalScrollBar()->setValue(1);
        return;
    }
    QRect rect = cell;
    // With rows of 20 pixels an increase moves down by half a row: the header fills 0 to 30 and
    // row 1 runs from 30 to 50, across the border of two value rows. The last row gets no
    // increase, as no row follows it.
    if (col == 2) {
        // The increase stands between the two rows it belongs to.
        if (row > 0)
            rect.translate(0, 10);
        else
            rect.setBottom(rect.bottom() + 10);
    }
    p.save();
    // The clip follows the shifted rectangle, not the cell, or half of the increase would be cut
    // off.
    p.setClipRect(rect);
    p.fillRect(rect, row == 0 ? palette().button().color() : QColor(Qt::white));
    p.setPen(Qt::black);
    if (row == 0) {
        DrawHeader(col, rect, p);
    } else if (!(col == 2 && row == DrawGrid1->RowCount() - 1)) {
        int sign = 0;
        // The sign comes back along with the text and chooses the colour: red for a decrease,
        // green for an increase, black for zero.
        const QString s = Model.CellText(*Doc->Function, TableStart, row, col, TableDecimals, &sign);
        if (col == 2)
            p.setPen(sign < 0 ? QColor(Qt::red) : sign > 0 ? QColor(0, 128, 0) : QColor(Qt::black));
        p.drawText(rect.adjusted(0, 1, 0, 0), Qt::AlignHCenter | Qt::AlignTop, s);
    }
    p.restore();
}

void TToenameform::DrawHeader(int col, const QRect& rect, QPainter& p)
{
    const bool rtl = !Switch(&tinstelobject::left_to_right, true);
    if (col == 0) {
        p.drawText(rect, Qt::AlignCenter, XName());
    } else if (col == 1) {
        QString name = YName();
        // A name too wide for the column loses letters from its end until it fits, but the first
        // one stays.
        while (name.size() > 1 && p.fontMetrics().horizontalAdvance(name) > rect.width())
            name.chop(1);
        p.drawText(rect, Qt::AlignCenter, name);
    } else if (Model.Average) {
        DrawDeltaQuotientHeader(p, rect, YName(), XName(), rtl, -5, true);
    } else {
        const int w = DeltaNameWidth(p, YName());
        // Centred, but at least 5 pixels from the left edge: in 61 pixels a name 31 wide starts at
        // 15, and one 60 wide at 5 instead of 0.
        const int x = std::max(rect.left() + 5, rect.left() + (rect.width() - w) / 2);
        DrawDeltaName(p, x, rect.top() + (rect.height() - p.fontMetrics().height()) / 2, YName(), rtl);
    }
}

// Fills the slider's choice list from the parameters of the current function and keeps the earlier
// choice if that name still exists. Names that differ only in case count as one, because
// MatchFixedString ignores case.
void TToenameform::vulschuiven()
{
    const QString remembered = TFrame11->ComboBox1->currentText();
    TFrame11->ComboBox1->clear();
    tfunctie* f = Doc->Function;
    if (f && f->SliderMode && f->ParameterCount() > 0) {
        f->GraphCount = 1;
        for (int i = 0; i < f->ParameterCount(); ++i)
            if (TFrame11->ComboBox1->findText(f->Parameters->Name(i), Qt::MatchFixedString) < 0)
                TFrame11->ComboBox1->addItem(f->Parameters->Name(i));
    }
    const int n = TFrame11->ComboBox1->count();
    TFrame11->setVisible(n > 0);
    // Without parameters the slider is hidden, and Running is switched off so that no automatic
    // run goes on unseen.
    if (n == 0) {
        TFrame11->Model().Running = false;
        TFrame11->zettimer();
        return;
    }
    const int at = TFrame11->ComboBox1->findText(remembered, Qt::MatchFixedString);
    TFrame11->ComboBox1->setCurrentIndex(at >= 0 ? at : 0);
    // Setting the index in code does not send the activated signal, so the handler is called
    // directly.
    TFrame11ComboBox1Change();
    // A single parameter leaves nothing to choose, so its name appears in the label instead of the
    // list.
    TFrame11->ComboBox1->setVisible(n > 1);
    TFrame11->Label1->setVisible(n == 1);
    if (n == 1)
        TFrame11->Label1->setText(TFrame11->ComboBox1->itemText(0));
}

void TToenameform::TFrame11ComboBox1Change()
{
    tfunctie* f = Doc->Function;
    const int i = f && f->Parameters ? f->Parameters->IndexOf(TFrame11->ComboBox1->currentText()) : -1;
    if (i < 0)
        return;
    // The name is kept and not the index, so that tekening looks the parameter up again in
    // whatever function is current.
    SliderParameter = f->Parameters->Name(i);
    const tparam& prm = f->Parameters->Param(i);
    TFrame11->SetRange(true, prm.SliderFrom, prm.SliderTo, prm.SliderBegin);
}

void TToenameform::TFrame11Edit1Change()
{
    Extended v = 0;
    QString message;
    // A typed value counts only within the slider's range; an unchanged value does not redraw the
    // slider.
    if (TextToValue(TFrame11->Edit1->text(), v, message) && TFrame11->Model().Min <= v && v <= TFrame11->Model().Max
        && TFrame11->Model().Value != v) {
        TFrame11->Model().Value = v;
        TFrame11->teken();
    }
    // A change that arrives while tekening is drawing only updates the slider's value; tekening
    // notices it at its end. Clearing RecomputeRange keeps the axes still while the slider moves.
    if (!DrawingForSlider) {
        RecomputeRange = false;
        tekening();
    }
}

void TToenameform::tekening()
{
    tfunctie* f = Doc->Function;
    if (!f || !f->SliderMode)
        return;
    DrawingForSlider = true;
    const Extended v = TFrame11->Model().Value;
    const int i = f->Parameters ? f->Parameters->IndexOf(SliderParameter) : -1;
    if (i >= 0) {
        // The value goes to two places: SliderBegin, from which the slider starts when the
        // parameter is chosen again, and the compiled formula, where parameter 0 is constant 1.
        f->Parameters->Param(i).SliderBegin = v;
        f->Compiled.SetConstant(i + 1, v);
    }
    tekenf();
    ShowPicture();
    DrawingForSlider = false;
    // The value moved on during the drawing, so the picture is already behind and is drawn again.
    // This ends once the value stays equal to v. RecomputeRange is cleared again because tekenf
    // has set it.
    if (TFrame11->Model().Value != v) {
        RecomputeRange = false;
        tekening();
    }
}

// Brings picture, table and panel in line with the document's function. The group's height is set
// last, since it depends on the layout of the new formula.
void TToenameform::FormulaChanged()
{
    SyncModelFromFields();
    tekenf();
    DrawGrid1->viewport()->update();
    DrawingForSlider = false;
    ShowPicture();
    if (Doc->Function) {
        const bool table = IsTableFunction(*Doc->Function);
        GroupBox1->setTitle(table ? QStringLiteral("Tabel") : QStringLiteral("Voorschrift "));
        Formule1->HorzName = XName();
        Formule1->VertName = YName();
        SetWorkingFormula(tfunctie::CreateCopy(*Doc->Function));
    }
    bepaalposities();
}

void TToenameform::SpeedButton3Click()
{
    if (!Doc->List)
        return;
    Tdefform3 dialog(this);
    dialog.ParametersAllowed = true;
    dialog.ParametersExpanded = false;
    dialog.SliderParametersOnly = true;
    if (RunWorkingFormulaDialog(*Doc, dialog)) {
        Doc->List->ComputeAutoRange(true, Doc->Function, Model.Dx);
        // Comes before FormulaChanged, because tekenf asks whether the slider is visible and
        // running.
        vulschuiven();
    }
    FormulaChanged();
}

void TToenameform::SpeedButton14Click()
{
    if (RunWorkingTableDialog(*Doc, this))
        vulschuiven();
    if (Doc->Function)
        FormulaChanged();
}

void TToenameform::SpeedButton5Click()
{
    if (!Doc->List)
        return;
    if (EditWorkingAxes(*Doc, this)) {
        // The start follows the new left end of the axis. TableStart waits until tekenf has filled
        // View with the new range.
        numberedit2->SetExpressionText(Doc->List->Axes->XMinText);
        SyncModelFromFields();
        tekenf();
        ShowPicture();
        TableStart = View.XMin;
        DrawGrid1->viewport()->update();
    }
}

namespace {
// Nothing refers to this object; its constructor registers at program start how to make the window
// for tcIncrease.
const TAnalysisRegistration registration(tcIncrease, [](TWorkingDocument& doc) { return new TToenameform(doc); });
}
