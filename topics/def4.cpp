/*
 * Lets the user enter the names, axes and formula of a formula-finding exercise, with a small live
 * preview of the axes. FormActivate loads the fields from Exercise, so that pointer has to be set
 * before it runs. While the user types, names and usable horizontal bounds go straight into the
 * exercise's axes, which the preview reads through a pointer. The remaining settings and the
 * formula are stored by analyseerfunctie, after its checks pass; closing and the graph button both
 * go through it.
 */
#include "topics/def4.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "formula/dialogs.h"
#include "formula/editnode.h"
#include "formula/formule.h"
#include "formula/formuleedit.h"
#include "formula/globals.h"
#include "formula/helppages.h"
#include "formula/numberedit.h"
#include "formula/numbertext.h"
#include "formula/profile.h"
#include "plotting/axes.h"
#include "plotting/compilefun.h"
#include "plotting/defformula.h"
#include "topics/zoekmodel.h"

std::vector<TKeyDef> ExerciseKeys(bool vertKey)
{
    using C = QString;
    // The last two numbers place a key by row and column: 7, 8 and 9 stand at 0,0 to 0,2. Column 4
    // is unused and separates the digits from the function keys. The decimal key takes its caption
    // from DecimalSeparator, so it follows the separator in use when the list is built.
    std::vector<TKeyDef> keys = {
        {"SpeedButton22", C("7"), 0, 0, 0}, {"SpeedButton25", C("8"), 0, 0, 1}, {"SpeedButton26", C("9"), 0, 0, 2},
        {"SpeedButton24", C("+"), 101, 0, 3},
        {"SpeedButton42", C("4"), 0, 1, 0}, {"SpeedButton44", C("5"), 0, 1, 1}, {"SpeedButton43", C("6"), 0, 1, 2},
        {"SpeedButton39", C("\u2212"), 102, 1, 3},
        {"SpeedButton31", C("1"), 0, 2, 0}, {"SpeedButton35", C("2"), 0, 2, 1}, {"SpeedButton36", C("3"), 0, 2, 2},
        {"SpeedButton40", C("\u00D7"), 103, 2, 3},
        {"SpeedButton38", C("0"), 0, 3, 0}, {"SpeedButton27", C(DecimalSeparator()), 0, 3, 1},
        {"SpeedButton3", C("\u03C0"), 8, 3, 2}, {"SpeedButton20", C("/"), 106, 3, 3},
        {"SpeedButton21", C(), 1, 0, 5}, {"SpeedButton17", C(), 2, 0, 6}, {"SpeedButton33", C(), 12, 0, 7},
        {"SpeedButton29", C(), 4, 1, 5}, {"SpeedButton4", C(), 5, 1, 6}, {"SpeedButton23", C(), 6, 1, 7},
        {"SpeedButton11", C("sin"), 0, 2, 5}, {"SpeedButton12", C("cos"), 0, 2, 6}, {"SpeedButton13", C("tan"), 0, 2, 7},
        {"SpeedButton32", C("x"), 0, 3, 5},
        {"SpeedButton1", C(), 10, 3, 7, C("Formule wissen")},
    };
    // The key for y fills the one cell left open in the bottom row of the right-hand block.
    if (vertKey)
        keys.push_back({"SpeedButton9", C("y"), 0, 3, 6});
    return keys;
}

QString ExerciseStartText(const QString& vertName, int blanks)
{
    // With this profile setting, 2 blanks and the name y give two spaces followed by "= y". In the
    // other case FormulaStartText decides the text and blanks plays no part.
    if (DialogProfile().yis == 1)
        return QString(blanks, QLatin1Char(' ')) + QStringLiteral("= ") + vertName;
    return FormulaStartText(vertName, false);
}

void SetFreshFormula(Tformule& editor, const QString& vertName, int blanks)
{
    // The new function goes in first, because the cursor has to be placed in the new text and not
    // in the one being replaced.
    editor.SetFunction(tfunctie::CreateFromText(ExerciseStartText(vertName, blanks), &editor));
    PlaceStartCursor(editor);
}

std::function<void(QWidget*, const tzoekfunctie&)>& ExercisePreviewOpener()
{
    // The static is built at the first call, so the opener can be set from elsewhere without
    // depending on start-up order. It is empty until someone assigns it, which BitBtn3Click tests.
    static std::function<void(QWidget*, const tzoekfunctie&)> opener;
    return opener;
}

// Draws the axes that Axes points at, or a plain white area while it is null. The pointer is
// borrowed: the axes belong to the exercise and must outlive the painting. Changes to them show
// only after an update() call, which tekenassen makes.
class Tdefform4::TPreview : public QWidget {
public:
    explicit TPreview(QWidget* parent) : QWidget(parent)
    {
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(12);
        setFont(f);
    }
    const t_assen* Axes = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // A widget without width or height would give a null image, on which no painter can work,
        // so the image is at least 1 by 1.
        QImage bitmap(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        bitmap.fill(Qt::white);
        if (Axes) {
            // This painter ends with its block, before the finished image is copied to the widget.
            QPainter p(&bitmap);
            p.setFont(font());
            DrawAxesPreview(p, bitmap.width(), bitmap.height(), *Axes);
        }
        QPainter(this).drawImage(0, 0, bitmap);
    }
};

Tdefform4::Tdefform4(QWidget* parent) : TDefinitionDialog(parent)
{
    setWindowTitle(QStringLiteral("Formulevoorschrift voor Formule zoeken"));
    resize(632, 561);

    // Names.
    auto* names = new QWidget(this);
    auto* namesGrid = new QGridLayout(names);
    namesGrid->addWidget(new QLabel(QStringLiteral("Variabelen"), names), 0, 0, 1, 2);
    Edit1 = new QLineEdit(names);
    Edit2 = new QLineEdit(names);
    for (QLineEdit* e : {Edit1, Edit2})
        e->setMinimumWidth(60);
    auto* l1 = new QLabel(QStringLiteral("Naam horizontale as"), names);
    auto* l3 = new QLabel(QStringLiteral("Naam verticale as"), names);
    l1->setBuddy(Edit1);
    l3->setBuddy(Edit2);
    namesGrid->addWidget(l1, 1, 0);
    namesGrid->addWidget(Edit1, 1, 1);
    namesGrid->addWidget(l3, 2, 0);
    namesGrid->addWidget(Edit2, 2, 1);
    namesGrid->setRowStretch(3, 1);

    // Axes.
    auto* axes = new QWidget(this);
    auto* axesGrid = new QGridLayout(axes);
    axesGrid->addWidget(new QLabel(QStringLiteral("Assen"), axes), 0, 0, 1, 3);
    preview_ = new TPreview(axes);
    preview_->setMinimumSize(160, 120);
    PaintBox1 = preview_;
    numberedit5 = new tnumberedit(axes);
    numberedit4 = new tnumberedit(axes);
    numberedit2 = new tnumberedit(axes);
    numberedit3 = new tnumberedit(axes);
    for (tnumberedit* e : {numberedit2, numberedit3, numberedit4, numberedit5})
        e->setFixedWidth(70);
    // The top and bottom bounds share one grid cell and are kept apart by alignment, so each sits
    // beside the edge of the preview it belongs to. The left and right bounds stand below it in
    // the same way.
    axesGrid->addWidget(numberedit5, 1, 0, Qt::AlignTop);
    axesGrid->addWidget(numberedit4, 1, 0, Qt::AlignBottom);
    axesGrid->addWidget(preview_, 1, 1, 1, 2);
    axesGrid->addWidget(numberedit2, 2, 1, Qt::AlignLeft);
    axesGrid->addWidget(numberedit3, 2, 2, Qt::AlignRight);
    CheckBox1 = new QCheckBox(QStringLiteral("Schuifbalken"), axes);
    CheckBox2 = new QCheckBox(QStringLiteral("Vierkant"), axes);
    axesGrid->addWidget(CheckBox1, 3, 1);
    axesGrid->addWidget(CheckBox2, 3, 2);
    auto* presetRow = new QHBoxLayout;
    // The captions are only labels. The bounds come from ExercisePreset(tag), so the order here
    // has to match the order there.
    static const char* const presetCaptions[5] = {"-0,5..5", "-1..10", "-5..5", "-10..10", "-0,5..7"};
    for (int tag = 0; tag < 5; ++tag) {
        Presets[tag] = new QPushButton(QString::fromLatin1(presetCaptions[tag]), axes);
        presetRow->addWidget(Presets[tag]);
        // The tag is captured by value, since the loop variable is gone by the time a button is
        // clicked.
        connect(Presets[tag], &QPushButton::clicked, this, [this, tag] { BitBtn8Click(tag); });
    }
    axesGrid->addLayout(presetRow, 4, 0, 1, 3);

    // Formula and keypad.
    auto* formulaPanel = new QWidget(this);
    formulaPanel->setAutoFillBackground(true);
    QPalette white = formulaPanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    formulaPanel->setPalette(white);
    formulaPanel->setMinimumHeight(72);
    auto* formulaRow = new QHBoxLayout(formulaPanel);
    Label2 = new QLabel(QStringLiteral("Voorschrift"), formulaPanel);
    Formule1 = new Tformule(formulaPanel);
    QFont formulaFont(QStringLiteral("Arial"));
    formulaFont.setPixelSize(15);
    Formule1->setFont(formulaFont);
    Formule1->setKanchange(true);
    // The check reads Edit1 and Edit2, so both have to exist before the formula editor can call
    // it.
    Formule1->Oncorrect = [this](Tformule&) { Formule1correct(); };
    formulaRow->addWidget(Label2);
    formulaRow->addWidget(Formule1, 1);
    Formule1->SetFunction(tfunctie::CreateFromText(QString(), Formule1));

    Panel10 = new TKeypad(this);
    Panel10->Target = Formule1;
    Panel10->AddKeys(ExerciseKeys(false));
    // These two keys are looked up by name and kept: Edit1Change renames the first, and AfterPress
    // recognises the second by its address. The names must therefore stay equal to those in
    // ExerciseKeys.
    SpeedButton32 = Panel10->Key(QStringLiteral("SpeedButton32"));
    SpeedButton1 = Panel10->Key(QStringLiteral("SpeedButton1"));
    // Runs after a key press. The clear key first puts in a fresh start text; the check then
    // follows for every key, so Correct matches what the editor now holds.
    Panel10->AfterPress = [this](TKeyButton& key) {
        if (&key == SpeedButton1)
            SpeedButton1Click();
        Formule1correct();
    };

    OKbtn = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1 = new QPushButton(QStringLiteral("Annuleren"), this);
    HelpBtn = new QPushButton(QStringLiteral("Help"), this);
    BitBtn3 = new QPushButton(QStringLiteral("Grafiek \nbekijken"), this);
    WireOkCancel(OKbtn, BitBtn1);
    connect(HelpBtn, &QPushButton::clicked, this, [] { ShowHelpTopic(HelpContext); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    // Both name fields share one handler, which reads the two texts itself. The signals are
    // connected after the keypad is made, because the handler changes a key's caption.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(Edit2, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    for (tnumberedit* e : {numberedit2, numberedit3, numberedit4, numberedit5})
        connect(e, &QLineEdit::textChanged, this, [this] { tekenassen(); });

    auto* top = new QHBoxLayout;
    top->addWidget(names);
    top->addWidget(axes, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn3);
    buttons->addStretch(1);
    buttons->addWidget(HelpBtn);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(OKbtn);
    auto* column = new QVBoxLayout(this);
    column->addLayout(top, 1);
    column->addWidget(formulaPanel);
    column->addWidget(Panel10, 0, Qt::AlignLeft);
    column->addLayout(buttons);
}

Tdefform4::~Tdefform4() = default;

void Tdefform4::FormActivate()
{
    if (!Exercise)
        return;
    const t_assen& a = *Exercise->Axes;
    Panel10->SetCaption(*SpeedButton32, a.HorzName);
    // The text as typed is preferred, so an expression comes back the way it was entered; without
    // one the stored number is formatted. The vertical bounds below have no such fallback, because
    // blank is a valid entry there.
    numberedit2->SetExpressionText(a.XMinText.isEmpty() ? FormatFixed(10, a.XMin) : a.XMinText);
    numberedit3->SetExpressionText(a.XMaxText.isEmpty() ? FormatFixed(10, a.XMax) : a.XMaxText);
    numberedit4->SetExpressionText(a.YMinText);
    numberedit5->SetExpressionText(a.YMaxText);
    // A blank field keeps the stored value for the check of the vertical bounds.
    if (a.YMinText.isEmpty())
        numberedit4->value = a.YMin;
    if (a.YMaxText.isEmpty())
        numberedit5->value = a.YMax;
    CheckBox1->setChecked(a.ShowScrollBars);
    CheckBox2->setChecked(a.SquareView);
    SetNames(a.HorzName, a.VertName);
    Formule1->setFocus();
}

void Tdefform4::SetNames(const QString& horz, const QString& vert)
{
    {
        // FormActivate passes references to the names inside the axes. Without the blockers,
        // filling Edit1 would run Edit1Change, which writes the old text of Edit2 into VertName
        // and so changes vert before it is used. One call after both fields are filled does the
        // work instead.
        const QSignalBlocker b1(Edit1);
        const QSignalBlocker b2(Edit2);
        Edit1->setText(horz);
        Edit2->setText(vert);
    }
    Edit1Change();
}

void Tdefform4::Edit1Change()
{
    // A name touches several things at once: the caption of the variable key, the axis labels in
    // the preview, and the formula check, which parses with these names. A formula in x can stop
    // being correct when the axis is renamed to t.
    Panel10->SetCaption(*SpeedButton32, Edit1->text());
    if (Exercise) {
        Exercise->Axes->HorzName = Edit1->text();
        Exercise->Axes->VertName = Edit2->text();
    }
    tekenassen();
    Formule1correct();
    Formule1->update();
}

void Tdefform4::SpeedButton1Click()
{
    SetFreshFormula(*Formule1, Exercise ? Exercise->Axes->VertName : Edit2->text(), 2);
    Formule1correct();
}

void Tdefform4::Formule1correct()
{
    // The names come from the edit fields and not from Exercise, so the check also works while no
    // exercise is set.
    Formule1->Correct = ParseFormula(Formule1->EditedFunction(), Edit1->text(), QString(), QString(), Edit2->text(),
        false, DialogProfile().yverplicht, true, false);
}

void Tdefform4::BitBtn8Click(int tag)
{
    const TAxesPreset& p = ExercisePreset(tag);
    // Each changed field already runs tekenassen, at times with one new bound and one old. The
    // call at the end runs with the whole preset in place.
    numberedit2->SetExpressionText(QString::fromLatin1(p.Begin));
    numberedit3->SetExpressionText(QString::fromLatin1(p.End));
    numberedit4->SetExpressionText(QString::fromLatin1(p.Bottom));
    numberedit5->SetExpressionText(QString::fromLatin1(p.Top));
    tekenassen();
}

void Tdefform4::tekenassen()
{
    if (!Exercise)
        return;
    // The preview shows the bounds as typed so far.
    t_assen& a = *Exercise->Axes;
    // Both bounds are taken together or not at all. With begin 5 and end 3 the axes keep their
    // last usable range, so the preview never gets an empty or reversed one from here.
    if (numberedit2->correct && numberedit3->correct && numberedit3->value > numberedit2->value) {
        a.XMin = numberedit2->value;
        a.XMax = numberedit3->value;
    }
    // Set on each call, because Exercise may be assigned after the dialog was built.
    preview_->Axes = &a;
    preview_->update();
}

// Checks all fields and, if they pass, stores them in Exercise. The formula is checked anew first,
// so the answer does not rest on an older Correct flag.
bool Tdefform4::analyseerfunctie()
{
    Formule1correct();
    TExerciseFields f;
    f.FormulaOk = Formule1->Correct;
    // The horizontal bounds must be filled in, whereas a blank vertical bound is passed on as
    // such. Its value is then the number that the field still holds, which FormActivate set from
    // the stored bound.
    f.BeginOk = numberedit2->correct && !numberedit2->IsBlank();
    f.EndOk = numberedit3->correct && !numberedit3->IsBlank();
    f.Begin = numberedit2->value;
    f.End = numberedit3->value;
    f.BottomBlank = numberedit4->IsBlank();
    f.TopBlank = numberedit5->IsBlank();
    f.BottomOk = numberedit4->correct;
    f.TopOk = numberedit5->correct;
    f.Bottom = numberedit4->value;
    f.Top = numberedit5->value;
    const TExerciseCheck check = CheckExerciseFields(f);
    if (!check.Ok()) {
        QWidget* field = nullptr;
        switch (check.Focus) {
        case TExerciseField::Formula: field = Formule1; break;
        case TExerciseField::Begin: field = numberedit2; break;
        case TExerciseField::End: field = numberedit3; break;
        case TExerciseField::Bottom: field = numberedit4; break;
        case TExerciseField::Top: field = numberedit5; break;
        case TExerciseField::None: break;
        }
        // Leaves before anything below is stored. The field goes along to show which entry was
        // refused.
        return Refuse(check.Message, field);
    }
    // Without an exercise there is nowhere to store the fields, so the answer is false even when
    // they are correct.
    if (!Exercise)
        return false;
    t_assen& a = *Exercise->Axes;
    a.XMinText = numberedit2->text();
    a.XMaxText = numberedit3->text();
    // An empty text marks the bound as blank for the next FormActivate, while YMin and YMax below
    // still receive a number.
    a.YMinText = f.BottomBlank ? QString() : numberedit4->text();
    a.YMaxText = f.TopBlank ? QString() : numberedit5->text();
    a.XMin = f.Begin;
    a.XMax = f.End;
    a.YMin = f.Bottom;
    a.YMax = f.Top;
    a.HorzName = Edit1->text();
    a.VertName = Edit2->text();
    a.ShowScrollBars = CheckBox1->isChecked();
    a.SquareView = CheckBox2->isChecked();
    // Compiling comes after the names and bounds are stored, since it is given these axes, and
    // before the copy, so that the exercise gets the compiled formula. The editor keeps its own
    // function.
    CompileFunction(Formule1->EditedFunction(), a, DialogProfile().yverplicht);
    Exercise->Formula = tfunctie::CreateCopy(Formule1->EditedFunction());
    return true;
}

bool Tdefform4::FormCloseQuery()
{
    // A true answer also means that the exercise already holds the new fields.
    return analyseerfunctie();
}

void Tdefform4::BitBtn3Click()
{
    // The graph is opened from the stored exercise, so the fields are checked and saved first. A
    // true answer also guarantees that Exercise is set, which the call below needs.
    if (!analyseerfunctie())
        return;
    if (const auto& open = ExercisePreviewOpener())
        open(this, *Exercise);
}
