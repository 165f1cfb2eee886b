// The rights of a plan: the dialog that edits them and the two window commands that
// switch the authoring controls to them and free them again.
#include "tests/launcher/authoring_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QTreeView>
#include <QtTest/QTest>

#include "launcher/fileedit.h"
#include "launcher/itemeditor.h"
#include "launcher/plantree.h"
#include "launcher/rightsform.h"
#include "richtext/richdocument.h"
#include "richtext/richeditor.h"
#include "tests/launcher/planfile_fixture.h"

namespace {

// Adds to the authoring fixture a plan whose rights the test chooses, and drives both the dialog
// and the switch through the window's own actions. A test opens the plan first, then calls
// RunDialog or SetActive as often as it likes.
class Rights : public Authoring {
protected:
    // Right n lives in element n - 1 of the array. The callback gets the plan's own array by
    // reference, so what it writes is part of the plan that Open shows.
    void OpenWithRights(const std::function<void(std::array<quint8, 17>&)>& rights)
    {
        Open([&](tstartplanning& p) {
            Add(p, "a", nullptr, pkGraphing);
            rights(p.Rights);
        });
    }
    // Runs the rights dialog with the boxes changed by edit, then OK or Cancel.
    void RunDialog(const std::function<void(Trechtenform&)>& edit, bool ok)
    {
        // Takes the place of the modal show, so no event loop waits for a user. The cast to a
        // reference throws when the action brings up another dialog, which fails the test at once.
        form->showModal = [&](QDialog& d) {
            auto& dialog = dynamic_cast<Trechtenform&>(d);
            edit(dialog);
            if (ok)
                dialog.accept();
            else
                dialog.reject();
        };
        form->RightsAction->trigger();
    }
    void SetActive(bool on)
    {
        // Triggering a checkable action flips it, so it is triggered only when the state differs;
        // a second SetActive(true) leaves the rights on.
        if (form->RightsActiveAction->isChecked() != on)
            form->RightsActiveAction->trigger();
    }
};

} // namespace

TEST_F(Rights, OldPlanShowsEveryBoxTicked)
{
    TFixture old;
    old.version = 34;
    QFile f(path("oud.brv"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(old.build());
    f.close();
    auto plan = tstartplanning::CreateFromFile(f.fileName());
    ASSERT_TRUE(plan);
    // The dialog finds its plan through this global, so it has to be set before prepareform copies
    // the rights into the boxes.
    CurrentPlan = plan.get();
    Trechtenform dialog;
    EXPECT_EQ(dialog.windowTitle(), "Beperking wijzigingsmogelijkheden");
    // An unticked box before prepareform shows that the ticks seen afterwards come from the plan
    // and not from the form.
    EXPECT_FALSE(dialog.BoxOfRight(10)->isChecked()); // as the form stores it
    dialog.prepareform();
    EXPECT_EQ(dialog.Boxes().size(), 14);
    for (const auto& b : dialog.Boxes())
        EXPECT_TRUE(b.box->isChecked()) << b.box->text().toStdString();
    // The local plan is freed at the end of the test, so the global lets go of it first.
    CurrentPlan = nullptr;
}

TEST_F(Rights, DialogWritesOnOkOnly)
{
    OpenWithRights([](auto& r) { r.fill(1); });
    // Each box edits its own right; 15 to 17 have none.
    const struct {
        const char* caption;
        int right;
    } boxes[] = {{"Plaatjes kop en klok", 1}, {"Layout titels kop", 2}, {"Titels", 3}, {"www adres", 4},
        {"Lay-out titels", 5}, {"Titels items", 6}, {"Achtergrond", 7}, {"Layout items", 8},
        {"Positie lijst en item tekst", 9}, {"Items", 10}, {"Vanuit andere brivantoen kopieren", 11},
        {"Bestanden wijzigen", 12}, {"Item teksten", 13}, {"Gebruik andere brivantoen", 14}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.caption);
        // The cancelled run comes first, while all seventeen rights are still 1; one written right
        // would bring the count down to 16.
        RunDialog([&](Trechtenform& d) { d.BoxOfRight(b.right)->setChecked(false); }, false);
        EXPECT_EQ(std::count(CurrentPlan->Rights.begin(), CurrentPlan->Rights.end(), 1), 17); // Cancel keeps them
        RunDialog([&](Trechtenform& d) {
            EXPECT_EQ(d.BoxOfRight(b.right)->text(), b.caption);
            d.BoxOfRight(b.right)->setChecked(false);
        }, true);
        // For "Items", right 10, only element 9 may be 0. Checking all seventeen also catches a
        // box that writes its neighbour's right.
        for (int r = 1; r <= 17; ++r)
            EXPECT_EQ(CurrentPlan->Rights[r - 1], r == b.right ? 0 : 1) << r;
        // The next caption starts from all ones again; otherwise the right just cleared would
        // spoil its count of 17.
        CurrentPlan->Rights.fill(1);
    }
}

TEST_F(Rights, AppliedRightsSwitchTheControlsAndLiftingFreesThem)
{
    // Five rights are closed and twelve stay open, so the checks below can show both that controls
    // go off and that controls of open rights stay on.
    OpenWithRights([](auto& r) {
        r.fill(1);
        r[0] = 0;  // header pictures and clock
        r[7] = 0;  // item layout
        r[9] = 0;  // items
        r[11] = 0; // files
        r[12] = 0; // item texts
    });
    form->SelectItem(Top(0));
    // Opening a plan applies nothing.
    EXPECT_TRUE(form->EditItemAction->isEnabled());
    EXPECT_TRUE(form->ComboBox4->isEnabled());

    SetActive(true);
    for (QAction* a : {form->HeaderColourAction, form->MiddlePictureAction, form->RightPictureAction,
             form->ClockMenu->menuAction(), form->ItemsFontAction, form->ContentsColourAction, form->EditItemAction})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_TRUE(form->LeftPictureAction->isEnabled());
    EXPECT_TRUE(form->HeaderLineTextActions[0]->isEnabled());
    EXPECT_TRUE(form->CopyFromPlanAction->isEnabled());
    EXPECT_FALSE(form->ComboBox4->isEnabled());
    EXPECT_FALSE(form->ItemEditor->GraphingFileEdit->isEnabled());
    EXPECT_FALSE(form->ItemEditor->LMDCheckBox1->isEnabled());
    EXPECT_TRUE(form->ItemEditor->GraphingOnTop2Edit->isEnabled()); // not a file the right names

    // No typing in the page, no renaming in the tree.
    const QString page = form->EditorDocument->toPlainText();
    form->editor->setFocus();
    QTest::keyClicks(form->editor, "xyz");
    EXPECT_EQ(form->EditorDocument->toPlainText(), page);
    // Renaming can start from the menu action or from F2, so both are tried, and after them the
    // model's own editable flag.
    form->EditItemAction->trigger();
    QTest::keyClick(form->TreeView1, Qt::Key_F2);
    EXPECT_FALSE(Renaming(form->TreeView1));
    EXPECT_FALSE(form->PlanTree->flags(form->PlanTree->index(0, 0)) & Qt::ItemIsEditable);

    SetActive(false);
    EXPECT_TRUE(form->EditItemAction->isEnabled());
    EXPECT_TRUE(form->HeaderColourAction->isEnabled());
    EXPECT_TRUE(form->ComboBox4->isEnabled());
    EXPECT_TRUE(form->ItemEditor->GraphingFileEdit->isEnabled());
    // The same keys that did nothing under the rights now reach the page, so it was the rights
    // that stopped them.
    form->editor->setFocus();
    QTest::keyClicks(form->editor, "xyz");
    EXPECT_TRUE(form->EditorDocument->toPlainText().contains("xyz"));
    form->EditItemAction->trigger();
    EXPECT_TRUE(Renaming(form->TreeView1));

    // OK in the dialog applies what it wrote.
    RunDialog([](Trechtenform& d) { d.BoxOfRight(11)->setChecked(false); }, true);
    EXPECT_FALSE(form->CopyFromPlanAction->isEnabled());
    EXPECT_FALSE(form->RightsMenu->menuAction()->isVisible()); // the menu stays hidden
}
