// The launcher's main window: start-up and modes, the choice boxes, menus, the plan
// tree both item trees show, the plan display, the plan lifecycle and the player.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTreeView>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QSpinBox>
#include <QTimer>
#include <QPushButton>
#include <QtTest/QTest>

#include "../support/fakedesktop.h"
#include "../support/httpserver.h"
#include "../support/pictures.h"
#include "formula/dialogs.h"
#include "formula/helppages.h"
#include "launcher/aboutbox.h"
#include "launcher/analogclock.h"
#include "launcher/commandline.h"
#include "launcher/guidesettings.h"
#include "launcher/intform.h"
#include "launcher/plan.h"
#include "launcher/plantree.h"
#include "launcher/playerpage.h"
#include "launcher/starterform.h"
#include "launcher/starterlogic.h"
#include "launcher/zipfiles.h"
#include "richtext/richdocument.h"
#include "richtext/richstorage.h"
#include "richtext/richviewer.h"

namespace {

// Gives each test a launcher folder of its own, default settings, player mode and fakes for
// dialogs and started programs. Most tests save a plan with SavePlan, open a window on it with
// Start and then look at CurrentPlan, the global that the window and the tests share. The
// googletest runner builds a new fixture per test, so files, queued answers and counts do not
// carry over.
class Launcher : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Settings, folder, screen width and mode are globals that outlive a test. The settings
        // are saved before they are reset, and TearDown puts them back.
        saved_ = Guide;
        Guide = TGuideSettings();
        SetLauncherFolder(dir.path());
        // A fixed width, so that results do not hang on the screen of the machine; TearDown sets
        // it back to 0.
        SetLauncherScreenWidth(1024);
        AuthoringMode = false;
    }
    void TearDown() override
    {
        Guide = saved_;
        SetLauncherFolder(QString());
        SetLauncherScreenWidth(0);
        AuthoringMode = false;
    }

    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    // A plan file with the given top items (names) saved at name.
    QString SavePlan(const QString& name, const QStringList& items, const std::function<void(tstartplanning&)>& edit = {})
    {
        tstartplanning plan;
        // A new plan already holds one item, "Item 1". It is deleted before the list is cleared,
        // since clearing drops only the pointers.
        qDeleteAll(plan.Root->Children);
        plan.Root->Children.clear();
        for (const QString& n : items) {
            auto* item = new tstarter(&plan);
            item->Name = n;
            plan.Root->Children.append(item);
        }
        // The edit runs when the items are in place and before the save, so it can reach them by
        // index, and what it sets ends up in the file.
        if (edit)
            edit(plan);
        plan.FullPath = path(name);
        EXPECT_TRUE(plan.SaveToFile());
        return plan.FullPath;
    }

    // A window started with arguments and shown at a fixed size.
    std::unique_ptr<TstarterForm> Start(const QStringList& arguments, QSize size = QSize(1000, 700))
    {
        auto form = std::make_unique<TstarterForm>(arguments);
        // The size is set before the window is shown and the waiting events are then handled, so a
        // test measures a finished layout.
        form->resize(size);
        form->show();
        QApplication::processEvents();
        return form;
    }

    QTemporaryDir dir;
    TDialogScript dialogs;
    TFakeDesktop desktop;

private:
    TGuideSettings saved_;
};

// The names of one level in row order. Without a parent that is the top level; deeper items are
// left out.
QStringList Names(const TPlanTreeModel& model, const QModelIndex& parent = QModelIndex())
{
    QStringList names;
    for (int r = 0; r < model.rowCount(parent); ++r)
        names << model.index(r, 0, parent).data().toString();
    return names;
}

} // namespace

namespace {
QByteArray PageOf(const QString& text, int paragraphs = 1)
{
    TRichDocument doc;
    QTextCursor c(&doc);
    for (int i = 0; i < paragraphs; ++i) {
        // A new document already has one paragraph, so a break comes only before the second and
        // later ones. Asking for 200 gives exactly 200, with no empty one at either end.
        if (i > 0)
            c.insertBlock();
        c.insertText(text);
    }
    return SaveRichDocument(doc);
}
} // namespace

// ---------------------------------------------------------------- choice boxes

TEST_F(Launcher, ChoiceBoxesHoldTheirRows)
{
    // The window is built but not shown, so the rows must be there once the constructor is done.
    TstarterForm form;
    ASSERT_EQ(form.ComboBox4->count(), 13);
    EXPECT_EQ(form.ComboBox4->findText("Kaart"), -1);
    EXPECT_EQ(form.ComboBox4->itemText(9), "Math4All");
    EXPECT_EQ(form.ComboBox4->itemData(9).toInt(), pkMath4All);
    EXPECT_EQ(form.ComboBox4->itemText(12), "Einde");
    // Row 12 carries the value 13: the value behind a row is not its row number, so code must look
    // up the value and not count rows.
    EXPECT_EQ(form.ComboBox4->itemData(12).toInt(), 13);

    ASSERT_EQ(form.ComboBox1->count(), 22);
    EXPECT_EQ(form.ComboBox1->itemText(0), "Hoofdmenu");
    EXPECT_EQ(form.ComboBox1->itemData(3).toInt(), 1001);
    EXPECT_EQ(form.ComboBox1->itemText(20), "Financiële rekenkunde");
    EXPECT_EQ(form.ComboBox1->itemData(21).toInt(), 2009);

    ASSERT_EQ(form.ComboBox2->count(), 79);
    std::map<int, int> blanks; // leading blanks -> rows
    int ballenbak = 0;
    for (int r = 0; r < form.ComboBox2->count(); ++r) {
        const QString text = form.ComboBox2->itemText(r);
        // Trimming takes blanks from both ends, so this is the depth of the indent only for texts
        // without blanks at the end. "     Chi-kwadraat test" gives 5.
        const int lead = int(text.size() - text.trimmed().size());
        ++blanks[lead];
        if (form.ComboBox2->itemData(r).toInt() == 5025)
            ++ballenbak;
    }
    // The groups add up to the 79 rows: 11 + 57 + 5 + 6. Both 9 and 10 blanks occur and are
    // counted apart, so the exact texts are pinned down.
    EXPECT_EQ(blanks, (std::map<int, int>{{0, 11}, {5, 57}, {9, 5}, {10, 6}}));
    EXPECT_EQ(ballenbak, 2);
    EXPECT_EQ(form.ComboBox2->itemText(78), "     Chi-kwadraat test");
    EXPECT_EQ(form.ComboBox2->itemData(78).toInt(), 9005);
    EXPECT_EQ(form.ComboBox2->itemText(26), "         Beslisbomen");
}

// ---------------------------------------------------------------- plan tree

TEST_F(Launcher, PlanTreeModelKeepsTheItemsAsTheOnlyStructure)
{
    tstartplanning plan;
    tstarter* first = plan.Root->Children[0];
    for (const char* n : {"a", "b"}) {
        auto* c = new tstarter(&plan);
        c->Name = n;
        first->Children.append(c);
    }
    TPlanTreeModel model;
    // Checks the model's contract whenever it signals a change and stops the run at a breach. It
    // is attached before SetRoot, so the first filling is checked too.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.SetRoot(plan.Root.get());
    EXPECT_EQ(Names(model), QStringList{"Item 1"});
    const QModelIndex top = model.index(0, 0);
    EXPECT_EQ(Names(model, top), (QStringList{"a", "b"}));
    EXPECT_EQ(model.ItemOf(model.index(1, 0, top))->Name, "b");
    EXPECT_EQ(model.parent(model.index(1, 0, top)), top);

    // Edits go into the child lists at once.
    auto* added = new tstarter(&plan);
    added->Name = "c";
    // No parent means the top level, so "c" lands in row 1, below "Item 1".
    model.InsertItem(nullptr, 1, added);
    EXPECT_EQ(plan.Root->Children.size(), 2);
    // The arguments are the item to move, its new parent and the row there. "a" leaves the first
    // item, which keeps only "b".
    EXPECT_TRUE(model.MoveItem(model.index(0, 0, top), added, 0)); // "a" under "c"
    EXPECT_EQ(Names(model, model.IndexOf(added)), QStringList{"a"});
    EXPECT_EQ(first->Children.size(), 1);
    EXPECT_FALSE(model.MoveItem(model.IndexOf(added), added, 0)); // never into itself
    // Moving "c" to row 0 of the top level turns "Item 1", "c" into "c", "Item 1"; its child "a"
    // goes along.
    EXPECT_TRUE(model.MoveItem(model.IndexOf(added), nullptr, 0));
    EXPECT_EQ(Names(model), (QStringList{"c", "Item 1"}));

    bool renamed = false;
    // Compares the item sent with the signal, so a signal for another item would not count as the
    // rename.
    QObject::connect(&model, &TPlanTreeModel::ItemRenamed, [&](tstarter* i) { renamed = i == first; });
    EXPECT_TRUE(model.setData(model.IndexOf(first), "Eerste"));
    EXPECT_EQ(first->Name, "Eerste");
    EXPECT_TRUE(renamed);

    model.RemoveItem(model.IndexOf(added)); // frees "c" and "a" once
    EXPECT_EQ(Names(model), QStringList{"Eerste"});
    EXPECT_EQ(model.IndexOf(added), QModelIndex());
}

TEST_F(Launcher, TreeStatePassesBetweenTheTwoViews)
{
    tstartplanning plan;
    tstarter* first = plan.Root->Children[0];
    auto* child = new tstarter(&plan);
    child->Name = "kind";
    first->Children.append(child);
    auto* second = new tstarter(&plan);
    second->Name = "tweede";
    plan.Root->Children.append(second);
    TPlanTreeModel model;
    model.SetRoot(plan.Root.get());
    // Both views look at the same model, so indexes are good in either, but each view keeps its
    // own expanded rows and current row. Those are what has to be carried over.
    QTreeView author, player;
    author.setModel(&model);
    player.setModel(&model);
    author.resize(200, 200);
    player.resize(200, 200);

    player.expand(model.IndexOf(first));
    player.setCurrentIndex(model.IndexOf(child));
    // Goes from the player's view to the author's. The selection is also noted in the items, with
    // 1 for the current one and 0 for its parent.
    TransferTreeState(plan, &player, &author);
    EXPECT_TRUE(author.isExpanded(model.IndexOf(first)));
    EXPECT_EQ(model.ItemOf(author.currentIndex()), child);
    EXPECT_EQ(child->IsSelectedNode, 1);
    EXPECT_EQ(first->IsSelectedNode, 0);
}

// ---------------------------------------------------------------- start-up

TEST_F(Launcher, StartUpChoosesPlanAndMode)
{
    // Answers each request with 404, so the address can be reached but yields no plan.
    THttpTestServer server([](QTcpSocket* s, const QByteArray&) { THttpTestServer::send(s, "404 Not Found", "", ""); });
    struct Case {
        const char* name;
        QStringList files;      // plans in the program folder
        QStringList arguments;  // "@" stands for the folder, "~" for the server
        bool authoring, startPage;
        QString caption;
    };
    const QString unreachable = server.url("/weg.brv");
    // MARPEL alone opens no begin plan although one is there, and it also works between two plan
    // names. In lower case it is not the authoring word, yet it keeps the start page away.
    // "Begin2.BRV" comes before "begin1.brv" because capitals sort first. A file that does not
    // exist, such as geen.brv, does not displace the plan named before it.
    const std::vector<Case> cases = {
        {"authoring word alone", {"begin1.brv"}, {"MARPEL"}, true, false, "Kavendo"},
        {"begin plan", {"begin1.brv"}, {}, false, false, "begin1.brv  - Kavendo"},
        {"begin in any case, first by name", {"Begin2.BRV", "begin1.brv"}, {}, false, false, "Begin2.BRV  - Kavendo"},
        {"empty folder", {}, {}, false, true, "Kavendo"},
        {"word in another case", {}, {"marpel"}, false, false, "Kavendo"},
        {"unreachable address skipped", {"les1.brv"}, {"@les1.brv", unreachable}, false, false, "les1.brv  - Kavendo"},
        {"last plan wins", {"les1.brv", "les2.brv"}, {"@les1.brv", "MARPEL", "@les2.brv", "@geen.brv"}, true, false,
            "les2.brv  - Kavendo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own folder, since a begin plan left by an earlier case would be picked
        // up by the next.
        QTemporaryDir folder;
        SetLauncherFolder(folder.path());
        for (const QString& f : c.files) {
            tstartplanning plan;
            plan.FullPath = QDir(folder.path()).filePath(f);
            ASSERT_TRUE(plan.SaveToFile());
        }
        QStringList arguments;
        // "@les1.brv" becomes the full path of les1.brv in this case's folder; other arguments
        // pass unchanged.
        for (QString a : c.arguments)
            arguments << (a.startsWith('@') ? QDir(folder.path()).filePath(a.mid(1)) : a);
        auto form = Start(arguments);
        EXPECT_EQ(AuthoringMode, c.authoring);
        EXPECT_EQ(form->Notebook5->currentIndex() == 1, c.startPage);
        EXPECT_EQ(form->windowTitle(), c.caption);
        // Page 0 is the authoring side and page 1 the player, which is what the two modes start
        // on.
        EXPECT_EQ(form->Notebook1->currentIndex(), c.authoring ? 0 : 1);
    }
}

TEST_F(Launcher, MenusFollowTheMode)
{
    for (bool authoring : {false, true}) {
        SCOPED_TRACE(authoring);
        auto form = Start(authoring ? QStringList{"MARPEL"} : QStringList{});
        ASSERT_EQ(form->menuWidget(), form->MainMenu1);
        EXPECT_EQ(form->PlayerOptionsMenu->menuAction()->isVisible(), !authoring);
        for (QMenu* m : {form->OptionsMenu, form->PathsMenu, form->DesignMenu, form->CheckMenu})
            EXPECT_EQ(m->menuAction()->isVisible(), authoring);
        EXPECT_FALSE(form->RightsMenu->menuAction()->isVisible());
        EXPECT_EQ(form->NieuwAction->isVisible(), authoring);
        EXPECT_EQ(form->BewaarAction->isVisible(), authoring);
        EXPECT_EQ(form->BewaarAlsAction->isVisible(), authoring);
        EXPECT_FALSE(form->MergeAction->isVisible());
        EXPECT_EQ(form->TabSet1->isVisible(), authoring);
        // Authoring starts on page 0, so this splitter is hidden at the start in both modes.
        EXPECT_EQ(form->Player->Splitter4->isVisible(), authoring && form->Notebook1->currentIndex() == 1);
    }
    Guide.ShowLauncherMenu = false;
    // Starting a window reads the settings again, so the switch has to be in the file; the value
    // in Guide alone would be overwritten.
    QFile ini(GetGuideIniPath());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[BRIVANTO]\nmenubrivanto=0\n");
    ini.close();
    for (bool authoring : {false, true}) {
        auto form = Start(authoring ? QStringList{"MARPEL"} : QStringList{});
        EXPECT_EQ(form->menuWidget(), nullptr);
    }
}

// ---------------------------------------------------------------- pictures

TEST_F(Launcher, PicturesOfBothPages)
{
    // Makes the bytes of a BMP file: one colour with an ellipse 4 pixels inside the edge. The
    // painter is a temporary, so it has finished before the picture is saved.
    auto bmp = [](QColor colour, QSize size) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(colour);
        QPainter(&picture).drawEllipse(QRect(QPoint(), size).adjusted(4, 4, -4, -4));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "BMP");
        return bytes;
    };
    // The plan fills the places the two pages draw: three header pictures, a background, an item
    // with a page and one with a child.
    const QString file = SavePlan("les1.brv", {"Inleiding", "Grafieken", "Einde"}, [&](tstartplanning& plan) {
        plan.LeftPictureBmp = bmp(Qt::yellow, QSize(60, 40));
        plan.MiddlePictureBmp = bmp(QColor(200, 230, 255), QSize(300, 60));
        plan.RightPictureBmp = bmp(Qt::green, QSize(60, 40));
        plan.BackgroundBmp = bmp(QColor(120, 160, 90), QSize(200, 100));
        TRichDocument doc;
        QTextCursor(&doc).insertText("Teken de grafiek van y = x^2 - 3 en lees de toppen af.");
        tstarter* item = plan.Root->Children[1];
        item->Kind = pkGraphing;
        item->GraphingPart = 1001;
        item->HasPage = 1;
        item->Page = std::make_unique<tRVF>(tRVF{SaveRichDocument(doc)});
        auto* sub = new tstarter(&plan);
        sub->Name = "Parabolen";
        item->Children.append(sub);
        plan.Root->Children[2]->Kind = pkEnd;
    });
    for (bool authoring : {false, true}) {
        auto form = Start(authoring ? QStringList{"MARPEL", file} : QStringList{file}, QSize(800, 600));
        // The second item has both a page and a child, so the picture shows the text and the tree
        // together.
        form->SelectItem(CurrentPlan->Root->Children[1]);
        QApplication::processEvents();
        KeepPicture(form->grab(), authoring ? "launcher-authoring.png" : "launcher-player.png");
        if (authoring) {
            // Tab 1 shows the player's page inside the authoring window, which gives a third view
            // of the same item.
            form->TabSet1->setCurrentIndex(1);
            form->SelectItem(CurrentPlan->Root->Children[1]);
            QApplication::processEvents();
            KeepPicture(form->grab(), "launcher-authoring-player-tab.png");
        }
    }
    QTemporaryDir empty;
    SetLauncherFolder(empty.path());
    auto start = Start({}, QSize(800, 600));
    KeepPicture(start->grab(), "launcher-start-page.png");
    EXPECT_EQ(start->Notebook5->currentIndex(), 1);
}

// ---------------------------------------------------------------- display

TEST_F(Launcher, CaptionAndInfoPrefix)
{
    auto form = Start({SavePlan("les1.brv", {"a"})});
    EXPECT_EQ(form->windowTitle(), "les1.brv  - Kavendo");
    // The prefix is the caption without its dots and blanks: "les1.brv  - Kavendo" becomes
    // "les1brv-Kavendo".
    EXPECT_EQ(InfoFilePrefix, "les1brv-Kavendo");

    tstartplanning web;
    web.FromUrl = 1;
    web.FullPath = web.FileName = "http://example.org/lessen/les1.brv";
    // A web plan shows only the last part of its address and has the blank before the dash but
    // none after it. Its prefix still comes out the same as that of the file.
    EXPECT_EQ(PlanCaption(web), "les1.brv -Kavendo");
    EXPECT_EQ(InfoPrefixOf(PlanCaption(web)), "les1brv-Kavendo");
    EXPECT_EQ(PlanCaption(tstartplanning()), "Kavendo");
}

TEST_F(Launcher, HeaderCentringRules)
{
    // The geometry is changed step by step and not reset, so each check builds on the values set
    // above it.
    THeaderGeometry g;
    g.panelWidth = 1000;
    g.clockVisible = true;
    g.clockWidth = 150;
    // No pictures: between the left edge and the clock.
    EXPECT_EQ(ResizeTitleCentre(g), 425);
    EXPECT_EQ(ShowTitleCentre(g), 425);
    g.leftVisible = g.rightVisible = true;
    g.leftWidth = 188;
    g.rightWidth = 187;
    // Half of each picture counts, rounded down: 188 / 2 = 94 on the left and 187 / 2 = 93 on the
    // right. With 425 + 94 - 93 the line moves one pixel to 426.
    EXPECT_EQ(ResizeTitleCentre(g), 425 + 94 - 93);
    // The terms are taken in another order here but come to 426 too. The two functions part only
    // when a middle picture is shown.
    EXPECT_EQ(ShowTitleCentre(g), 500 - 75 - 93 + 94);
    // The right picture ends where the clock begins: 1000 - 187 - 150 = 663. With the clock hidden
    // it moves to 813, against the edge.
    EXPECT_EQ(RightPictureLeft(g), 1000 - 187 - 150);
    g.clockVisible = false;
    EXPECT_EQ(RightPictureLeft(g), 1000 - 187);
    g.middleVisible = true;
    g.middleLeft = 204;
    g.middleWidth = 451;
    // With a middle picture the resize rule starts from half its width, 451 / 2 = 225, and gives
    // 226.
    EXPECT_EQ(ResizeTitleCentre(g), 225 + 94 - 93);
    // The show rule counts the picture's place as well: 204 + 451 = 655, half of that is 327, and
    // the left picture adds 94 to make 421. The right picture plays no part.
    EXPECT_EQ(ShowTitleCentre(g), 327 + 94);
}

TEST_F(Launcher, StartPageNameFollowsTheWindowWidth)
{
    // The picture of 800 by 450 is stretched to the width of 1600, which makes it 900 high; the
    // 100 pixels left over are split, so it starts at 50. The name's size is 1600 / 800 * 80 =
    // 160.
    const TStartPageLayout wide = StartPageLayout(800, 450, 1600, 1000, 1600);
    EXPECT_EQ(wide.fontSize, 160);
    EXPECT_EQ(wide.picture, QRect(0, 50, 1600, 900));
    // 1010 / 800 * 80 = 101 exactly; 1005 gives 100.5, which rounds to the even 100.
    EXPECT_EQ(StartPageLayout(800, 450, 10, 10, 1005).fontSize, 100);
    // 101.5 goes up to the even 102, while 100.5 above went down to 100. Together they tell
    // rounding to even from plain rounding up or down.
    EXPECT_EQ(StartPageLayout(800, 450, 10, 10, 1015).fontSize, 102);
    // A 3-pixel-high picture stretched to 5 wide: 5 * 3 / 2 = 7.5 rounds to 8.
    EXPECT_EQ(StartPageLayout(2, 3, 5, 20, 800).picture.height(), 8);

    QTemporaryDir empty;
    SetLauncherFolder(empty.path());
    auto form = Start({}, QSize(1600, 900));
    ASSERT_EQ(form->Notebook5->currentIndex(), 1);
    // The size follows from the width of the central widget, so that must be the full 1600 before
    // the 160 means anything.
    EXPECT_EQ(form->centralWidget()->width(), 1600);
    EXPECT_EQ(form->StartPageNameSize(), 160);
}

TEST_F(Launcher, BlueBehindThePlayerWithoutBackground)
{
    auto form = Start({SavePlan("les1.brv", {"a"})});
    // Reads the pixel in the middle of the painted widget, so it tests what is drawn and not a
    // setting.
    const QImage strip = form->Player->PaintBox2->grab().toImage();
    ASSERT_FALSE(strip.isNull());
    EXPECT_EQ(strip.pixelColor(strip.width() / 2, strip.height() / 2), QColor(Qt::blue));

    // A background picture: every box shows its own part of the one picture.
    CurrentPlan->BackgroundBmp = PictureFileBytes(64, 64, "BMP", Qt::red);
    form->prepform();
    QApplication::processEvents();
    const QImage painted = form->Player->PaintBox2->grab().toImage();
    EXPECT_EQ(painted.pixelColor(painted.width() / 2, painted.height() / 2), QColor(Qt::red));
    // Both places are taken in the window's coordinates. The offset is the corner of PaintBox6 as
    // seen from PaintBox2, so the picture hangs from PaintBox6 and the boxes fit together.
    EXPECT_EQ(form->Player->PaintBox2->PictureOffset(),
        form->Player->PaintBox6->mapTo(form.get(), QPoint()) - form->Player->PaintBox2->mapTo(form.get(), QPoint()));
}

TEST_F(Launcher, HiddenClockMovesTheRightPicture)
{
    const QByteArray bmp = PictureFileBytes(20, 20, "BMP", Qt::green);
    auto form = Start({"MARPEL", SavePlan("les1.brv", {"a"}, [&](tstartplanning& p) { p.RightPictureBmp = bmp; })});
    ASSERT_TRUE(form->Image3->isVisible());
    // The panel's width is read once and used for both checks, since only the clock goes and the
    // panel keeps its size.
    const int panel = form->Panel7->width();
    // While the clock shows, the right edge of the picture touches the left edge of the clock's
    // panel.
    EXPECT_EQ(form->Image3->x() + form->Image3->width(), panel - form->Notebook3->width());
    form->ShowClockAction->trigger(); // "Toon klok" off
    EXPECT_EQ(CurrentPlan->ShowClock, 0);
    EXPECT_FALSE(form->Notebook3->isVisible());
    EXPECT_EQ(form->Image3->x() + form->Image3->width(), panel);
    EXPECT_TRUE(CurrentPlan->Modified);
}

TEST_F(Launcher, ResetPositionsRestoresTheLayout)
{
    // The plan starts with sizes far from the standard ones, such as a tree of 500, so the reset
    // has something to undo.
    auto form = Start({"MARPEL", SavePlan("les1.brv", {"a"}, [](tstartplanning& p) {
        p.TreeWidth = 500;
        p.TextColumnWidth = 420;
        p.HeaderLine2Top = 99;
    })});
    // The reset is tried with the player's page in view and an item selected, so the live layout
    // and the item's own sizes are there to be changed.
    form->TabSet1->setCurrentIndex(1);
    form->SelectItem(CurrentPlan->Root->Children[0]);
    form->ResetPositionsAction->trigger();
    const tstartplanning& p = *CurrentPlan;
    EXPECT_EQ(std::vector<int>({p.LayoutSpare1, p.BelowCommentHeight, p.LayoutSpare4, p.LayoutSpare2, p.LeftStripWidth,
                  p.LayoutSpare3, p.TextColumnWidth, p.SpacerWidth, p.BottomStripHeight, p.TopStripHeight, p.TreeWidth}),
        std::vector<int>({79, 51, 49, 79, 91, 105, 301, 105, 40, 40, 320}));
    EXPECT_EQ(std::vector<int>({p.HeaderLine1Left, p.HeaderLine1Top, p.HeaderLine2Left, p.HeaderLine2Top,
                  p.HeaderLine3Left, p.HeaderLine3Top}),
        std::vector<int>({201, 11, 201, 41, 201, 74}));
    const tstarter& item = *p.Root->Children[0];
    // The item keeps sizes of its own, and they must follow the plan: 105, 301 and 49 are also the
    // plan's LayoutSpare3, TextColumnWidth and LayoutSpare4.
    EXPECT_EQ(std::vector<int>({item.ItemLayout1, item.ItemLayout2, item.ItemLayout3}), std::vector<int>({105, 301, 49}));
    // The page on the screen takes the new width too; changing only the plan would leave the two
    // apart until the next opening.
    EXPECT_EQ(form->Player->TreeWidth, 320);
    EXPECT_TRUE(p.Modified);
}

TEST_F(Launcher, QuickDesignChangesMarkThePlan)
{
    auto form = Start({"MARPEL", SavePlan("les1.brv", {"a"})});
    // Opening and showing a plan must not mark it, or the checks of the mark below would prove
    // nothing.
    ASSERT_FALSE(CurrentPlan->Modified);
    // Takes the place of the colour dialog. It sets the colour and returns true, which stands for
    // OK.
    form->chooseColour = [](QColor& c) {
        c = QColor(10, 20, 30);
        return true;
    };
    form->HeaderColourAction->trigger();
    EXPECT_EQ(CurrentPlan->HeaderColor, TColorFromColor(QColor(10, 20, 30)));
    EXPECT_EQ(form->Panel7->palette().color(QPalette::Window), QColor(10, 20, 30));
    EXPECT_TRUE(CurrentPlan->Modified);

    // The mark is taken off before each command, so it is the command under test that sets it.
    CurrentPlan->Modified = 0;
    // Answers are queued before the command runs, because the fake dialog takes its answer at the
    // moment it is shown.
    dialogs.cancel();
    form->ContentsTitleTextAction->trigger();
    EXPECT_FALSE(CurrentPlan->Modified); // cancelled: nothing changed
    EXPECT_EQ(dialogs.last().title, "Tekst titel");
    EXPECT_EQ(dialogs.last().text, "Geef naam");
    dialogs.answerText("Hoofdstuk 3");
    form->ContentsTitleTextAction->trigger();
    EXPECT_EQ(CurrentPlan->ContentsTitle, "Hoofdstuk 3");
    // The title stands on the player's page and on the authoring side, and one command must change
    // both.
    EXPECT_EQ(form->Player->Label35->text(), "Hoofdstuk 3");
    EXPECT_EQ(form->Label21->text(), "Hoofdstuk 3");
    EXPECT_TRUE(CurrentPlan->Modified);

    CurrentPlan->Modified = 0;
    // The colour is set beforehand to something the font dialog cannot return, to see that the
    // command copies the other parts and leaves this one alone.
    CurrentPlan->ItemsFont.color = clMaroon;
    form->chooseFont = [](QFont& f) {
        f = QFont("DejaVu Sans", 14);
        f.setBold(true);
        return true;
    };
    form->ItemsFontAction->trigger();
    const TPlanFont& items = CurrentPlan->ItemsFont;
    EXPECT_EQ(items.name, "DejaVu Sans");
    // 14 * 96 / 72 = 18.67, which rounds to 19. It is stored as a negative number, and the tree's
    // font uses the same 19 as its pixel size.
    EXPECT_EQ(items.height, -19); // 14 points at 96 dpi
    EXPECT_EQ(items.style, fsBold);
    EXPECT_EQ(items.color, clMaroon); // the dialog has no colour: the plan's stays
    EXPECT_EQ(form->Player->TreeView2->font().pixelSize(), 19);
    EXPECT_TRUE(CurrentPlan->Modified);
}

// ---------------------------------------------------------------- lifecycle

namespace {
// A plan whose only item opens the plan file next.
std::function<void(tstartplanning&)> Opens(const QString& next)
{
    // The name is held by value, because the function returned is called after the argument of
    // Opens may be gone.
    return [next](tstartplanning& p) {
        p.Root->Children[0]->Kind = pkPlan;
        p.Root->Children[0]->PlanFile = next;
    };
}
} // namespace

TEST_F(Launcher, NestedPlansPopOneLevelPerCloseRequest)
{
    SavePlan("c.brv", {"c1"});
    SavePlan("b.brv", {"b1"}, Opens("c.brv"));
    auto form = Start({SavePlan("a.brv", {"a1"}, Opens("b.brv"))});
    QAbstractItemModelTester tester(form->PlanTree, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Plans below the top one stay alive while a nested plan runs, so a plain pointer is enough to
    // recognise the first one later.
    tstartplanning* a = CurrentPlan;
    form->StartSelectedItem(); // a1 opens b
    ASSERT_EQ(form->SelectedPlayerItem()->Name, "b1");
    // The open plans form a chain: each nested plan points back to the one that opened it, and
    // that one remembers the item it was opened from.
    EXPECT_EQ(CurrentPlan->PreviousPlan, a);
    EXPECT_EQ(a->LaunchedItem, a->Root->Children[0]);
    // Another plan cannot be chosen while one is nested; the action comes back at line one of the
    // chain, when only the first plan is left.
    EXPECT_FALSE(form->OpenAction->isEnabled());
    form->StartSelectedItem(); // b1 opens c
    ASSERT_EQ(form->windowTitle(), "c.brv  - Kavendo");

    // A refused close stands for one step back. With three plans the first request leaves c, the
    // second leaves b, and only the third closes the window.
    EXPECT_FALSE(form->close());
    EXPECT_EQ(form->windowTitle(), "b.brv  - Kavendo");
    EXPECT_FALSE(form->close());
    EXPECT_EQ(CurrentPlan, a);
    // The selection is restored from LaunchedItem, which was noted when a1 opened the nested plan.
    EXPECT_EQ(form->SelectedPlayerItem(), a->Root->Children[0]); // where the pupil left
    EXPECT_TRUE(form->OpenAction->isEnabled());
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(Launcher, EndItemLeavesThePlan)
{
    const QString file = SavePlan("a.brv", {"klaar"}, [](tstartplanning& p) { p.Root->Children[0]->Kind = pkEnd; });
    {
        // This window lives in its own block, so it is gone before the player starts and the two
        // do not share the current plan.
        auto form = Start({"MARPEL", file});
        form->TabSet1->setCurrentIndex(1);
        form->StartSelectedItem();
        EXPECT_TRUE(form->isVisible());
        ASSERT_EQ(dialogs.shown().size(), 1);
        // The author is testing the plan, so the end item only tells what would happen and the
        // window stays.
        EXPECT_EQ(dialogs.last().text, "Het programma zou nu stoppen");
    }
    auto form = Start({file});
    form->StartSelectedItem();
    EXPECT_FALSE(form->isVisible());
    // The count runs on through the whole test, so still 1 means the player left without a
    // message.
    EXPECT_EQ(dialogs.shown().size(), 1);

    // In a nested plan the end returns one level, in both modes.
    SavePlan("b.brv", {"terug"}, [](tstartplanning& p) { p.Root->Children[0]->Kind = pkEnd; });
    auto nested = Start({SavePlan("c.brv", {"open"}, Opens("b.brv"))});
    nested->StartSelectedItem();
    ASSERT_EQ(nested->windowTitle(), "b.brv  - Kavendo");
    nested->StartSelectedItem();
    EXPECT_EQ(nested->windowTitle(), "c.brv  - Kavendo");
    // No previous plan means that the outermost plan is current again, and the window must stay
    // open with it.
    EXPECT_EQ(CurrentPlan->PreviousPlan, nullptr);
    EXPECT_TRUE(nested->isVisible());
}

TEST_F(Launcher, NestedPlanThatCannotBeOpenedKeepsTheStack)
{
    // The middle plan opens properly but names a file that does not exist, so the failure comes
    // one level down in the chain.
    SavePlan("b.brv", {"kapot"}, Opens("bestaat-niet.brv"));
    auto form = Start({SavePlan("a.brv", {"a1"}, Opens("b.brv"))});
    tstartplanning* a = CurrentPlan;
    form->StartSelectedItem();
    tstartplanning* b = CurrentPlan;
    ASSERT_EQ(b->PreviousPlan, a);
    form->StartSelectedItem(); // beeps, stays
    EXPECT_EQ(CurrentPlan, b);
    EXPECT_EQ(b->PreviousPlan, a);
    // Closing must still go back from b to a, which shows that the failed opening left the chain
    // whole.
    EXPECT_FALSE(form->close());
    EXPECT_EQ(CurrentPlan, a);

    // A damaged plan below gives its message and no empty plan on the stack.
    QFile damaged(path("kapot.brv"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("geen lesplan");
    damaged.close();
    // The item of the plan in memory is pointed at the damaged file; the plan on disk does not
    // change.
    CurrentPlan->Root->Children[0]->PlanFile = damaged.fileName();
    // Messages are counted from here, so only the one about the damaged plan is expected.
    const int before = int(dialogs.shown().size());
    form->StartSelectedItem();
    EXPECT_EQ(CurrentPlan, a);
    EXPECT_EQ(int(dialogs.shown().size()), before + 1);
}

TEST_F(Launcher, RenamedNodeIsSavedAndReopened)
{
    const QString file = SavePlan("les1.brv", {"oud", "twee"});
    auto form = Start({"MARPEL", file});
    // Renames through the model, the way the tree's editor hands over a new name.
    EXPECT_TRUE(form->PlanTree->setData(form->PlanTree->index(0, 0), "nieuw"));
    EXPECT_TRUE(CurrentPlan->Modified);
    EXPECT_TRUE(form->BewaarClick());
    EXPECT_FALSE(CurrentPlan->Modified);
    // Read back from disk, so the check does not lean on what the window still holds.
    auto reopened = tstartplanning::CreateFromFile(file);
    ASSERT_TRUE(reopened);
    ASSERT_EQ(reopened->Root->Children.size(), 2);
    EXPECT_EQ(reopened->Root->Children[0]->Name, "nieuw");
    EXPECT_EQ(reopened->Root->Children[1]->Name, "twee");
}

TEST_F(Launcher, EditedPageIsStoredWithTheItem)
{
    const QString file = SavePlan("les1.brv", {"leeg", "tekst"}, [](tstartplanning& p) {
        TRichDocument doc;
        QTextCursor(&doc).insertText("oud");
        // Both items get the same page, so any difference found later comes from the editing.
        for (tstarter* i : p.Root->Children) {
            i->HasPage = 1;
            i->Page = std::make_unique<tRVF>(tRVF{SaveRichDocument(doc)});
        }
    });
    auto form = Start({"MARPEL", file});
    form->SelectItem(CurrentPlan->Root->Children[0]);
    // One empty paragraph is no page.
    QTextCursor(form->EditorDocument.get()).select(QTextCursor::Document);
    {
        // Removing the text leaves the document with one empty paragraph; a document never has
        // none, so emptiness has to be recognised from that.
        QTextCursor c(form->EditorDocument.get());
        c.select(QTextCursor::Document);
        c.removeSelectedText();
    }
    form->SelectItem(CurrentPlan->Root->Children[1]); // leaving the item stores it
    const tstarter& empty = *CurrentPlan->Root->Children[0];
    // The flag and the page must go together: an emptied page leaves neither the mark nor an
    // object behind.
    EXPECT_EQ(empty.HasPage, 0);
    EXPECT_EQ(empty.Page, nullptr);
    EXPECT_TRUE(CurrentPlan->Modified);

    // A new cursor stands at the start of the document, so the text comes before "oud".
    QTextCursor(form->EditorDocument.get()).insertText("nieuw ");
    form->ComboBox4->setCurrentIndex(form->ComboBox4->count() - 1); // "Einde"
    // The second item is still selected, so saving has to store its page and kind first without
    // another item being chosen.
    ASSERT_TRUE(form->BewaarClick());
    auto reopened = tstartplanning::CreateFromFile(file);
    ASSERT_TRUE(reopened);
    const tstarter& text = *reopened->Root->Children[1];
    EXPECT_EQ(text.Kind, pkEnd);
    EXPECT_EQ(text.PageIsRtf, 0);
    TRichDocument doc;
    ASSERT_EQ(LoadRichDocument(doc, text.Page->Bytes), TRichLoadResult::Ok);
    EXPECT_EQ(doc.toPlainText(), "nieuw oud");
    EXPECT_EQ(reopened->Root->Children[0]->Page, nullptr);
}

TEST_F(Launcher, WebPlanIsSavedUnderANewName)
{
    tstartplanning served;
    const QByteArray bytes = served.SaveToBytes();
    // The bytes are held by value and sent with their length, so the client can tell that the plan
    // is complete.
    THttpTestServer server([bytes](QTcpSocket* s, const QByteArray&) {
        THttpTestServer::send(s, "200 OK", "Content-Length: " + QByteArray::number(bytes.size()) + "\r\n", bytes);
    });
    auto form = Start({"MARPEL", server.url("/lessen/les1.brv")});
    ASSERT_TRUE(CurrentPlan->FromUrl);
    EXPECT_EQ(form->windowTitle(), "les1.brv -Kavendo");
    QString proposed;
    // Takes the place of the save dialog: it notes the name offered and returns a path in the
    // test's folder.
    form->chooseSaveFile = [&](const QString& p) {
        proposed = p;
        return path("kopie.brv");
    };
    EXPECT_TRUE(form->BewaarClick());
    EXPECT_EQ(proposed, "les1.brv");
    EXPECT_TRUE(QFileInfo::exists(path("kopie.brv")));
    // After the save the plan belongs to a file, so its caption changes from the web form with one
    // blank to the file form.
    EXPECT_FALSE(CurrentPlan->FromUrl);
    EXPECT_EQ(form->windowTitle(), "kopie.brv  - Kavendo");
}

TEST_F(Launcher, LostEditsAreAskedAboutInAuthoringModeOnly)
{
    const QString file = SavePlan("les1.brv", {"a"});
    const QString other = SavePlan("les2.brv", {"b"});
    auto form = Start({"MARPEL", file});
    // Takes the place of the open dialog and picks the second plan each time.
    form->chooseOpenFile = [&] { return other; };

    // The mark is set by hand, since only the question is under test and not how an edit sets it.
    CurrentPlan->Modified = 1;
    dialogs.answer(mrCancel);
    form->OpenClick();
    EXPECT_EQ(dialogs.last().text, "Het lesplan is gewijzigd. Wijzigingen bewaren?");
    EXPECT_EQ(dialogs.last().buttons.size(), 3);
    EXPECT_EQ(dialogs.last().buttons[0].caption, "Ja");
    EXPECT_EQ(dialogs.last().buttons[2].caption, "Annuleer");
    EXPECT_EQ(form->windowTitle(), "les1.brv  - Kavendo"); // cancelled: still there

    // A change that can be read back from the file, which proves that "Ja" saved before the other
    // plan was opened.
    CurrentPlan->HeaderLine1 = "bewaard";
    dialogs.answer(mrYes);
    form->OpenClick();
    EXPECT_EQ(form->windowTitle(), "les2.brv  - Kavendo");
    EXPECT_EQ(tstartplanning::CreateFromFile(file)->HeaderLine1, "bewaard");

    // This plan is the second one. "Nee" drops its changes and the new plan has no file, so the
    // caption is the bare program name.
    CurrentPlan->Modified = 1;
    dialogs.answer(mrNo);
    form->NieuwClick();
    EXPECT_EQ(form->windowTitle(), "Kavendo");
    CurrentPlan->Modified = 1;
    dialogs.answer(mrCancel);
    // Closing asks the same question: cancelling keeps the window open, and "Nee" lets it close
    // without a save.
    EXPECT_FALSE(form->close());
    dialogs.answer(mrNo);
    EXPECT_TRUE(form->close());

    // The player never asks.
    const int shown = int(dialogs.shown().size());
    auto player = Start({file});
    // The mark is set in the player as well, so the missing question is due to the mode and not to
    // an unchanged plan.
    CurrentPlan->Modified = 1;
    EXPECT_TRUE(player->close());
    EXPECT_EQ(dialogs.shown().size(), shown);
}

TEST_F(Launcher, FailedSaveIsReportedAndKeepsTheEdits)
{
    // A folder that is a file cannot hold the plan, whatever the rights of the run.
    const QString notAFolder = path("geen-map");
    QFile blocker(notAFolder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto form = Start({"MARPEL"});
    // The plan has no file yet, so saving asks for a name and gets one that cannot be written.
    form->chooseSaveFile = [&](const QString&) { return notAFolder + "/les.brv"; };
    CurrentPlan->Modified = 1;
    EXPECT_FALSE(form->BewaarClick());
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().text, "Het bestand " + notAFolder + "/les.brv kan niet worden bewaard.");
    // The mark must stay after a failed save, or closing would drop the edits without a question.
    EXPECT_TRUE(CurrentPlan->Modified);
    // The lost-edits question goes on only after a real save.
    dialogs.answer(mrYes);
    EXPECT_FALSE(form->close());
}

TEST_F(Launcher, PlanThatCannotBeOpenedLeavesTheShownOne)
{
    auto form = Start({SavePlan("les1.brv", {"a"})});
    // The pointer is compared later: the same object must still be current, not an equal plan
    // loaded again.
    tstartplanning* shown = CurrentPlan;
    form->chooseOpenFile = [&] { return path("weg.brv"); };
    form->OpenClick();
    EXPECT_EQ(CurrentPlan, shown);
    EXPECT_EQ(form->windowTitle(), "les1.brv  - Kavendo");
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.last().text.startsWith("Kan het bestand"));

    // A plan that opens is shown from its first item.
    const QString other = SavePlan("les2.brv", {"eerste", "tweede"}, [](tstartplanning& p) {
        // Only the first item has a page, so the viewer's text shows which item was selected after
        // opening.
        p.Root->Children[0]->HasPage = 1;
        p.Root->Children[0]->Page = std::make_unique<tRVF>(tRVF{PageOf("Welkom")});
    });
    form->chooseOpenFile = [&] { return other; };
    form->OpenClick();
    EXPECT_EQ(form->windowTitle(), "les2.brv  - Kavendo");
    EXPECT_EQ(form->SelectedPlayerItem(), CurrentPlan->Root->Children[0]);
    EXPECT_EQ(form->Player->Label11->text(), "eerste");
    EXPECT_EQ(form->ViewerDocument->toPlainText(), "Welkom");
    EXPECT_TRUE(form->Player->Panel3->isVisible());
}

// A damaged plan gives its one message and leaves the plan shown, in both modes.
TEST_F(Launcher, ADamagedPlanLeavesTheShownOne)
{
    // The bytes of a sound plan, from which the damaged ones are made. The function is called on
    // the spot so that the result can be constant.
    const QByteArray good = [&] {
        QFile f(SavePlan("heel.brv", {"x", "y"}));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    QByteArray flipped = good;
    // Turns every seventh byte into its complement from the fifth on. The first four stay as they
    // were, so the damage lies further into the file.
    for (qsizetype i = 4; i < flipped.size(); i += 7)
        flipped[i] = char(~flipped[i]);
    QByteArray huge = good;
    // The length is stored with its lowest byte first, so ff ff ff 7f reads as 0x7fffffff, far
    // more than the file holds.
    huge.replace(12, 4, QByteArray::fromHex("ffffff7f")); // the root's name as 0x7fffffff bytes
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"cut in half", good.left(good.size() / 2)},
        {"bytes flipped", flipped},
        {"a length of 0x7fffffff", huge},
        {"empty", QByteArray()},
        {"a text file", "Dit is een tekstbestand.\r\n"},
    };
    for (bool authoring : {false, true}) {
        auto form = Start(authoring ? QStringList{"MARPEL", SavePlan("les1.brv", {"a"})}
                                    : QStringList{SavePlan("les1.brv", {"a"})});
        for (const auto& c : cases) {
            // The same file name serves each case; opening it for writing empties it first, so no
            // bytes of the case before remain.
            QFile file(path("kapot.brv"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
            file.close();
            tstartplanning* shown = CurrentPlan;
            // The dialogs outlive the cases and modes, so each case counts from here and expects
            // exactly one message more.
            const int before = int(dialogs.shown().size());
            form->chooseOpenFile = [&] { return file.fileName(); };
            form->OpenClick();
            EXPECT_EQ(int(dialogs.shown().size()), before + 1) << c.what << authoring;
            EXPECT_EQ(CurrentPlan, shown) << c.what << authoring;
            // The tree is checked apart from the pointer, since a half-loaded plan could have
            // reached the model while the old one stayed current.
            EXPECT_EQ(Names(*form->PlanTree), QStringList{"a"}) << c.what << authoring;
            EXPECT_EQ(form->windowTitle(), "les1.brv  - Kavendo") << c.what << authoring;
            QFile again(file.fileName());
            again.open(QIODevice::ReadOnly);
            EXPECT_EQ(again.readAll(), c.bytes) << c.what; // never overwritten
        }
    }
}

// Characters the plan file's code page lacks are named before the save; the teacher
// may save anyway or go back and keep them.
TEST_F(Launcher, CharactersOutsideTheCodePageAreWarnedAboutBeforeSaving)
{
    auto form = Start({"MARPEL", SavePlan("les1.brv", {"a"})});
    CurrentPlan->Root->Children[0]->Name = QString::fromUtf8("Hoek \u03a9");
    CurrentPlan->Modified = 1;
    QFile file(CurrentPlan->FullPath);
    file.open(QIODevice::ReadOnly);
    // The file as it was, to show that "Nee" stops the save before anything is written.
    const QByteArray before = file.readAll();
    file.close();
    dialogs.answer(mrNo);
    EXPECT_FALSE(form->BewaarClick());
    EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8("De tekst \"Hoek \u03a9\" kan niet worden bewaard in het lesplan "
                                                               "en wordt \"Hoek ?\".\rToch bewaren?")});
    file.open(QIODevice::ReadOnly);
    EXPECT_EQ(file.readAll(), before);
    file.close();
    // Going back keeps the mark as well as the name, so the teacher can still change the text and
    // save.
    EXPECT_TRUE(CurrentPlan->Modified);
    dialogs.answer(mrYes);
    EXPECT_TRUE(form->BewaarClick());
    auto reopened = tstartplanning::CreateFromFile(CurrentPlan->FullPath);
    // The character that could not be kept is a question mark in the file, just as the warning
    // said.
    EXPECT_EQ(reopened->Root->Children[0]->Name, "Hoek ?");
}

// After "Controleer updates" the page on the right is the new plan's selected item, not
// the old plan's page.
TEST_F(Launcher, AnUpdatedPlanShowsItsSelectedItem)
{
    // Returns an edit for SavePlan that gives the first item a page with this text. The text is
    // held by value, since the edit runs later.
    const auto withPage = [](const QString& page) {
        return [page](tstartplanning& p) {
            p.Root->Children[0]->HasPage = 1;
            p.Root->Children[0]->Page = std::make_unique<tRVF>(tRVF{PageOf(page)});
        };
    };
    QTemporaryDir src;
    const QString fresh = SavePlan("Les1.brv", {"nieuw"}, withPage("Welkom bij de nieuwe les"));
    // The new plan is moved out of the launcher's folder, because the old one is saved there under
    // the same name below.
    ASSERT_TRUE(QFile::rename(fresh, src.filePath("Les1.brv")));
    // The result is the number of files packed, so 1 means the plan is in the archive.
    ASSERT_EQ(WriteZipArchive(src.filePath("les1.zip"), {{"Les1.brv", src.filePath("Les1.brv")}}), 1);
    QFile zip(src.filePath("les1.zip"));
    zip.open(QIODevice::ReadOnly);
    const QByteArray package = zip.readAll();
    // Sends the package whatever address is asked for, so the test does not depend on how the
    // request is built.
    THttpTestServer server([&](QTcpSocket* socket, const QByteArray&) {
        THttpTestServer::send(socket, "200 OK", "Content-Type: application/zip\r\n", package);
    });
    const QString old = SavePlan("Les1.brv", {"oud"}, [&](tstartplanning& p) {
        withPage("Volgende les")(p);
        // The server has to exist before the old plan is saved, since its address goes into the
        // file.
        p.UpdateAddress = server.url("/upd");
    });
    auto form = Start({old});
    // The old page must be on view first; without that the last check could pass with no change of
    // page.
    ASSERT_EQ(form->ViewerDocument->toPlainText(), "Volgende les");
    form->PlayerUpdateAction->trigger();
    EXPECT_EQ(dialogs.messages(), QStringList{"Nieuwe kavendo geladen."});
    ASSERT_EQ(CurrentPlan->Root->Children.size(), 1);
    EXPECT_EQ(CurrentPlan->Root->Children[0]->Name, "nieuw");
    EXPECT_EQ(form->SelectedPlayerItem(), CurrentPlan->Root->Children[0]);
    EXPECT_EQ(form->ViewerDocument->toPlainText(), "Welkom bij de nieuwe les");
}

TEST_F(Launcher, TheButtonsBelowTheTreeShowTheirWholeCaption)
{
    auto form = Start({"MARPEL"});
    // The size hint follows the font in use, so the check holds with other fonts, where fixed
    // widths might cut a caption.
    for (const QPushButton* b : form->Panel1->findChildren<QPushButton*>())
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
    EXPECT_EQ(form->OnTopEditorButton->text(), "Ontop RVF\nTekstverwerker");
}

// ---------------------------------------------------------------- player


TEST_F(Launcher, PageShowsInTheCommentPanel)
{
    const QString file = SavePlan("les1.brv", {"zonder", "kort", "lang", "vreemd"}, [](tstartplanning& p) {
        auto& items = p.Root->Children;
        // This item has a page but its flag is 0, to show that the flag decides and not the
        // presence of a page.
        items[0]->HasPage = 0;
        items[0]->Page = std::make_unique<tRVF>(tRVF{PageOf("verborgen")});
        items[1]->HasPage = 1;
        items[1]->Page = std::make_unique<tRVF>(tRVF{PageOf("Een korte regel.")});
        items[2]->HasPage = 1;
        // With 200 paragraphs the text is much taller than the column, so the panel reaches its
        // limit.
        items[2]->Page = std::make_unique<tRVF>(tRVF{PageOf("Een regel van een lange bladzijde.", 200)});
        items[3]->HasPage = 1;
        // The length is given because the bytes hold a zero, where a plain string would end. The
        // item is marked as having a page, but the viewer cannot read its form.
        items[3]->Page = std::make_unique<tRVF>(tRVF{QByteArray("-8\x01\x00 oude vorm", 12)});
    });
    auto form = Start({file});
    TPlayerPage& page = *form->Player;
    auto& items = CurrentPlan->Root->Children;

    form->SelectItem(items[0]);
    EXPECT_FALSE(page.Panel3->isVisible());
    EXPECT_FALSE(page.Label11->isVisible());

    form->SelectItem(items[1]);
    ASSERT_TRUE(page.Panel3->isVisible());
    EXPECT_EQ(page.Label11->text(), "kort");
    EXPECT_EQ(form->ViewerDocument->toPlainText(), "Een korte regel.");
    const int shortHeight = page.Panel3->height();
    // For a short text the panel is as high as the title and the text together, plus 15 pixels.
    EXPECT_EQ(shortHeight, page.Label11->height() + page.Richedit5->DocumentHeight() + 15);

    form->SelectItem(items[2]); // grows, but only up to the tree column less the title
    EXPECT_GT(page.Panel3->height(), shortHeight);
    // The long text would need more, so the height stops at that of the column less the title, and
    // the rest has to be scrolled.
    EXPECT_EQ(page.Panel3->height(), page.Panel10->height() - page.Label11->height());

    form->SelectItem(items[3]);
    EXPECT_EQ(form->ViewerDocument->toPlainText(), QStringLiteral("Dit document kan niet getoond worden: het is in een vorm die dit programma niet kan lezen."));
}

TEST_F(Launcher, WebExerciseAddresses)
{
    // Two of the addresses end in a slash and one does not; in each result there must be exactly
    // one between the base and the page.
    const QString m4a = "http://m4a.example/", ak = "http://ak.example", mu = "http://mu.example/";
    struct Case {
        const char* name;
        QString address, expected;
    };
    // The number is the place of a node in its list and -1 means none is chosen. Algebrakit joins
    // its second level with "@" but the third with "&". In Mathunited node 1 and its first child,
    // node 2, give the same page, and node 5 is the fourth child, hence subcomp=4. Math4All falls
    // back to the start page of the course for a node without a page, and to an empty address when
    // none is chosen.
    const std::vector<Case> cases = {
        {"Algebrakit level 1", AlgebrakitAddress(0, ak), "http://ak.example/trainerRemote_MU.html?audience=onderbouw"},
        {"Algebrakit level 2", AlgebrakitAddress(1, ak),
            "http://ak.example/trainerRemote_MU.html?audience=onderbouw@assignment=breuken"},
        {"Algebrakit level 3 skips its parent", AlgebrakitAddress(2, ak),
            "http://ak.example/trainerRemote_MU.html?audience=onderbouw&assignment=breuken/optellen"},
        {"Algebrakit none keeps an empty audience", AlgebrakitAddress(-1, ak),
            "http://ak.example/trainerRemote_MU.html?audience="},
        {"Mathunited none", MathunitedAddress(-1, mu), "http://mu.example/wiskundemenu/WM_overview.html"},
        {"Mathunited level 1", MathunitedAddress(0, mu), "http://mu.example/wiskundemenu/WM_overview.html"},
        {"Mathunited level 2", MathunitedAddress(1, mu),
            "http://mu.example/MathUnited/view?comp=hv-me1&subcomp=1&variant=basis"},
        {"Mathunited level 3", MathunitedAddress(2, mu),
            "http://mu.example/MathUnited/view?comp=hv-me1&subcomp=1&variant=basis"},
        {"Mathunited level 3, fourth", MathunitedAddress(5, mu),
            "http://mu.example/MathUnited/view?comp=hv-me1&subcomp=4&variant=basis"},
        {"Math4All leaf", Math4AllAddress(2, m4a), "http://m4a.example/Basiswiskunde/Re00U.html"},
        {"Math4All leaf without page", Math4AllAddress(3, m4a), "http://m4a.example/Basiswiskunde/Start.html"},
        {"Math4All inner node", Math4AllAddress(1, m4a), "http://m4a.example/Basiswiskunde/Start.html"},
        {"Math4All other course", Math4AllAddress(124, m4a), "http://m4a.example/MathAdore/StartHAVO.html"},
        {"Math4All none", Math4AllAddress(-1, m4a), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.address, c.expected) << c.name;
}

TEST_F(Launcher, StartingItems)
{
    // One item for each way of starting: a program, an associated file, a web page, a web page
    // whose address is not set, and an item that starts nothing.
    const QString file = SavePlan("les1.brv", {"grafiek", "bestand", "web", "web zonder adres", "info"}, [](tstartplanning& p) {
        auto& items = p.Root->Children;
        items[0]->Kind = pkGraphing;
        items[0]->GraphingPart = 1001;
        items[0]->GraphingFile = "a.grf";
        items[1]->Kind = pkAssociation;
        items[1]->AssociationFile = "uitleg.pdf";
        items[2]->Kind = pkAlgebrakit;
        items[2]->AlgebrakitNode = 0;
        items[3]->Kind = pkMathunited;
        items[4]->Kind = pkNone;
    });
    Guide.AlgebrakitBase = "http://ak.example/";
    auto form = Start({file});
    // Starting the window loaded the settings and wiped the address set above, so it is set once
    // more.
    Guide.AlgebrakitBase = "http://ak.example/"; // the settings file of the run has none
    // Ends in a slash, because the working folder is passed on with one and the file names are
    // added to it directly.
    const QString folder = QFileInfo(file).absolutePath() + "/";
    auto& items = CurrentPlan->Root->Children;

    form->SelectItem(items[0]);
    // The first item is started with the Return key in the tree and the later ones by a direct
    // call, so both routes are used.
    QTest::keyClick(form->Player->TreeView2, Qt::Key_Return);
    ASSERT_EQ(desktop.started.size(), 1);
    // The part comes first, then the file with the plan's folder put before it, then four
    // arguments for the window.
    EXPECT_EQ(desktop.started[0].arguments, (QStringList{"1001", folder + "a.grf", "L23", "W40", "T15", "H35"}));
    EXPECT_EQ(desktop.started[0].workingFolder, folder);

    form->SelectItem(items[1]);
    form->StartSelectedItem();
    form->SelectItem(items[2]);
    form->StartSelectedItem();
    ASSERT_EQ(desktop.opened.size(), 2);
    EXPECT_EQ(desktop.opened[0], QUrl::fromLocalFile(folder + "uitleg.pdf"));
    EXPECT_EQ(desktop.opened[1], QUrl("http://ak.example/trainerRemote_MU.html?audience=onderbouw"));

    form->SelectItem(items[3]);
    form->StartSelectedItem();
    ASSERT_EQ(dialogs.shown().size(), 1);
    // Without a base address there is nothing to open, so the user gets a message and the list of
    // opened addresses does not grow.
    EXPECT_EQ(dialogs.last().text, "Het webadres van Mathunited is niet ingesteld.");
    form->SelectItem(items[4]);
    form->StartSelectedItem();
    // One program and two openings make 3, so the item without a kind added nothing.
    EXPECT_EQ(desktop.started.size() + desktop.opened.size(), 3);
    EXPECT_EQ(dialogs.shown().size(), 1);
}

TEST_F(Launcher, CursorAndHintOverTheTree)
{
    const QString file = SavePlan("les1.brv", {"start", "info"}, [](tstartplanning& p) {
        p.Root->Children[0]->Kind = pkGraphing;
    });
    auto form = Start({file});
    QTreeView* tree = form->Player->TreeView2;
    // The rectangles are in the coordinates of the tree's viewport, the same that TreeMouseMove
    // expects.
    const QRect first = tree->visualRect(form->PlanTree->index(0, 0));
    const QRect second = tree->visualRect(form->PlanTree->index(1, 0));
    // The first half needs the room under the tree to be visible, because the rule near the scroll
    // bar applies only when it is gone.
    ASSERT_TRUE(form->Player->PaintBox5->isVisible());

    form->TreeMouseMove(first.center());
    EXPECT_EQ(tree->viewport()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(tree->toolTip(), "Dubbelklikken om item te starten");
    form->TreeMouseMove(second.center());
    EXPECT_EQ(tree->viewport()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(tree->toolTip(), "Dit item geeft informatie");
    // One pixel left of the row's rectangle is already outside the item, so the hand must not show
    // there although the height is right.
    form->TreeMouseMove(QPoint(first.left() - 1, first.center().y())); // left of the text
    EXPECT_EQ(tree->viewport()->cursor().shape(), Qt::ArrowCursor);

    // Near the scroll bar, with no room under the tree, the hand gives way.
    form->Player->FooterHeight = 0;
    form->Player->Relayout();
    ASSERT_FALSE(form->Player->PaintBox5->isVisible());
    // 20 pixels from the right edge counts as near the scroll bar. The same row gives the hand
    // again 5 pixels into its text.
    form->TreeMouseMove(QPoint(tree->width() - 20, first.center().y()));
    EXPECT_EQ(tree->viewport()->cursor().shape(), Qt::ArrowCursor);
    form->TreeMouseMove(QPoint(first.left() + 5, first.center().y()));
    EXPECT_EQ(tree->viewport()->cursor().shape(), Qt::PointingHandCursor);
}

// ---------------------------------------------------------------- menu commands

TEST_F(Launcher, MenuSwitchIsAskedAndSaved)
{
    auto form = Start({"MARPEL"});
    dialogs.answer(mrNo);
    form->MenuLauncherAction->trigger();
    EXPECT_EQ(dialogs.last().text, "Menu kavendo tonen");
    EXPECT_EQ(dialogs.last().type, mtInformation);
    EXPECT_FALSE(Guide.ShowLauncherMenu);
    dialogs.answer(mrCancel);
    // Cancelling must leave the earlier "Nee" in force and not turn the menu back on.
    form->MenuLauncherAction->trigger();
    EXPECT_FALSE(Guide.ShowLauncherMenu);
    // The settings in memory are replaced by the defaults, so the value checked after loading can
    // only come from the saved file.
    Guide = TGuideSettings();
    LoadGuideSettings();
    EXPECT_FALSE(Guide.ShowLauncherMenu);
    EXPECT_EQ(form->menuWidget(), form->MainMenu1); // the bar changes at the next start
}

TEST_F(Launcher, InfoOnTopSwitchIsAskedAndSaved)
{
    auto form = Start({"MARPEL"});
    dialogs.answer(mrYes);
    form->InfoOnTopAction->trigger();
    EXPECT_EQ(dialogs.last().text, "Info ontop teksten tonen");
    // As with the menu switch, the defaults are put back first, so the answer is read from the
    // file and not from memory.
    Guide = TGuideSettings();
    LoadGuideSettings();
    EXPECT_TRUE(Guide.ShowInfoFile);
}

TEST_F(Launcher, HelpAndAboutBox)
{
    auto form = Start({"MARPEL"});
    form->HelpAction->trigger();
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened[0], QUrl(HelpBase()));

    QStringList seen;
    // The box is looked at inside the call that shows it, while it still exists; the texts are
    // gathered and compared afterwards.
    form->showModal = [&](QDialog& box) {
        auto& about = dynamic_cast<TAboutBox&>(box);
        seen << about.windowTitle() << about.ProductName->text() << about.Version->text() << about.OKButton->text()
             << about.Label1->text();
        const QImage icon = about.ProgramIcon->pixmap().toImage();
        EXPECT_FALSE(icon.isNull());
        // Samples the middle column near the top: a fully opaque pixel there means that something
        // was really drawn.
        EXPECT_EQ(icon.pixelColor(icon.width() / 2, 4).alpha(), 255); // a picture, not an empty square
        KeepPicture(about.grab(), "launcher-about.png");
    };
    form->InfoAction->trigger();
    // The list is also the proof that the box was shown, since it would otherwise be empty.
    EXPECT_EQ(seen, (QStringList{"Informatie", "Brivanto", "Versie 2004-2", "&Sluiten", ""}));
}

TEST_F(Launcher, RightToLeftCharsetsMirrorTheForm)
{
    Tintfrm plain;
    EXPECT_FALSE(plain.Mirrored());
    EXPECT_EQ(plain.Charset(), 0);
    EXPECT_EQ(plain.layoutDirection(), Qt::LeftToRight);

    // The form reads this global while it is being built, so it has to be set before the form is
    // created.
    FormCharset = 177;
    Tintfrm hebrew;
    auto* label = new QLabel("x", &hebrew);
    label->setGeometry(10, 5, 100, 20);
    label->setAlignment(Qt::AlignLeft);
    hebrew.ApplyInternationalSettings(); // unchanged: already mirrored at creation
    EXPECT_TRUE(hebrew.Mirrored());
    EXPECT_EQ(hebrew.layoutDirection(), Qt::RightToLeft);
    FlipChildren(&hebrew);
    // The form is 870 wide. The label was 10 from the left and is 100 wide, so it ends up at 760,
    // which leaves 10 on the right.
    EXPECT_EQ(label->x(), 870 - 10 - 100);
    EXPECT_EQ(label->alignment(), Qt::AlignLeft); // alignments are never mirrored
    // The fixture does not reset this global, so the test puts it back for the ones that follow.
    FormCharset = 0;
}

TEST_F(Launcher, BrowsingAPlanMarksNothing)
{
    const QString file = SavePlan("les1.brv", {"een", "twee", "drie"}, [](tstartplanning& p) {
        p.Root->Children[0]->Kind = pkGraphing;
        p.Root->Children[1]->Kind = pkMap; // no row of its own in the program choice
        p.Root->Children[2]->Kind = pkEnd;
        for (tstarter* i : p.Root->Children) {
            i->HasPage = 1;
            i->Page = std::make_unique<tRVF>(tRVF{PageOf(i->Name)});
        }
    });
    auto form = Start({"MARPEL", file});
    QAbstractItemModelTester tester(form->PlanTree, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The first round goes through the items on the authoring page and then switches to tab 1; the
    // second does so on the player's page and switches back to tab 0. Selecting and switching both
    // store the item being left, which must not count as an edit.
    for (int round = 0; round < 2; ++round) {
        for (tstarter* i : CurrentPlan->Root->Children)
            form->SelectItem(i);
        form->TabSet1->setCurrentIndex(1 - round);
    }
    form->afsluitenstarter();
    EXPECT_FALSE(CurrentPlan->Modified);
    // The choice box has no row for this kind, so storing what the box shows would change the
    // item.
    EXPECT_EQ(CurrentPlan->Root->Children[1]->Kind, pkMap);
    EXPECT_EQ(CurrentPlan->Root->Children[2]->Kind, pkEnd);
    form->SelectItem(CurrentPlan->Root->Children[2]);
    EXPECT_EQ(form->ComboBox4->currentText(), "Einde");
    // With the plan unmarked the window closes at once and asks nothing.
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(Launcher, SavedLayoutFollowsTheRights)
{
    for (bool layoutRight : {false, true}) {
        SCOPED_TRACE(layoutRight);
        const QString file = SavePlan("les1.brv", {"a"}, [&](tstartplanning& p) {
            // Right n is element n - 1, and true and false are stored as 1 and 0.
            p.Rights[8] = layoutRight; // right 9: the sizes of the tree and text panels
            p.Rights[1] = layoutRight; // right 2: the header line positions
            // Centring is off, so the left side of a header line is its own and not worked out
            // from the window's width.
            p.CenterTitles = 0;
        });
        auto form = Start({"MARPEL", file});
        // The sizes are changed on the screen only; it is the save that carries them into the
        // plan, as far as the rights allow.
        form->Player->TreeWidth = 277;
        form->Player->LeftStrip = 33;
        form->Label19->move(300, 60);
        ASSERT_TRUE(form->BewaarClick());
        auto saved = tstartplanning::CreateFromFile(file);
        // Without the right the file keeps the sizes it had, 220 and 91, whatever the screen
        // showed.
        EXPECT_EQ(saved->TreeWidth, layoutRight ? 277 : 220);
        EXPECT_EQ(saved->LeftStripWidth, layoutRight ? 33 : 91);
        EXPECT_EQ(saved->HeaderLine2Left, layoutRight ? 300 : 201);
        EXPECT_EQ(saved->HeaderLine2Top, layoutRight ? 60 : 51);
    }
}

TEST_F(Launcher, ClockTakesThePlanColours)
{
    const QString file = SavePlan("les1.brv", {"a"}, [](tstartplanning& p) {
        p.ClockHourColor = clGreen;
        p.ClockMinuteColor = clRed;
        p.ClockSecondColor = clNavy;
        p.HeaderColor = clYellow;
    });
    auto form = Start({file});
    EXPECT_EQ(form->LMDClock1->HourColour(), QColor(0, 128, 0));
    EXPECT_EQ(form->LMDClock1->MinuteColour(), QColor(255, 0, 0));
    EXPECT_EQ(form->LMDClock1->SecondColour(), QColor(0, 0, 128));
    // The clock has no face colour of its own in the plan and takes that of the header.
    EXPECT_EQ(form->LMDClock1->FaceColour(), QColor(255, 255, 0));
    EXPECT_EQ(form->LMDClock1->Timer()->interval(), 1000);
    EXPECT_TRUE(form->LMDClock1->Timer()->isActive());
    // A fixed time replaces the system clock, so the text can be compared exactly.
    form->LMDClock1->SetTimeSource([] { return QTime(15, 30, 45); });
    EXPECT_EQ(form->LMDClock1->DigitalText(), "15:30:45");
    const auto angles = TAnalogClock::AnglesOf(QTime(15, 30, 45));
    // 15 hours is 3 on the dial, so 90 degrees. The 30.75 minutes that have passed add half a
    // degree each, 15.375, which makes 105.375.
    EXPECT_DOUBLE_EQ(angles.hour, 3 * 30 + 30.75 / 2);
    // The minute hand moves on with the seconds: 45 seconds are 0.75 minute, and 30.75 * 6 = 184.5
    // degrees.
    EXPECT_DOUBLE_EQ(angles.minute, 30.75 * 6);
    EXPECT_DOUBLE_EQ(angles.second, 270);
}

TEST_F(Launcher, ItemEditorControlsOfTheWindowWriteTheirField)
{
    auto form = Start({"MARPEL", SavePlan("les1.brv", {"b", "a"})});
    tstarter& item = *CurrentPlan->Root->Children[1];
    form->SelectItem(&item);
    ASSERT_EQ(form->SelectedItem(), &item);
    ASSERT_FALSE(form->FillingControls);
    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<bool()> written;
    };
    // Each case has an action on a control and a test of the item's field. The survey box works
    // the other way round: ticking it sets UseStatistics to 0.
    const std::vector<Case> cases = {
        {"Algebrakit mode", [&] { form->RadioGroup1Buttons->button(2)->click(); }, [&] { return item.AlgebrakitMode == 2; }},
        {"map number", [&] { form->SpinEdit1->setValue(17); }, [&] { return item.MapNumber == 17; }},
        {"map level", [&] { form->ComboBox3->setCurrentIndex(4); }, [&] { return item.MapLevel == 4; }},
        {"survey program", [&] { form->SurveyCheckBox->setChecked(true); }, [&] { return item.UseStatistics == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurrentPlan->Modified = 0;
        // With the flag up the controls may change but nothing is written, which is how the window
        // fills them when an item is selected.
        form->FillingControls = true; // showing an item is not editing it
        c.change();
        EXPECT_FALSE(c.written());
        EXPECT_FALSE(CurrentPlan->Modified);
        // The controls go back to other values while the flag is still up. Setting a control to
        // the value it already has sends no signal, so without this the second change would write
        // nothing.
        form->SpinEdit1->setValue(-1);
        form->ComboBox3->setCurrentIndex(0);
        form->SurveyCheckBox->setChecked(false);
        form->RadioGroup1Buttons->button(0)->setChecked(true);
        form->FillingControls = false;
        c.change();
        EXPECT_TRUE(c.written());
        EXPECT_TRUE(CurrentPlan->Modified);
    }
    QStringList popup;
    for (const QAction* a : form->PopupMenu1->actions())
        popup << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(popup, (QStringList{"Edit", "Font itemlijst", "Kleur itemlijst", "-", "Copy", "Paste"}));
    // "Paste" waits for a copied item.
    emit form->PopupMenu1->aboutToShow();
    EXPECT_FALSE(form->PasteItemAction->isEnabled());
    form->CopiedItem = tstarter::CreateCopy(item, true);
    emit form->PopupMenu1->aboutToShow();
    EXPECT_TRUE(form->PasteItemAction->isEnabled());
}

TEST_F(Launcher, ResizeCentresTheHeaderLinesAgain)
{
    auto form = Start({SavePlan("les1.brv", {"a"})}, QSize(900, 600));
    // The middle of a label, which stays comparable when the label's own width changes.
    auto centreOf = [](QLabel* l) { return l->x() + l->width() / 2; };
    const int before = centreOf(form->Label18);
    // Whole-number halves can differ by one, hence the tolerance. Without pictures the middle lies
    // halfway between the left edge and the clock.
    EXPECT_NEAR(before, (form->Panel7->width() - form->Notebook3->width()) / 2, 1);
    form->resize(1300, 600);
    QApplication::processEvents();
    const int after = centreOf(form->Label18);
    EXPECT_NEAR(after, (form->Panel7->width() - form->Notebook3->width()) / 2, 1);
    // The window grows by 400 and the clock keeps its width, so the middle moves by half of that,
    // 200.
    EXPECT_NEAR(after - before, 200, 1);
    EXPECT_EQ(form->Label19->y(), CurrentPlan->HeaderLine2Top); // tops stay as stored
}
