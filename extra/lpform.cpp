/*
 * Runs the window in which an LP model is edited, saved, printed and solved. The widgets and
 * CurrentLpModel are two copies of the text: vullp fills the widgets from the model and haalinhoud
 * brings the typing back, so haalinhoud has to run before a save and before the explanation window
 * is destroyed. Solving and printing read the widgets directly and leave the model as it is. Start
 * goes through maakoplossingnu to translate and solve, then either builds the report for sendtortf
 * or tells why there is no solution.
 */
#include "extra/lpform.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QScreen>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "extra/lpfile.h"
#include "extra/lppicture.h"
#include "extra/lpreport.h"
#include "extra/lprtfform.h"
#include "formula/dialogs.h"
#include "formula/globals.h"
#include "formula/helppages.h"
#include "formula/profile.h"
#include "plotting/filechooser.h"
#include "plotting/functielijst.h"
#include "plotting/printpreview.h"
#include "richtext/richdocument.h"
#include "richtext/richviewer.h"
#include "shell/registry.h"

namespace {

constexpr int LpHelpContext = 1100;
const QString LpFilter = QStringLiteral("LP bestanden|*.lp");

QString LinesToText(const QStringList& lines)
{
    // An entry may hold line ends of its own. The pair CR LF is replaced before the single CR,
    // since the other order would turn "a\r\nb" into two breaks with an empty line between them.
    QString text = lines.join(QLatin1Char('\n'));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QStringList TextToLines(const QString& text)
{
    // Splitting an empty string gives a list with one empty line; the test makes an empty box an
    // empty list. A closing line end still counts: "a\n" gives "a" and an empty line.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

TFileDialogRequest LpFileRequest(TFileDialogKind kind)
{
    TFileDialogRequest request;
    request.Kind = kind;
    request.Filter = LpFilter;
    request.DefaultExtension = kind == TFileDialogKind::Open ? QStringLiteral("lp") : QStringLiteral("LP");
    request.InitialFolder = DataFolder;
    // A save may name a new file, so only opening insists on an existing one.
    request.MustExist = kind == TFileDialogKind::Open;
    return request;
}

void SaveOrReport(t_lp& doc, const QString& path)
{
    // SaveToFile leaves Path and Name alone when it fails, so after the message the model still
    // belongs to its earlier file.
    if (!doc.SaveToFile(path))
        ShowMessageDialog(GraphFileMessage::SaveFailed + path, QString(), mtError, {mbOK});
}

} // namespace

void PrintPlainText(const QString& text, const QString& title, QWidget* parent, const QString& fileTitle,
    const QString& folder)
{
    // Null means no printer came out of the dialog; nothing is printed then and no message
    // follows.
    const std::unique_ptr<QPrinter> printer = ChoosePrinter(title, parent, fileTitle, folder);
    if (!printer)
        return;
    // Printed as the report is: the same margins, no page numbers.
    TRichDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("Arial"), 16));
    doc.setPlainText(text);
    PrintRichDocument(doc, printer.get(), true);
}

void LpPdfProposal(const t_lp* model, QString& fileTitle, QString& folder)
{
    // A model from a file proposes its name in its folder; a new one, or one from the
    // web, its topic's name in the home folder.
    fileTitle = QStringLiteral("Lineair programmeren");
    folder.clear();
    // For a model read from "/data/menu.v2.lp" the title becomes "menu.v2", as completeBaseName
    // drops just the last extension, and the folder becomes "/data".
    if (model && !model->Name.isEmpty() && !model->Path.isEmpty()) {
        fileTitle = QFileInfo(model->Name).completeBaseName();
        folder = QFileInfo(model->Path).absolutePath();
    }
}

void PrintLpText(const QString& text, QWidget* parent)
{
    QString fileTitle, folder;
    LpPdfProposal(CurrentLpModel.get(), fileTitle, folder);
    PrintPlainText(text, CurrentLpModel ? CurrentLpModel->Path : QString(), parent, fileTitle, folder);
}

Tstatlpform::Tstatlpform(QWidget* parent) : TTopicForm(LpHelpContext, parent)
{
    // A model loaded by LoadLpStartDocument before the window opens is kept; the default fills in
    // only when there is none.
    if (!CurrentLpModel)
        CurrentLpModel = t_lp::CreateDefault();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* goal = new QGroupBox(QStringLiteral("Doelfunctie"), central);
    auto* goalLayout = new QHBoxLayout(goal);
    RadioButton1 = new QRadioButton(QStringLiteral("Minimum"), goal);
    RadioButton2 = new QRadioButton(QStringLiteral("Maximum"), goal);
    // This choice and the "x+y" below are placeholders: vullp replaces both before the constructor
    // ends.
    RadioButton1->setChecked(true);
    Edit1 = new QLineEdit(QStringLiteral("x+y"), goal);
    Edit1->setFont(QFont(QStringLiteral("Arial"), 16));
    goalLayout->addWidget(RadioButton1);
    goalLayout->addWidget(RadioButton2);
    goalLayout->addWidget(Edit1, 1);
    layout->addWidget(goal);
    auto* conditions = new QGroupBox(QStringLiteral("Voorwaarden"), central);
    auto* condLayout = new QVBoxLayout(conditions);
    RichEdit1 = new QPlainTextEdit(conditions);
    RichEdit1->setFont(QFont(QStringLiteral("Arial"), 16));
    condLayout->addWidget(RichEdit1);
    layout->addWidget(conditions, 1);
    setCentralWidget(central);

    AddToolButton(QStringLiteral("Nieuw"), QStringLiteral("Nieuw bestand"), [this] { Nieuw2Click(); });
    AddToolButton(QStringLiteral("Openen"), QStringLiteral("Openen bestand"), [this] { openen1Click(); });
    AddToolButton(QStringLiteral("Opslaan"), QStringLiteral("Opslaan bestand"), [this] { Opslaan1Click(); });
    AddToolButton(QStringLiteral("Uitvoer"), QStringLiteral("Uitvoer"), [this] { BitBtn12Click(); });
    Startbutton = AddToolButton(QStringLiteral("Los op"), QStringLiteral("Start"), [this] { StartbuttonClick(); });
    // The checked state of this button tells whether the explanation should be on screen;
    // SpeedButton1Click acts on it.
    SpeedButton1 = AddToolButton(QStringLiteral("Toelichting"), QStringLiteral("Info model"),
        [this] { SpeedButton1Click(); }, true);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&Bestand"));
    file->addAction(QStringLiteral("&Nieuw"), this, [this] { Nieuw2Click(); });
    file->addAction(QStringLiteral("&Openen"), this, [this] { openen1Click(); });
    file->addAction(QStringLiteral("&Opslaan"), this, [this] { Opslaan1Click(); });
    file->addAction(QStringLiteral("opslaan &Als"), this, [this] { opslaanAls1Click(); });
    file->addAction(QStringLiteral("Printen"), this, [this] { BitBtn12Click(); });
    file->addSeparator();
    file->addAction(QStringLiteral("&Hoofdmenu"), this, [this] { close(); });
    menuBar()->addMenu(QStringLiteral("Oplossen"))->addAction(QStringLiteral("Start"), this, [this] {
        StartbuttonClick();
    });

    // Comes last because it writes into the widgets made above.
    vullp();
}

Tstatlpform::~Tstatlpform()
{
    // Has to come before the reset: it copies the explanation into CurrentLpModel, and it needs
    // the edit widgets, which are gone once the base class destructors have run.
    CloseExplanation();
    CurrentLpModel.reset();
}

void Tstatlpform::prepareform()
{
    PrepareFrame();
}

// Overwrites whatever is typed in the window, and needs a model. The explanation window is not
// refreshed here, so code that changes the model closes that window first.
void Tstatlpform::vullp()
{
    (CurrentLpModel->Minimise ? RadioButton1 : RadioButton2)->setChecked(true);
    Edit1->setText(CurrentLpModel->Objective);
    RichEdit1->setPlainText(CurrentLpModel->Constraints.join(QLatin1Char('\n')));
    geefcaption();
}

void Tstatlpform::geefcaption()
{
    QString caption = CaptionPrefix + QStringLiteral("Lineair Programmeren");
    // Name is empty for a new model and for one from the web; the caption then shows the topic
    // alone.
    if (CurrentLpModel && !CurrentLpModel->Name.isEmpty())
        caption += QStringLiteral(" | ") + CurrentLpModel->Name;
    setWindowTitle(caption);
}

void Tstatlpform::haalinhoud()
{
    if (!CurrentLpModel)
        return;
    // A window hidden by its close box still exists, so its text is taken as well. Without the
    // window the model's own explanation is the latest and stays.
    if (ExplanationForm)
        CurrentLpModel->Explanation = TextToLines(ExplanationForm->RichEdit1->toPlainText());
    CurrentLpModel->Objective = Edit1->text();
    CurrentLpModel->Constraints = TextToLines(RichEdit1->toPlainText());
    CurrentLpModel->Minimise = RadioButton1->isChecked();
}

void Tstatlpform::CloseExplanation()
{
    if (!ExplanationForm)
        return;
    // The explanation text lives in that window's editor until it is copied, so the copy precedes
    // the delete.
    haalinhoud();
    delete ExplanationForm;
    ExplanationForm = nullptr;
    // The pointer is null by now, so should this change reach SpeedButton1Click, CloseExplanation
    // returns at once.
    SpeedButton1->setChecked(false);
}

void Tstatlpform::Nieuw2Click()
{
    // The old explanation goes into the old model here. Were the window still open after the
    // replacement, the next haalinhoud would write that text into the new model.
    CloseExplanation();
    CurrentLpModel = t_lp::Create();
    vullp();
}

void Tstatlpform::openen1Click()
{
    const TFileDialogReply reply = RunFileDialog(LpFileRequest(TFileDialogKind::Open), this);
    if (!reply.Accepted)
        return;
    // Read first: a file that cannot be read keeps the model on screen.
    auto doc = t_lp::CreateFromFile(reply.FileName);
    if (!doc)
        return;
    // Closed only once the new model is certain, and before the swap, so that the old explanation
    // does not end up in the opened file's model.
    CloseExplanation();
    CurrentLpModel = std::move(doc);
    vullp();
}

void Tstatlpform::Opslaan1Click()
{
    if (CurrentLpModel->Path.isEmpty()) {
        opslaanAls1Click();
        return;
    }
    // SaveToFile writes the model and not the widgets, so the typing has to be brought over first.
    haalinhoud();
    SaveOrReport(*CurrentLpModel, CurrentLpModel->Path);
}

void Tstatlpform::opslaanAls1Click()
{
    TFileDialogRequest request = LpFileRequest(TFileDialogKind::Save);
    request.FileName = CurrentLpModel->Path;
    const TFileDialogReply reply = RunFileDialog(request, this);
    if (!reply.Accepted)
        return;
    // Done after the dialog, so cancelling leaves the model untouched.
    haalinhoud();
    SaveOrReport(*CurrentLpModel, WithDefaultExtension(reply.FileName, request.DefaultExtension));
    // The name may have changed. After a failed save it has not, and the caption stays the same.
    geefcaption();
}

void Tstatlpform::BitBtn12Click()
{
    // Prints what is on screen, saved or not: a first line such as "Minimum x+y", then the
    // constraints.
    const QString sense = RadioButton1->isChecked() ? RadioButton1->text() : RadioButton2->text();
    PrintLpText(sense + QLatin1Char(' ') + Edit1->text() + QLatin1Char('\n') + RichEdit1->toPlainText(), this);
}

bool Tstatlpform::maakoplossingnu()
{
    // Translates the text in the widgets, so unsaved typing counts and CurrentLpModel does not
    // change. On false, Solution and the cost arrays still hold the previous run.
    if (!Model.vertaalmodel(Edit1->text(), TextToLines(RichEdit1->toPlainText()), RadioButton1->isChecked()))
        return false;
    ObjectiveCopy = Model.ObjectiveCoefficients;
    // The solver gets this copy to work on; for Maximum the signs are already turned by
    // vertaalmodel. ObjectiveCopy keeps the starting values.
    ReducedCosts = Model.ObjectiveCoefficients;
    // A fresh object, so that no flag of an earlier run survives.
    Solution = TLpSolution();
    SolveLp(Model.VariableCount(), Model.LpMatrix.RowCount, Model.RowRelation, Model.LpMatrix, ReducedCosts, Solution);
    return true;
}

void Tstatlpform::StartbuttonClick()
{
    // vertaalmodel has already told the user what is wrong, so no second message is needed.
    if (!maakoplossingnu())
        return;
    if (Solution.Optimal) {
        // A drawing has two axes, so it is offered for exactly two variables, counting those that
        // occur in the constraints alone.
        PictureEnabled = Model.VariableCount() == 2;
        ReportLines = maakoplossing(Model, Solution, ReducedCosts, RadioButton1->isChecked(),
            CurrentProfile ? CurrentProfile->shadowprices : tinstelobject().shadowprices);
        sendtortf();
        return;
    }
    PictureEnabled = false;
    QString message;
    // The step limit is tested first: a solver that was stopped has shown neither that the problem
    // is unbounded nor that it has no solution.
    if (Solution.StepLimitReached)
        message = QString::fromLatin1(LpStepLimitMessage);
    else if (Solution.Unbounded)
        message = QStringLiteral("Geen oplossing.\rOnbegrensd");
    else
        message = QStringLiteral("Geen oplossing.");
    ShowMessageDialog(message, QString(), mtWarning, {mbOK});
}

std::function<void(Trtfform&)>& Tstatlpform::ReportRunner()
{
    // A static inside the function exists from the first call on; the returned reference lets a
    // caller put another runner in its place.
    static std::function<void(Trtfform&)> runner = [](Trtfform& form) { form.exec(); };
    return runner;
}

void Tstatlpform::sendtortf()
{
    // The form lives on the stack and is destroyed on return, so a runner must be finished with it
    // when it returns and may not keep the reference.
    Trtfform form(this);
    form.SetReport(LpReportBytes(ReportLines));
    form.SpeedButton2->setEnabled(PictureEnabled);
    form.ShowPicture = [this] { SpeedButton2Click(); };
    ReportRunner()(form);
}

void Tstatlpform::SpeedButton1Click()
{
    // The click has already switched the button, so unchecked means the user wants the window
    // gone. This way destroys it, while its close box only hides it.
    if (!SpeedButton1->isChecked()) {
        CloseExplanation();
        return;
    }
    // The text is loaded only into a new window; a hidden one still holds what was typed, which
    // may be newer than the model's explanation.
    if (!ExplanationForm) {
        ExplanationForm = new Tlptoelichtingsform(this);
        ExplanationForm->setWindowTitle(SpeedButton1->text());
        ExplanationForm->RichEdit1->setPlainText(LinesToText(CurrentLpModel->Explanation));
    }
    ExplanationForm->show();
    ExplanationForm->raise();
}

void Tstatlpform::SpeedButton2Click()
{
    ShowLpPicture(*this);
}

void Tstatlpform::closeEvent(QCloseEvent* event)
{
    // While the widgets still live: the next visit and a save see what was typed.
    haalinhoud();
    TTopicForm::closeEvent(event);
}

Tlptoelichtingsform::Tlptoelichtingsform(Tstatlpform* owner)
    : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint), m_owner(owner)
{
    setWindowTitle(QStringLiteral("Toelichting op LP-probleem"));
    resize(348, 422);
    // Centred on the screen, clear of the LP window's tool bar.
    if (const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    auto* spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The stretching spacer pushes the buttons added after it to the right end of the bar.
    bar->addWidget(spacer);
    auto add = [bar](const QString& caption, const QString& hint, std::function<void()> click) {
        AddBarButton(bar, caption, hint, std::move(click));
    };
    // RichEdit1 is still null at this point, but the lambda captures this and reads the member
    // when clicked.
    add(QStringLiteral("Schoon"), QStringLiteral("Schoon"), [this] { RichEdit1->clear(); });
    add(QStringLiteral("Uitvoer"), QStringLiteral("Uitvoer"), [this] { BitBtn1Click(); });
    add(QStringLiteral("Help"), QStringLiteral("Help"), [] { ShowHelpTopic(LpHelpContext); });
    add(QStringLiteral("OK"), QString(), [this] { close(); });
    layout->addWidget(bar);
    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setFont(QFont(QStringLiteral("Arial"), 16));
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(RichEdit1);
}

Tlptoelichtingsform::~Tlptoelichtingsform()
{
    // Clears the owner's pointer when Qt deletes this window as a child, so that it does not
    // dangle. The comparison spares a pointer to another window.
    if (m_owner && m_owner->ExplanationForm == this)
        m_owner->ExplanationForm = nullptr;
}

void Tlptoelichtingsform::BitBtn1Click()
{
    PrintLpText(RichEdit1->toPlainText(), this);
}

void Tlptoelichtingsform::closeEvent(QCloseEvent* event)
{
    // Hidden, not freed: the next press of "Toelichting" shows it again.
    event->accept();
    if (m_owner)
        m_owner->SpeedButton1->setChecked(false);
}

TmemoForm::TmemoForm(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("memoForm"));
    resize(870, 425);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Memo1 = new QPlainTextEdit(this);
    layout->addWidget(Memo1);
}

namespace {
// Registered during static initialisation. When the topic is chosen the lambda makes a new window,
// whose constructor fills it from the model before it is prepared and shown.
const TTopicRegistration registration(tcLinearProgramming, [](TTopicCode) {
    auto* window = new Tstatlpform();
    window->prepareform();
    window->ShowModal(true);
});
} // namespace
