#pragma once
// The hidden form that runs the program's main loop: it shows the tile menu
// modally, hands the chosen code to the topic dispatcher and shows the menu again.
#include <functional>

#include <QWidget>

#include "shell/topiccodes.h"

class QLabel;

class TresourcesForm : public QWidget {
    Q_OBJECT
public:
    explicit TresourcesForm(QWidget* parent = nullptr);
    ~TresourcesForm() override;

    // The main-menu loop; ends only when the menu returns -1.
    void hoofdmenu(bool showTitle);
    // The loop of a submenu entered directly from the start code (2000 or 3000).
    void startmenu(int code);
    // Opens the topic window of a code modally; a code that names no topic, or whose
    // window is not registered, does nothing.
    static void OpenTopic(int code);
    static int OpenTeacherMenu();

    QLabel* Label1 = nullptr; // invisible; carries the Greek-letter font

    // Shows one tile menu in the given mode and returns when it has closed, with
    // MenuResult and MenuMode set. Tests replace it; the default runs Tmenuform.
    using TMenuRunner = std::function<void(int mode)>;
    static void SetMenuRunner(TMenuRunner runner);

private:
    void loadjpegfromexe();
};

extern TresourcesForm* ResourcesForm;

// The Greek-letter font: the Symbol face, 11 pixels high.
QFont MakeSymbolFont();
