/*
 * Carries the program from its start to its exit code. PlotmiraMain sets up the globals, checks
 * the screen, collects the start arguments and runs the message loop, in which the one-shot timer
 * of TmainForm passes the start code to RouteStartCode. That opens a menu or a topic, and once it
 * returns the form closes and ends the loop. Documents and profiles are released after the loop,
 * before the remaining program globals.
 */
#include "shell/startup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include "formula/dialogs.h"
#include "formula/globals.h"
#include "formula/qttranslations.h"
#include "plotting/profilelist.h"
#include "shell/documents.h"
#include "shell/profiles.h"
#include "shell/programstate.h"
#include "shell/registry.h"
#include "shell/resources.h"
#include "shell/services.h"
#include "shell/startargs.h"
#include "shell/teacher.h"

bool ScreenTooSmall(const QSize& screen)
{
    // Both sides must be small: 640 by 480 is refused, while 640 by 600 and 1024 by 480 pass.
    return screen.width() <= 640 && screen.height() <= 480;
}

bool CheckStartScreen(const QSize& screen)
{
    if (!ScreenTooSmall(screen))
        return true;
    ShellWarning(QStringLiteral("Dit programma vereist tenminste een 800*600 resolutie"));
    return false;
}

void RouteStartCode(int code)
{
    DirectStartCode = code;
    MenuResult = code;
    TresourcesForm* resources = ResourcesForm;
    TresourcesForm fallback;
    // With no menu form registered the local one takes its place, so the cases below can use the
    // pointer without a test.
    if (!resources)
        resources = &fallback;
    switch (code) {
    case tcQuit: resources->hoofdmenu(true); break;
    case tcMainMenu:
    case tcProfileBase: resources->hoofdmenu(false); break;
    case tcAnalysisMenu:
    case tcExtraMenu: resources->startmenu(code); break;
    default: TresourcesForm::OpenTopic(code); break;
    }
}

TmainForm::TmainForm(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("mainForm"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    setFont(font);
    Label1 = new QLabel(this);
    Label1->setFont(MakeSymbolFont());
    Label1->hide();
    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    // Fires once per start, and only when the message loop runs; PlotmiraMain starts it just
    // before exec().
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TmainForm::Timer1Timer);
    // FormCreate: the Greek-letter font of the whole program.
    if (!MainSymbolFont)
        MainSymbolFont = std::make_unique<QFont>(Label1->font());
}

void TmainForm::Timer1Timer()
{
    Timer1->stop();
    hide();
    RouteStartCode(StartTopicCode);
    // Leads to closeEvent, which sets MenuResult to tcQuit whatever the menu or topic left there.
    close();
    QCoreApplication::quit(); // the main form is gone: the program ends
}

void TmainForm::closeEvent(QCloseEvent* event)
{
    MenuResult = tcQuit;
    event->accept();
}

namespace {
void ReleaseStartState()
{
    ReleaseProgramDocuments();
    ReleaseProfiles();
    delete StartArguments;
    StartArguments = nullptr;
    delete MenuBitmap;
    MenuBitmap = nullptr;
    // The font must go while the QApplication still exists; as a global it would otherwise outlive
    // it.
    MainSymbolFont.reset();
}
} // namespace

int PlotmiraMain(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Plotmira"));
    InstallDutchQtTranslations(app);
    // Between the menu and a topic window no window is visible; the program ends
    // only when the main form's hand-over returns.
    QApplication::setQuitOnLastWindowClosed(false);
    InitProgramGlobals();
    InstallDialogRules();
    if (!TeacherMenuOpener())
        SetTeacherMenuOpener(&ShowTeacherMenu); // Ctrl+P and "Profiel" in the main menu

    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen 1024 by 768 is assumed, which passes the check.
    const QSize screenSize = screen ? screen->size() : QSize(1024, 768);
    ScreenWidthAtStart = screenSize.width();
    const bool screenAccepted = CheckStartScreen(screenSize);

    const TStartEnvironment env{QCoreApplication::applicationFilePath(), screenSize};
    RegisterProgramDocumentKinds();
    // mid(1) drops the program's own name. The arguments are collected for a refused screen too.
    CollectStartArguments(QCoreApplication::arguments().mid(1), env);
    QDir::setCurrent(QFileInfo(env.programPath).absolutePath()); // relative names are the program's

    int result = 1; // a refused screen ends the program before any menu
    // The end of this block destroys both forms before the release steps that follow.
    if (screenAccepted) {
        TmainForm mainForm;
        TresourcesForm resources;
        mainForm.Timer1->start();
        result = QApplication::exec();
    }
    ReleaseStartState();
    FinalizeProgramGlobals();
    return result;
}
