/*
 * Installs the Dutch texts for Qt in the running application and checks them in a translated word
 * and in the labels of a real file dialog.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QFile>

#include "formula/qttranslations.h"

namespace {

// After start-up Qt's own texts are Dutch and its own file dialog is the one shown.
TEST(QtTranslations, DialogsOfQtItselfSpeakDutch)
{
    // The translations come with the Qt installation, so their absence skips the test and does not
    // fail it.
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_nl.qm")))
        GTEST_SKIP() << "Qt's Dutch translations are not installed";
    // The cast gives null unless the running application is a QApplication, and the assert must
    // stop the test before app is dereferenced.
    QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    ASSERT_TRUE(InstallDutchQtTranslations(*app));
    EXPECT_TRUE(InstallDutchQtTranslations(*app)); // a second call changes nothing
    EXPECT_TRUE(QApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annuleren"));

    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.join(QLatin1Char('|')).contains(QStringLiteral("Zoeken in"))) << labels.join('|').toStdString();
    // Saves a picture of the dialog only when this variable names a directory.
    if (const QByteArray dir = qgetenv("PLOTMIRA_SCREENSHOTS"); !dir.isEmpty()) {
        dialog.resize(640, 420);
        dialog.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/file_dialog_dutch.png"));
    }
}

} // namespace
