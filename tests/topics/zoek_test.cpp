#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>

#include "../support/profilescope.h"
#include "formula/dialogs.h"
#include "formula/formule.h"
#include "formula/functie.h"
#include "plotting/filechooser.h"
#include "shell/documents.h"
#include "shell/programstate.h"
#include "formula/editnode.h"
#include "topics/def4.h"
#include "topics/zoek.h"

namespace {

// The window on the built-in list, as the opener prepares it.
struct Window {
    explicit Window(int attempts = 30, int yis = 0)
    {
        scope.profile.aantalpogingen = attempts;
        scope.profile.yis = yis;
        ExerciseList.reset();
        ExerciseListFileName.clear();
        ExerciseList = tzoeklijst::CreateDefault(w.Formule1);
        w.FillCategories(*ExerciseList, true);
        w.prepareform();
        w.show();
    }
    ~Window()
    {
        w.SingleGraph = true; // closing asks nothing
        ExerciseList.reset();
    }
    void Try(const QString& text)
    {
        w.Formule1->SetFunction(tfunctie::CreateFromText(text, w.Formule1));
        w.plotbuttonClick();
    }
    QString Hidden() const { return w.Working->Formula->GetFormulaText().value_or(QString()); }
    TProfileScope scope;
    TZoekform w;
};

} // namespace

TEST(FindFormulaWindow, OpensOnTheBuiltInList)
{
    Window win;
    ASSERT_EQ(win.w.ComboBox1->count(), 2);
    EXPECT_EQ(win.w.ComboBox1->itemText(0), " Rechte");
    EXPECT_EQ(win.w.ComboBox1->itemText(1), " Parabool");
    EXPECT_EQ(win.w.Label6->text(), "van  12");
    EXPECT_TRUE(win.w.BitBtn5->isEnabled());
    // Nothing started: the axes of x -5..5, y -3..3.
    EXPECT_DOUBLE_EQ(static_cast<double>(win.w.View.XMin), -5);
    EXPECT_DOUBLE_EQ(static_cast<double>(win.w.View.YMax), 3);
    EXPECT_FALSE(win.w.plotbutton->isEnabled());
    EXPECT_FALSE(win.w.volgendebutton->isEnabled());

    // A list without exercises leaves nothing to start.
    tzoeklijst empty;
    empty.AddCategory("Leeg");
    win.w.FillCategories(empty, false);
    win.w.zetmax();
    EXPECT_FALSE(win.w.BitBtn5->isEnabled());
    EXPECT_FALSE(win.w.SpinEdit1->isEnabled());
}

TEST(FindFormulaWindow, CorrectWrongAndSkipped)
{
    Window win;
    win.w.startzoeken();
    ASSERT_TRUE(win.w.Working);
    EXPECT_FALSE(win.w.Panel7->isVisible());
    {
        TDialogScript none; // "Volgende" before any attempt asks nothing
        win.w.volgendebuttonClick();
        EXPECT_TRUE(none.shown().isEmpty());
    }
    EXPECT_TRUE(win.w.Game.Scores.empty());
    EXPECT_EQ(win.w.SpinEdit1->value(), 2);

    win.w.startzoeken();
    win.Try("y = 1000");
    EXPECT_EQ(win.w.Game.Banner, bsWrong);
    TDialogScript script;
    script.answer(mrYes);
    win.w.volgendebuttonClick();
    EXPECT_EQ(script.messages(), QStringList{"Oplossing niet gevonden. Wil je een nieuwe opgave?"});
    ASSERT_EQ(win.w.Game.Scores.size(), 2u);
    EXPECT_EQ(win.w.Game.Scores[1].Kind, tscore::KindSkipped);
    EXPECT_FALSE(win.w.Game.Scores[1].Found);

    win.w.startzoeken();
    win.Try(win.Hidden());
    EXPECT_EQ(win.w.Game.Banner, bsCorrect);
    EXPECT_TRUE(win.w.Game.Scores.back().Found);
    EXPECT_TRUE(win.w.Listed->Done);
    EXPECT_FALSE(win.w.nieuwepoging->isEnabled());
    EXPECT_EQ(win.w.Attempts.size(), 1u);
}

TEST(FindFormulaWindow, AttemptLimitMarksTheExerciseDone)
{
    Window win(30);
    win.w.startzoeken();
    for (int i = 0; i < 30; ++i) {
        win.Try("y = 1000");
        win.w.nieuwepogingClick();
    }
    EXPECT_TRUE(win.w.Game.Finished);
    {
        TDialogScript none;
        win.w.volgendebuttonClick();
        EXPECT_TRUE(none.shown().isEmpty());
    }
    win.w.SpinEdit1->setValue(1);
    win.w.checkfunctie();
    EXPECT_EQ(win.w.Label1->text(), "Dit voorschrift is al gedaan");
    TDialogScript no;
    no.answer(mrNo);
    win.w.startzoeken();
    EXPECT_EQ(no.messages(), QStringList{"Dit voorschrift is al gedaan\nToch doorgaan"});
    EXPECT_TRUE(win.w.Panel7->isVisible());
}

TEST(FindFormulaWindow, ScrollBarsMoveTheSampledView)
{
    Window win;
    win.w.startzoeken();
    win.w.StartView = TZoekView{-4, 4, -3, 3};
    win.w.ScrollBar3->setValue(10);
    EXPECT_NEAR(static_cast<double>(win.w.View.XMin), -2.8, 1e-12);
    EXPECT_NEAR(static_cast<double>(win.w.View.XMax), 5.2, 1e-12);
}

TEST(FindFormulaWindow, FreshFormulaPrefixes)
{
    Window win(30, 1);
    win.w.startzoeken();
    // Three blanks when an exercise starts, two after "Formule wissen".
    EXPECT_EQ(ExerciseStartText("y", 3), "   = y");
    EXPECT_EQ(ExerciseStartText("y", 2), "  = y");
    EXPECT_EQ(win.w.Formule1->FormulaText().value_or("?"), "= y");
    EXPECT_TRUE(win.w.Formule1->GetRoot()->CursorAtFront);
    win.w.speedbutton1Click();
    EXPECT_TRUE(win.w.Formule1->GetRoot()->CursorAtFront);
}

TEST(FindFormulaWindow, DamagedFileKeepsTheList)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("kapot.SRC");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\x05\x00\x00\x00\x01\x07", 6);
    f.close();

    Window win;
    const tzoeklijst* before = ExerciseList.get();
    const TFileDialogAnswerer previous = SetFileDialogAnswerer([&](const TFileDialogRequest&) {
        return TFileDialogReply{true, path, 1};
    });
    TDialogScript script;
    script.answer(mrOk);
    win.w.SpeedButton15Click();
    SetFileDialogAnswerer(previous);
    EXPECT_EQ(script.messages(), QStringList{"Het bestand " + path + " kan niet worden gelezen."});
    EXPECT_EQ(ExerciseList.get(), before);
    EXPECT_EQ(win.w.ComboBox1->count(), 2);
    win.w.startzoeken();
    EXPECT_TRUE(win.w.Working);
}
