/*
 * Loads the qtbase catalogue on the first successful call and keeps it in a static pointer; later
 * calls return true at once, and a failed call leaves that pointer null, so it can be repeated.
 */
#include "formula/qttranslations.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool InstallDutchQtTranslations(QApplication& app)
{
    // Set before the load, so it holds even when that fails.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    // One translator for the whole run; it belongs to the application object.
    static QTranslator* translator = nullptr;
    if (translator)
        return true;
    auto* loaded = new QTranslator(&app);
    if (!loaded->load(QLocale(QLocale::Dutch, QLocale::Netherlands), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QApplication::installTranslator(loaded)) {
        delete loaded;
        return false;
    }
    translator = loaded;
    return true;
}
