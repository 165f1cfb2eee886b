/*
 * Builds the growth window and keeps its formula, percentage box and graph in step with two number
 * fields. A change in a field runs its handler, which corrects negative input and calls
 * maakformule; that builds and compiles the formula, stores it as item 0 of Document and lets
 * tekenf draw it. The axes live in Document, while the shared GrowthAxes holds a copy from which
 * the next window starts. prepareform has to run after construction, since until then Document
 * holds no formula and nothing is drawn.
 */
#include "topics/groei.h"

#include <cmath>

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numberedit.h"
#include "formula/profile.h"
#include "plotting/axisdialogs.h"
#include "plotting/compilefun.h"
#include "plotting/functielijst.h"
#include "plotting/plotfunction.h"
#include "plotting/plotview.h"
#include "shell/registry.h"
#include "topics/growthmodel.h"
#include "topics/topicaxes.h"

namespace {
constexpr TColor DisplayColour = 0xDDDDDD; // light grey RGB(221, 221, 221)

QFont BoldArial(int pixels)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(true);
    return f;
}

// Radio buttons exclude each other within one parent, so each group gets its own independent pair.
// "Uit" is checked before any signal is connected, so no handler runs during the setup. The
// returned layout takes the widgets that the pair shows or hides.
QVBoxLayout* OnOffGroup(QGroupBox* group, QRadioButton*& on, QRadioButton*& off)
{
    auto* box = new QVBoxLayout(group);
    auto* buttons = new QHBoxLayout;
    on = new QRadioButton(QStringLiteral("Aan"), group);
    off = new QRadioButton(QStringLiteral("Uit"), group);
    off->setChecked(true);
    buttons->addWidget(on);
    buttons->addWidget(off);
    box->addLayout(buttons);
    return box;
}
} // namespace

// Each setting falls back on its own default when there is no profile; an axis name also does so
// when the profile leaves it empty.
std::unique_ptr<t_assen> NewGrowthAxes()
{
    const tinstelobject* p = CurrentProfile;
    auto axes = t_assen::CreateFromBounds(QStringLiteral("-2"), QString(), p ? p->set_groei_van : QStringLiteral("-0.5"),
        p ? p->set_groei_tot : QStringLiteral("5"));
    axes->HorzName = p && !p->set_groei_naamxas.isEmpty() ? p->set_groei_naamxas : QStringLiteral("t");
    axes->VertName = p && !p->set_groei_naamyas.isEmpty() ? p->set_groei_naamyas : QStringLiteral("h");
    return axes;
}

Tgroeiform::Tgroeiform(QWidget* parent) : TTopicForm(HelpContextGrowth, parent)
{
    setObjectName(QStringLiteral("groeiform"));
    SpeedButton6 = AddToolButton(QStringLiteral("Positief"), QStringLiteral("Alleen positieve as"), [this] {
        tekenf();
    }, true);
    SpeedButton1 = AddToolButton(QStringLiteral("Groeifactor"), QStringLiteral("Groeifactor"), [this] { tekenf(); },
        true);
    SpeedButton5 = AddToolButton(QStringLiteral("Assen"), QStringLiteral("Assen instellen"), [this] {
        SpeedButton5Click();
    });

    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    PaintBox1 = new TPlotView(central);
    PaintBox1->setMinimumSize(100, 100);
    row->addWidget(PaintBox1, 1);
    Panel2 = new QWidget(central);
    Panel2->setFixedWidth(160);
    row->addWidget(Panel2);
    auto* panel = new QVBoxLayout(Panel2);
    panel->setContentsMargins(2, 2, 2, 2);

    FormulaGroup = new QGroupBox(QStringLiteral("Voorschrift "), Panel2);
    auto* formulaBox = OnOffGroup(FormulaGroup, RadioButton1, RadioButton2);
    formule1 = new Tformule(FormulaGroup);
    formule1->setKanchange(false);
    formule1->border = false;
    formule1->Color = DisplayColour;
    formule1->setFont(BoldArial(15));
    // The formula is for display here: it takes no focus, and mouse events pass through it to the
    // group behind.
    formule1->setFocusPolicy(Qt::NoFocus);
    formule1->setAttribute(Qt::WA_TransparentForMouseEvents);
    formulaBox->addWidget(formule1, 0, Qt::AlignLeft);
    panel->addWidget(FormulaGroup);

    NumbersGroup = new QGroupBox(Panel2);
    auto* numbers = OnOffGroup(NumbersGroup, RadioButton3, RadioButton4);
    Label1 = new QLabel(QStringLiteral("Beginwaarde"), NumbersGroup);
    numberedit1 = new tnumberedit(NumbersGroup);
    Label2 = new QLabel(QStringLiteral("Groeifactor"), NumbersGroup);
    numberedit2 = new tnumberedit(NumbersGroup);
    for (tnumberedit* e : {numberedit1, numberedit2}) {
        e->setFont(BoldArial(15)); // the window's font in place of the old symbol font
        e->installEventFilter(this);
    }
    numbers->addWidget(Label1);
    numbers->addWidget(numberedit1);
    numbers->addWidget(Label2);
    numbers->addWidget(numberedit2);
    panel->addWidget(NumbersGroup);

    IncreaseGroup = new QGroupBox(QStringLiteral("Toename in %"), Panel2);
    auto* increase = OnOffGroup(IncreaseGroup, RadioButton5, RadioButton6);
    Shape2 = new QWidget(IncreaseGroup);
    Shape2->setAutoFillBackground(true);
    Shape2->setFixedHeight(30);
    auto* shapeBox = new QHBoxLayout(Shape2);
    shapeBox->setContentsMargins(6, 4, 6, 4);
    Label4 = new QLabel(Shape2);
    Label4->setAutoFillBackground(true);
    QPalette grey = Label4->palette();
    grey.setColor(QPalette::Window, ColorFromTColor(DisplayColour));
    Label4->setPalette(grey);
    Label4->setFont(BoldArial(15));
    shapeBox->addWidget(Label4);
    increase->addWidget(Shape2);
    panel->addWidget(IncreaseGroup);
    panel->addStretch(1);
    setCentralWidget(central);

    // A switch toggles both buttons of a pair, so ShowGroups runs twice; it sets the visibility
    // from the current state, so the repeat changes nothing.
    for (QRadioButton* b : {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5, RadioButton6})
        connect(b, &QRadioButton::toggled, this, [this] { ShowGroups(); });
    connect(numberedit1, &tnumberedit::OnChange, this, [this] { getalEdit1Change(); });
    connect(numberedit2, &tnumberedit::OnChange, this, [this] { getalEdit2Change(); });
    // A resize may arrive before a formula exists; the guards at the top of tekenf catch that.
    PaintBox1->OnResize = [this] { tekenf(); };

    // FormCreate
    Document = tfunctielijst::Create();
    // The window works on its own copy, so the shared axes change at one place only, when the axes
    // dialog is accepted. The first window creates them.
    if (GrowthAxes) {
        Document->Axes = t_assen::CreateCopy(*GrowthAxes);
    } else {
        Document->Axes = NewGrowthAxes();
        GrowthAxes = t_assen::CreateCopy(*Document->Axes);
    }
    setWindowTitle(CaptionPrefix + QStringLiteral("Groeigrafiek"));
    ShowGroups();
}

Tgroeiform::~Tgroeiform() = default;

void Tgroeiform::prepareform()
{
    PrepareFrame();
    // Until this is set, a change of the factor leaves the box and the percentage alone.
    factorHandlerArmed_ = true;
    const tinstelobject* p = CurrentProfile;
    numberedit2->AssignValue(p ? p->set_toename_groei : 1.2);
    numberedit1->AssignValue(p ? p->set_constant_groei : 2);
    // Called directly so that the percentage and formula are set whether or not the assignment
    // above reported a change. zetshape follows once more because it needs both fields to be
    // valid.
    getalEdit2Change();
    numberedit2->SetIncrement(0.1);
    numberedit1->SetIncrement(1);
    zetshape();
    maakformule();
    ShowGroups();
}

// Hiding the fields does not switch them off: maakformule and tekenf go on reading their contents.
void Tgroeiform::ShowGroups()
{
    formule1->setVisible(RadioButton1->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, numberedit1, Label2, numberedit2})
        w->setVisible(RadioButton3->isChecked());
    Shape2->setVisible(RadioButton5->isChecked());
}

// Also runs while a field holds invalid text; tekenf then declines to draw, so the last good graph
// stays on the base picture.
void Tgroeiform::maakformule()
{
    if (!Document)
        return;
    const QString h = Document->Axes->HorzName, v = Document->Axes->VertName;
    formule1->SetFunction(GrowthFormula(v, h, numberedit1->text(), numberedit2->text()));
    formule1->MeasureFont();
    formule1->updateGeometry();
    // The panel grows with the formula but does not shrink back here. At its starting width of
    // 160, a formula wider than 130 pixels makes it grow.
    if (Panel2->width() < formule1->GetFormulaWidth() + 30)
        Panel2->setFixedWidth(formule1->GetFormulaWidth() + 30);
    // A copy is compiled and handed to Document, so the displayed formula keeps its own tree.
    auto f = tfunctie::CreateCopy(formule1->EditedFunction());
    CompileFunction(*f, *Document->Axes, false);
    // Later formulas replace item 0, which tekenf and the event handler rely on. The automatic
    // range is computed for the first formula only, so typing another number keeps the vertical
    // scale and the graphs can be compared.
    if (Document->Count() > 0) {
        Document->Delete(0);
        Document->Insert(0, std::move(f));
    } else {
        tfunctie* added = Document->Add(std::move(f));
        Document->ComputeAutoRange(false, added, 1);
    }
    tekenf();
}

TColor Tgroeiform::BoxColour() const
{
    return TColorFromColor(Shape2->palette().color(QPalette::Window));
}

void Tgroeiform::zetshape()
{
    // With an invalid number in either field the box keeps its last colour and title.
    if (!numberedit1->correct || !numberedit2->correct)
        return;
    // A negative factor is reset before the state is read, so the box then shows the decrease that
    // belongs to 0. This write can report a change and re-enter getalEdit2Change, which is why
    // that handler disarms itself first.
    if (numberedit2->value < 0)
        numberedit2->SetNumberText(0);
    const TGrowthBox box = GrowthBoxState(numberedit2->value);
    QPalette pal = Shape2->palette();
    pal.setColor(QPalette::Window, ColorFromTColor(box.Colour));
    Shape2->setPalette(pal);
    IncreaseGroup->setTitle(box.Caption);
}

// The key filter stops a typed minus sign, but a negative number can also come in by pasting; it
// is set to 0 here.
void Tgroeiform::getalEdit1Change()
{
    if (numberedit1->correct && numberedit1->value < 0)
        numberedit1->SetNumberText(0);
    maakformule();
}

void Tgroeiform::getalEdit2Change()
{
    if (factorHandlerArmed_) {
        factorHandlerArmed_ = false; // zetshape may write the field again
        zetshape();
        // An unfinished number leaves the old percentage standing.
        if (numberedit2->correct)
            Label4->setText(GrowthPercentText(numberedit2->text(), numberedit2->IsPlainNumber(), numberedit2->value));
        factorHandlerArmed_ = true;
    }
    // Outside the guarded block, so the formula is rebuilt on every change, also on one caused by
    // zetshape.
    maakformule();
}

// Returning true swallows the key before the field sees it. The minus sign is refused for the
// start amount only; in the factor field it can be typed, for instance inside an expression.
bool Tgroeiform::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == numberedit1 || watched == numberedit2)) {
        auto* field = static_cast<tnumberedit*>(watched);
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (watched == numberedit1 && text == QStringLiteral("-"))
            return true;
        // Digits stop at numbers above 1e11; a field that holds no number takes them.
        const bool holdsNumber = !field->IsBlank() && field->value != NoValue;
        // With 200000000000 in the field another digit is refused, while Backspace still works
        // because its text is not a digit.
        if (text.size() == 1 && text[0].isDigit() && holdsNumber && std::fabs(double(field->value)) > 1e11)
            return true;
    }
    return TTopicForm::eventFilter(watched, event);
}

bool Tgroeiform::event(QEvent* event)
{
    // Activation before prepareform finds an empty Document and is passed on without rebuilding
    // anything.
    if (event->type() == QEvent::WindowActivate && Document && Document->Count() > 0)
        maakformule();
    return TTopicForm::event(event);
}

// Draws from back to front on the base picture: frame, axes, curve, then the growth steps. It
// returns before touching the picture when there is no formula or a field is invalid.
void Tgroeiform::tekenf()
{
    if (!Document || Document->Count() == 0 || !numberedit1->correct || !numberedit2->correct)
        return;
    tfunctie* f = Document->Function(0);
    if (!f)
        return;
    const bool positive = SpeedButton6->isChecked();
    // Written on each drawing, so releasing the button takes the limit at 0 away again.
    f->DomainFrom = positive ? 0 : -NoValue;
    t_assen& axes = *Document->Axes;
    PaintBox1->ResizeLayers();
    const int w = PaintBox1->Base.width(), h = PaintBox1->Base.height();
    QPainter p(&PaintBox1->Base);
    p.setFont(PaintBox1->font());
    const int r = QFontMetrics(p.font()).height() / 4;
    p.setPen(Qt::black);
    // An outline drawn with a thin pen is one pixel larger than the given size, hence the minus 1
    // to keep the right and bottom edges inside.
    p.drawRect(0, 0, w - 1, h - 1);
    bool logX = false, logY = false;
    axes.ComputeTicks(w, h, axes.XMin, axes.XMax, axes.YMin, axes.YMax, false, false, logX, logY);
    // Draw has to come before the curve and the steps, as it fills in Mapping and Placement, which
    // both of them use.
    axes.Draw(w, h, p, axes.XMin, axes.XMax, axes.YMin, axes.YMax, false, false, Mapping, Placement);
    p.setPen(QPen(Qt::black, CurrentProfile ? std::max(1, CurrentProfile->diktegrafiek) : 1));
    if (f->Compiled.HasCode())
        PlotFunction(*f, w, h, Placement.LeftMargin, Placement.BottomMargin, p, axes.XMin, axes.XMax, axes.YMin,
            axes.YMax, Mapping, false, false, clBlack, axes.XMin, axes.XMax);
    if (SpeedButton1->isChecked() && f->Compiled.HasCode()) {
        // A factor of exactly 1 takes the red branch, though its vertical lines have no length.
        const QColor colour = numberedit2->value > 1 ? QColor(0, 128, 0) : QColor(Qt::red);
        const auto px = [&](Extended x) { return RoundToPixel(Mapping.XScale * x + Mapping.XOffset); };
        const auto py = [&](Extended y) { return RoundToPixel(Mapping.YScale * y + Mapping.YOffset); };
        // With start 2 and factor 1.5 the step at 0 runs level from (0, 2) to (1, 2) and then up
        // to (1, 3). The dot comes after the level line so that it lies on top of it.
        for (const TGrowthStep& s : GrowthSteps(*f, axes.XMin, axes.XMax, axes.YMax, positive)) {
            p.setPen(QPen(Qt::cyan, 1));
            p.drawLine(px(s.X), py(s.Y0), px(s.X + 1), py(s.Y0));
            p.setPen(QPen(colour, 1));
            p.setBrush(colour);
            p.drawEllipse(QPoint(px(s.X), py(s.Y0)), r, r);
            p.drawLine(px(s.X + 1), py(s.Y0), px(s.X + 1), py(s.Y1));
        }
    }
    // Painting has to end before the picture is shown, since the painter still holds it.
    p.end();
    PaintBox1->ShowBase();
}

void Tgroeiform::SpeedButton5Click()
{
    TasgetalForm form(this);
    // The dialog edits a copy, so cancelling leaves the window and the shared axes as they were.
    form.Axes = t_assen::CreateCopy(*Document->Axes);
    form.PresetButtons[4]->hide();
    if (form.ShowModal() != mrOk || !form.Axes)
        return;
    Document->Axes = t_assen::CreateCopy(*form.Axes);
    GrowthAxes = t_assen::CreateCopy(*form.Axes);
    // The formula is rebuilt first because it contains the axis names and is compiled against the
    // new axes. Only then can the automatic range be computed from it, and since that may change
    // the scale, the graph is drawn once more.
    maakformule();
    Document->ComputeAutoRange(false, nullptr, 1);
    tekenf();
}

QImage Tgroeiform::ClipboardPicture() const
{
    return PaintBox1->Picture(false);
}

QImage Tgroeiform::PrintPicture() const
{
    return PaintBox1->Picture(false);
}

namespace {
// Constructing this static object at program start registers the function that opens the window.
// prepareform goes before ShowModal so that the window appears with its formula ready.
const TTopicRegistration registration(tcGrowth, [](TTopicCode) {
    auto* window = new Tgroeiform();
    window->prepareform();
    window->ShowModal(true);
});
} // namespace
