#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

#include "formula/dialogs.h"
#include "formula/globals.h"

// Tests run without a display and with one locale, so that text widths and
// decimal separators are the same on every machine.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QLocale::setDefault(QLocale::c());
    QApplication app(argc, argv);
    InitProgramGlobals();
    InstallDialogRules(); // as both programs do
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
