#pragma once
// The teacher menu: from here the teacher opens the editor of exercise files or
// the settings editor, each behind the teacher password when one is set.
#include <functional>

#include <QDialog>

class QPushButton;

// What the teacher menu reaches in the topic windows, which are built in a higher
// layer and fill this in. Nothing filled in: there is no exercise editor and no
// kept axes to release.
struct TTeacherMenuSeam {
    // Shows the editor of exercise files modally, owned by the teacher menu.
    std::function<void(QWidget* owner)> openExerciseEditor;
    // Frees the axes the line, parabola and growth windows keep between openings,
    // so that they build new ones from the profile.
    std::function<void()> releaseTopicAxes;
};
TTeacherMenuSeam& TeacherMenuSeam();

class Tleraarform : public QDialog {
    Q_OBJECT
public:
    explicit Tleraarform(QWidget* parent = nullptr);

    QPushButton* BitBtn1 = nullptr; // "Zoekvoorschriften maken"
    QPushButton* BitBtn3 = nullptr; // "Instellingen"
    QPushButton* BitBtn5 = nullptr; // "&Hoofdmenu"

    void BitBtn1Click();
    void BitBtn3Click();
    void BitBtn5Click();

protected:
    void showEvent(QShowEvent* event) override;
};

// Shows the teacher menu modally and returns its modal result (1 after the
// exercise editor, 2 otherwise). The shell's main menu opens it (Ctrl+P, "Profiel").
int ShowTeacherMenu();
