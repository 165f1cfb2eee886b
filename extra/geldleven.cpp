// The two life tabs of the finance window: the valuation of a life-insurance contract
// and the survival graphs of the table in use.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "extra/geld.h"
#include "formula/numberedit.h"
#include "formula/numbertext.h"
#include "formula/painting.h"
#include "plotting/axes.h"
#include "plotting/numberline.h"
#include "plotting/plotview.h"

namespace {

constexpr TColor PaidInColour = 0xBAFEF5;  // "Inleg"
constexpr TColor PaidOutColour = 0xEEE1FF; // "Uitkering"
constexpr TColor TotalColour = 0xD5E8EA;   // "Totaal Contante waarde"

// The palette colour shows only because autoFillBackground is on. The box has no parent yet; it
// gets one when its layout is added to a page.
QGroupBox* ColouredGroup(const QString& title, TColor colour)
{
    auto* box = new QGroupBox(title);
    box->setAutoFillBackground(true);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, ColorFromTColor(colour));
    box->setPalette(pal);
    return box;
}

// The range keeps every age that reaches LifeContract through these boxes between 0 and 110.
QSpinBox* AgeSpin(int value)
{
    auto* spin = new QSpinBox;
    spin->setRange(0, 110);
    spin->setValue(value);
    return spin;
}

tnumberedit* Amount()
{
    auto* e = new tnumberedit;
    e->AssignValue(0);
    e->setMinimumWidth(80);
    return e;
}

// An absent value is shown as dots, so that it can't be mistaken for an amount of 0.
QString ValueText(const std::optional<Extended>& v)
{
    return v ? DecimalsText(*v, 2) : QStringLiteral("...");
}

// One contract in two grid rows: its title, the captions, and below them its amount,
// its ages and the values for man and woman.
void AddContract(QGridLayout* grid, int row, const QString& title, tnumberedit* amount, QSpinBox* from,
    const QString& fromCaption, QSpinBox* to, QLabel*& man, QLabel*& woman)
{
    auto* name = new QLabel(title);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    grid->addWidget(name, row, 0, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Bedrag")), row, 1);
    grid->addWidget(amount, row + 1, 1);
    // A contract without a starting or closing age passes null; its column then stays empty while
    // the value columns keep their places, so the contracts in one box line up.
    if (from) {
        grid->addWidget(new QLabel(fromCaption), row, 2);
        grid->addWidget(from, row + 1, 2);
    }
    if (to) {
        grid->addWidget(new QLabel(QStringLiteral("tot en met\njaar")), row, 3);
        grid->addWidget(to, row + 1, 3);
    }
    grid->addWidget(new QLabel(QStringLiteral("Contante waarde man")), row, 4);
    grid->addWidget(new QLabel(QStringLiteral("Contante Waarde vrouw")), row, 5);
    // The pointers are references to the form's own label members: the caller's fields are set
    // here, and berekenleven later writes the figures into them.
    man = new QLabel;
    woman = new QLabel;
    grid->addWidget(man, row + 1, 4);
    grid->addWidget(woman, row + 1, 5);
}

QGridLayout* ContractGrid(QGroupBox* box)
{
    auto* grid = new QGridLayout(box);
    grid->setVerticalSpacing(1);
    grid->setContentsMargins(6, 2, 6, 4);
    // Column 6 holds nothing and takes all spare width, which keeps columns 0 to 5 together on the
    // left.
    grid->setColumnStretch(6, 1);
    grid->setColumnMinimumWidth(4, 140);
    return grid;
}

} // namespace

// ---- "Levensverzekering" -------------------------------------------------------------------

QWidget* Tgeldform::BuildLifeInsuranceTab()
{
    // Builds the widgets with their starting values but connects nothing, so no signal carries
    // these values to LifeContract. ConnectLifeTabs resets that contract to its defaults, which
    // therefore have to match the numbers set here. It also uses these widgets, so it can run only
    // after this method.
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setSpacing(2);
    column->setContentsMargins(4, 2, 4, 2);

    auto* settings = new QGroupBox(QStringLiteral("Instellingen"));
    auto* grid = new QGridLayout(settings);
    LMDSpinEdit3 = AgeSpin(40);
    tnumberedit8 = new tnumberedit;
    tnumberedit8->setTospin(true);
    tnumberedit8->AssignValue(4);
    LMDSpinEdit4 = AgeSpin(40);
    ComboBox1 = new QComboBox;
    // The place in the list is the table number: ConnectLifeTabs hands the index straight to
    // SelectLifeTable, so the order of the items matters.
    ComboBox1->addItem(LifeTableName(0));
    ComboBox1->addItem(LifeTableName(1));
    grid->addWidget(new QLabel(QStringLiteral("Contante waarde nemen in jaar")), 0, 0);
    grid->addWidget(LMDSpinEdit3, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Interest percentage")), 0, 1);
    grid->addWidget(tnumberedit8, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Jaar van contractopmaak")), 0, 2);
    grid->addWidget(LMDSpinEdit4, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Gebruik de cijfers van")), 0, 3);
    grid->addWidget(ComboBox1, 1, 3);
    LifeNote = new QLabel(LifeTableApproximationNote);
    grid->addWidget(LifeNote, 2, 0, 1, 5);
    grid->setColumnStretch(4, 1);
    column->addWidget(settings);

    // The fields are made before the boxes because AddContract only places them. It takes two grid
    // rows for each contract, hence the row numbers 0, 2 and 4 below.
    tnumberedit6 = Amount();
    tnumberedit7 = Amount();
    tnumberedit9 = Amount();
    tnumberedit11 = Amount();
    tnumberedit10 = Amount();
    LMDSpinEdit5 = AgeSpin(40);
    LMDSpinEdit6 = AgeSpin(60);
    LMDSpinEdit7 = AgeSpin(70);
    LMDSpinEdit10 = AgeSpin(61);
    LMDSpinEdit11 = AgeSpin(110);
    LMDSpinEdit8 = AgeSpin(40);
    LMDSpinEdit9 = AgeSpin(65);

    auto* paidIn = ColouredGroup(QStringLiteral("Inleg"), PaidInColour);
    QGridLayout* in = ContractGrid(paidIn);
    // A single premium has no ages, so both age fields are null.
    AddContract(in, 0, QStringLiteral("Eenmalige premie betalen"), tnumberedit6, nullptr, QString(), nullptr, Label33,
        Label34);
    AddContract(in, 2, QStringLiteral("Pensioen Premie"), tnumberedit7, LMDSpinEdit5, QStringLiteral("van jaar"),
        LMDSpinEdit6, Label37, Label38);
    column->addWidget(paidIn);

    auto* paidOut = ColouredGroup(QStringLiteral("Uitkering"), PaidOutColour);
    QGridLayout* out = ContractGrid(paidOut);
    AddContract(out, 0, QStringLiteral("Eenmalige uitkering bij leven"), tnumberedit9, LMDSpinEdit7,
        QStringLiteral("Uitkeren in jaar"), nullptr, Label41, Label42);
    AddContract(out, 2, QStringLiteral("Lijfrente"), tnumberedit11, LMDSpinEdit10, QStringLiteral("van jaar"),
        LMDSpinEdit11, Label52, Label53);
    AddContract(out, 4, QStringLiteral("Eenmalige uitkering bij overlijden"), tnumberedit10, LMDSpinEdit8,
        QStringLiteral("van jaar"), LMDSpinEdit9, Label45, Label46);
    column->addWidget(paidOut);

    auto* total = ColouredGroup(QStringLiteral("Totaal Contante waarde"), TotalColour);
    auto* totals = new QGridLayout(total);
    totals->addWidget(new QLabel(QStringLiteral("Contante waarde man")), 0, 0);
    totals->addWidget(new QLabel(QStringLiteral("Contante Waarde vrouw")), 0, 1);
    Label67 = new QLabel;
    Label68 = new QLabel;
    totals->addWidget(Label67, 1, 0);
    totals->addWidget(Label68, 1, 1);
    totals->setColumnStretch(2, 1);
    column->addWidget(total);
    column->addStretch(1);
    return page;
}

// Values the whole contract again and rewrites all the figures on the tab. A handler that changes
// the interest or the table has to call ComputeCommutationValues first, as those in
// ConnectLifeTabs do.
void Tgeldform::berekenleven()
{
    // Without values every figure shows "...": a stale number beside new inputs misleads.
    const auto computed = ValueLifeContract(LifeContract);
    const TLifeValues values = computed.value_or(TLifeValues{});
    const bool valued = computed.has_value();
    // The single premium is a plain number and not an optional, so an absent valuation has to be
    // tested here; the other figures turn into dots through ValueText. Man and woman share this
    // one figure.
    const QString single = valued ? DecimalsText(values.SinglePremium, 2) : QStringLiteral("...");
    Label33->setText(single);
    Label34->setText(single);
    // The arrays are indexed by sex, 1 for man and 2 for woman; element 0 is not shown.
    const auto show = [](QLabel* man, QLabel* woman, const std::optional<Extended>* v) {
        man->setText(ValueText(v[1]));
        woman->setText(ValueText(v[2]));
    };
    show(Label37, Label38, values.Premiums);
    show(Label41, Label42, values.Payment);
    show(Label52, Label53, values.Annuity);
    show(Label45, Label46, values.DeathPayment);
    show(Label67, Label68, values.Total);
}

// ---- "Overlevingsgrafieken" -------------------------------------------------------------------

QWidget* Tgeldform::BuildSurvivalTab()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto* Panel7 = new QWidget;
    auto* top = new QHBoxLayout(Panel7);
    LMDCheckGroup1 = new QGroupBox(QStringLiteral("Sexe"));
    auto* sexes = new QVBoxLayout(LMDCheckGroup1);
    CheckMannen = new QCheckBox(QStringLiteral("Mannen"));
    CheckVrouwen = new QCheckBox(QStringLiteral("Vrouwen"));
    CheckMannen->setChecked(true);
    CheckVrouwen->setChecked(true);
    sexes->addWidget(CheckMannen);
    sexes->addWidget(CheckVrouwen);
    top->addWidget(LMDCheckGroup1);

    auto* kinds = new QGroupBox(QStringLiteral("Soort grafiek"));
    auto* kindBox = new QGridLayout(kinds);
    // The position of a caption is the kind number used by SurvivalChoice, by the colours of the
    // graph and by SelectedCurve. Reordering the captions would put a box in front of another
    // curve.
    const char* captions[4] = {"Overlevingsgrafiek", "Sterfte per jaar", "Percentage per jaar dat sterft",
        "Marginale overlevingsgrafiek"};
    for (int k = 0; k < 4; ++k) {
        LMDCheckBox[k] = new QCheckBox(QString::fromUtf8(captions[k]));
        // Fills the grid by column: kinds 0 and 1 come under each other on the left, 2 and 3 on
        // the right.
        kindBox->addWidget(LMDCheckBox[k], k % 2, k / 2);
    }
    LMDCheckBox[scSurvivors]->setChecked(true);
    top->addWidget(kinds);

    auto* expectancy = new QGroupBox(QStringLiteral("Marginale verwachte levensduur"));
    auto* expectancyBox = new QGridLayout(expectancy);
    Label64 = new QLabel;
    Label62 = new QLabel;
    expectancyBox->addWidget(new QLabel(QStringLiteral("Mannen")), 0, 0);
    expectancyBox->addWidget(Label64, 0, 1);
    expectancyBox->addWidget(new QLabel(QStringLiteral("Vrouwen")), 1, 0);
    expectancyBox->addWidget(Label62, 1, 1);
    top->addWidget(expectancy);

    auto* marginal = new QGroupBox(QStringLiteral("Marginale leeftijd"));
    auto* marginalBox = new QVBoxLayout(marginal);
    LMDSpinEdit12 = new QSpinBox;
    // The box accepts more than the graph uses: the handler in ConnectLifeTabs skips 0 and clamps
    // the rest before it reaches MarginalAge.
    LMDSpinEdit12->setRange(0, 9999);
    LMDSpinEdit12->setValue(MarginalAge);
    marginalBox->addWidget(LMDSpinEdit12);
    top->addWidget(marginal);
    top->addStretch(1);
    column->addWidget(Panel7);
    SurvivalNote = new QLabel(LifeTableApproximationNote);
    SurvivalNote->setContentsMargins(6, 0, 0, 0);
    column->addWidget(SurvivalNote);
    PaintBox4 = new TPlotView(page);
    PaintBox4->setMinimumSize(100, 100);
    column->addWidget(PaintBox4, 1);
    return page;
}

// Reads the boxes at the moment of the call. Drawing, picking a curve and tracing all take their
// choice from here, so they work with the same set of curves. Sexes uses 1 for men and 2 for
// women.
TSurvivalChoice Tgeldform::SurvivalChoice() const
{
    TSurvivalChoice c;
    c.Sexes[1] = CheckMannen->isChecked();
    c.Sexes[2] = CheckVrouwen->isChecked();
    for (int k = 0; k < 4; ++k)
        c.Kinds[k] = LMDCheckBox[k]->isChecked();
    c.MarginalAge = MarginalAge;
    return c;
}

// Sets up the starting state and ties the inputs of both life tabs to it; both tabs must have been
// built. The changes follow one path: store the input, compute again what depends on it, then
// refresh the figures or the graph.
void Tgeldform::ConnectLifeTabs()
{
    // The model is the program's; this window starts it on the table its list shows.
    SelectLifeTable(0);
    LifeContract = TLifeContract();
    ComputeCommutationValues(LifeContract.Interest);

    connect(tnumberedit8, &tnumberedit::OnChange, this, [this] {
        // While the text is not a correct number the last good interest stays in force, and so do
        // the figures based on it.
        if (!tnumberedit8->correct)
            return;
        LifeContract.Interest = tnumberedit8->value;
        ComputeCommutationValues(LifeContract.Interest);
        berekenleven();
        tekenoverlevingsgrafiek();
    });
    RefuseMinus(tnumberedit8);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The table is chosen before the commutation values are computed, and those before the
        // contract is valued; another order would value the contract with figures of the previous
        // table.
        SelectLifeTable(index);
        ComputeCommutationValues(LifeContract.Interest);
        berekenleven();
        tekenoverlevingsgrafiek();
    });
    // The inner lambda keeps a reference to a field of LifeContract itself, not to a local, so it
    // stays valid after this method returns. It relies on LifeContract being a member that is
    // assigned in place and never moved elsewhere.
    const auto age = [this](QSpinBox* spin, int& store) {
        connect(spin, &QSpinBox::valueChanged, this, [this, &store](int v) {
            store = v;
            berekenleven();
        });
    };
    age(LMDSpinEdit3, LifeContract.ValuationAge);
    age(LMDSpinEdit4, LifeContract.ContractAge);
    age(LMDSpinEdit5, LifeContract.PremiumFrom);
    age(LMDSpinEdit6, LifeContract.PremiumTo);
    age(LMDSpinEdit7, LifeContract.PaymentAge);
    age(LMDSpinEdit10, LifeContract.AnnuityFrom);
    age(LMDSpinEdit11, LifeContract.AnnuityTo);
    age(LMDSpinEdit8, LifeContract.DeathFrom);
    age(LMDSpinEdit9, LifeContract.DeathTo);
    // Works like `age`, but an incorrect text leaves the stored amount and the shown values
    // unchanged.
    const auto amount = [this](tnumberedit* field, Extended& store) {
        connect(field, &tnumberedit::OnChange, this, [this, field, &store] {
            if (!field->correct)
                return;
            store = field->value;
            berekenleven();
        });
        RefuseMinus(field);
    };
    amount(tnumberedit6, LifeContract.SinglePremium);
    amount(tnumberedit7, LifeContract.Premium);
    amount(tnumberedit9, LifeContract.Payment);
    amount(tnumberedit11, LifeContract.Annuity);
    amount(tnumberedit10, LifeContract.DeathPayment);
    // Fills the labels for the first time, since no input has changed yet.
    berekenleven();

    for (QCheckBox* sex : {CheckMannen, CheckVrouwen})
        connect(sex, &QCheckBox::toggled, this, [this] {
            // SelectedCurve is a kind number without a sex, so it survives switching off one sex.
            // With both off no curve is left to trace, and -1 stands for no selection.
            if (!CheckMannen->isChecked() && !CheckVrouwen->isChecked())
                SelectedCurve = -1;
            tekenoverlevingsgrafiek();
        });
    for (int k = 0; k < 4; ++k)
        connect(LMDCheckBox[k], &QCheckBox::toggled, this, [this, k] {
            // Switching the selected kind drops the selection, so the trace does not follow a
            // curve that has just been hidden.
            if (k == SelectedCurve)
                SelectedCurve = -1;
            tekenoverlevingsgrafiek();
        });
    connect(LMDSpinEdit12, &QSpinBox::valueChanged, this, [this](int v) {
        // A 0 is ignored: the graph keeps the previous marginal age.
        if (v > 0) {
            MarginalAge = ClampMarginalAge(v);
            tekenoverlevingsgrafiek();
        }
    });
    PaintBox4->OnResize = [this] { tekenoverlevingsgrafiek(); };
    connect(PaintBox4, &TPlotView::mousePressed, this, [this](QPoint pos) { lmdcheckx4MouseDown(pos); });
    connect(PaintBox4, &TPlotView::mouseMoved, this, [this](QPoint pos) { zettraceleven(pos.x()); });
}

// Draws axes and curves on the Base layer and refreshes the two life expectancies. It also stores
// SurvivalMap and SurvivalLimit, which the mouse methods use to turn pixels into ages and
// percentages, so these fit the size of the latest drawing.
void Tgeldform::tekenoverlevingsgrafiek()
{
    if (!PaintBox4)
        return;
    const int h = LineHeight;
    PaintBox4->ResizeLayers();
    const int width = PaintBox4->Base.width(), height = PaintBox4->Base.height();
    QPainter p(&PaintBox4->Base);
    p.setFont(font());
    p.setPen(Qt::black);
    t_as line;
    line.Min = 0;
    line.Max = 100;
    line.Step = 20;
    line.Divisions = 5;
    line.Horizontal = false;
    // The margins are counted in text lines: with h = 16 and a height of 400 the percentage axis
    // runs from y = 32 to y = 336, leaving 64 pixels below for the ages.
    line.Y2 = height - 4 * h;
    line.Y1 = 2 * h;
    line.X1 = line.X2 = line.LabelWidth(p) + h;
    line.Draw(p, true, true, QStringLiteral("Percentage"));
    const int base = line.Y2, right = width - 5 * h;
    p.drawLine(line.X1, base, right, base);
    // Built from the ends of the axes just drawn and kept in the member, so that drawing and mouse
    // hits share one scale.
    SurvivalMap = SurvivalMapping(line.X1, right, line.Y1, base);
    SurvivalLimit = height - 4 * h; // labels stay above the age axis
    const TSurvivalMapping& m = SurvivalMap;
    const QFontMetrics fm = p.fontMetrics();
    for (int a = 0; a <= 105; ++a) {
        const int x = m.Px(a);
        // Tens get a tick of 10 pixels and a number, other fives 5 pixels, the rest 2: age 30 has
        // 10, age 35 has 5 and age 36 has 2.
        const int length = a % 10 == 0 ? 10 : a % 5 == 0 ? 5 : 2;
        p.drawLine(x, base, x, base + length);
        if (a % 10 == 0) {
            const QString s = QString::number(a);
            p.drawText(x - fm.horizontalAdvance(s) / 2, base + 10 + fm.ascent(), s);
        }
    }
    const QString ages = QStringLiteral("Leeftijd");
    p.drawText(m.Px(105) - fm.horizontalAdvance(ages), base + 20 + fm.ascent(), ages);

    const auto expectancy = [this](int sex) {
        const auto e = MarginalLifeExpectancy(sex, MarginalAge);
        return e ? DecimalsText(*e, 1) : QStringLiteral("...");
    };
    Label64->setText(expectancy(1));
    Label62->setText(expectancy(2));

    static const TColor colours[4] = {clBlack, clRed, clBlue, clFuchsia};
    const TSurvivalChoice choice = SurvivalChoice();
    // Each step draws the piece from a to a + 1, so 104 is the last start and the curves end at
    // 105.
    for (int a = 0; a <= 104; ++a)
        for (int sex = 1; sex <= 2; ++sex) {
            if (!choice.Sexes[sex])
                continue;
            for (int kind = 0; kind < 4; ++kind) {
                if (!choice.Kinds[kind])
                    continue;
                const auto v1 = SurvivalValue(kind, sex, a, MarginalAge);
                const auto v2 = SurvivalValue(kind, sex, a + 1, MarginalAge);
                p.setPen(ColorFromTColor(colours[kind]));
                // The marginal curve gets a vertical line from the age axis up to its value at the
                // clamped marginal age. It needs only v1, so it is drawn even if the next value is
                // absent.
                if (kind == scMarginal && v1 && a == ClampMarginalAge(MarginalAge))
                    p.drawLine(m.Px(a), base, m.Px(a), m.Py(*v1));
                // A piece needs both ends: if the value at 50 is absent, the pieces 49 to 50 and
                // 50 to 51 are left out and the curve shows a gap.
                if (v1 && v2)
                    p.drawLine(m.Px(a), m.Py(*v1), m.Px(a + 1), m.Py(*v2));
            }
        }
    p.setPen(Qt::black);
    // The painter is closed before ShowBase uses the layer it was drawing on.
    p.end();
    PaintBox4->ShowBase();
    // ShowBase has put up a picture without trace labels; clearing the flag lets the next mouse
    // move draw them again, even at the same age.
    TraceShown = false;
}

void Tgeldform::lmdcheckx4MouseDown(QPoint pos)
{
    // Another curve may be chosen at the same age. Without this reset zettraceleven would return
    // early and keep the labels of the previous curve.
    TraceShown = false;
    SelectedCurve = NearestCurve(SurvivalChoice(), SurvivalMap.AgeAt(pos.x()), SurvivalMap.PercentAt(pos.y()));
}

void Tgeldform::zettraceleven(int x)
{
    const int age = SurvivalMap.AgeAt(x);
    // Several pixels can share one age. While the mouse stays within it, the labels remain as they
    // are and nothing is repainted.
    if (TraceShown && tracebutton->isChecked() && age == LastTracePosition)
        return;
    if (SelectedCurve < 0)
        return;
    // With tracing off, the labels are wiped once; later moves find TraceShown false and leave the
    // picture alone.
    if (!tracebutton->isChecked()) {
        if (TraceShown) {
            TraceShown = false;
            PaintBox4->ShowBase();
        }
        return;
    }
    TraceShown = true;
    // Restores the picture without labels before new ones are drawn on Screen; otherwise the
    // labels of earlier positions would pile up. Base itself is not touched, so moving the mouse
    // never needs the curves drawn again.
    PaintBox4->ShowBase();
    LastTracePosition = age;
    const int h = LineHeight;
    QPainter p(&PaintBox4->Screen);
    p.setFont(font());
    const auto labels = LaySurvivalLabels(p.fontMetrics(), SurvivalChoice(), SelectedCurve, x, SurvivalMap, h,
        PaintBox4->width(), PaintBox4->height(), SurvivalLimit);
    // There may be no labels at all, or a label for only one sex; whatever is absent is skipped
    // and the plain graph stays visible.
    if (labels) {
        for (const auto* label : {&labels->Men, &labels->Women})
            if (*label)
                DrawLabelBox(p, (*label)->Box, (*label)->Text, h / 4);
    }
    p.end();
    PaintBox4->update();
}
