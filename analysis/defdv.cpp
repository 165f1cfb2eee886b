/*
 * Lets the user define a first or second order differential equation and handles the "Bestand"
 * menu around it. preparerenform copies the document into the fields, and sluiten checks the input
 * and writes axes and compiled formula back, after which FormCloseQuery marks the document
 * complete. Tdefdvform holds this flow and reaches its document through virtual accessors;
 * Tdefsecdvform swaps in another document, other names and texts. Documents and remembered file
 * names live in globals outside the dialogs, and a chosen variable or preset goes into the
 * document's axes at once. The free functions for files and labels also serve the dialog for
 * systems.
 */
#include "analysis/defdv.h"

#include <cmath>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "formula/editnode.h"
#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/helppages.h"
#include "formula/dialogs.h"
#include "formula/numberedit.h"
#include "formula/numbertext.h"
#include "formula/profile.h"
#include "plotting/axes.h"
#include "plotting/compilefun.h"
#include "plotting/defformula.h"
#include "plotting/filechooser.h"
#include "plotting/functielijst.h"
#include "plotting/loadmessages.h"
#include "plotting/keypad.h"
#include "plotting/topicdocs.h"
#include "plotting/valuetable.h"
#include "plotting/zoommessage.h"
#include "shell/documents.h"

namespace {
// Makes the document on first use. The reference stays good only until "Nieuw" or a successful
// "&Openen" replaces the object held by CurrentDiffEqDocument, so fetch it again after those
// rather than keeping it.
tdvobject& Doc()
{
    if (!CurrentDiffEqDocument)
        CurrentDiffEqDocument = tdvobject::Create();
    return *CurrentDiffEqDocument;
}

// The second-order document has its own global, so working on one topic leaves the equation of the
// other as it was.
tsecdvobject& SecDoc()
{
    if (!CurrentSecondOrderDocument)
        CurrentSecondOrderDocument = tsecdvobject::Create();
    return *CurrentSecondOrderDocument;
}

// The common part of both requests. The two callers add only what differs: MustExist for opening,
// Kind for saving.
TFileDialogRequest DiffEqRequest(const TDiffEqFiles& kind, const QString& current)
{
    TFileDialogRequest r;
    r.Filter = kind.Filter;
    r.DefaultExtension = kind.Extension;
    r.InitialFolder = DataFolder;
    r.FileName = current;
    return r;
}

// The last two numbers of an entry are row and column: Key8 with 0, 1 stands right of Key7 with 0,
// 0, and Key4 with 1, 0 below it. These keys fill columns 0 to 7 in all four rows, so an extra key
// has to go in column 8 or beyond. The "t" of KeyVariable is only its starting caption;
// ChooseVariable changes it.
std::vector<TKeyDef> DiffEqKeys()
{
    using C = QString;
    std::vector<TKeyDef> k = {
        {"Key7", C("7"), 0, 0, 0}, {"Key8", C("8"), 0, 0, 1}, {"Key9", C("9"), 0, 0, 2},
        {"Key4", C("4"), 0, 1, 0}, {"Key5", C("5"), 0, 1, 1}, {"Key6", C("6"), 0, 1, 2},
        {"Key1", C("1"), 0, 2, 0}, {"Key2", C("2"), 0, 2, 1}, {"Key3", C("3"), 0, 2, 2},
        {"Key0", C("0"), 0, 3, 0}, {"KeyPoint", C("."), 0, 3, 1}, {"KeyE", C("e"), 0, 3, 2},
        {"KeyPlus", C("+"), 101, 0, 3}, {"KeyMinus", C("\u2212"), 102, 1, 3},
        {"KeyTimes", C("\u00D7"), 103, 2, 3}, {"KeyDivide", C("/"), 106, 3, 3},
        {"KeyVariable", C("t"), 0, 0, 4}, {"KeyY", C("y"), 0, 1, 4}, {"KeyPi", C("\u03C0"), 8, 2, 4},
        {"KeyBrackets", C(), 6, 3, 4},
        {"KeySin", C("sin"), 0, 0, 5}, {"KeyCos", C("cos"), 0, 1, 5}, {"KeyTan", C("tan"), 0, 2, 5},
        {"KeyLog", C("log"), 0, 3, 5}, {"KeyLn", C("ln"), 0, 0, 6},
        {"KeyFraction", C(), 1, 1, 6}, {"KeyPower", C(), 2, 2, 6}, {"KeyRoot", C(), 4, 3, 6},
        {"KeyAbs", C(), 5, 0, 7}, {"KeySquare", C(), 12, 1, 7}, {"KeyCube", C(), 13, 2, 7},
        {"KeyClear", C(), 10, 3, 7, C("Formule wissen")},
    };
    return k;
}

// The axis presets: horizontal from, to, vertical from, to.
const char* const Presets[5][4] = {
    {"-1.5", "5", "-0.5", "5"},
    {"-1", "10", "-1", "10"},
    {"-5", "5", "-5", "5"},
    {"-10", "10", "-10", "10"},
    {"-0.5", "7", "-1.5", "1.5"},
};

// Without a profile the answer is false. The first-order dialog then puts the "=" before its
// fraction and hides the function templates.
bool LeftToRight()
{
    return CurrentProfile && CurrentProfile->left_to_right;
}
} // namespace

// The extern declaration in the header gives these constants external linkage; a const at
// namespace scope is otherwise private to its source file. The menus keep pointers to them, so
// they must outlive every dialog.
const TDiffEqFiles FirstOrderFiles{QStringLiteral("Differentiaalvergelijking|*.dvg;*.DVG"), QStringLiteral("dvg")};
const TDiffEqFiles SecondOrderFiles{
    QStringLiteral("Tweede orde differentiaalvergelijking|*.2de;*.2DE"), QStringLiteral("2de")};
const TDiffEqFiles SystemFiles{
    QStringLiteral("Simultane differentiaalvergelijkingen|*.sde;*.SDE"), QStringLiteral("sde")};

// Cancelling gives an empty string, which callers test before loading, so it leads to no load and
// no warning. MustExist concerns the file only; whether its content can be read shows later, in
// the load.
QString AskDiffEqOpenName(const TDiffEqFiles& kind, const QString& current, QWidget* parent)
{
    TFileDialogRequest r = DiffEqRequest(kind, current);
    r.MustExist = true;
    const TFileDialogReply reply = RunFileDialog(r, parent);
    return reply.Accepted ? reply.FileName : QString();
}

QString AskDiffEqSaveName(const TDiffEqFiles& kind, const QString& current, QWidget* parent)
{
    TFileDialogRequest r = DiffEqRequest(kind, current);
    // MustExist is left alone here, since the name of a file that is still to be made is a normal
    // answer.
    r.Kind = TFileDialogKind::Save;
    const TFileDialogReply reply = RunFileDialog(r, parent);
    return reply.Accepted ? reply.FileName : QString();
}

void ShowDiffEqOpenFailure(const QString& path)
{
    ShowMessageDialog(LoadMessage::CannotOpen(QFileInfo(path).fileName()), QString(), mtWarning, {mbOK});
}

bool SaveDiffEqFromWindow(QString& fileName, const TDiffEqFiles& kind, QWidget* parent, bool askName,
    const std::function<bool(const QString&)>& save, const std::function<QString(const QString&)>& shown)
{
    // The dialog is skipped only when a name is known and askName is false. Cancelling returns
    // false and leaves fileName as it was.
    if (askName || fileName.isEmpty()) {
        const QString path = AskDiffEqSaveName(kind, fileName, parent);
        if (path.isEmpty())
            return false;
        fileName = path;
    }
    // SaveDiffEqDocument has already reported a failed write, so this returns without a second
    // message.
    if (!SaveDiffEqDocument(fileName, save))
        return false;
    ShowMessageDialog(QStringLiteral("Het bestand ") + shown(fileName) + QStringLiteral(" is op schijf bewaard"),
        QString(), mtInformation, {mbOK});
    return true;
}

void TDiffEqFileMenu::NewClick()
{
    // The order matters: Refill reads whatever document is current, so before New it would show
    // the old equation again.
    New();
    Refill();
}

void TDiffEqFileMenu::OpenClick()
{
    const QString path = AskDiffEqOpenName(*Files, *FileName, Parent);
    // Refill runs only when the document was really replaced. After a cancel or an unreadable file
    // it would reset the fields to the old document and lose what was typed but not yet stored.
    if (!path.isEmpty() && Open(path))
        Refill();
}

void TDiffEqFileMenu::SaveClick()
{
    // Validate does more than check: it moves the fields into the document, and Save writes the
    // document. Saving without it would write the previously stored equation. Without a remembered
    // name SaveAsClick takes over and validates once more.
    if (!Validate())
        return;
    if (FileName->isEmpty()) {
        SaveAsClick();
        return;
    }
    Save(*FileName);
}

void TDiffEqFileMenu::SaveAsClick()
{
    // Checked before the name is asked, so nobody picks a file for input that is then refused.
    if (!Validate())
        return;
    const QString path = AskDiffEqSaveName(*Files, *FileName, Parent);
    if (path.isEmpty())
        return;
    *FileName = path;
    if (Save(path))
        Caption();
}

QMenuBar* AddDiffEqFileMenu(TDefinitionDialog& dialog, TDiffEqFileMenu& menu, QAction*& mainMenu)
{
    // The actions hold `menu` by reference and use it at click time. It must therefore live as
    // long as the dialog, which is why the dialog has it as a member, and its callbacks and
    // pointers may still be changed after this call.
    auto* bar = new QMenuBar(&dialog);
    QMenu* file = bar->addMenu(QStringLiteral("Bestand"));
    file->addAction(QStringLiteral("Nieuw"), &dialog, [&menu] { menu.NewClick(); });
    file->addAction(QStringLiteral("&Openen"), &dialog, [&menu] { menu.OpenClick(); });
    file->addAction(QStringLiteral("&Opslaan"), &dialog, [&menu] { menu.SaveClick(); });
    file->addAction(QStringLiteral("Ops&laan als"), &dialog, [&menu] { menu.SaveAsClick(); });
    mainMenu = file->addAction(QStringLiteral("Hoofdmenu"), &dialog, [&dialog] { dialog.ClickOk(); });
    return bar;
}

bool SaveDiffEqDocument(const QString& path, const std::function<bool(const QString&)>& save)
{
    if (save(path))
        return true;
    ShowMessageDialog(GraphFileMessage::SaveFailed + QFileInfo(path).fileName(), QString(), mtWarning, {mbOK});
    return false;
}

Tdefdvform::Tdefdvform(QWidget* parent) : TDefinitionDialog(parent)
{
    setObjectName(QStringLiteral("defdvform"));
    auto* col = new QVBoxLayout(this);
    // Virtual calls: the second-order dialog answers for its own document.
    FileMenu.Validate = [this] { return sluiten(); };
    FileMenu.New = [this] { NewDocument(); };
    FileMenu.Open = [this](const QString& path) { return OpenDocument(path); };
    FileMenu.Save = [this](const QString& path) { return SaveDocument(path); };
    FileMenu.Refill = [this] { preparerenform(); };
    FileMenu.Caption = [this] { geefcaption(); };
    FileMenu.Parent = this;
    // First-order values for now: a virtual call inside this constructor cannot reach the derived
    // class yet. The second-order constructor overwrites both pointers, and preparerenform sets
    // them again through the virtual accessors.
    FileMenu.FileName = &FirstOrderFileName;
    FileMenu.Files = &FirstOrderFiles;
    MainMenu = AddDiffEqFileMenu(*this, FileMenu, MainMenuAction);
    col->setMenuBar(MainMenu);
    auto* top = new QHBoxLayout;
    Panel10 = new TKeypad(this);
    Panel10->AddKeys(DiffEqKeys());
    VariableKey = Panel10->Key(QStringLiteral("KeyVariable"));
    top->addWidget(Panel10);
    auto* variable = VariableBox = new QGroupBox(QStringLiteral("Variabele"), this);
    auto* vcol = new QVBoxLayout(variable);
    RadioButton1 = new QRadioButton(QStringLiteral("t"), variable);
    RadioButton2 = new QRadioButton(QStringLiteral("x"), variable);
    RadioButton1->setChecked(true);
    vcol->addWidget(RadioButton1);
    vcol->addWidget(RadioButton2);
    top->addWidget(variable);
    // `clicked` is emitted for a user's click and not by setChecked. Code that checks a button
    // must call ChooseVariable itself, as preparerenform does.
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { ChooseVariable(QStringLiteral("t")); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { ChooseVariable(QStringLiteral("x")); });
    ComboBox1 = new QComboBox(this);
    FillFunctionTemplates(ComboBox1);
    ComboBox1->setEditable(false);
    ComboBox1->setPlaceholderText(QStringLiteral("Kies functie"));
    Button1 = new QPushButton(QStringLiteral("Plakken"), this);
    Button1->setToolTip(QStringLiteral("Plakken"));
    Button1->setEnabled(false);
    connect(ComboBox1, &QComboBox::activated, this, [this] { Button1->setEnabled(true); });
    connect(Button1, &QPushButton::clicked, this, [this] {
        const QString t = ComboBox1->currentText();
        // These two captions are headings, not functions, so they paste nothing.
        if (t.isEmpty() || t == QLatin1String("Functies") || t == QLatin1String("Kies functie"))
            return;
        // Only the name before the bracket is pasted as text. Command 6, the number that
        // KeyBrackets carries too, then adds the brackets. A template without a bracket is pasted
        // whole.
        const int open = t.indexOf(QLatin1Char('('));
        formule1->InsertText(open >= 0 ? t.left(open) : t);
        formule1->ExecuteCommand(6);
        // Only a template with several arguments, separated by ";", keeps its inside. For "f(a;b)"
        // open is 1 and the size 6, so mid(2, 3) gives "a;b". The count takes the last character
        // to be the closing bracket.
        if (t.contains(QLatin1Char(';')) && open >= 0)
            formule1->InsertText(t.mid(open + 1, t.size() - open - 2));
        formule1->setFocus();
    });
    top->addWidget(ComboBox1);
    top->addWidget(Button1);
    col->addLayout(top);

    auto* panel = new QWidget(this);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    panel->setPalette(pal);
    panel->setMinimumHeight(60);
    auto* prow = new QHBoxLayout(panel);
    PaintBox2 = new QLabel(panel);
    QFont bold(QStringLiteral("Arial"));
    bold.setBold(true);
    PaintBox2->setFont(bold);
    formule1 = new Tformule(panel);
    QFont ff(QStringLiteral("Arial"));
    ff.setPixelSize(17);
    formule1->setFont(ff);
    formule1->Oncorrect = [this](Tformule&) { CheckFormula(); };
    // The keypad was made before the editor existed, so it gets its target only now.
    Panel10->Target = formule1;
    prow->addWidget(PaintBox2);
    prow->addWidget(formule1, 1);
    col->addWidget(panel);

    auto* axes = new QGridLayout;
    numberedit5 = new tnumberedit(this);
    numberedit4 = new tnumberedit(this);
    numberedit2 = new tnumberedit(this);
    numberedit3 = new tnumberedit(this);
    for (tnumberedit* e : {numberedit5, numberedit4, numberedit2, numberedit3}) {
        e->SetIncrement(0.1L);
        e->setKanleeg(false);
        e->setFixedWidth(80);
    }
    PaintBox1 = new QLabel(this);
    PaintBox1->setFixedSize(256, 119);
    // The four fields stand at the ends of the axes they set: top and bottom left of the preview,
    // start and end below it.
    axes->addWidget(numberedit5, 0, 0, Qt::AlignTop);
    axes->addWidget(numberedit4, 1, 0, Qt::AlignBottom);
    axes->addWidget(PaintBox1, 0, 1, 2, 2);
    axes->addWidget(numberedit2, 2, 1, Qt::AlignLeft);
    axes->addWidget(numberedit3, 2, 2, Qt::AlignRight);
    auto* presets = new QVBoxLayout;
    for (int i = 0; i < 5; ++i) {
        PresetButtons[size_t(i)] = new QPushButton(this);
        // The index is captured by value because the loop variable is gone when the button is
        // clicked. The captions wait for preparerenform, since PresetText is virtual and this
        // constructor would get the first-order texts.
        connect(PresetButtons[size_t(i)], &QPushButton::clicked, this, [this, i] { Preset(i); });
        presets->addWidget(PresetButtons[size_t(i)]);
    }
    auto* arow = new QHBoxLayout;
    arow->addLayout(axes);
    arow->addLayout(presets);
    col->addLayout(arow);

    auto* buttons = new QHBoxLayout;
    HelpBtn = new QPushButton(QStringLiteral("Help"), this);
    BitBtn1 = new QPushButton(QStringLiteral("Annuleren"), this);
    OKbtn = new QPushButton(QStringLiteral("OK"), this);
    buttons->addWidget(HelpBtn);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(OKbtn);
    col->addLayout(buttons);
    WireOkCancel(OKbtn, BitBtn1);
    connect(HelpBtn, &QPushButton::clicked, this, [] { ShowHelpTopic(HelpContext); });
    setWindowTitle(CaptionPrefix + QStringLiteral("Nieuw voorschrift"));
}

Tdefdvform::~Tdefdvform() = default;

void Tdefdvform::preparerenform()
{
    // Fetched through the virtual accessors, so the menu works on the file name and file kind of
    // the actual topic.
    FileMenu.FileName = &FileNameSetting();
    FileMenu.Files = &Files();
    t_assen& a = Axes();
    for (int i = 0; i < 5; ++i)
        PresetButtons[size_t(i)]->setText(QStringLiteral("%1 .. %2").arg(PresetText(i, 0), PresetText(i, 1)));
    numberedit5->SetExpressionText(a.YMaxText);
    numberedit4->SetExpressionText(a.YMinText);
    numberedit2->SetExpressionText(a.XMinText);
    numberedit3->SetExpressionText(a.XMaxText);
    // The editor gets a copy, so typing leaves the document's formula alone until sluiten stores
    // the result. A document without a formula gives an empty function.
    formule1->SetFunction(Formula() ? tfunctie::CreateCopy(*Formula()) : tfunctie::CreateFromText(QString()));
    a.ThirdName = QStringLiteral("y");
    // Only a topic with a fourth name, such as y' for the second order, sets it; otherwise the
    // axes keep the one they have.
    if (!FourthName().isEmpty())
        a.FourthName = FourthName();
    a.VertName = QStringLiteral("y");
    // isHidden is true only for a box that was hidden explicitly, as the second-order constructor
    // does. isVisible would not do: it is also false while the dialog itself has not been shown.
    // Without the box the document's own variable name is kept.
    if (VariableBox->isHidden()) {
        ChooseVariable(a.HorzName);
    } else {
        // Anything other than "t" counts as "x", so the checked button and the stored name agree
        // afterwards.
        const bool t = a.HorzName == QLatin1String("t");
        (t ? RadioButton1 : RadioButton2)->setChecked(true);
        ChooseVariable(t ? QStringLiteral("t") : QStringLiteral("x"));
    }
    geefcaption();
    const bool templates = TemplatesShown();
    ComboBox1->setVisible(templates);
    Button1->setVisible(templates);
}

t_assen& Tdefdvform::Axes()
{
    return *Doc().Axes;
}

std::unique_ptr<tfunctie>& Tdefdvform::Formula()
{
    return Doc().Formula;
}

void Tdefdvform::SetComplete(bool complete)
{
    Doc().Complete = complete;
}

QString Tdefdvform::DocumentFileName()
{
    return Doc().FileName;
}

QString Tdefdvform::Title() const
{
    return QStringLiteral("Nieuw voorschrift");
}

QString Tdefdvform::PresetText(int tag, int field) const
{
    return QLatin1String(Presets[tag][field]);
}

bool Tdefdvform::TemplatesShown() const
{
    return LeftToRight();
}

void Tdefdvform::NewDocument()
{
    CurrentDiffEqDocument = tdvobject::Create();
}

bool Tdefdvform::OpenDocument(const QString& path)
{
    return OpenDiffEqDocument(CurrentDiffEqDocument, FirstOrderFileName, path, &tdvobject::CreateFromFile);
}

bool Tdefdvform::SaveDocument(const QString& path)
{
    Doc().Fresh = true;
    return SaveDiffEqDocument(path, [](const QString& p) { return Doc().SaveToFile(p); });
}

QString& Tdefdvform::FileNameSetting()
{
    return FirstOrderFileName;
}

const TDiffEqFiles& Tdefdvform::Files() const
{
    return FirstOrderFiles;
}

void Tdefdvform::FormActivate()
{
    formule1->setKanchange(true);
    formule1->setFocus();
}

void Tdefdvform::geefcaption()
{
    // The name comes from the document itself and not from the remembered file name. A document
    // without one shows only the title.
    const QString name = DocumentFileName();
    QString c = CaptionPrefix + Title();
    if (!name.isEmpty())
        c += QStringLiteral(" | ") + name;
    setWindowTitle(c);
}

void Tdefdvform::ChooseVariable(const QString& name)
{
    // Must come first: the label, the preview and the formula check below all read HorzName from
    // the axes. After a change from "t" to "x" the label reads dy/dx and a formula is checked with
    // x as its variable.
    Axes().HorzName = name;
    if (VariableKey)
        Panel10->SetCaption(*VariableKey, name);
    showLabel();
    repaintPreview();
    CheckFormula();
    formule1->update();
}

void ShowFractionLabel(QLabel* label, const QString& numerator, const QString& denominator, bool equalsFirst)
{
    // A formula editor serves as drawing tool here. It is a hidden child of the label, renders its
    // function to a bitmap, and is destroyed at the end of this function; the label keeps just the
    // pixmap.
    Tformule picture(label);
    picture.hide();
    picture.setFont(label->font());
    auto f = tfunctie::CreateFromText(QString());
    if (f->Tree) {
        f->Tree->DeleteChildren();
        if (equalsFirst)
            f->Tree->Add(std::make_unique<teditnode>(enText, QStringLiteral("= ")));
        auto fraction = MakeFractionEqualsNode(numerator, denominator);
        // The node comes with a trailing " = " as its last child. With the sign placed in front
        // that child has to go, or the label would read "= dy/dt =".
        if (equalsFirst)
            fraction->Delete(fraction->Count() - 1); // the " = " after it
        f->Tree->Add(std::move(fraction));
    }
    picture.SetFunction(std::move(f));
    // The layout has to be computed before rendering, and the bitmap is read only after that.
    picture.UpdateLayout();
    picture.RenderBitmap(clWhite, -1);
    label->setText(QString());
    label->setPixmap(QPixmap::fromImage(picture.Bitmap()));
    // A pixmap has no text for a screen reader, so the same equation is given in plain form.
    const QString plain = numerator + QStringLiteral("/") + denominator;
    label->setAccessibleName(equalsFirst ? QStringLiteral("= ") + plain : plain + QStringLiteral(" ="));
}

void Tdefdvform::showLabel()
{
    ShowFractionLabel(PaintBox2, QStringLiteral("dy"), QStringLiteral("d") + Axes().HorzName, !LeftToRight());
}

void Tdefdvform::repaintPreview()
{
    // Draws into an image and hands that to the label, so the preview is a still picture: whoever
    // changes the axes or the variable name has to call this again.
    QImage image(PaintBox1->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    DrawAxesPreview(p, image.width(), image.height(), Axes());
    // The painter is closed before the image is read, as Qt requires for a finished picture.
    p.end();
    PaintBox1->setPixmap(QPixmap::fromImage(image));
}

void Tdefdvform::Preset(int tag)
{
    if (tag < 0 || tag > 4)
        return;
    // Fields 0 to 3 are start, end, bottom and top. Tag 4 of the first-order dialog thus gives
    // -0.5 to 7 horizontally and -1.5 to 1.5 vertically.
    numberedit2->SetExpressionText(PresetText(tag, 0));
    numberedit3->SetExpressionText(PresetText(tag, 1));
    numberedit4->SetExpressionText(PresetText(tag, 2));
    numberedit5->SetExpressionText(PresetText(tag, 3));
    // The preview is drawn from the axes and not from the fields, so the fields are stored first.
    haalassen();
    repaintPreview();
}

void Tdefdvform::CheckFormula()
{
    tfunctie& f = formule1->EditedFunction();
    // The names are passed by role: the chosen variable, then y, then the fourth name. That last
    // one is y' in the second-order dialog and empty in the first-order one.
    ParseFormula(f, Axes().HorzName, QStringLiteral("y"), FourthName(), QString(), false, false, false, false);
}

void Tdefdvform::haalassen()
{
    // Copies text and value of the four fields without evaluating or checking them. sluiten does
    // both beforehand, so the pairs it stores belong together.
    t_assen& a = Axes();
    a.XMinText = numberedit2->text();
    a.XMaxText = numberedit3->text();
    a.YMinText = numberedit4->text();
    a.YMaxText = numberedit5->text();
    a.XMin = numberedit2->value;
    a.XMax = numberedit3->value;
    a.YMin = numberedit4->value;
    a.YMax = numberedit5->value;
}

bool Tdefdvform::sluiten()
{
    // Cleared before the first check, so a refusal leaves the document marked incomplete. Success
    // does not set the mark here; FormCloseQuery does that with the result.
    SetComplete(false);
    CheckFormula();
    // The checks below read `correct` and `value`, which must belong to the text now in the
    // fields.
    for (tnumberedit* e : {numberedit2, numberedit3, numberedit4, numberedit5})
        e->Evaluate();
    if (!formule1->EditedFunction().Correct)
        return Refuse(DefineMessage::NotCorrect, formule1);
    if (!numberedit2->correct || numberedit2->IsBlank())
        return Refuse(QStringLiteral("Begin horizontale as niet correct"), numberedit2);
    if (!numberedit3->correct || numberedit3->IsBlank())
        return Refuse(QStringLiteral("Eind horizontale as niet correct"), numberedit3);
    if (!numberedit4->correct || numberedit4->IsBlank())
        return Refuse(QStringLiteral("Onderkant verticale as niet correct"), numberedit4);
    if (!numberedit5->correct || numberedit5->IsBlank())
        return Refuse(QStringLiteral("Bovenkant verticale as niet correct"), numberedit5);
    const Extended start = numberedit2->value, end = numberedit3->value;
    const Extended bottom = numberedit4->value, top = numberedit5->value;
    // Equal ends get their own message before the order is tested: 5 to 5 stops here, while 5 to 3
    // differs by 2 and is refused by the next test.
    if (std::fabs(start - end) < 1e-10L)
        return Refuse(ZoomMessage::ChooseLarger);
    if (end < start + 1e-10L)
        return Refuse(QStringLiteral("Kies linkerkant domein < rechterkant"));
    // One test covers both cases vertically: bottom 2 and top 2 give 2 > 2 - 1e-10, so equal ends
    // are refused as well as reversed ones.
    if (bottom > top - 1e-10L)
        return Refuse(QStringLiteral("Kies onderkant bereik<bovenkant"));
    haalassen();
    t_assen& a = Axes();
    // The vertical name is empty during both compilations and put back afterwards, so the document
    // keeps the name it had.
    const QString vert = a.VertName;
    a.VertName.clear();
    a.ThirdName = QStringLiteral("y");
    if (!FourthName().isEmpty())
        a.FourthName = FourthName();
    tfunctie& f = formule1->EditedFunction();
    CompileFunction(f, a, false);
    // The document owns its own compiled copy, so later typing in the editor cannot change the
    // stored formula.
    Formula() = tfunctie::CreateCopy(f);
    CompileFunction(*Formula(), a, false);
    a.VertName = vert;
    return true;
}

bool Tdefdvform::FormCloseQuery()
{
    // The mark follows the outcome: true only when everything passed and was stored.
    const bool ok = sluiten();
    SetComplete(ok);
    return ok;
}

// ---------------------------------------------------------------------------------

Tdefsecdvform::Tdefsecdvform(QWidget* parent) : Tdefdvform(parent)
{
    setObjectName(QStringLiteral("defsecdvform"));
    // Replaces the first-order pointers that the base constructor has just set.
    FileMenu.FileName = &SecondOrderFileName;
    FileMenu.Files = &SecondOrderFiles;
    // Hiding the box also tells preparerenform to keep the document's variable name.
    VariableBox->hide();
    // Row 1, column 8: the first column beyond the keys of the base dialog.
    DerivativeKey = Panel10->AddKey({"KeyDerivative", QStringLiteral("y'"), 0, 1, 8});
    setWindowTitle(CaptionPrefix + Title());
}

t_assen& Tdefsecdvform::Axes()
{
    return *SecDoc().Axes;
}

std::unique_ptr<tfunctie>& Tdefsecdvform::Formula()
{
    return SecDoc().Formula;
}

void Tdefsecdvform::SetComplete(bool complete)
{
    SecDoc().Complete = complete;
}

QString Tdefsecdvform::DocumentFileName()
{
    return SecDoc().FileName;
}

QString Tdefsecdvform::Title() const
{
    return QStringLiteral("Tweede orde differentiaalvergelijking");
}

QString Tdefsecdvform::PresetText(int tag, int field) const
{
    // The first preset differs from the base table: fields 0 and 2 give "-0.5" and 1 and 3 give
    // "5", so both axes run from -0.5 to 5. The base table starts that preset at -1.5
    // horizontally.
    if (tag == 0)
        return field == 0 || field == 2 ? QStringLiteral("-0.5") : QStringLiteral("5");
    // The top of the last preset is written as a number, with the program's separator.
    if (tag == 4 && field == 3)
        return GeneralText(1.5L);
    return Tdefdvform::PresetText(tag, field);
}

void Tdefsecdvform::showLabel()
{
    // Shows d²y over, for example, dx², with the "=" after it whatever the profile's reading
    // direction.
    ShowFractionLabel(PaintBox2, QStringLiteral("d\u00B2y"), QStringLiteral("d") + Axes().HorzName + QChar(0x00B2), false);
}

void Tdefsecdvform::NewDocument()
{
    CurrentSecondOrderDocument = tsecdvobject::Create();
}

bool Tdefsecdvform::OpenDocument(const QString& path)
{
    return OpenDiffEqDocument(CurrentSecondOrderDocument, SecondOrderFileName, path, &tsecdvobject::CreateFromFile);
}

bool Tdefsecdvform::SaveDocument(const QString& path)
{
    return SaveDiffEqDocument(path, [](const QString& p) { return SecDoc().SaveToFile(p); });
}

QString& Tdefsecdvform::FileNameSetting()
{
    return SecondOrderFileName;
}

const TDiffEqFiles& Tdefsecdvform::Files() const
{
    return SecondOrderFiles;
}
