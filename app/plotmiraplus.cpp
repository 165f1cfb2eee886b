/*
 * Runs the shell's main when the build has the shell, otherwise shows a bare label window.
 */
#include <QApplication>
#include <QLabel>

#include "formula/globals.h"
#ifdef PLOTMIRA_HAVE_SHELL
#include "shell/startup.h"
#endif

int main(int argc, char** argv)
{
#ifdef PLOTMIRA_HAVE_SHELL
    return PlotmiraMain(argc, argv);
#else
    QApplication app(argc, argv);
    InitProgramGlobals();
    QLabel label(QStringLiteral("Plotmira"));
    label.setWindowTitle(QStringLiteral("Plotmira"));
    label.resize(320, 120);
    label.show();
    // Held in a variable so the globals are finalized after the event loop ends but before
    // returning.
    const int rc = app.exec();
    FinalizeProgramGlobals();
    return rc;
#endif
}
