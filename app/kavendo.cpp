// The lesson launcher: plays and authors lesson plans.
#include <QApplication>
#include <QLabel>

#include "formula/dialogs.h"
#include "formula/qttranslations.h"
#include "launcher/plan.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kavendo"));
    InstallDutchQtTranslations(app);
    UseDialogCaptions(TDialogCaptions::Launcher);

    tstartplanning plan;
    CurrentPlan = &plan;

    // The main window comes later; until then a plain window with the plan's title.
    QLabel window(plan.HeaderLine1);
    window.setWindowTitle(QStringLiteral("Brivanto"));
    window.setAlignment(Qt::AlignCenter);
    window.resize(640, 480);
    window.show();
    const int result = app.exec();
    CurrentPlan = nullptr;
    return result;
}
