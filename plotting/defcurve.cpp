/*
 * Runs the dialog that defines a curve by two formulas in one variable, a range for that variable
 * and the parameters the formulas use. LoadCurve fills the editors from a curve, prepareform sets
 * up the window and StoreCurve writes the result back. In between, an edit or key press reparses a
 * formula through CheckFormula, which replaces its parameter list. Values from the grid survive
 * because updatetotal saves them in KnownParameters before the parse and combineerparameters
 * brings them back after it. On closing, FormCloseQuery checks formulas and range, gives both
 * formulas the same parameter values and compiles them.
 */
#include "plotting/defcurve.h"

#include <algorithm>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "formula/formule.h"
#include "formula/globals.h"
#include "formula/helppages.h"
#include "formula/numberedit.h"
#include "formula/profile.h"
#include "plotting/axes.h"
#include "plotting/compilefun.h"
#include "plotting/functielijst.h"
#include "plotting/kromme.h"

namespace {

// The one source for the curve's variable name: parsing, the labels and ParameterAxes all take it
// from here, so they cannot disagree.
const QString& CurveParameterName() { return DefaultText::T; }

// The keys of one formula: digits, point, the four operations, the structures, pi,
// the three angle functions, t and clear. Names of the x(t) keys, then of the y(t)
// keys.
std::vector<TKeyDef> CurveKeys(bool forY)
{
    using C = QString;
    // One row serves both keypads: x and y are the key's two names, the other fields are shared,
    // so a change of place or caption applies to both.
    struct K {
        const char* x;
        const char* y;
        C caption;
        int tag, row, col;
        C hint = C();
    };
    // Column numbers 5, 8, 12 and 16 stay unused and divide the groups: digits in 0 to 4,
    // operations in 6 and 7, and so on.
    const std::vector<K> keys = {
        {"SpeedButton31", "SpeedButton18", C("1"), 0, 0, 0}, {"SpeedButton35", "SpeedButton19", C("2"), 0, 0, 1},
        {"SpeedButton36", "SpeedButton34", C("3"), 0, 0, 2}, {"SpeedButton42", "SpeedButton46", C("4"), 0, 0, 3},
        {"SpeedButton44", "SpeedButton48", C("5"), 0, 0, 4}, {"SpeedButton43", "SpeedButton47", C("6"), 0, 1, 0},
        {"SpeedButton22", "SpeedButton14", C("7"), 0, 1, 1}, {"SpeedButton25", "SpeedButton15", C("8"), 0, 1, 2},
        {"SpeedButton26", "SpeedButton16", C("9"), 0, 1, 3}, {"SpeedButton38", "SpeedButton37", C("0"), 0, 1, 4},
        {"SpeedButton24", "SpeedButton13", C("+"), 101, 0, 6}, {"SpeedButton39", "SpeedButton41", C("\u2212"), 102, 0, 7},
        {"SpeedButton40", "SpeedButton45", C("\u00D7"), 103, 1, 6}, {"SpeedButton20", "SpeedButton12", C("/"), 106, 1, 7},
        {"SpeedButton21", "SpeedButton8", C(), 1, 0, 9}, {"SpeedButton17", "SpeedButton6", C(), 2, 0, 10},
        {"SpeedButton33", "SpeedButton54", C(), 12, 0, 11}, {"SpeedButton29", "SpeedButton9", C(), 4, 1, 9},
        {"SpeedButton4", "SpeedButton11", C(), 5, 1, 10}, {"SpeedButton23", "SpeedButton7", C(), 6, 1, 11},
        {"SpeedButton30", "SpeedButton52", C("sin"), 0, 0, 13}, {"SpeedButton28", "SpeedButton51", C("cos"), 0, 0, 14},
        {"SpeedButton2", "SpeedButton50", C("tan"), 0, 0, 15}, {"SpeedButton3", "Button1", C("\u03C0"), 8, 1, 13},
        {"SpeedButton32", "SpeedButton53", C("t"), 0, 1, 14}, {"SpeedButton27", "SpeedButton5", C("."), 0, 1, 15},
        {"SpeedButton1", "SpeedButton49", C(), 10, 0, 17, C("Formule wissen")},
    };
    std::vector<TKeyDef> defs;
    for (const K& k : keys)
        defs.push_back({forY ? k.y : k.x, k.caption, k.tag, k.row, k.col, k.hint});
    return defs;
}

// A child widget paints its palette's Window colour only with autoFillBackground on. The panel
// gets no layout; PlaceFormulas positions its label and editor by hand.
QWidget* WhitePanel(QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::white);
    w->setPalette(pal);
    w->setMinimumHeight(50);
    return w;
}

} // namespace

TtweefunForm::TtweefunForm(QWidget* parent) : TDefinitionDialog(parent)
{
    setWindowTitle(QStringLiteral("Invoer voorschrift"));
    Timer1 = new QTimer(this);
    Timer1->setInterval(10);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    QFont labelFont(QStringLiteral("Arial"));
    labelFont.setPixelSize(15);
    QFont formulaFont(QStringLiteral("Arial"));
    formulaFont.setPixelSize(17);

    XPanel = WhitePanel(this);
    Label2 = new QLabel(QStringLiteral("x(t) ="), XPanel);
    Label2->setFont(labelFont);
    formule1 = new Tformule(XPanel);
    formule1->setFont(formulaFont);
    YPanel = WhitePanel(this);
    Label1 = new QLabel(QStringLiteral("y(t) ="), YPanel);
    Label1->setFont(labelFont);
    formule2 = new Tformule(YPanel);
    formule2->setFont(formulaFont);
    formule1->Oncorrect = [this](Tformule&) { Formule1correct(); };
    formule2->Oncorrect = [this](Tformule&) { formule2correct(); };
    formule1->onchangemeasures = [this](Tformule&) { PlaceFormulas(); };
    formule2->onchangemeasures = [this](Tformule&) { PlaceFormulas(); };

    Panel10 = new TKeypad(this);
    Panel10->Target = formule1;
    Panel10->FocusEditor = false;
    Panel10->AddKeys(CurveKeys(false));
    Panel1 = new TKeypad(this);
    Panel1->Target = formule2;
    Panel1->FocusEditor = false;
    Panel1->AddKeys(CurveKeys(true));
    // A keypad press runs the same check as the editor's Oncorrect, so the parameter rows follow
    // the formula either way.
    Panel10->AfterPress = [this](TKeyButton&) { Formule1correct(); };
    Panel1->AfterPress = [this](TKeyButton&) { formule2correct(); };

    GroupBox1 = new QGroupBox(QStringLiteral("t-as"), this);
    Label3 = new QLabel(QStringLiteral("Van"), GroupBox1);
    numberedit1 = new tnumberedit(GroupBox1);
    Label4 = new QLabel(QStringLiteral("tot"), GroupBox1);
    numberedit2 = new tnumberedit(GroupBox1);
    for (tnumberedit* e : {numberedit1, numberedit2}) {
        e->SetIncrement(0.1L);
        e->setFixedWidth(90);
    }
    auto* range = new QGridLayout(GroupBox1);
    range->addWidget(Label3, 0, 0);
    range->addWidget(numberedit1, 0, 1);
    range->addWidget(Label4, 1, 0);
    range->addWidget(numberedit2, 1, 1);

    parameterbutton = new QToolButton(this);
    parameterbutton->setText(QStringLiteral("Parameters"));
    parameterbutton->setCheckable(true);
    HelpBtn = new QPushButton(QStringLiteral("Help"), this);
    BitBtn1 = new QPushButton(QStringLiteral("Annuleren"), this);
    OKbtn = new QPushButton(QStringLiteral("OK"), this);

    Panel5 = new QWidget(this);
    const TParameterPanel parameters = BuildParameterPanel(Panel5, 0, 0);
    Panel6 = parameters.Caption;
    Label5 = parameters.CountLabel;
    SpinEdit1 = parameters.Count;
    CheckBox2 = parameters.ColourEach;
    CheckBox2->setChecked(true);
    RadioButton1 = parameters.Family;
    RadioButton2 = parameters.Slider;
    RadioButton2->setChecked(true);
    DrawGrid1 = parameters.Grid;
    // The grid asks for count, name and parameter through these callbacks instead of holding a
    // list, so MergedParameters can be rebuilt at will as long as SetParameterRows is called
    // afterwards.
    DrawGrid1->Count = [this] { return int(MergedParameters.size()); };
    DrawGrid1->NameAt = [this](int i) {
        return i >= 0 && i < int(MergedParameters.size()) ? MergedParameters[std::size_t(i)].Name : QString();
    };
    DrawGrid1->At = [this](int i) { return MergedAt(i); };
    // The panel is exactly as tall as the difference between the two window heights that
    // prepareformulier switches between.
    Panel5->setFixedHeight(HeightWithParameters - HeightWithoutParameters);

    auto* formulas = new QVBoxLayout;
    formulas->addWidget(XPanel, 1);
    formulas->addWidget(Panel10, 0, Qt::AlignLeft);
    formulas->addSpacing(6);
    formulas->addWidget(YPanel, 1);
    formulas->addWidget(Panel1, 0, Qt::AlignLeft);
    auto* side = new QVBoxLayout;
    side->addWidget(GroupBox1);
    side->addStretch(1);
    side->addWidget(parameterbutton);
    auto* top = new QHBoxLayout;
    top->addLayout(formulas, 1);
    top->addLayout(side);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(HelpBtn);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(OKbtn);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->addLayout(top, 1);
    column->addWidget(Panel5);
    column->addLayout(buttons);

    connect(parameterbutton, &QToolButton::clicked, this, [this] { parameterbuttonClick(); });
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
    connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
    WireOkCancel(OKbtn, BitBtn1);

    // FormCreate.
    ParameterAxes = std::make_unique<t_assen>();
    // FormCloseQuery compiles against these axes, not the document's, so that the horizontal
    // variable is the curve's own variable whatever the real axes are called.
    ParameterAxes->HorzName = CurveParameterName();
    numberedit1->SetExpressionText(DefaultText::Min10);
    numberedit2->SetExpressionText(QStringLiteral("10"));
    formule1->setKanchange(true);
    formule2->setKanchange(true);
    Panel5->setVisible(false);
    resize(640, HeightWithoutParameters);
}

TtweefunForm::~TtweefunForm() = default;

bool TtweefunForm::SliderModeChosen() const { return RadioButton2->isChecked(); }

// Looks the parameter up by name at each call, because ParseFormula replaces the whole list and a
// stored pointer would dangle. InY tells which formula's list holds the row. Gives null for an
// index out of range, or when that formula has no list or no longer has the name.
tparam* TtweefunForm::MergedAt(int i) const
{
    if (i < 0 || i >= int(MergedParameters.size()))
        return nullptr;
    const TMergedParameter& m = MergedParameters[std::size_t(i)];
    tfunctie& f = (m.InY ? formule2 : formule1)->EditedFunction();
    return f.Parameters ? f.Parameters->Find(m.Name) : nullptr;
}

// The editors get copies, so editing leaves the curve untouched until StoreCurve. An absent
// formula is passed on as null. The setChecked calls here do not emit clicked, so no click handler
// runs; prepareformulier applies the button states later.
void TtweefunForm::LoadCurve(const tkromme& curve)
{
    formule1->SetFunction(curve.XFormula ? tfunctie::CreateCopy(*curve.XFormula) : nullptr);
    formule2->SetFunction(curve.YFormula ? tfunctie::CreateCopy(*curve.YFormula) : nullptr);
    // Text goes before the number, so a bound entered as an expression comes back as that
    // expression. With neither text nor a number strictly between -NoValue and NoValue, the field
    // keeps what it already held.
    auto range = [](tnumberedit* e, const QString& text, Extended value) {
        if (!text.trimmed().isEmpty())
            e->SetExpressionText(text);
        else if (value > -NoValue && value < NoValue)
            e->SetNumberText(value); // a range kept without its text
    };
    range(numberedit1, curve.TMinText, curve.TMin);
    range(numberedit2, curve.TMaxText, curve.TMax);
    parameterbutton->setChecked(curve.ParameterCount() > 0);
    (curve.SliderMode ? RadioButton2 : RadioButton1)->setChecked(true);
    CheckBox2->setChecked(!curve.OneColour);
    SpinEdit1->setValue(curve.GraphCount);
}

// Belongs after an accepted close: it is FormCloseQuery that evens out the shared parameter
// values, sets SliderMode and compiles the formulas copied here. OneColour is the reverse of the
// check box, as in LoadCurve.
void TtweefunForm::StoreCurve(tkromme& curve) const
{
    curve.XFormula = tfunctie::CreateCopy(formule1->EditedFunction());
    curve.YFormula = tfunctie::CreateCopy(formule2->EditedFunction());
    curve.TMinText = numberedit1->text();
    curve.TMin = numberedit1->value;
    curve.TMaxText = numberedit2->text();
    curve.TMax = numberedit2->value;
    curve.CollectParameters();
    curve.GraphCount = SpinEdit1->value();
    curve.SliderMode = RadioButton2->isChecked();
    curve.OneColour = !CheckBox2->isChecked();
}

void TtweefunForm::prepareform()
{
    setWindowTitle(IsNew ? QStringLiteral("Nieuwe kromme") : QStringLiteral("Wijzig kromme"));
    prepareformulier();
    // Axes lacking a name make the name dialog open from the timer, once the event loop runs,
    // rather than inside this call.
    if (Axes && (Axes->HorzName.isEmpty() || Axes->VertName.isEmpty()))
        Timer1->start();
}

void TtweefunForm::prepareformulier()
{
    Formule1correct();
    formule2correct();
    combineerparameters();
    const QString horz = Axes ? Axes->HorzName : DefaultText::X;
    const QString vert = Axes ? Axes->VertName : DefaultText::Y;
    Label2->setText(horz + QStringLiteral("(") + CurveParameterName() + QStringLiteral(")="));
    Label1->setText(vert + QStringLiteral("(") + CurveParameterName() + QStringLiteral(")="));
    // PlaceFormulas puts each editor to the right of its label's current width, so the labels must
    // take their new size before it runs.
    Label2->adjustSize();
    Label1->adjustSize();
    if (DialogProfile().parameter == 0) {
        parameterbutton->setChecked(false);
        parameterbutton->hide();
    }
    // Read only now, because the profile test above may have released the button.
    const bool down = parameterbutton->isChecked();
    Panel5->setVisible(down);
    setFixedHeight(down ? HeightWithParameters : HeightWithoutParameters);
    formule1->setKanchange(true);
    formule2->setKanchange(true);
    // Called directly because setChecked in LoadCurve changes the radio buttons without a click.
    RadioButton1Click();
    DrawGrid1->setEnabled(down);
    PlaceFormulas();
}

// Builds one sorted row per parameter name, ignoring case. With a and b in the first formula and B
// and c in the second, the rows are a, b and c; the first two live in formule1's list, c in
// formule2's. The second formula's own B is skipped before any value is copied, so it stays at its
// defaults until FormCloseQuery. A formula that is not correct adds no rows, but its saved values
// remain in KnownParameters.
void TtweefunForm::combineerparameters()
{
    MergedParameters.clear();
    auto collect = [this](Tformule* editor, bool inY) {
        tfunctie& f = editor->EditedFunction();
        if (!editor->Correct || !f.Parameters)
            return;
        for (int i = 0; i < f.Parameters->Count(); ++i) {
            const QString& name = f.Parameters->Name(i);
            if (inY && std::any_of(MergedParameters.begin(), MergedParameters.end(),
                           [&](const TMergedParameter& m) { return m.Name.compare(name, Qt::CaseInsensitive) == 0; }))
                continue;
            tparam& p = f.Parameters->Param(i);
            // The values the pupil gave the name during this dialog, else the document's.
            if (const tparam* known = KnownParameters.Find(name)) {
                p = *known;
            } else if (CurrentGraphDocument) {
                if (std::unique_ptr<tparam> found = CurrentGraphDocument->FindParameter(name)) {
                    // From the document come all values except the slider's start, which stays as
                    // the fresh list has it. A parameter from KnownParameters brings its own start
                    // value along.
                    const Extended begin = p.SliderBegin;
                    p = *found;
                    p.SliderBegin = begin;
                }
            }
            MergedParameters.push_back({name, inY});
        }
    };
    collect(formule1, false);
    collect(formule2, true);
    std::sort(MergedParameters.begin(), MergedParameters.end(), [](const TMergedParameter& a, const TMergedParameter& b) {
        return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
    });
    DrawGrid1->SetParameterRows(int(MergedParameters.size()));
}

// Copies the rows' present values into KnownParameters by name. A row whose parameter has gone is
// passed over, so the value saved earlier is kept and returns if the name is typed again.
void TtweefunForm::updatetotal()
{
    for (int i = 0; i < int(MergedParameters.size()); ++i) {
        const tparam* p = MergedAt(i);
        if (!p)
            continue;
        const QString& name = MergedParameters[std::size_t(i)].Name;
        if (tparam* known = KnownParameters.Find(name))
            *known = *p; // the slider's start value too: the grid edits it
        else
            KnownParameters.Add(name, *p);
    }
}

// The order is save, parse, merge. Say the grid holds a = 3 and the formula is edited: updatetotal
// saves the 3, ParseFormula makes a new a with defaults, and combineerparameters writes the 3
// back.
bool TtweefunForm::CheckFormula(Tformule& editor, bool isY)
{
    // What the grid holds goes to the known values before the list is rebuilt.
    updatetotal();
    tfunctie& f = editor.EditedFunction();
    const bool parsed = ParseFormula(f, CurveParameterName(), QString(), QString(), QString(),
        parameterbutton->isChecked(), false, false, false);
    const bool empty = isY ? formule1->IsEmpty() && formule2->IsEmpty() : formule1->IsEmpty();
    // The editor's Correct can be true where the function's is false: the parse is told not to
    // allow an empty formula, while AllowEmpty may accept one. It must be set before
    // combineerparameters, which reads it.
    editor.Correct = (AllowEmpty && empty) || parsed;
    // The merged list names the parameters of the list just rebuilt.
    combineerparameters();
    return editor.Correct;
}

void TtweefunForm::Formule1correct() { CheckFormula(*formule1, false); }

void TtweefunForm::formule2correct() { CheckFormula(*formule2, true); }

void TtweefunForm::parameterbuttonClick()
{
    const bool down = parameterbutton->isChecked();
    // Has to come before the two parses below, which throw away the lists the grid's values are
    // in.
    updatetotal();
    ParseFormula(formule2->EditedFunction(), CurveParameterName(), QString(), QString(), QString(), down, false, false,
        false);
    ParseFormula(formule1->EditedFunction(), CurveParameterName(), QString(), QString(), QString(), down, false, false,
        false);
    prepareformulier();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenHeight = screen ? screen->availableGeometry().height() : 768;
    // The height has just changed, so the window is placed again with a third of the spare height
    // above it: 1040 available and 440 used gives y = 200. A window taller than the screen starts
    // at 0.
    move(x(), std::max(0, (screenHeight - height()) / 3));
    formule1->update();
    formule2->update();
}

// Serves both radio buttons, as it reads the resulting state rather than which one was clicked.
// Number of graphs and colouring can be set only for a family.
void TtweefunForm::RadioButton1Click()
{
    const bool slider = SliderModeChosen();
    Label5->setEnabled(!slider);
    SpinEdit1->setEnabled(!slider);
    CheckBox2->setEnabled(!slider);
    DrawGrid1->SetMode(slider);
    Panel6->setText(slider ? QStringLiteral("  Schuifparameter") : QStringLiteral("  Parameter"));
}

// Centres label and editor vertically: a formula 30 high in a panel of 50 starts at 10, and one
// taller than the panel starts at 0. It must run again whenever a panel, label or formula changes
// size, hence the calls from onchangemeasures, resizeEvent and prepareformulier.
void TtweefunForm::PlaceFormulas()
{
    auto place = [](QWidget* panel, QLabel* label, Tformule* editor) {
        label->move(8, std::max(0, (panel->height() - label->height()) / 2));
        const int top = std::max(0, (panel->height() - editor->GetFormulaHeight()) / 2);
        editor->move(label->x() + label->width() + 5, top);
    };
    place(XPanel, Label2, formule1);
    place(YPanel, Label1, formule2);
}

void TtweefunForm::resizeEvent(QResizeEvent* e)
{
    TDefinitionDialog::resizeEvent(e);
    PlaceFormulas();
}

void TtweefunForm::Timer1Timer()
{
    Timer1->stop();
    // The name dialog works on this copy, so Axes changes only on OK. Declared before names, the
    // copy also outlives the dialog that points to it.
    std::unique_ptr<t_assen> copy = Axes ? t_assen::CreateCopy(*Axes) : t_assen::Create();
    TasnaamForm names(this);
    names.Axes = copy.get();
    names.CurveMode = true;
    if (names.ShowModal() == mrOk) {
        Axes = t_assen::CreateCopy(*copy);
        prepareformulier();
    } else {
        // Without names for the axes the curve cannot be defined here, so cancelling the name
        // dialog cancels this one as well.
        done(mrCancel);
    }
}

void TtweefunForm::HelpBtnClick() { ShowHelpTopic(HelpContext); }

bool TtweefunForm::FormCloseQuery()
{
    // Both formulas are parsed once more, so the tests below judge the present text and the grid's
    // last values are saved and merged.
    Formule1correct();
    formule2correct();
    tfunctie& x = formule1->EditedFunction();
    tfunctie& y = formule2->EditedFunction();
    const bool xEmpty = formule1->IsEmpty(), yEmpty = formule2->IsEmpty();
    // The function's Correct is false for an empty formula, so the permitted empty case has to be
    // excepted first.
    if (!(AllowEmpty && xEmpty) && !x.Correct)
        return Refuse(DefineMessage::NotCorrect, formule1);
    if (!(AllowEmpty && yEmpty) && !y.Correct)
        return Refuse(DefineMessage::NotCorrect, formule2);
    if (!numberedit1->correct)
        return Refuse(DefineMessage::NotCorrect, numberedit1);
    if (!numberedit2->correct)
        return Refuse(DefineMessage::NotCorrect, numberedit2);
    // A name used in both formulas has its values only in the row's list so far. If the row for a
    // holds 3 in the first formula, the second formula's a receives 3 here.
    if (!xEmpty && !yEmpty) {
        // One row per name: both formulas keep its values, the slider's too.
        for (tfunctie* f : {&x, &y}) {
            if (!f->Parameters)
                continue;
            for (int i = 0; i < f->Parameters->Count(); ++i) {
                const QString& name = f->Parameters->Name(i);
                for (int m = 0; m < int(MergedParameters.size()); ++m)
                    if (MergedParameters[std::size_t(m)].Name.compare(name, Qt::CaseInsensitive) == 0)
                        if (const tparam* shared = MergedAt(m))
                            f->Parameters->Param(i) = *shared;
            }
        }
        if (SliderModeChosen())
            SpinEdit1->setValue(1);
    }
    // Must precede compiling: CompileFunction fills the parameter slots with slider values or with
    // the first family member, depending on SliderMode.
    x.SliderMode = y.SliderMode = SliderModeChosen();
    if (!(AllowEmpty && xEmpty))
        CompileFunction(x, *ParameterAxes, false);
    if (!(AllowEmpty && yEmpty))
        CompileFunction(y, *ParameterAxes, false);
    return true;
}

// A timer still pending would otherwise open the name dialog after this one has closed.
void TtweefunForm::FormClosed(int) { Timer1->stop(); }
