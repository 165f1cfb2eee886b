/*
 * Defines a system of two differential equations, dx/dt and dy/dt, with its ranges, starting
 * point, step and numerical method. Tdeflindvform edits everything; Taslindvform changes only the
 * ranges and the start. Both work on one global document and share the helpers that show, check
 * and store nine number fields in a fixed order. The route is the same in both: document to
 * fields, user input, checks, and only when all checks pass back to the document, so a refused
 * dialog leaves it unchanged.
 */
#include "analysis/deflindv.h"

#include <array>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "analysis/defdv.h"
#include "analysis/dvform.h"
#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/helppages.h"
#include "formula/numberedit.h"
#include "formula/profile.h"
#include "plotting/axes.h"
#include "plotting/axisdialogs.h"
#include "plotting/compilefun.h"
#include "plotting/defformula.h"
#include "plotting/keypad.h"
#include "plotting/topicdocs.h"
#include "shell/documents.h"

namespace {
// Made on first use. "Nieuw" and a successful "&Openen" replace the object, so a reference must
// not be kept across those.
tlindvobject& Doc()
{
    if (!CurrentDiffEqSystemDocument)
        CurrentDiffEqSystemDocument = tlindvobject::Create();
    return *CurrentDiffEqSystemDocument;
}

// Unlike the single-equation keypad, t, x and y have fixed keys here, since both right-hand sides
// may use all three. Column 7 holds only KeyClear in row 0, so rows 1 to 3 there are free for new
// keys.
std::vector<TKeyDef> SystemKeys()
{
    using C = QString;
    return {
        {"Key7", C("7"), 0, 0, 0}, {"Key8", C("8"), 0, 0, 1}, {"Key9", C("9"), 0, 0, 2},
        {"Key4", C("4"), 0, 1, 0}, {"Key5", C("5"), 0, 1, 1}, {"Key6", C("6"), 0, 1, 2},
        {"Key1", C("1"), 0, 2, 0}, {"Key2", C("2"), 0, 2, 1}, {"Key3", C("3"), 0, 2, 2},
        {"Key0", C("0"), 0, 3, 0}, {"KeyPoint", C("."), 0, 3, 1}, {"KeyPi", C("\u03C0"), 8, 3, 2},
        {"KeyPlus", C("+"), 101, 0, 3}, {"KeyMinus", C("\u2212"), 102, 1, 3},
        {"KeyTimes", C("\u00D7"), 103, 2, 3}, {"KeyDivide", C("/"), 106, 3, 3},
        {"KeyT", C("t"), 0, 0, 4}, {"KeyX", C("x"), 0, 1, 4}, {"KeyY", C("y"), 0, 2, 4},
        {"KeyBrackets", C(), 6, 3, 4},
        {"KeySin", C("sin"), 0, 0, 5}, {"KeyCos", C("cos"), 0, 1, 5}, {"KeyTan", C("tan"), 0, 2, 5},
        {"KeyFraction", C(), 1, 3, 5}, {"KeyPower", C(), 2, 0, 6}, {"KeyRoot", C(), 4, 1, 6},
        {"KeyAbs", C(), 5, 2, 6}, {"KeySquare", C(), 12, 3, 6},
        {"KeyClear", C(), 10, 0, 7, C("Formule wissen")},
    };
}

// False without a profile. The formula rows are then laid out with the editor first and the "=" in
// front of the fraction.
bool LeftToRight()
{
    return CurrentProfile && CurrentProfile->left_to_right;
}

// The common settings of the number fields in both dialogs: steps of 0.1 and a value that may not
// be left empty.
tnumberedit* NumberField(QWidget* parent)
{
    auto* e = new tnumberedit(parent);
    e->SetIncrement(0.1L);
    e->setKanleeg(false);
    e->setFixedWidth(80);
    return e;
}

// Every field must read as a number; the first that does not keeps the dialog open.
template <typename Fields>
bool FieldsCorrect(const Fields& fields, const std::function<bool(const QString&, QWidget*)>& refuse)
{
    // Evaluates before looking, so `correct` and `value` belong to the present text. It stops at
    // the first failure, which gives one message and passes that field on to `refuse`. When it
    // returns true, the values of all the fields may be used.
    for (tnumberedit* e : fields) {
        e->Evaluate();
        if (!e->correct || e->IsBlank())
            return refuse(DefineMessage::NotCorrect, e);
    }
    return true;
}

// Each range from below to above: a t range from 7 to 0 would leave the t-x and t-y
// panes without a view. The fields are correct numbers already.
bool RangesInOrder(tnumberedit* xFrom, tnumberedit* xTo, tnumberedit* yFrom, tnumberedit* yTo, tnumberedit* tFrom,
    tnumberedit* tTo, const std::function<bool(const QString&, QWidget*)>& refuse)
{
    namespace M = AxisDialogMessage;
    // The margin of 1e-10 refuses equal ends too: 0 to 0 gives 0 < 1e-10. The message goes with
    // the second field of the pair, and the ranges are tested in the order x, y, t, so only the
    // first bad one is reported.
    if (xTo->value < xFrom->value + 1e-10L)
        return refuse(M::LeftRight, xTo);
    if (yFrom->value > yTo->value - 1e-10L)
        return refuse(M::BottomTop, yTo);
    if (tTo->value < tFrom->value + 1e-10L)
        return refuse(M::LeftRight, tTo);
    return true;
}

// Stores the text beside the value, so an input comes back in the dialog as it was typed while
// calculations use the number.
void TakeField(tnumberedit* e, QString& text, Extended& value)
{
    text = e->text();
    value = e->value;
}

// The ranges and the start of the document, in the order x from, x to, y from, y to,
// t from, t to, t0, x0, y0: both dialogs show and take these nine.
using TRangeFields = std::array<tnumberedit*, 9>;

void ShowRanges(const TRangeFields& f)
{
    // The order of these texts is the order of TRangeFields. Nothing but position ties a text to
    // its field, so a change here must also be made in TakeRanges and in both callers' lists.
    const tlindvobject& d = Doc();
    const QString texts[9] = {d.Axes->XMinText, d.Axes->XMaxText, d.Axes->YMinText, d.Axes->YMaxText, d.TFromText,
        d.TToText, d.TStartText, d.XStartText, d.YStartText};
    for (std::size_t i = 0; i < f.size(); ++i)
        f[i]->SetExpressionText(texts[i]);
}

void TakeRanges(const TRangeFields& f)
{
    // Stores without checking. Callers first run FieldsCorrect, which also brings the values up to
    // date, and RangesInOrder.
    tlindvobject& d = Doc();
    TakeField(f[0], d.Axes->XMinText, d.Axes->XMin);
    TakeField(f[1], d.Axes->XMaxText, d.Axes->XMax);
    TakeField(f[2], d.Axes->YMinText, d.Axes->YMin);
    TakeField(f[3], d.Axes->YMaxText, d.Axes->YMax);
    TakeField(f[4], d.TFromText, d.TFrom);
    TakeField(f[5], d.TToText, d.TTo);
    TakeField(f[6], d.TStartText, d.TStart);
    TakeField(f[7], d.XStartText, d.XStart);
    TakeField(f[8], d.YStartText, d.YStart);
}
} // namespace

void CompileSystemFormula(tfunctie& f)
{
    // A temporary set of axes that serves only to pass the names to the compiler: t as variable, x
    // and y as third and fourth name. The document's own axes are not touched. The names must
    // match those in CheckFormulas, or a formula accepted by the editor would be compiled with
    // other variables.
    t_assen names;
    names.HorzName = QStringLiteral("t");
    names.ThirdName = QStringLiteral("x");
    names.FourthName = QStringLiteral("y");
    names.VertName = QStringLiteral("difeferntiaalvergelijking");
    CompileFunction(f, names, false);
}

Tdeflindvform::Tdeflindvform(QWidget* parent) : TDefinitionDialog(parent)
{
    setObjectName(QStringLiteral("deflindvform"));
    auto* col = new QVBoxLayout(this);
    FileMenu.Validate = [this] { return sluiten(); };
    // The callbacks for making, reading and writing capture nothing, because the document and its
    // file name are globals. Those that use fields or the caption need the dialog itself.
    FileMenu.New = [] { CurrentDiffEqSystemDocument = tlindvobject::Create(); };
    FileMenu.Open = [](const QString& path) {
        return OpenDiffEqDocument(CurrentDiffEqSystemDocument, SystemFileName, path, &tlindvobject::CreateFromFile);
    };
    FileMenu.Save = [](const QString& path) {
        return SaveDiffEqDocument(path, [](const QString& p) { return Doc().SaveToFile(p); });
    };
    FileMenu.Refill = [this] { prepareformulier(); };
    FileMenu.Caption = [this] { geefcaption(); };
    FileMenu.FileName = &SystemFileName;
    FileMenu.Files = &SystemFiles;
    FileMenu.Parent = this;
    col->setMenuBar(AddDiffEqFileMenu(*this, FileMenu, MainMenuAction));

    // Each keypad sits beside its formula: stacked, the two rows made the dialog taller
    // than an 800x600 screen and hid OK.
    const auto formulaRow = [this, col](TKeypad*& keypad, QLabel*& label, Tformule*& editor) {
        // The three pointers are references to the dialog's members, so one call makes a whole row
        // and fills in its keypad, label and editor.
        auto* line = new QHBoxLayout;
        keypad = new TKeypad(this);
        keypad->AddKeys(SystemKeys());
        line->addWidget(keypad);
        auto* panel = new QWidget(this);
        panel->setAutoFillBackground(true);
        QPalette pal = panel->palette();
        pal.setColor(QPalette::Window, Qt::white);
        panel->setPalette(pal);
        panel->setMinimumHeight(50);
        panel->setMinimumWidth(260);
        auto* row = new QHBoxLayout(panel);
        label = new QLabel(panel);
        editor = new Tformule(panel);
        QFont ff(QStringLiteral("Arial"));
        ff.setPixelSize(17);
        editor->setFont(ff);
        editor->setKanchange(true);
        // CheckFormulas reads both editors, whichever one reports. Nothing may trigger it before
        // the second row has been made.
        editor->Oncorrect = [this](Tformule&) { CheckFormulas(); };
        // Each keypad types into the editor of its own row, wherever the focus is.
        keypad->Target = editor;
        // Label and formula both centred in the panel's height.
        if (LeftToRight()) {
            // The label reads "dx/dt =" here and stands before the formula. In the other direction
            // the formula comes first and the label becomes "= dx/dt", so the row still reads as
            // one equation.
            row->addWidget(label, 0, Qt::AlignVCenter);
            row->addWidget(editor, 1, Qt::AlignVCenter);
        } else {
            row->addWidget(editor, 1, Qt::AlignVCenter);
            row->addWidget(label, 0, Qt::AlignVCenter);
        }
        line->addWidget(panel, 1);
        col->addLayout(line);
    };
    formulaRow(Keypad1, PaintBox1, formule1);
    formulaRow(Keypad2, PaintBox2, formule2);
    ShowFractionLabel(PaintBox1, QStringLiteral("dx"), QStringLiteral("dt"), !LeftToRight());
    ShowFractionLabel(PaintBox2, QStringLiteral("dy"), QStringLiteral("dt"), !LeftToRight());

    auto* fields = new QGridLayout;
    // Makes a caption with a from and a to field in one grid row and puts the two fields in the
    // members passed by reference.
    const auto pair = [this, fields](int row, const QString& caption, tnumberedit*& a, tnumberedit*& b) {
        fields->addWidget(new QLabel(caption, this), row, 0);
        a = NumberField(this);
        b = NumberField(this);
        fields->addWidget(a, row, 1);
        fields->addWidget(b, row, 2);
    };
    pair(0, QStringLiteral("x-as van, tot"), XFrom, XTo);
    pair(1, QStringLiteral("y-as van, tot"), YFrom, YTo);
    pair(2, QStringLiteral("t-as van, tot"), TFrom, TTo);
    fields->addWidget(new QLabel(QStringLiteral("Start t, x, y"), this), 3, 0);
    T0 = NumberField(this);
    X0 = NumberField(this);
    Y0 = NumberField(this);
    fields->addWidget(T0, 3, 1);
    fields->addWidget(X0, 3, 2);
    fields->addWidget(Y0, 3, 3);
    fields->addWidget(new QLabel(QStringLiteral("Stapgrootte voor numerieke berekening"), this), 4, 0, 1, 2);
    StepEdit = NumberField(this);
    fields->addWidget(StepEdit, 4, 2);
    col->addLayout(fields);
    auto* method = new QGroupBox(QStringLiteral("Methode"), this);
    auto* mrow = new QHBoxLayout(method);
    const char* const names[3] = {"Euler", "Euler met voorspeller", "Runge-Kutta (orde 4)"};
    for (int i = 0; i < 3; ++i) {
        // The position in this array is the number stored as Method: 0 for Euler, 1 for Euler with
        // predictor, 2 for Runge-Kutta. Changing the order would give stored documents another
        // method.
        MethodButtons[i] = new QRadioButton(QString::fromLatin1(names[i]), method);
        mrow->addWidget(MethodButtons[i]);
    }
    col->addWidget(method);

    auto* buttons = new QHBoxLayout;
    CancelBtn = new QPushButton(QStringLiteral("Annuleren"), this);
    HelpBtn = new QPushButton(QStringLiteral("Help"), this);
    OKbtn = new QPushButton(QStringLiteral("OK"), this);
    buttons->addStretch(1);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);
    buttons->addWidget(OKbtn);
    col->addLayout(buttons);
    WireOkCancel(OKbtn, CancelBtn);
    connect(HelpBtn, &QPushButton::clicked, this, [] { ShowHelpTopic(HelpContext); });
    geefcaption();
}

void Tdeflindvform::FormActivate()
{
    // Filled from the document at activation; the constructor leaves the number fields and
    // formulas empty.
    prepareformulier();
    formule1->setFocus();
}

void Tdeflindvform::prepareformulier()
{
    tlindvobject& d = Doc();
    // The order of the list is fixed by TRangeFields, while the grid shows the fields in its own
    // arrangement.
    ShowRanges({XFrom, XTo, YFrom, YTo, TFrom, TTo, T0, X0, Y0});
    StepEdit->SetExpressionText(d.StepText);
    // The clamp keeps the index inside the three buttons: a Method of 7 checks the last one, -1
    // the first.
    MethodButtons[std::clamp(int(d.Method), 0, 2)]->setChecked(true);
    // Copies again, so typing does not reach the document before sluiten. A missing formula shows
    // as an empty one.
    formule1->SetFunction(d.FormulaX ? tfunctie::CreateCopy(*d.FormulaX) : tfunctie::CreateFromText(QString()));
    formule2->SetFunction(d.FormulaY ? tfunctie::CreateCopy(*d.FormulaY) : tfunctie::CreateFromText(QString()));
    geefcaption();
}

void Tdeflindvform::geefcaption()
{
    QString c = CaptionPrefix + QStringLiteral("Simultane differentiaalvergelijkingen");
    if (!Doc().FileName.isEmpty())
        c += QStringLiteral(" | ") + Doc().FileName;
    setWindowTitle(c);
}

void Tdeflindvform::CheckFormulas()
{
    // Both formulas are parsed with the same names: t as variable, then x and y. Each may
    // therefore depend on all three.
    for (Tformule* e : {formule1, formule2})
        ParseFormula(e->EditedFunction(), QStringLiteral("t"), QStringLiteral("x"), QStringLiteral("y"), QString(),
            false, false, false, false);
}

bool Tdeflindvform::sluiten()
{
    // Parsed anew, so the two `Correct` marks below belong to the formulas as they stand now.
    CheckFormulas();
    if (!formule1->EditedFunction().Correct)
        return Refuse(DefineMessage::NotCorrect, formule1);
    if (!formule2->EditedFunction().Correct)
        return Refuse(DefineMessage::NotCorrect, formule2);
    const auto refuse = [this](const QString& m, QWidget* w) { return Refuse(m, w); };
    // The order matters: FieldsCorrect evaluates the fields, and RangesInOrder compares values
    // that are meaningful only after that. The step is checked as a number along with the nine
    // range fields.
    if (!FieldsCorrect(std::array{XFrom, XTo, YFrom, YTo, TFrom, TTo, T0, X0, Y0, StepEdit}, refuse)
        || !RangesInOrder(XFrom, XTo, YFrom, YTo, TFrom, TTo, refuse))
        return false;
    // Both fields and ranges can be in order with a step of 0, which would never bring t forward,
    // so it has its own test.
    if (StepEdit->value == 0)
        return Refuse(DiffEqMessage::NonZero, StepEdit);
    // From here on nothing can be refused. Writing to the document starts only now, so after any
    // failure above its formulas, ranges and Complete mark are still the earlier ones.
    tlindvobject& d = Doc();
    // The document gets its own copies, and those are compiled rather than the functions in the
    // editors.
    d.FormulaX = tfunctie::CreateCopy(formule1->EditedFunction());
    d.FormulaY = tfunctie::CreateCopy(formule2->EditedFunction());
    CompileSystemFormula(*d.FormulaX);
    CompileSystemFormula(*d.FormulaY);
    d.Axes->VertName = QStringLiteral("y");
    d.Complete = true;
    TakeRanges({XFrom, XTo, YFrom, YTo, TFrom, TTo, T0, X0, Y0});
    // The step is stored apart because TRangeFields has no place for it.
    TakeField(StepEdit, d.StepText, d.Step);
    for (int i = 0; i < 3; ++i)
        if (MethodButtons[i]->isChecked())
            d.Method = i;
    return true;
}

bool Tdeflindvform::FormCloseQuery()
{
    // sluiten sets Complete itself when it succeeds, so its result is enough here.
    return sluiten();
}

// ---------------------------------------------------------------------------------

Taslindvform::Taslindvform(QWidget* parent) : TDefinitionDialog(parent)
{
    setObjectName(QStringLiteral("aslindvform"));
    setWindowTitle(CaptionPrefix + QStringLiteral("Simultane d.v."));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Assen instellen"), this), 0, 0, 1, 3);
    const auto pair = [this, grid](int row, const QString& caption, tnumberedit*& a, tnumberedit*& b) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        a = NumberField(this);
        b = NumberField(this);
        grid->addWidget(a, row, 1);
        grid->addWidget(b, row, 2);
    };
    // The numbering of the fields does not follow the rows: 5 and 6 are the t range, which is
    // shown first. fields() puts them back in the common order.
    pair(1, QStringLiteral("t van, tot"), numberedit5, numberedit6);
    pair(2, QStringLiteral("x van, tot"), numberedit1, numberedit2);
    pair(3, QStringLiteral("y van, tot"), numberedit3, numberedit4);
    grid->addWidget(new QLabel(QStringLiteral("Start positie"), this), 4, 0, 1, 3);
    // In the start row, too, the t field is tnumberedit3, followed by 1 for x and 2 for y.
    tnumberedit3 = NumberField(this);
    tnumberedit1 = NumberField(this);
    tnumberedit2 = NumberField(this);
    grid->addWidget(new QLabel(QStringLiteral("t, x, y"), this), 5, 0);
    grid->addWidget(tnumberedit3, 5, 1);
    grid->addWidget(tnumberedit1, 5, 2);
    grid->addWidget(tnumberedit2, 5, 3);
    CancelBtn = new QPushButton(QStringLiteral("Annuleren"), this);
    OKbtn = new QPushButton(QStringLiteral("OK"), this);
    grid->addWidget(CancelBtn, 6, 2);
    grid->addWidget(OKbtn, 6, 3);
    WireOkCancel(OKbtn, CancelBtn);
}

void Taslindvform::brengassen()
{
    // The constructor leaves the fields empty; this fills them from the current document.
    ShowRanges(fields());
}

void Taslindvform::haalassen()
{
    // Takes the values as they are, so the fields must have been evaluated first, as
    // FormCloseQuery does.
    TakeRanges(fields());
}

std::array<tnumberedit*, 9> Taslindvform::fields() const
{
    // The one place that ties this dialog's field names to the order of TRangeFields: x, y and t
    // ranges, then t0, x0, y0. Showing, checking and storing all go through it, so a swap here
    // would exchange values in the document.
    return {numberedit1, numberedit2, numberedit3, numberedit4, numberedit5, numberedit6, tnumberedit3, tnumberedit1,
        tnumberedit2};
}

bool Taslindvform::FormCloseQuery()
{
    const auto refuse = [this](const QString& m, QWidget* w) { return Refuse(m, w); };
    // The same checks as in the definition dialog, without formulas and step, which cannot be
    // changed here. The document is written only when both have passed, and its Complete mark is
    // left alone.
    if (!FieldsCorrect(fields(), refuse)
        || !RangesInOrder(numberedit1, numberedit2, numberedit3, numberedit4, numberedit5, numberedit6, refuse))
        return false;
    haalassen();
    return true;
}
