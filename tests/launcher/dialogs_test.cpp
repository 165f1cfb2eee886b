// The launcher's message and input boxes, its check-results window, the file edit and
// the program-paths dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QListView>
#include <QTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "formula/dialogs.h"
#include "formula/inifile.h"
#include "launcher/checkresults.h"
#include "launcher/fileedit.h"
#include "launcher/programpaths.h"
#include "tests/support/filedialogs.h"

namespace {

// These tests run the launcher's boxes without a user: a TDialogScript gives the answers and keeps
// each request, and the test then compares captions, titles and texts with what was asked. The
// fixture switches to the launcher's captions and afterwards puts back the set that was active
// before, since that choice is shared by the whole program.
class LauncherDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = DialogCaptions();
        UseDialogCaptions(TDialogCaptions::Launcher);
    }
    void TearDown() override { UseDialogCaptions(saved_); }

    // Keeps the order of the request's buttons, so the comparisons below check order as well as
    // wording.
    static QStringList Captions(const TDialogRequest& r)
    {
        QStringList c;
        for (const auto& b : r.buttons)
            c << b.caption;
        return c;
    }

private:
    TDialogCaptions saved_ = TDialogCaptions::Graphing;
};

} // namespace

TEST_F(LauncherDialogs, ButtonCaptionsAndTitles)
{
    TDialogScript dialogs;
    ShowMessageDialog("v", "", mtConfirmation, {mbYes, mbNo, mbCancel});
    EXPECT_EQ(Captions(dialogs.last()), QStringList({"Ja", "Nee", "Annuleer"}));
    // The answer must be scripted before the call, because ShowMessageDialog returns only when the
    // box has been answered.
    dialogs.answer(mrAbort);
    EXPECT_EQ(ShowMessageDialog("v", "", mtError, {mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll}), mrAbort);
    // mbCancel and mbAbort share the caption "Annuleer" here, yet the result above is still
    // mrAbort: buttons can't be told apart by caption alone.
    EXPECT_EQ(Captions(dialogs.last()), QStringList({"OK", "Annuleer", "Annuleer", "Opnieuw", "Laat maar", "&All"}));

    // With an empty caption the title follows from the type, so mtWarning gives "Waarschuwing"; a
    // caption of its own wins, so the same type with "Eigen" gives "Eigen". mtCustom has no title
    // of its own in the launcher.
    struct Case {
        TMsgDlgType type;
        const char* caption;
        const char* title;
    } cases[] = {{mtWarning, "", "Waarschuwing"}, {mtError, "", "Fout"}, {mtInformation, "", "Informatie"},
        {mtConfirmation, "", "Bevestiging"}, {mtCustom, "", ""}, {mtWarning, "Eigen", "Eigen"}};
    for (const Case& c : cases) {
        ShowMessageDialog("x", c.caption, c.type, {mbOK});
        EXPECT_EQ(dialogs.last().title, c.title) << c.type;
    }

    // The graphing program's table is unchanged.
    UseDialogCaptions(TDialogCaptions::Graphing);
    ShowMessageDialog("v", "", mtCustom, {mbAbort, mbAll});
    EXPECT_EQ(Captions(dialogs.last()), QStringList({"Abort", "Alles"}));
    // The same mtCustom box without a caption stayed untitled under the launcher's table, so this
    // shows that the title depends on the chosen table too.
    EXPECT_FALSE(dialogs.last().title.isEmpty());
}

TEST_F(LauncherDialogs, InputIsCutAt255AndCancelKeepsTheValue)
{
    TDialogScript dialogs;
    QString value = "oud";
    // 300 characters are offered and 255 are kept. The cancelled second call must then leave those
    // 255 in place, neither emptying the value nor returning to "oud".
    dialogs.answerText(QString(300, QLatin1Char('x')));
    EXPECT_TRUE(InputQueryDialog("Naam", "Geef een naam", value));
    EXPECT_EQ(value.size(), 255);
    dialogs.cancel();
    EXPECT_FALSE(InputQueryDialog("Naam", "Geef een naam", value));
    EXPECT_EQ(value, QString(255, QLatin1Char('x')));
    EXPECT_EQ(Captions(dialogs.last()), QStringList({"OK", "Annuleer"}));
}

TEST_F(LauncherDialogs, CheckResultsWindow)
{
    TForm5 form;
    EXPECT_EQ(form.windowTitle(), "Resultaten controle");
    form.Memo1->setPlainText("Bestand a.grf ontbreekt");
    EXPECT_EQ(form.BitBtn1->text(), "OK");
    form.show();
    // Asked after show(), because QDialog settles its default button when it becomes visible.
    EXPECT_TRUE(form.BitBtn1->isDefault());
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST(FileEdit, FiltersAndBrowsing)
{
    // Each letter of a pattern becomes a pair such as [bB], so names match in any case.
    // "*.brv;*.BRV" then yields the same pattern twice and is written once, "*.*" becomes "*", and
    // a label that already shows its pattern is kept whole.
    struct Case {
        const char* filter;
        const char* qt;
    } cases[] = {
        {"Plan|*.brv", "Plan (*.[bB][rR][vV])"},
        {"Plannen|*.brv;*.BRV|Alle bestanden|*.*", "Plannen (*.[bB][rR][vV]);;Alle bestanden (*)"},
        {"Lessen (*.les)|*.les", "Lessen (*.les) (*.[lL][eE][sS])"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToQtFileFilter(c.filter), c.qt) << c.filter;

    FileEdit edit;
    edit.setFilter("Plan|*.brv");
    QString askedFilter;
    // The chooser takes the place of the file dialog. It receives the current name and the
    // converted filter, and what it returns becomes the new name: "les" turns into "les.brv".
    edit.setChooser([&](const QString& start, const QString& filter) {
        askedFilter = filter;
        return start + ".brv";
    });
    edit.setFileName("les");
    edit.show();
    QTest::mouseDClick(edit.edit(), Qt::LeftButton);
    EXPECT_EQ(edit.fileName(), "les.brv");
    EXPECT_EQ(askedFilter, "Plan (*.[bB][rR][vV])");
    // An empty reply means cancelled, so the name from the double click has to survive the click
    // on the browse button.
    edit.setChooser([](const QString&, const QString&) { return QString(); }); // cancelled
    QTest::mouseClick(edit.browseButton(), Qt::LeftButton);
    EXPECT_EQ(edit.fileName(), "les.brv");
}

// What the teacher sees in a file dialog: the filter's own label, every file of its
// type whatever the case of its name; a save name typed with quotes is refused with a
// message rather than turned into another name.
TEST(LauncherFileDialog, LabelsAsGivenMatchingInAnyCaseAndQuotedNamesRefused)
{
    QTemporaryDir dir;
    for (const char* name : {"les.brv", "OUD.BRV", "Plaatje.Bmp", "notities.txt"}) {
        QFile f(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Only the first filter of a list is active when the dialog opens, so the second case lists
    // the bitmap alone. The expected names are in sorted order, capitals before small letters:
    // "OUD.BRV" comes before "les.brv".
    const struct {
        QString filter;
        QStringList labels;
        QStringList listed;
    } cases[] = {
        {"Brivantobestand(*.BRV)|*.BRV", {"Brivantobestand(*.BRV)"}, {"OUD.BRV", "les.brv"}},
        {"BMP bestanden|*.BMP|JPEG bestanden|*.JPG", {"BMP bestanden", "JPEG bestanden"}, {"Plaatje.Bmp"}},
    };
    for (const auto& c : cases) {
        QStringList labels, listed;
        // AskOpenFileName blocks until the dialog closes, so the inspection is queued first and
        // runs inside the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            QFileDialog* fd = ActiveFileDialog();
            ASSERT_TRUE(fd);
            labels = FilterLabels(*fd);
            auto* view = fd->findChild<QListView*>(QStringLiteral("listView"));
            // The dialog's file model reads the folder in the background; without this wait the
            // list could still be empty when its rows are read.
            QTRY_VERIFY_WITH_TIMEOUT(view->model()->rowCount(view->rootIndex()) >= 1, 3000);
            for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r)
                listed << view->model()->index(r, 0, view->rootIndex()).data().toString();
            fd->reject();
        });
        EXPECT_TRUE(AskOpenFileName(nullptr, QString(), dir.path(), c.filter).isEmpty());
        listed.sort();
        EXPECT_EQ(labels, c.labels) << c.filter.toStdString();
        EXPECT_EQ(listed, c.listed) << c.filter.toStdString();
    }

    TDialogScript dialogs;
    QString saved;
    // Queued before the save dialog opens, as above. TypeNameAndEnter tells whether the dialog is
    // still open: true after the refused name, false once the second name is accepted.
    QTimer::singleShot(0, [&] {
        QFileDialog* fd = ActiveFileDialog();
        ASSERT_TRUE(fd);
        EXPECT_TRUE(TypeNameAndEnter(*fd, QStringLiteral("Kopie \"x\".brv"))); // it stays for another name
        EXPECT_FALSE(TypeNameAndEnter(*fd, QStringLiteral("Kopie x.brv")));
    });
    saved = AskSaveFileName(nullptr, QString(), dir.path(), QStringLiteral("Brivantobestand(*.brv)|*.brv"));
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Een bestandsnaam kan geen \" bevatten.")});
    EXPECT_EQ(saved, dir.filePath(QStringLiteral("Kopie x.brv")));
}

TEST_F(LauncherDialogs, ProgramPathsDialog)
{
    QTemporaryDir dir;
    SetLauncherFolder(dir.path());
    // Guide is global: the test works on fresh default settings and puts the old ones back at the
    // end.
    const TGuideSettings saved = Guide;
    Guide = TGuideSettings();
    // This file exists in the launcher folder, and its name is absent from the searches expected
    // below.
    QFile(dir.filePath("halbrun")).open(QIODevice::WriteOnly);

    TForm3 form;
    form.LoadFromSettings();
    EXPECT_EQ(form.LMDFileOpenEdit1->fileName(), "PLOTMIRAPLUS.EXE");
    EXPECT_TRUE(form.CheckBox1->isChecked());
    EXPECT_TRUE(form.HelpBtn->isHidden());

    // Auto-fill searches only the fields that name no file, and not the last three.
    QStringList sought;
    // Only "PLOTMIRA.EXE" is found. The first field held "PLOTMIRAPLUS.EXE", which is sought first
    // and missed, so the field ends up with the path found for the second name.
    form.finder = [&](const QString& name) {
        sought << name;
        return name == "PLOTMIRA.EXE" ? QStringLiteral("/opt/plotmira") : QString();
    };
    form.Button2Click();
    EXPECT_EQ(sought, QStringList({"PLOTMIRAPLUS.EXE", "PLOTMIRA.EXE", "LADRIX.EXE", "TORMISH", "Vaskine.exe"}));
    EXPECT_EQ(form.LMDFileOpenEdit1->fileName(), "/opt/plotmira");
    EXPECT_EQ(Guide.GraphingProgramSetting, "PLOTMIRAPLUS.EXE"); // nothing stored before OK

    TDialogScript dialogs;
    form.CheckBox4->setChecked(true);
    form.StoreToSettings();
    EXPECT_TRUE(dialogs.shown().isEmpty()); // no registry without the third box
    EXPECT_EQ(Guide.GraphingProgramSetting, "/opt/plotmira");
    EXPECT_TRUE(Guide.ShowInfoFile);
    // Read back from disk, so this proves that StoreToSettings writes the INI file besides
    // changing Guide.
    const TIniFile ini(dir.filePath("guide.INI"));
    EXPECT_EQ(ini.ReadString("BRIVANTO", "QX", ""), "/opt/plotmira");
    EXPECT_EQ(ini.ReadString("BRIVANTO", "TOONINFO", ""), "1");

    form.CheckBox3->setChecked(true);
    form.StoreToSettings();
    // The first store showed no box, so the single one counted here comes from the third check
    // box.
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().text, "Error opening key   LADRIX");

    Guide = saved;
    // Resets the launcher folder before the temporary directory is deleted at the end of the test.
    SetLauncherFolder(QString());
}
