// The complex topic's definition dialog.
#include "extra/complexdialog.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "extra/complex.h"
#include "extra/complexobject.h"
#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/helppages.h"
#include "formula/numberedit.h"
#include "plotting/axes.h"
#include "plotting/compilefun.h"
#include "plotting/filechooser.h"

namespace {

const QString Caption = QStringLiteral("Complexe functies");
const QString NotComplex = QStringLiteral("Geen complexe functie");
const QString WrongCut = QStringLiteral("Verkeerde snede");
const QString CmpFilter = QStringLiteral("ComplexFun(*.cmp)|*.cmp");
const QString CmpExtension = QStringLiteral("cmp");

// The list is built on the first call and shared by reference afterwards. The last two numbers of
// an entry are its row and column, so KeyMinus stands at row 1, column 3. Columns 4 and 8 stay
// empty, which separates the digits, the templates and the function names.
const std::vector<TKeyDef>& Keys()
{
    using C = QString;
    using namespace FormulaCommand;
    static const std::vector<TKeyDef> keys = {
        {"Key7", C("7"), 0, 0, 0}, {"Key8", C("8"), 0, 0, 1}, {"Key9", C("9"), 0, 0, 2},
        {"KeyPlus", C("+"), Plus, 0, 3},
        {"Key4", C("4"), 0, 1, 0}, {"Key5", C("5"), 0, 1, 1}, {"Key6", C("6"), 0, 1, 2},
        {"KeyMinus", C("\u2212"), Minus, 1, 3},
        {"Key1", C("1"), 0, 2, 0}, {"Key2", C("2"), 0, 2, 1}, {"Key3", C("3"), 0, 2, 2},
        {"KeyTimes", C("\u00D7"), Times, 2, 3},
        {"Key0", C("0"), 0, 3, 0}, {"KeyPoint", C("."), 0, 3, 1}, {"KeyPi", C("\u03C0"), Pi, 3, 2},
        {"KeyDivide", C("/"), Divide, 3, 3},
        {"KeyFraction", C(), Fraction, 0, 5}, {"KeyPower", C(), Power, 0, 6}, {"KeySquare", C(), Square, 0, 7},
        {"KeyRoot", C(), SquareRoot, 1, 5}, {"KeyAbs", C(), Absolute, 1, 6}, {"KeyBrackets", C(), Brackets, 1, 7},
        {"KeyClear", C(), Clear, 2, 7}, {"KeyPi2", C("\u03C0"), Pi, 2, 6},
        {"KeySin", C("sin"), 0, 0, 9}, {"KeyCos", C("cos"), 0, 0, 10}, {"KeyTan", C("tan"), 0, 0, 11},
        {"KeyLn", C("ln"), 0, 1, 9}, {"KeyE", C("e"), 0, 1, 10}, {"KeyI", C("i"), 0, 1, 11},
        {"KeyZ", C("z"), 0, 2, 9},
    };
    return keys;
}

// The bounds are texts, not numbers, because Preset puts them into the fields as expressions and
// then reads the numbers back from those fields.
struct TPreset {
    const char *xFrom, *xTo, *yFrom, *yTo;
};
// Tag 4 has no button.
constexpr TPreset Presets[5] = {
    {"-0.5", "5", "-0.5", "5"}, {"-1", "10", "-1", "10"}, {"-5", "5", "-5", "5"}, {"-10", "10", "-10", "10"},
    {"-0.5", "7", "-1.5", "1.5"}};

// Opening and saving both start from this request, so they agree on filter, extension and folder.
// The caller adds what differs: MustExist for opening, the present path for saving.
TFileDialogRequest CmpRequest(TFileDialogKind kind)
{
    TFileDialogRequest request;
    request.Kind = kind;
    request.Filter = CmpFilter;
    request.DefaultExtension = CmpExtension;
    request.InitialFolder = DataFolder;
    return request;
}

// Throwaway axes that serve only to give the compiler its names: z horizontally and nothing
// vertically. In sluiten they live until the end of the one statement that compiles, so no
// reference to them may be kept.
std::unique_ptr<t_assen> ZAxesForCompiling()
{
    auto axes = t_assen::Create();
    axes->HorzName = QStringLiteral("z");
    axes->VertName.clear();
    return axes;
}

} // namespace

// Builds and connects the controls but puts no document values into them. prepareform does that
// and has to run before the dialog is shown. The widgets belong to their Qt parents, so the member
// pointers are not deleted here.
Tdefcomplexform::Tdefcomplexform(QWidget* parent) : TDefinitionDialog(parent)
{
    setWindowTitle(CaptionPrefix + Caption);
    auto* outer = new QVBoxLayout(this);
    Menu = new QMenuBar(this);
    outer->setMenuBar(Menu);
    QMenu* file = Menu->addMenu(QStringLiteral("Bestand"));
    NewAction = file->addAction(QStringLiteral("Nieuw"));
    OpenAction = file->addAction(QStringLiteral("&Openen"));
    SaveAction = file->addAction(QStringLiteral("&Opslaan"));
    SaveAsAction = file->addAction(QStringLiteral("Ops&laan als"));
    file->addSeparator();
    MainMenuAction = file->addAction(QStringLiteral("Hoofdmenu"));
    connect(NewAction, &QAction::triggered, this, [this] { NewClick(); });
    connect(OpenAction, &QAction::triggered, this, [this] { OpenClick(); });
    connect(SaveAction, &QAction::triggered, this, [this] { SaveClick(); });
    connect(SaveAsAction, &QAction::triggered, this, [this] { SaveAsClick(); });
    connect(MainMenuAction, &QAction::triggered, this, [this] { MainMenuClick(); });

    Panel10 = new TKeypad(this);
    Panel10->AddKeys(Keys());
    outer->addWidget(Panel10);

    auto* formulaRow = new QHBoxLayout;
    formulaRow->addWidget(new QLabel(QStringLiteral("f(z)="), this));
    Formule1 = new Tformule(this);
    Formule1->setFont(QFont(QStringLiteral("Arial"), 12));
    Formule1->border = true;
    // The editor asks the dialog for a verdict on what was typed. Formule1correct gives it with
    // the same reading that OK uses.
    Formule1->Oncorrect = [this](Tformule& e) { Formule1correct(e); };
    Formule1->setMinimumHeight(60);
    formulaRow->addWidget(Formule1, 1);
    outer->addLayout(formulaRow);
    // The keypad was made first so that it stands above the formula. Its target can therefore only
    // be set here, once Formule1 exists.
    Panel10->Target = Formule1;

    // Makes the group for one plane and fills four slots of Bounds starting at first. Row 0 takes
    // first and first + 1, row 1 the next two: with first = 4 and row = 1 the fields land in slots
    // 6 and 7, v from and v to. Preset, prepareform and sluiten rely on this order.
    auto boundsBox = [this](const QString& title, const QString& h, const QString& v, int first) {
        auto* box = new QGroupBox(title, this);
        auto* g = new QGridLayout(box);
        const QString names[2] = {h, v};
        for (int row = 0; row < 2; ++row) {
            g->addWidget(new QLabel(names[row] + QStringLiteral("-as van"), box), row, 0);
            auto* from = new tnumberedit(box);
            auto* to = new tnumberedit(box);
            for (tnumberedit* e : {from, to}) {
                e->SetIncrement(0.1L);
                e->setKanleeg(row == 1);
            }
            g->addWidget(from, row, 1);
            g->addWidget(new QLabel(QStringLiteral("tot"), box), row, 2);
            g->addWidget(to, row, 3);
            Bounds[std::size_t(first + 2 * row)] = from;
            Bounds[std::size_t(first + 2 * row + 1)] = to;
        }
        auto* presets = new QHBoxLayout;
        for (int tag = 0; tag < 4; ++tag) {
            auto* b = new QPushButton(QString::fromLatin1(Presets[tag].xFrom) + QStringLiteral("..")
                    + QString::fromLatin1(Presets[tag].xTo), box);
            // The plane is worked out now and captured by value with the tag, because first and
            // the loop variable are gone by the time the button is clicked.
            const bool w = first == 4;
            connect(b, &QPushButton::clicked, this, [this, w, tag] { Preset(w, tag); });
            presets->addWidget(b);
        }
        g->addLayout(presets, 2, 0, 1, 4);
        return box;
    };
    auto* planes = new QHBoxLayout;
    planes->addWidget(boundsBox(QStringLiteral("Domein"), QStringLiteral("x"), QStringLiteral("y"), 0));
    planes->addWidget(boundsBox(QStringLiteral("Bereik"), QStringLiteral("u"), QStringLiteral("v"), 4));
    outer->addLayout(planes);

    // The range makes a check of the counts in sluiten unnecessary. QSpinBox also clamps what
    // prepareform sets, so a document with a larger count shows the maximum, and OK then stores
    // that maximum.
    auto spin = [this](QGridLayout* g, int row, const QString& label) {
        auto* s = new QSpinBox(this);
        s->setRange(0, MaxComplexGridCount);
        g->addWidget(new QLabel(label, this), row, 0);
        g->addWidget(s, row, 1);
        return s;
    };
    auto* counts = new QHBoxLayout;
    auto* grid = new QGroupBox(QStringLiteral("Grid"), this);
    auto* gg = new QGridLayout(grid);
    LMDSpinEdit1 = spin(gg, 0, QStringLiteral("Verticale lijnen"));
    LMDSpinEdit2 = spin(gg, 1, QStringLiteral("Horizontale lijnen"));
    counts->addWidget(grid);
    auto* polar = new QGroupBox(QStringLiteral("Polargrid"), this);
    auto* pg = new QGridLayout(polar);
    LMDSpinEdit3 = spin(pg, 0, QStringLiteral("Cirkels"));
    LMDSpinEdit4 = spin(pg, 1, QStringLiteral("Stralen"));
    counts->addWidget(polar);
    auto* cut = new QGroupBox(QStringLiteral("Hoeksnede"), this);
    auto* cg = new QVBoxLayout(cut);
    cg->addWidget(new QLabel(QStringLiteral("hoeksnede<hoek<hoeksnede+2pi"), cut));
    tnumberedit1 = new tnumberedit(cut);
    tnumberedit1->SetIncrement(0.1L);
    cg->addWidget(tnumberedit1);
    counts->addWidget(cut);
    outer->addLayout(counts);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    CancelBtn = new QPushButton(QStringLiteral("Annuleren"), this);
    OKbtn = new QPushButton(QStringLiteral("OK"), this);
    HelpBtn = new QPushButton(QStringLiteral("Help"), this);
    for (QPushButton* b : {CancelBtn, OKbtn, HelpBtn})
        buttons->addWidget(b);
    WireOkCancel(OKbtn, CancelBtn);
    connect(HelpBtn, &QPushButton::clicked, this, [] { ShowHelpTopic(HelpContext); });
    outer->addLayout(buttons);
}

Tdefcomplexform::~Tdefcomplexform() = default;

// Copies the document into the fields, making a default document first when there is none. It has
// to be called again whenever CurrentComplexDocument is replaced, as NewClick and OpenClick do, or
// the fields would still show the previous one.
void Tdefcomplexform::prepareform()
{
    if (!CurrentComplexDocument)
        CurrentComplexDocument = tcomplexobject::CreateDefault();
    tcomplexobject& doc = *CurrentComplexDocument;
    const t_assen* axes[2] = {doc.ZAxes.get(), doc.WAxes.get()};
    for (int p = 0; p < 2; ++p) {
        // Plane p owns the slots 4p to 4p + 3, so the w-plane (p = 1) fills 4 to 7. The texts are
        // loaded, not the values, so that a bound typed as an expression comes back as it was
        // typed.
        Bounds[std::size_t(4 * p)]->SetExpressionText(axes[p]->XMinText);
        Bounds[std::size_t(4 * p + 1)]->SetExpressionText(axes[p]->XMaxText);
        Bounds[std::size_t(4 * p + 2)]->SetExpressionText(axes[p]->YMinText);
        Bounds[std::size_t(4 * p + 3)]->SetExpressionText(axes[p]->YMaxText);
    }
    // The editor gets a copy of its own. Typing thus leaves the document's formula alone until
    // sluiten copies the edited one back.
    Formule1->SetFunction(tfunctie::CreateCopy(*doc.Formula));
    LMDSpinEdit1->setValue(doc.ConstantYLineCount);
    LMDSpinEdit2->setValue(doc.ConstantXLineCount);
    LMDSpinEdit3->setValue(doc.PolarCircleCount);
    LMDSpinEdit4->setValue(doc.PolarRayCount);
    tnumberedit1->SetExpressionText(doc.CutAngleText);
    geefcaption();
}

void Tdefcomplexform::geefcaption()
{
    // Without a document the conditional gives a temporary empty string, and the const reference
    // keeps it alive to the end of the function.
    const QString& name = CurrentComplexDocument ? CurrentComplexDocument->FileName : QString();
    setWindowTitle(name.isEmpty() ? Caption : CaptionPrefix + Caption + QStringLiteral(" | ") + name);
}

namespace {
// The editor's reading of a formula: z the variable, i the unit, no parameters (so "pi"
// typed as letters is p times i with an unknown p, not the pi sign).
bool ReadsAsComplexFormula(tfunctie& f)
{
    // Makes "i" readable for the duration of this parse, also when no wider TComplexUnitName is
    // alive around the dialog.
    TComplexUnitName unit;
    return ParseFormula(f, QStringLiteral("z"), QStringLiteral(" "), QString(), QString(), false, false, true, false);
}
} // namespace

void Tdefcomplexform::Formule1correct(Tformule& editor)
{
    editor.Correct = ReadsAsComplexFormula(editor.EditedFunction());
}

void Tdefcomplexform::FormActivate()
{
    Formule1->setKanchange(true);
    Formule1->setFocus();
}

// Writes four texts into consecutive fields and passes their values on to the axes. With wPlane
// true and tag 1, slots 4 to 7 become -1, 10, -1, 10. A tag outside the table or a missing
// document does nothing.
void Tdefcomplexform::Preset(bool wPlane, int tag)
{
    if (tag < 0 || tag > 4 || !CurrentComplexDocument)
        return;
    const TPreset& p = Presets[tag];
    const int first = wPlane ? 4 : 0;
    const char* texts[4] = {p.xFrom, p.xTo, p.yFrom, p.yTo};
    for (int k = 0; k < 4; ++k)
        Bounds[std::size_t(first + k)]->SetExpressionText(QString::fromLatin1(texts[k]));
    // The values go to the axes at once; the texts only on OK.
    t_assen& axes = wPlane ? *CurrentComplexDocument->WAxes : *CurrentComplexDocument->ZAxes;
    // This must follow the loop above, since the numbers are taken from the fields that were just
    // filled. The document changes here before OK, which is one reason why the caller needs its
    // copy for Cancel.
    axes.XMin = Bounds[std::size_t(first)]->value;
    axes.XMax = Bounds[std::size_t(first + 1)]->value;
    axes.YMin = Bounds[std::size_t(first + 2)]->value;
    axes.YMax = Bounds[std::size_t(first + 3)]->value;
}

// Works in three stages: evaluate the fields, check them, store them. Nothing is written to the
// document until the last check has passed, so a refusal leaves it as it was. The first failing
// check returns, which limits the user to one message at a time.
bool Tdefcomplexform::sluiten()
{
    namespace M = AxisDialogMessage;
    // The checks below read correct and value, so the fields have to be evaluated before them.
    for (tnumberedit* e : Bounds)
        e->Evaluate();
    tnumberedit1->Evaluate();
    // Checks the four fields of one plane in the order in which they stand, with the cut angle
    // between the x and y bounds of the z-plane.
    const auto checkPlane = [this](int first, bool withCut) {
        if (!Bounds[std::size_t(first)]->correct)
            return Refuse(M::BadXMin, Bounds[std::size_t(first)]);
        if (!Bounds[std::size_t(first + 1)]->correct)
            return Refuse(M::BadXMax, Bounds[std::size_t(first + 1)]);
        if (withCut && (!tnumberedit1->correct || tnumberedit1->IsBlank()))
            return Refuse(WrongCut, tnumberedit1);
        if (!Bounds[std::size_t(first + 2)]->correct)
            return Refuse(M::BadYMin, Bounds[std::size_t(first + 2)]);
        if (!Bounds[std::size_t(first + 3)]->correct)
            return Refuse(M::BadYMax, Bounds[std::size_t(first + 3)]);
        // The difference also catches reversed bounds: from 5 to 2 gives -3, which is below the
        // minimum too. One message covers both directions, so no field is passed along.
        if (Bounds[std::size_t(first + 1)]->value - Bounds[std::size_t(first)]->value < MinimumRange
            || Bounds[std::size_t(first + 3)]->value - Bounds[std::size_t(first + 2)]->value < MinimumRange)
            return Refuse(M::TooSmall);
        return true;
    };
    // The w-plane is looked at only when the z-plane has passed; otherwise two warnings could
    // follow each other.
    if (!checkPlane(0, true) || !checkPlane(4, false))
        return false;

    // A reference to the editor's own function, not a copy, so the parse and the compilation below
    // work on what the editor holds.
    tfunctie& edited = Formule1->EditedFunction();
    // OK takes only what the editor accepts, so the drawing evaluates what it showed.
    if (!ReadsAsComplexFormula(edited))
        return Refuse(NotComplex, Formule1);
    {
        // The name "i" from the parse ended when ReadsAsComplexFormula returned, so compiling
        // needs its own.
        TComplexUnitName unit;
        // Compiling comes before the next check because ComplexEvaluatorHandles inspects the
        // compiled code.
        CompileFunction(edited, *ZAxesForCompiling(), false);
    }
    // Also refused: what the complex evaluator does not compute (min, max, factorials,
    // calls), which would otherwise draw nothing without a word.
    if (!IsComplexFunction(edited) || !ComplexEvaluatorHandles(edited.Compiled))
        return Refuse(NotComplex, Formule1);

    tcomplexobject& doc = *CurrentComplexDocument;
    t_assen* axes[2] = {doc.ZAxes.get(), doc.WAxes.get()};
    // The two tables pair each bound's text with its value, in the order of Bounds. For p = 1 and
    // k = 2, slot 6 goes to YMinText and YMin of the w-axes. Both must be stored: prepareform
    // shows the text, while the value is the number it stands for.
    for (int p = 0; p < 2; ++p) {
        QString* texts[4] = {&axes[p]->XMinText, &axes[p]->XMaxText, &axes[p]->YMinText, &axes[p]->YMaxText};
        Extended* values[4] = {&axes[p]->XMin, &axes[p]->XMax, &axes[p]->YMin, &axes[p]->YMax};
        for (int k = 0; k < 4; ++k) {
            *texts[k] = Bounds[std::size_t(4 * p + k)]->text();
            *values[k] = Bounds[std::size_t(4 * p + k)]->value;
        }
    }
    doc.CutAngleText = tnumberedit1->text();
    // The cut goes in through a setter, unlike the bounds, because the evaluator works with both
    // ends of [CutAngle, CutAngleEnd) and only one is typed.
    doc.SetCutAngle(tnumberedit1->value);
    // prepareform uses the same pairing of spin boxes and counts. Changing it on one side only
    // would swap the two counts each time the dialog is opened and accepted.
    doc.ConstantYLineCount = LMDSpinEdit1->value();
    doc.ConstantXLineCount = LMDSpinEdit2->value();
    doc.PolarCircleCount = LMDSpinEdit3->value();
    doc.PolarRayCount = LMDSpinEdit4->value();
    // A copy again, so later typing in the editor cannot reach the stored formula.
    doc.Formula = tfunctie::CreateCopy(edited);
    return true;
}

// Storing is part of the question whether the dialog may close: when the answer is true, the
// document already holds the fields' values.
bool Tdefcomplexform::FormCloseQuery() { return sluiten(); }

// The present document is replaced at once and without a question. Only the copy kept by the
// caller can bring it back.
void Tdefcomplexform::NewClick()
{
    CurrentComplexDocument = tcomplexobject::Create();
    prepareform();
}

void Tdefcomplexform::OpenClick()
{
    TFileDialogRequest request = CmpRequest(TFileDialogKind::Open);
    request.MustExist = true;
    const TFileDialogReply reply = RunFileDialog(request, this);
    if (!reply.Accepted)
        return;
    // Read first, swap only on success: a failed read keeps the document (one warning).
    auto doc = tcomplexobject::CreateFromFile(reply.FileName);
    if (!doc)
        return;
    CurrentComplexDocument = std::move(doc);
    prepareform();
}

// Checks and stores first, so the file gets what the fields show. A document without a path goes
// on to SaveAsClick, where sluiten runs a second time on the same fields.
void Tdefcomplexform::SaveClick()
{
    if (!sluiten())
        return;
    if (CurrentComplexDocument->FilePath.isEmpty()) {
        SaveAsClick();
        return;
    }
    CurrentComplexDocument->SaveToFile(CurrentComplexDocument->FilePath);
}

void Tdefcomplexform::SaveAsClick()
{
    TFileDialogRequest request = CmpRequest(TFileDialogKind::Save);
    request.FileName = CurrentComplexDocument->FilePath;
    const TFileDialogReply reply = RunFileDialog(request, this);
    if (!reply.Accepted)
        return;
    // The fields are checked only after a file name has been accepted, so cancelling the file
    // dialog leaves the document untouched. If the check refuses, no file is written.
    if (sluiten())
        CurrentComplexDocument->SaveToFile(WithDefaultExtension(reply.FileName, CmpExtension));
    geefcaption();
}

// Ends with a result of its own, without calling sluiten. FunctionClick reacts to it by closing
// the window and does not put its kept copy back.
void Tdefcomplexform::MainMenuClick() { done(ComplexMainMenuResult); }
