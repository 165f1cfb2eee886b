#pragma once
// Qt's own dialogs (open, save, print, page set-up) and its standard button texts in
// Dutch, like the rest of the program.
class QApplication;

// Loads Qt's Dutch translations into the application and makes every dialog Qt's own
// rather than the desktop's, which would follow the desktop's language instead. Call
// once at start-up, after the QApplication exists. False when the translations are
// not installed: the dialogs then stay in English, which is no reason to stop.
bool InstallDutchQtTranslations(QApplication& app);
