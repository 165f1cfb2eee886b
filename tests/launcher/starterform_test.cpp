// The launcher's main window: start-up and modes, the choice boxes, menus, the plan
// tree both item trees show, the plan display, the plan lifecycle and the player.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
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

#include "../support/fakedesktop.h"
#include "../support/httpserver.h"
#include "../support/pictures.h"
#include "formula/dialogs.h"
#include "launcher/commandline.h"
#include "launcher/guidesettings.h"
#include "launcher/plan.h"
#include "launcher/plantree.h"
#include "launcher/playerpage.h"
#include "launcher/starterform.h"
#include "launcher/starterlogic.h"
#include "richtext/richdocument.h"
#include "richtext/richstorage.h"
#include "richtext/richviewer.h"

namespace {

class Launcher : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = Guide;
        Guide = TGuideSettings();
        SetLauncherFolder(dir.path());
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
        qDeleteAll(plan.Root->Children);
        plan.Root->Children.clear();
        for (const QString& n : items) {
            auto* item = new tstarter(&plan);
            item->Name = n;
            plan.Root->Children.append(item);
        }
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

QStringList Names(const TPlanTreeModel& model, const QModelIndex& parent = QModelIndex())
{
    QStringList names;
    for (int r = 0; r < model.rowCount(parent); ++r)
        names << model.index(r, 0, parent).data().toString();
    return names;
}

} // namespace

// ---------------------------------------------------------------- choice boxes

TEST_F(Launcher, ChoiceBoxesHoldTheirRows)
{
    TstarterForm form;
    ASSERT_EQ(form.ComboBox4->count(), 13);
    EXPECT_EQ(form.ComboBox4->findText("Kaart"), -1);
    EXPECT_EQ(form.ComboBox4->itemText(9), "Math4All");
    EXPECT_EQ(form.ComboBox4->itemData(9).toInt(), pkMath4All);
    EXPECT_EQ(form.ComboBox4->itemText(12), "Einde");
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
        const int lead = int(text.size() - text.trimmed().size());
        ++blanks[lead];
        if (form.ComboBox2->itemData(r).toInt() == 5025)
            ++ballenbak;
    }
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
    model.InsertItem(nullptr, 1, added);
    EXPECT_EQ(plan.Root->Children.size(), 2);
    EXPECT_TRUE(model.MoveItem(model.index(0, 0, top), added, 0)); // "a" under "c"
    EXPECT_EQ(Names(model, model.IndexOf(added)), QStringList{"a"});
    EXPECT_EQ(first->Children.size(), 1);
    EXPECT_FALSE(model.MoveItem(model.IndexOf(added), added, 0)); // never into itself
    EXPECT_TRUE(model.MoveItem(model.IndexOf(added), nullptr, 0));
    EXPECT_EQ(Names(model), (QStringList{"c", "Item 1"}));

    bool renamed = false;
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
    QTreeView author, player;
    author.setModel(&model);
    player.setModel(&model);
    author.resize(200, 200);
    player.resize(200, 200);

    player.expand(model.IndexOf(first));
    player.setCurrentIndex(model.IndexOf(child));
    TransferTreeState(plan, &player, &author);
    EXPECT_TRUE(author.isExpanded(model.IndexOf(first)));
    EXPECT_EQ(model.ItemOf(author.currentIndex()), child);
    EXPECT_EQ(child->IsSelectedNode, 1);
    EXPECT_EQ(first->IsSelectedNode, 0);
}

// ---------------------------------------------------------------- start-up

TEST_F(Launcher, StartUpChoosesPlanAndMode)
{
    THttpTestServer server([](QTcpSocket* s, const QByteArray&) { THttpTestServer::send(s, "404 Not Found", "", ""); });
    struct Case {
        const char* name;
        QStringList files;      // plans in the program folder
        QStringList arguments;  // "@" stands for the folder, "~" for the server
        bool authoring, startPage;
        QString caption;
    };
    const QString unreachable = server.url("/weg.brv");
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
        QTemporaryDir folder;
        SetLauncherFolder(folder.path());
        for (const QString& f : c.files) {
            tstartplanning plan;
            plan.FullPath = QDir(folder.path()).filePath(f);
            ASSERT_TRUE(plan.SaveToFile());
        }
        QStringList arguments;
        for (QString a : c.arguments)
            arguments << (a.startsWith('@') ? QDir(folder.path()).filePath(a.mid(1)) : a);
        auto form = Start(arguments);
        EXPECT_EQ(AuthoringMode, c.authoring);
        EXPECT_EQ(form->Notebook5->currentIndex() == 1, c.startPage);
        EXPECT_EQ(form->windowTitle(), c.caption);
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
        EXPECT_EQ(form->Player->Splitter4->isVisible(), authoring && form->Notebook1->currentIndex() == 1);
    }
    Guide.ShowLauncherMenu = false;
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
    const QString file = SavePlan("les1.brv", {"Inleiding", "Grafieken", "Einde"}, [](tstartplanning& plan) {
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
        auto form = Start(authoring ? QStringList{"MARPEL", file} : QStringList{file}, QSize(1024, 700));
        form->SelectItem(CurrentPlan->Root->Children[1]);
        QApplication::processEvents();
        KeepPicture(form->grab(), authoring ? "launcher-authoring.png" : "launcher-player.png");
        if (authoring) {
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
