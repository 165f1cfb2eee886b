// The lesson launcher: plays and authors lesson plans.
#include <QApplication>

#include "formula/dialogs.h"
#include "formula/qttranslations.h"
#include "launcher/aboutbox.h"
#include "launcher/intform.h"
#include "launcher/programpaths.h"
#include "launcher/checkresults.h"
#include "launcher/rvactions.h"
#include "launcher/starterform.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kavendo"));
    QApplication::setWindowIcon(LauncherIcon());
    InstallDutchQtTranslations(app);
    UseDialogCaptions(TDialogCaptions::Launcher);
    InstallDialogRules();
    // Documents of the launcher may hold edit boxes.
    RegisterLauncherControlClasses();

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    // The forms made at start, in their order; the main window first, then the
    // editing actions, which live as long as the program.
    TstarterForm window(arguments);
    TrvActionsResource actions;
    TForm5 results(&window);
    TForm3 paths(&window);
    Tintfrm international;
    window.showMaximized();
    return app.exec();
}
