/*
 * Plays the teacher at the password check, the teacher menu and the settings editor, using the
 * real widgets without modal loops. Answers come from three places, in the order they are asked
 * for: TTeacherScript for the forms, TDialogScript for message boxes and the chooser set in SetUp
 * for file dialogs, so a test queues its answers before the click that needs them. The editor
 * works on the global ProfileList, CurrentProfile and two settings file names; the fixture builds
 * these afresh, and the tests look both at the list in memory and at the file read back.
 */
#include <gtest/gtest.h>

#include <deque>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "formula/dialogs.h"
#include "formula/globals.h"
#include "formula/inifile.h"
#include "formula/helppages.h"
#include "formula/numberedit.h"
#include "formula/platform.h"
#include "plotting/profilelist.h"
#include "shell/password.h"
#include "shell/settingseditor.h"
#include "shell/teacher.h"
#include "tests/support/fakedesktop.h"

namespace {

// Answers the teacher's dialogs in the order they appear: each step gets the dialog
// shown (not modal), acts on it like the teacher would and leaves it closed or open.
class TTeacherScript {
public:
    using TStep = std::function<void(QDialog*)>;
    // The runner takes the place of a modal exec: it shows the dialog, runs one step and returns
    // the dialog's own result, so the calling code goes on as after a real session. With no step
    // left it fails the test and returns mrCancel, which ends a loop that asks again. It holds a
    // pointer to this object, so the script must outlive the code it answers.
    TTeacherScript()
    {
        m_previous = SetTeacherDialogRunner([this](QDialog* dialog) {
            m_seen.push_back(dialog->metaObject()->className());
            if (m_steps.empty()) {
                ADD_FAILURE() << "unexpected dialog " << m_seen.back().toStdString();
                return int(mrCancel);
            }
            // Taken off the queue before it runs, so a dialog opened from within a step finds the
            // next step at the front.
            TStep step = std::move(m_steps.front());
            m_steps.pop_front();
            dialog->show();
            step(dialog);
            // A step that stops early, for example at a failed ASSERT, leaves the dialog open. It
            // is hidden and counted as cancelled, so the caller still returns.
            if (dialog->isVisible()) {
                ADD_FAILURE() << "a step left " << m_seen.back().toStdString() << " open";
                dialog->hide();
                return int(mrCancel);
            }
            return dialog->result();
        });
    }
    // Puts back the runner found at construction. When a test makes two scripts, the later one
    // must go first, which the reverse destruction of locals sees to.
    ~TTeacherScript() { SetTeacherDialogRunner(m_previous); }

    // Steps can also be added after earlier ones have run, so one script can serve a whole test.
    TTeacherScript& then(TStep step)
    {
        m_steps.push_back(std::move(step));
        return *this;
    }
    // The password dialog: type the text (and the second one when shown), press OK.
    TTeacherScript& password(const QString& text, const QString& again = QString())
    {
        // The texts are copied, because the step runs after this call has returned. The second
        // text is typed only when the dialog asks for a confirmation, so this serves both the
        // check and a new password.
        return then([text, again](QDialog* d) {
            auto* dlg = qobject_cast<TPasswordDlg*>(d);
            ASSERT_NE(dlg, nullptr);
            QTest::keyClicks(dlg->Password, text);
            if (dlg->Confirmation())
                QTest::keyClicks(dlg->Edit1, again);
            dlg->OKBtn->click();
        });
    }
    TTeacherScript& cancelPassword()
    {
        return then([](QDialog* d) {
            auto* dlg = qobject_cast<TPasswordDlg*>(d);
            ASSERT_NE(dlg, nullptr);
            dlg->CancelBtn->click();
        });
    }
    const QStringList& seen() const { return m_seen; }
    int pending() const { return int(m_steps.size()); }

private:
    std::deque<TStep> m_steps;
    QStringList m_seen;
    TTeacherDialogRunner m_previous;
};

// A file that cannot be opened gives empty bytes, not a failure.
QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Teacher : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetPasswordRounds(MinPasswordRounds); // keeps the digests quick
        SetDecimalSeparator('.');
        // A new list already holds one profile, so AddDefault makes the second.
        ProfileList = std::make_unique<tinstellijst>();
        ProfileList->Items(0)->naam = "Klas 3";
        ProfileList->AddDefault()->naam = "Klas 4";
        // The editor turns this on for the profile current when it closes; on from
        // the start, the lists compare without it.
        for (int i = 0; i < 2; ++i)
            ProfileList->Items(i)->left_to_right = true;
        CurrentProfile = ProfileList->Items(0);
        SettingsFileName = dir.filePath("plotmira.ini");
        // The editor has a file name of its own, so it can move to another file without touching
        // the program's until the menu accepts its OK.
        EditorSettingsFileName = SettingsFileName;
        // Notes what was asked and hands out the queued names. An empty queue returns an empty
        // name, which counts as a cancelled file dialog.
        m_chooser = SetSettingsFileChooser([this](const TFileChoice& choice) {
            choices.push_back(choice);
            if (chosen.empty())
                return QString();
            const QString name = chosen.front();
            chosen.pop_front();
            return name;
        });
    }
    void TearDown() override
    {
        // The chooser's lambda refers to this fixture, so the earlier one goes back before the
        // fixture ends.
        SetSettingsFileChooser(m_chooser);
        TeacherMenuSeam() = {};
        SetPasswordRounds(DefaultPasswordRounds);
        // Points into the list, so it is cleared before the list is freed.
        CurrentProfile = nullptr;
        ProfileList.reset();
    }
    // The editor is shown, because the tests tell from isVisible() whether a button closed it.
    std::unique_ptr<Tsettingsform> OpenEditor()
    {
        auto editor = std::make_unique<Tsettingsform>();
        editor->show();
        return editor;
    }
    // Saves a list of its own with one profile, leaving the fixture's list as it is. An empty
    // password gives a file that opens without asking.
    QString WriteIni(const QString& name, const QString& password, const QString& profileName)
    {
        tinstellijst list;
        list.Items(0)->naam = profileName;
        list.SetPassword(password);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(list.SaveToFile(path));
        return path;
    }

    QTemporaryDir dir;
    TDialogScript dialogs;
    std::deque<QString> chosen;      // what the file dialogs return, in order
    QList<TFileChoice> choices;      // what they were asked
    TFileChooser m_chooser;
};

// --- the password check ------------------------------------------------------------

TEST_F(Teacher, PasswordCheckAsksUntilRightOrCancelled)
{
    struct Case {
        const char* name;
        QString password;             // of the list; empty: none
        QStringList typed;            // one text per showing; "<cancel>" presses Annuleren
        bool passes;
    };
    const QString cancel = "<cancel>";
    const Case cases[] = {
        {"no password: no dialog", "", {}, true},
        {"right at once", "Geheim", {"Geheim"}, true},
        {"wrong, then right", "Geheim", {"geheim", "Geheim"}, true},
        {"wrong, then cancel", "Geheim", {"x", cancel}, false},
        {"cancel", "Geheim", {cancel}, false},
        {"empty text is wrong", "Geheim", {"", cancel}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tinstellijst list;
        list.SetPassword(c.password);
        // A script per case, so seen() counts the showings of this case alone.
        TTeacherScript script;
        for (const QString& t : c.typed) {
            if (t == cancel)
                script.cancelPassword();
            else
                script.then([t](QDialog* d) {
                    auto* dlg = qobject_cast<TPasswordDlg*>(d);
                    ASSERT_NE(dlg, nullptr);
                    EXPECT_TRUE(dlg->Password->text().isEmpty()) << "each showing starts empty";
                    EXPECT_TRUE(dlg->Edit1->isHidden()) << "one entry for the check";
                    EXPECT_TRUE(dlg->Label2->isHidden());
                    EXPECT_EQ(dlg->Password->echoMode(), QLineEdit::Password);
                    QTest::keyClicks(dlg->Password, t);
                    dlg->OKBtn->click();
                });
        }
        // dialogs belongs to the fixture and adds up over the cases, so the count is compared with
        // the one before.
        const int shownBefore = int(dialogs.shown().size());
        EXPECT_EQ(CheckTeacherPassword(&list), c.passes);
        EXPECT_EQ(script.pending(), 0);
        EXPECT_EQ(script.seen().size(), c.typed.size());
        EXPECT_EQ(int(dialogs.shown().size()), shownBefore) << "a wrong text shows no message";
    }

    // The complemented password of an older file with "_" at both ends (stored as
    // no-break spaces) still opens the menu.
    const QString legacy = dir.filePath("oud.ini");
    {
        QFile f(legacy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[ALGEMEEN]\r\nwachtwoord=\xA0\x87\xA0\r\naantal=1\r\n");
    }
    const auto old = tinstellijst::CreateFromFile(legacy);
    TTeacherScript script;
    script.password("_x_");
    EXPECT_TRUE(CheckTeacherPassword(old.get()));
    EXPECT_EQ(script.pending(), 0);
}

TEST_F(Teacher, NewPasswordNeedsTheSameTextTwice)
{
    TTeacherScript script;
    // One step presses OK twice: the dialog survives the first press, so it is shown once and
    // needs one step. The single message checked below shows that the second press raised none.
    script.then([](QDialog* d) {
        auto* dlg = qobject_cast<TPasswordDlg*>(d);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), "Invoer wachtwoord");
        EXPECT_EQ(dlg->Label1->text(), "Geef wachwoord:");
        EXPECT_EQ(dlg->Label2->text(), "Nogmaals");
        EXPECT_FALSE(dlg->Edit1->isHidden());
        EXPECT_TRUE(dlg->Password->text().isEmpty());
        QTest::keyClicks(dlg->Password, "appel");
        QTest::keyClicks(dlg->Edit1, "peer");
        dlg->OKBtn->click();
        EXPECT_TRUE(dlg->isVisible()) << "different texts keep the dialog open";
        dlg->Edit1->clear();
        QTest::keyClicks(dlg->Edit1, "appel");
        dlg->OKBtn->click();
    });
    QString typed;
    ASSERT_TRUE(AskNewTeacherPassword(typed));
    EXPECT_EQ(typed, "appel");
    EXPECT_EQ(dialogs.messages(), QStringList{"De teksten zijn niet gelijk"});

    TTeacherScript cancelled;
    cancelled.then([](QDialog* d) {
        auto* dlg = static_cast<TPasswordDlg*>(d);
        QTest::keyClicks(dlg->Password, "a");
        dlg->CancelBtn->click(); // Cancel closes whatever the texts
    });
    // Filled beforehand to show that a cancelled dialog does not write to it.
    QString untouched = "blijft";
    EXPECT_FALSE(AskNewTeacherPassword(untouched));
    EXPECT_EQ(untouched, "blijft");
}

// --- the teacher menu ------------------------------------------------------------------

TEST_F(Teacher, MenuOpensItsWindowsBehindThePassword)
{
    QList<QWidget*> exerciseOwners;
    int released = 0;
    // Set before the first menu is made; the last block shows that a menu built without this entry
    // has the button disabled.
    TeacherMenuSeam().openExerciseEditor = [&](QWidget* owner) { exerciseOwners << owner; };
    TeacherMenuSeam().releaseTopicAxes = [&] { ++released; };

    { // no password: both buttons open their windows at once
        Tleraarform menu;
        menu.show();
        EXPECT_EQ(menu.windowTitle(), "Profiel");
        EXPECT_EQ(menu.BitBtn1->text(), "Zoekvoorschriften maken");
        EXPECT_TRUE(menu.BitBtn1->isEnabled());
        menu.BitBtn1->click();
        EXPECT_EQ(exerciseOwners, QList<QWidget*>{&menu});
        EXPECT_FALSE(menu.isVisible());
        EXPECT_EQ(menu.result(), mrOk);
    }
    { // the settings editor returns OK: the editor's file becomes the settings file
        TTeacherScript script;
        const QString other = dir.filePath("ander.ini");
        script.then([&](QDialog* d) {
            auto* editor = qobject_cast<Tsettingsform*>(d);
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(EditorSettingsFileName, SettingsFileName);
            // Does what opening another file in the editor would do to the name.
            EditorSettingsFileName = other;
            editor->OKBtn->click(); // nothing changed: no question
        });
        Tleraarform menu;
        menu.show();
        menu.BitBtn3->click();
        EXPECT_EQ(SettingsFileName, other);
        // OK in the editor releases the topic axes once; the next block expects the count to stay
        // 1 after a cancel.
        EXPECT_EQ(released, 1);
        EXPECT_EQ(menu.result(), mrCancel) << "whatever the editor returned";
        EXPECT_FALSE(menu.isVisible());
    }
    { // the editor cancelled: the settings file stays, the axes too
        const QString before = SettingsFileName;
        TTeacherScript script;
        script.then([&](QDialog* d) {
            EditorSettingsFileName = dir.filePath("nog een.ini");
            static_cast<Tsettingsform*>(d)->CancelBtn->click();
        });
        Tleraarform menu;
        menu.show();
        menu.BitBtn3->click();
        EXPECT_EQ(SettingsFileName, before);
        EXPECT_EQ(released, 1);
    }
    { // with a password: a cancelled check opens nothing and keeps the menu open
        ProfileList->SetPassword("wortel");
        TTeacherScript script;
        // The wrong text brings the dialog back, so the check uses both steps within one click.
        script.password("raap").cancelPassword();
        Tleraarform menu;
        menu.show();
        menu.BitBtn3->click();
        EXPECT_TRUE(menu.isVisible());
        EXPECT_EQ(script.seen(), (QStringList{"TPasswordDlg", "TPasswordDlg"}));
        // Both earlier steps are used up, so these two are next: the right password and then, from
        // the same click, the editor.
        script.password("wortel").then([](QDialog* d) { static_cast<Tsettingsform*>(d)->CancelBtn->click(); });
        menu.BitBtn3->click();
        EXPECT_EQ(script.seen().last(), "Tsettingsform");
        EXPECT_EQ(script.pending(), 0);
        menu.BitBtn5->click();
    }
    { // without an exercise editor its button cannot be pressed
        TeacherMenuSeam() = {};
        Tleraarform menu;
        menu.show();
        EXPECT_FALSE(menu.BitBtn1->isEnabled());
        menu.BitBtn5->click();
        EXPECT_EQ(menu.result(), mrCancel);
    }
}

// --- the settings editor ----------------------------------------------------------------

TEST_F(Teacher, ControlsShowEveryEditedFieldAndGiveItBack)
{
    tinstelobject odd;
    odd.plekbestand = "eigen";
    odd.bestand = "start.grf";
    odd.zoek = "klas.src";
    // Row and column are both part of the text, so values that change places between the grid and
    // the profile show up.
    for (int r = 0; r < 5; ++r) {
        odd.vbx[size_t(r)] = QString("x%1").arg(r);
        odd.vbxe[size_t(r)] = QString("xe%1").arg(r);
        odd.vby[size_t(r)] = QString("y%1").arg(r);
        odd.vbye[size_t(r)] = QString("ye%1").arg(r);
        odd.vbx_arab[size_t(r)] = QString("ax%1").arg(r);
        odd.vbye_arab[size_t(r)] = QString("aye%1").arg(r);
    }
    odd.xaxis = "t";
    odd.eenheidy = "m";
    odd.from = "-2";
    odd.to = "8";
    odd.yaxis_arab = "height";
    odd.Lijn = 1;
    odd.yis = 2;
    odd.parameter = 0;
    odd.yverplicht = true;
    odd.specialefuncties = true;
    odd.startgetal = "Mijn getal"; // own text in the combo
    // A lone space has to come back too; trimming it would break the comparison below.
    odd.hellingsgetal = " ";
    odd.lijn_x1 = -4;
    odd.lijn_y2 = 9;
    odd.lantaarnpaal = true;
    odd.toename = false;
    odd.printen = false;
    odd.dikteassen = 3;
    odd.diktegrafiek = 10;
    odd.aantalpogingen = 12;
    odd.trace = false;
    odd.delta = false;
    odd.invoertabel = 1;
    odd.aanvullen = false;
    odd.menu_lijn = false;
    odd.menu_lp = false;
    odd.importeren = false;
    odd.toondydx = false;
    odd.random_dv = true;
    odd.set_groei_naamxas = "jaar";
    odd.set_constant_groei = 2.5;
    odd.set_toename_groei = 0.75;
    // fields without a control keep their values
    odd.naam = "Klas 5";
    odd.shadowprices = false;
    odd.toonzoek = true;
    odd.negative_right = false;
    odd.bmp_output = 3;
    *ProfileList->Items(0) = odd;

    auto editor = OpenEditor();
    EXPECT_EQ(editor->EditedProfile, ProfileList->Items(0));
    EXPECT_FALSE(editor->Changed()) << "filling the controls is no change";
    // The grid's columns hold the names and units of both axes, units of the vertical axis in
    // column 3, and row index 1 is the second row: ye1. Headers count from 1, so index 4 reads 5.
    EXPECT_EQ(editor->Axes.Grid->item(1, 3)->text(), "ye1");
    EXPECT_EQ(editor->Axes.Grid->horizontalHeaderItem(2)->text(), "Vert.as");
    EXPECT_EQ(editor->Axes.Grid->verticalHeaderItem(4)->text(), "5");
    EXPECT_EQ(editor->InterceptName->currentText(), "Mijn getal");
    EXPECT_TRUE(editor->LamppostButton->isChecked());
    EXPECT_EQ(editor->GrowthFactor->text(), "0.75");
    EXPECT_FALSE(editor->Switch("import")->isChecked());
    EXPECT_EQ(editor->windowTitle(), "Instellingen  plotmira.ini");

    // haalobjects copies the controls into the edited profile and vulobjects fills the controls
    // from it; the round trip must lose nothing.
    editor->haalobjects();
    EXPECT_TRUE(*ProfileList->Items(0) == odd) << "every field survives being shown and read back";

    // Stored values no control can show stay unless the teacher changes the control.
    ProfileList->Items(0)->dikteassen = 25;
    ProfileList->Items(0)->Lijn = 7;
    editor->vulobjects();
    // The spin box stops at 10, and no radio button has id 7, so the controls show 10 and nothing
    // checked. Reading them back unchanged must not store that over 25 and 7.
    EXPECT_EQ(editor->AxesWidth->value(), 10);
    EXPECT_EQ(editor->GridStyle->checkedId(), -1);
    editor->haalobjects();
    EXPECT_EQ(ProfileList->Items(0)->dikteassen, 25);
    EXPECT_EQ(ProfileList->Items(0)->Lijn, 7);
    // Once the teacher touches a control its value counts: 25 becomes 4 and 7 becomes 0.
    editor->AxesWidth->setValue(4);
    editor->GridStyle->button(0)->click();
    editor->haalobjects();
    EXPECT_EQ(ProfileList->Items(0)->dikteassen, 4);
    EXPECT_EQ(ProfileList->Items(0)->Lijn, 0);
    editor->CancelBtn->click();
}

TEST_F(Teacher, EditingAndSavingAProfile)
{
    // Chosen before the editor opens, because the editor takes the profile that is current then.
    CurrentProfile = ProfileList->Items(1);
    auto editor = OpenEditor();
    EXPECT_EQ(editor->EditedProfile, ProfileList->Items(1));
    EXPECT_EQ(editor->SavedIndex(), 1);

    // Typing into a grid cell (left open), an edit, a check box, a radio button, a
    // spin edit, a combo, a number field and clicking a picture.
    QTableWidget* grid = editor->Axes.Grid;
    grid->setCurrentCell(1, 3);
    grid->editItem(grid->item(1, 3));
    // The line edit exists only while the cell is being edited, so it is looked up after editItem.
    // Nothing closes it here, so OK has to take over km from a cell still being edited.
    QLineEdit* cell = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(cell, nullptr);
    cell->selectAll();
    QTest::keyClicks(cell, "km");
    grid->item(3, 3)->setText("euro");
    grid->item(4, 3)->setText("kg");
    QTest::keyClicks(editor->Axes.XName, "tijd");
    editor->Switch("menu_lijn")->click();
    editor->TableInput->button(1)->click();
    editor->Attempts->setValue(5);
    editor->SlopeName->setEditText("Helling");
    editor->GrowthFactor->selectAll();
    // The number field accepts a fraction; 3/2 is saved as 1.5.
    QTest::keyClicks(editor->GrowthFactor, "3/2");
    // Clicking the picture selects its option, as the saved lantaarnpaal shows.
    editor->LamppostPicture->click();
    EXPECT_TRUE(editor->Changed());

    editor->OKBtn->click();
    EXPECT_EQ(dialogs.last().text, "Inifile bewaren? ");
    ASSERT_EQ(dialogs.last().buttons.size(), 3);
    EXPECT_EQ(dialogs.last().buttons[2].caption, "Annuleer");
    EXPECT_FALSE(editor->isVisible()) << "the default answer Ja saves and closes";

    // Read from disk into a new list, so the checks below do not lean on what is in memory.
    const auto saved = tinstellijst::CreateFromFile(SettingsFileName);
    ASSERT_EQ(saved->Count(), 2);
    const tinstelobject& p = *saved->Items(1);
    EXPECT_EQ(p.vbye[1], "km") << "row 2, units of the vertical axis";
    EXPECT_EQ(p.vbye[3], "euro");
    EXPECT_EQ(p.vbye[4], "kg");
    EXPECT_EQ(p.vbye[0], "");
    EXPECT_EQ(p.xaxis, "tijd");
    EXPECT_FALSE(p.menu_lijn);
    EXPECT_EQ(p.invoertabel, 1);
    EXPECT_EQ(p.aantalpogingen, 5);
    EXPECT_EQ(p.hellingsgetal, "Helling");
    EXPECT_DOUBLE_EQ(p.set_toename_groei, 1.5);
    EXPECT_TRUE(p.lantaarnpaal);
    EXPECT_TRUE(*saved->Items(1) == *ProfileList->Items(1));
    EXPECT_TRUE(*saved->Items(0) == *ProfileList->Items(0)) << "the other profile is written too";
    EXPECT_EQ(CurrentProfile, ProfileList->Items(0)) << "after saving, profile 0 is current";
    EXPECT_TRUE(CurrentProfile->left_to_right);
}

TEST_F(Teacher, AnswersToSavingTheIniFile)
{
    { // Nee: the new names stay in memory, nothing is written
        auto editor = OpenEditor();
        editor->Axes.Grid->item(0, 0)->setText("afstand");
        // Queued before the click, because the question is answered while OK is being handled.
        dialogs.answer(mrNo);
        editor->OKBtn->click();
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(ProfileList->Items(0)->vbx[0], "afstand");
        EXPECT_FALSE(QFile::exists(SettingsFileName));
    }
    { // Annuleer: back to the editor, then Annuleren restores the list
        // A copy with its own profiles, taken before the edit, to compare with after the cancel.
        const tinstellijst before(*ProfileList);
        auto editor = OpenEditor();
        editor->FromEdit->setText("-10");
        dialogs.answer(mrCancel);
        editor->OKBtn->click();
        EXPECT_TRUE(editor->isVisible());
        editor->CancelBtn->click();
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(ProfileList->Items(0)->from, before.Items(0)->from);
    }
    { // Ja without a file name: the save dialog; cancelled, the editor stays open
        // Without a name Ja has to ask for one. Nothing is queued in chosen, so the file dialog
        // counts as cancelled and the save is not done.
        EditorSettingsFileName.clear();
        auto editor = OpenEditor();
        EXPECT_EQ(editor->windowTitle(), "Instellingen  ");
        editor->ToEdit->setText("20");
        dialogs.answer(mrYes);
        editor->OKBtn->click();
        EXPECT_TRUE(editor->isVisible());
        // One request so far: the two blocks above did not reach the save dialog.
        ASSERT_EQ(choices.size(), 1);
        EXPECT_EQ(choices.last().kind, TFileChoiceKind::SaveSettings);
        EXPECT_EQ(choices.last().defaultSuffix, "ini");
        // now with a name
        chosen.push_back(dir.filePath("nieuw.ini"));
        dialogs.answer(mrYes);
        editor->OKBtn->click();
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(EditorSettingsFileName, dir.filePath("nieuw.ini"));
        EXPECT_EQ(tinstellijst::CreateFromFile(EditorSettingsFileName)->Items(0)->to, "20");
    }
}

TEST_F(Teacher, FailedWriteIsADutchErrorAndKeepsTheEditorOpen)
{
    // A plain file takes the folder's name, so the write fails whatever rights the user has.
    QFile blocker(dir.filePath("geen map"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EditorSettingsFileName = dir.filePath("geen map/plotmira.ini"); // its folder is a file
    auto editor = OpenEditor();
    editor->Axes.YName->setText("lengte");

    EXPECT_FALSE(editor->SaveClick());
    ASSERT_FALSE(dialogs.shown().isEmpty());
    EXPECT_EQ(dialogs.last().type, mtError);
    EXPECT_TRUE(dialogs.last().text.startsWith("De instellingen kunnen niet worden opgeslagen in"))
        << dialogs.last().text.toStdString();
    EXPECT_TRUE(editor->Changed()) << "a failed save is not a save";

    dialogs.answer(mrYes);
    editor->OKBtn->click();
    EXPECT_TRUE(editor->isVisible()) << "Ja with a failed write does not close";
    EXPECT_EQ(dialogs.last().type, mtError);
    editor->CancelBtn->click();
    // Cancel drops the typed name even after two failed saves.
    EXPECT_EQ(ProfileList->Items(0)->yaxis, "");
}

TEST_F(Teacher, WrongNumberFieldIsNamedAndNothingIsSaved)
{
    auto editor = OpenEditor();
    // A fraction without its second number is not a number, so saving stops before the file is
    // written, and the tab with the field comes to the front.
    editor->GrowthStart->setText("2/");
    EXPECT_FALSE(editor->SaveClick());
    EXPECT_EQ(dialogs.last().text, "Bij Beginhoeveelheid staat geen getal.");
    EXPECT_EQ(editor->PageControl1->tabText(editor->PageControl1->currentIndex()), "Groeigrafiek");
    // OK runs into the same check: the editor stays open and there is still no file.
    editor->OKBtn->click();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(QFile::exists(SettingsFileName));
    editor->GrowthStart->setText("4");
    editor->OKBtn->click(); // Ja
    EXPECT_FALSE(editor->isVisible());
    EXPECT_DOUBLE_EQ(tinstellijst::CreateFromFile(SettingsFileName)->Items(0)->set_constant_groei, 4.0);
}

TEST_F(Teacher, CancelRestoresTheListAsItWasWhenTheEditorOpened)
{
    CurrentProfile = ProfileList->Items(1);
    ProfileList->SetPassword("oud");
    ProfileList->Items(1)->toonzoek = true; // a field without a control
    // Taken after the password and toonzoek are set, so it is the list as it stands when the
    // editor opens.
    const tinstellijst before(*ProfileList);
    const QString other = WriteIni("ander.ini", "", "Ander profiel");

    auto editor = OpenEditor();
    // A cell, a check box, the password and then a different file that replaces the whole list:
    // one Cancel has to undo them together.
    editor->Axes.Grid->item(2, 0)->setText("snelheid");
    editor->PrintAllowed->click();
    TTeacherScript script;
    script.password("nieuw", "nieuw");
    editor->ChangePasswordItem->trigger();
    // The file was written with an empty password, so no password step is queued.
    chosen.push_back(other);
    editor->OpenItem->trigger();
    EXPECT_EQ(ProfileList->Items(0)->naam, "Ander profiel");
    EXPECT_EQ(CurrentProfile, ProfileList->Items(0));
    EXPECT_TRUE(editor->Changed());

    editor->CancelBtn->click();
    EXPECT_FALSE(editor->isVisible());
    ASSERT_EQ(ProfileList->Count(), before.Count());
    // Profiles are compared by value; the restored list may hold other objects than before the
    // opened file replaced them.
    for (int i = 0; i < before.Count(); ++i)
        EXPECT_TRUE(*ProfileList->Items(i) == *before.Items(i)) << i;
    EXPECT_EQ(ProfileList->StoredPassword(), before.StoredPassword());
    EXPECT_TRUE(ProfileList->CheckPassword("oud"));
    EXPECT_EQ(CurrentProfile, ProfileList->Items(1)) << "the profile current at opening";
    EXPECT_TRUE(CurrentProfile->left_to_right);

    // The close box counts as Annuleren.
    auto again = OpenEditor();
    again->FolderEdit->setText("elders");
    again->close();
    EXPECT_EQ(ProfileList->Items(1)->plekbestand, "");
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "no question on Cancel";
}

TEST_F(Teacher, TextTypedBeforeAPasswordChangeIsKept)
{
    auto editor = OpenEditor();
    QTest::keyClicks(editor->Axes.XName, "tijd");
    TTeacherScript script;
    script.password("", ""); // two empty entries: still no password
    editor->ChangePasswordItem->trigger();
    EXPECT_EQ(editor->Axes.XName->text(), "tijd") << "the password dialog does not refill the controls";
    EXPECT_FALSE(ProfileList->HasPassword());

    script.password("kaas", "kaas");
    editor->ChangePasswordItem->trigger();
    EXPECT_TRUE(ProfileList->CheckPassword("kaas"));
    EXPECT_EQ(editor->Axes.XName->text(), "tijd");
    // With Nee the list stays in memory without being written, so the new password and the typed
    // name are checked there.
    dialogs.answer(mrNo);
    editor->OKBtn->click();
    EXPECT_EQ(ProfileList->Items(0)->xaxis, "tijd");
    EXPECT_TRUE(ProfileList->CheckPassword("kaas"));

    // Two empty entries remove a password; Cancel afterwards puts it back.
    auto second = OpenEditor();
    script.password("", "");
    second->ChangePasswordItem->trigger();
    EXPECT_FALSE(ProfileList->HasPassword());
    second->CancelBtn->click();
    EXPECT_TRUE(ProfileList->CheckPassword("kaas"));
    EXPECT_EQ(script.pending(), 0);
}

TEST_F(Teacher, OpeningAnotherIniFile)
{
    const QString open = WriteIni("open.ini", "", "Open profiel");
    const QString locked = WriteIni("slot.ini", "sleutel", "Op slot");
    // Kept to prove later that a refused file is left byte for byte as it was.
    const QByteArray lockedBytes = ReadFile(locked);
    const QString legacy = dir.filePath("oud.ini");
    {
        QFile f(legacy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[ALGEMEEN]\r\nwachtwoord=\x9E\x9D\x9C\r\naantal=1\r\n[PLOTMIRA_0]\r\nnaam=Oud\r\n");
    }
    auto editor = OpenEditor();
    TTeacherScript script;

    // Without a password: the list is replaced at once.
    chosen.push_back(open);
    editor->OpenItem->trigger();
    EXPECT_EQ(choices.last().kind, TFileChoiceKind::OpenSettings);
    EXPECT_EQ(choices.last().filter, "ini-files(*.ini)");
    EXPECT_EQ(choices.last().start, SettingsFileName);
    EXPECT_EQ(ProfileList->Count(), 1);
    EXPECT_EQ(editor->EditedProfile, ProfileList->Items(0));
    EXPECT_EQ(editor->EditedProfile->naam, "Open profiel");
    EXPECT_EQ(editor->windowTitle(), "Instellingen  open.ini");
    EXPECT_EQ(EditorSettingsFileName, open);
    // A list from another file counts as a change, so OK would ask before closing.
    EXPECT_TRUE(editor->Changed());
    EXPECT_TRUE(script.seen().isEmpty());

    // A password not known: nothing changes, not even the file name the editor saves to.
    chosen.push_back(locked);
    // A wrong text and a cancel: both steps belong to the one open attempt.
    script.password("slot").cancelPassword();
    editor->OpenItem->trigger();
    EXPECT_EQ(ProfileList->Items(0)->naam, "Open profiel");
    EXPECT_EQ(EditorSettingsFileName, open);
    EXPECT_EQ(editor->windowTitle(), "Instellingen  open.ini");
    // The save has to go to open.ini. Had the refused name been taken over, the locked file would
    // now hold the list of open.ini.
    ASSERT_TRUE(editor->SaveClick());
    EXPECT_EQ(ReadFile(locked), lockedBytes) << "the locked file is never written over";

    // The right password opens it.
    chosen.push_back(locked);
    script.password("sleutel");
    editor->OpenItem->trigger();
    EXPECT_EQ(ProfileList->Items(0)->naam, "Op slot");
    EXPECT_EQ(editor->windowTitle(), "Instellingen  slot.ini");
    EXPECT_TRUE(ProfileList->CheckPassword("sleutel"));

    // An older file with its complemented password asks for that password.
    chosen.push_back(legacy);
    script.password("abc");
    editor->OpenItem->trigger();
    EXPECT_EQ(ProfileList->Items(0)->naam, "Oud");

    // A file that is not there: a Dutch error, nothing else.
    chosen.push_back(dir.filePath("weg.ini"));
    // No step is queued: the missing file is reported before a password dialog could come up.
    editor->OpenItem->trigger();
    EXPECT_EQ(dialogs.last().type, mtError);
    EXPECT_EQ(ProfileList->Items(0)->naam, "Oud");
    EXPECT_EQ(script.pending(), 0);

    dialogs.answer(mrNo);
    editor->OKBtn->click();
    EXPECT_EQ(CurrentProfile, ProfileList->Items(0));
}

TEST_F(Teacher, OkAfterASaveKeepsWhatWasSaved)
{
    auto editor = OpenEditor();
    editor->Parameters->button(0)->click(); // a radio group counts as a change too
    editor->SaveItem->trigger();
    EXPECT_FALSE(editor->Changed());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    editor->OKBtn->click();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "nothing changed since the save: no question";
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(ProfileList->Items(0)->parameter, 0) << "the list in memory is the one in the file";
    EXPECT_TRUE(*tinstellijst::CreateFromFile(SettingsFileName)->Items(0) == *ProfileList->Items(0));

    // Opening and closing with OK without any change leaves everything as it was.
    const tinstellijst before(*ProfileList);
    // Without a save, profile 1 stays current; a save would have made profile 0 current.
    CurrentProfile = ProfileList->Items(1);
    auto again = OpenEditor();
    again->OKBtn->click();
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(CurrentProfile, ProfileList->Items(1));
    EXPECT_TRUE(*ProfileList->Items(1) == *before.Items(1));
}

TEST_F(Teacher, BrowseButtonsFillTheirEdits)
{
    auto editor = OpenEditor();
    struct Case {
        QPushButton* button;
        QLineEdit* edit;
        TFileChoiceKind kind;
        QString suffix;
        QString pattern;
    };
    // The last two texts are the expected suffix and a part of the filter. A folder has neither,
    // and the empty pattern is contained in any filter.
    const Case cases[] = {
        {editor->FolderBrowse, editor->FolderEdit, TFileChoiceKind::Folder, "", ""},
        {editor->StartFileBrowse, editor->StartFileEdit, TFileChoiceKind::StartFile, "GRF", "*.grx"},
        {editor->ExerciseFileBrowse, editor->ExerciseFileEdit, TFileChoiceKind::ExerciseFile, "SRC", "*.SRC"},
    };
    for (const Case& c : cases) {
        const QString before = c.edit->text();
        c.button->click(); // cancelled
        EXPECT_EQ(c.edit->text(), before);
        EXPECT_EQ(choices.last().kind, c.kind);
        EXPECT_EQ(choices.last().start, before);
        EXPECT_EQ(choices.last().defaultSuffix, c.suffix);
        EXPECT_TRUE(choices.last().filter.contains(c.pattern));
        chosen.push_back(dir.filePath("gekozen"));
        c.button->click();
        // The chosen path is shown with the platform's separators, so the expected text is
        // converted as well.
        EXPECT_EQ(c.edit->text(), QDir::toNativeSeparators(dir.filePath("gekozen")));
    }
    EXPECT_TRUE(editor->Changed());
    editor->CancelBtn->click();
}

// Every tab, rendered: nothing sticks out of its box and every caption fits.
TEST_F(Teacher, EveryTabIsTidy)
{
    auto editor = OpenEditor();
    // Sizes and positions are settled once the window is really on screen, and the checks below
    // measure them.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    const QStringList tabs = {"Bestanden", "Assen", "Voorschriften", "Rechte", "Toenamendiagram", "Diversen",
        "Menu", "Submenu's", "Groeigrafiek"};
    QStringList visible;
    for (int i = 0; i < editor->PageControl1->count(); ++i)
        if (editor->PageControl1->isTabVisible(i))
            visible << editor->PageControl1->tabText(i);
    EXPECT_EQ(visible, tabs);
    EXPECT_GE(editor->TabIndex("Assen English"), 0) << "the English tab exists, hidden";

    // Names a folder for pictures of the windows. When it is not set, the checks run without
    // saving any.
    const QString shots = qEnvironmentVariable("PLOTMIRA_SCREENSHOTS");
    for (const QString& tab : tabs) {
        SCOPED_TRACE(tab.toStdString());
        // The index is looked up by caption, because the hidden English tab also takes up an
        // index.
        editor->PageControl1->setCurrentIndex(editor->TabIndex(tab));
        QWidget* page = editor->PageControl1->currentWidget();
        // Lets the newly chosen page lay itself out before it is measured.
        QApplication::processEvents();
        for (QWidget* w : page->findChildren<QWidget*>()) {
            if (!w->isVisible() || w->parentWidget() == nullptr || w->window() != editor.get())
                continue;
            // Views and headers place their contents by scrolling, so those may well reach outside
            // the parent's rectangle.
            if (w->parentWidget()->inherits("QAbstractScrollArea") || w->inherits("QHeaderView")
                || w->parentWidget()->inherits("QHeaderView") || w->parentWidget()->inherits("QTableView"))
                continue;
            // geometry() is in the parent's coordinates, as is the parent's rect(), so the two can
            // be compared directly.
            const QRect inside = w->parentWidget()->rect();
            EXPECT_TRUE(inside.contains(w->geometry()))
                << w->metaObject()->className() << " " << w->objectName().toStdString();
            QString caption;
            // Labels that wrap are left out, since they can be narrower than their hint and still
            // show their text.
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                caption = b->text();
            else if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap())
                caption = l->text();
            if (!caption.isEmpty()) {
                // A widget narrower than its size hint could cut off its caption.
                EXPECT_GE(w->width(), w->sizeHint().width()) << caption.toStdString();
            }
        }
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            QString file = tab;
            // Keeps the apostrophe out of the file name: Submenu's becomes settings-submenus.png.
            file.remove('\'');
            EXPECT_TRUE(editor->grab().save(QDir(shots).filePath("settings-" + file.toLower() + ".png")));
        }
    }
    if (!shots.isEmpty()) {
        Tleraarform menu;
        menu.show();
        menu.grab().save(QDir(shots).filePath("teacher-menu.png"));
        menu.BitBtn5->click();
        TPasswordDlg dlg;
        // Shows the second entry as well, so the picture has both fields.
        dlg.SetConfirmation(true);
        dlg.show();
        QTest::keyClicks(dlg.Password, "geheim");
        dlg.grab().save(QDir(shots).filePath("password.png"));
        dlg.CancelBtn->click();
    }
    editor->CancelBtn->click();
}

} // namespace

namespace {

TEST_F(Teacher, HelpAndTheHoofdmenuItem)
{
    auto editor = OpenEditor();
    {
        // Catches the opened address instead of starting a browser, in a block of its own so that
        // it ends with the help check.
        TFakeDesktop platform;
        editor->HelpBtn->click();
        ASSERT_EQ(platform.opened.size(), 1);
        EXPECT_EQ(platform.opened[0].toString(), HelpTopicAddress(16));
    }

    // The current profile changes while the editor is open, yet the editor still writes to profile
    // 0, which it took when it opened.
    CurrentProfile = ProfileList->Items(1);
    editor->Attempts->setValue(3);
    dialogs.answer(mrNo);
    // The menu item acts like OK: it asks about saving, and Nee keeps the changes in memory,
    // closes the editor and returns mrOk.
    editor->MainMenuItem->trigger();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(editor->result(), mrOk);
    EXPECT_EQ(ProfileList->Items(0)->aantalpogingen, 3);
}

} // namespace
