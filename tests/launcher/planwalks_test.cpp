// The walks over a plan: file test, text export, overview, file list and the rewrite
// of font and page colour, on small plans in a temporary folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>

#include "tests/support/httpserver.h"
#include "launcher/plan.h"
#include "launcher/planwalks.h"
#include "richtext/richdocument.h"
#include "richtext/richstorage.h"
#include "richtext/rtfwriter.h"
#include "richtext/stylesheet.h"

namespace {

// Builds small plans in memory or in a temporary folder, runs one walk over them and compares the
// lists, documents and files it produces. NewPlan gives an empty plan, AddItem hangs items under
// it, and WriteFile with DocumentBytes puts the documents they name on disk. The walks fill lists
// handed in by the test: missing files or lines, the plans already visited, and the helper
// programs the plan uses. The order in which items are added is the order expected in the results.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The text gets an explicit Courier New, which differs from the Verdana the font tests ask for, so
// a rewrite can be told from an untouched document. The flag picks RTF instead of the own form.
QByteArray DocumentBytes(const QString& text, bool rtf = false)
{
    TRichDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Courier New")});
    c.insertText(text, f);
    return rtf ? WriteRtf(doc) : SaveRichDocument(doc);
}

// Appends to the parent's list and returns the same pointer, so the caller can fill in the fields
// of its kind or use it as parent for deeper items. Names need not be unique.
tstarter* AddItem(tstarter& parent, const QString& name, qint32 kind)
{
    auto* item = new tstarter;
    item->Name = name;
    item->Kind = kind;
    parent.Children << item;
    return item;
}

// A plan in folder with no items yet; FileName as a window would show it.
std::unique_ptr<tstartplanning> NewPlan(const QString& folder, const QString& name)
{
    auto plan = std::make_unique<tstartplanning>();
    // Items the new plan starts with are freed first and then dropped from the list; clearing
    // first would lose the pointers, and not clearing would leave dangling ones.
    qDeleteAll(plan->Root->Children);
    plan->Root->Children.clear();
    plan->FullPath = QDir(folder).filePath(name);
    plan->Folder = folder;
    plan->FileName = name;
    return plan;
}

// a.brv links b.brv, which links a.brv again; each has one graphing item with a missing
// document and its name in the export.
void WriteLinkedPair(const QString& folder)
{
    // a.brv is saved while b.brv does not exist yet, so saving has to work with a link whose
    // target is absent.
    for (const auto& [self, other] : {std::pair("a.brv", "b.brv"), std::pair("b.brv", "a.brv")}) {
        auto plan = NewPlan(folder, QString::fromLatin1(self));
        tstarter* g = AddItem(*plan->Root, QStringLiteral("Grafiek ") + QString::fromLatin1(self), pkGraphing);
        g->GraphingFile = QStringLiteral("weg.grf");
        g->GraphingOnTopFile1 = QStringLiteral("boven.rvf");
        // HasPage is set along with Page because this plan goes through SaveToFile and is read
        // back.
        g->Page = std::make_unique<tRVF>(tRVF{DocumentBytes(QStringLiteral("pagina"))});
        g->HasPage = 1;
        // The link hangs under the graphing item, not under the root, so a walk has to go down a
        // level to find the other plan.
        tstarter* link = AddItem(*g, QStringLiteral("Naar ") + QString::fromLatin1(other), pkPlan);
        link->PlanFile = QString::fromLatin1(other);
        // A failed ASSERT leaves this helper only; the calling test goes on with the failure
        // recorded.
        ASSERT_TRUE(plan->SaveToFile());
    }
}

} // namespace

TEST(PlanWalks, FileTestReportsEveryMissingFileByKind)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    WriteFile(folder + "/docs/er.grf", "x");
    WriteFile(folder + "/docs/er.rvf", DocumentBytes("boven"));
    // The server knows one page. Thus /er.html counts as present and gives no line, while /weg.les
    // is answered with 404 and is reported with its full address.
    THttpTestServer server([](QTcpSocket* s, const QByteArray& path) {
        if (path == "/er.html")
            THttpTestServer::send(s, "200 OK", "Content-Length: 2\r\n", "ok");
        else
            THttpTestServer::send(s, "404 Not Found", "Content-Length: 0\r\n", "");
    });

    auto plan = NewPlan(folder, QStringLiteral("plan.brv"));
    tstarter& root = *plan->Root;
    // Two items with the same name and no file differ in kind alone, which shows that the plan
    // name in front depends on the kind.
    AddItem(root, QStringLiteral("Item 1"), pkPictureSound);
    AddItem(root, QStringLiteral("Item 1"), pkExtraProgram);
    tstarter* g = AddItem(root, QStringLiteral("G"), pkGraphing);
    g->GraphingFile = QStringLiteral("docs\\weg.grf");
    g->GraphingIniFile = QStringLiteral("weg.ini");
    // The backslash has to lead to docs/er.rvf, written above; otherwise the list would hold one
    // more line for G.
    g->GraphingOnTopFile1 = QStringLiteral("docs\\er.rvf");
    g->GraphingOnTopFile2 = server.url("/er.html");
    g->GraphingLessonsFile = server.url("/weg.les");
    AddItem(root, QStringLiteral("A"), pkAssociation);
    // A web address as association adds no line to the expected list.
    AddItem(*g, QStringLiteral("W"), pkAssociation)->AssociationFile = QStringLiteral("https://voorbeeld.nl/x");
    tstarter* m = AddItem(root, QStringLiteral("M"), pkPictureSound);
    m->MediaFile = QStringLiteral("film.mp4");
    tstarter* x = AddItem(root, QStringLiteral("X"), pkExtraProgram);
    // The program itself exists and its file does not, so X gives a single line, for weg.txt.
    x->ExtraProgram = QStringLiteral("docs/er.grf");
    x->ExtraProgramFile = QStringLiteral("weg.txt");
    AddItem(root, QStringLiteral("S"), pkStatistics)->StatisticsFile = QStringLiteral("docs/er.grf");
    AddItem(root, QStringLiteral("K"), pkMap)->MapFile = QStringLiteral("weg.map");

    QStringList missing, visited;
    TProgramUse uses;
    CollectMissingFiles(*plan, missing, visited, uses);
    const QString p = QStringLiteral("plan.brv  ");
    // The blanks count: six follow the name for the files of G and for the empty A, five for M, X
    // and K. The lines come in walk order, with a child of G before A.
    const QStringList want = {
        QStringLiteral("Item 1 Ontbrekende bestanden"), // no plan name before a picture item without file
        p + "Item 1 Ontbrekende bestanden",
        p + "G      docs\\weg.grf", // the graphing document as typed
        p + "G      " + folder + "/weg.ini", // its ini file resolved
        p + "G      " + server.url("/weg.les"),
        p + "A      ", // an empty association: six blanks
        p + "M     film.mp4",
        p + "X     weg.txt",
        p + "K     " + folder + "/weg.map",
    };
    EXPECT_EQ(missing, want);
    TProgramUse expectedUse;
    // The whole structure is compared, so the flags not set here must keep their starting value:
    // G, S and K each account for one, and the picture and extra program items for none.
    expectedUse.Graphing = expectedUse.Statistics = expectedUse.MapProgram = true;
    EXPECT_EQ(uses, expectedUse);
    EXPECT_EQ(visited, QStringList{VisitedKey(plan->FullPath)});
}

TEST(PlanWalks, LinkedPlansThatLinkEachOtherAreWalkedOnce)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    WriteLinkedPair(folder);
    // With boven.rvf on disk, the one file missing per plan is weg.grf, hence two lines below. A
    // second pass over a.brv would add a third.
    WriteFile(folder + "/boven.rvf", DocumentBytes("boventekst"));
    auto plan = tstartplanning::CreateFromFile(folder + "/a.brv");
    ASSERT_TRUE(plan);

    QStringList missing, visited;
    TProgramUse uses;
    CollectMissingFiles(*plan, missing, visited, uses);
    EXPECT_EQ(missing.size(), 2) << missing.join('\n').toStdString();
    EXPECT_EQ(visited.size(), 2);

    QStringList lines;
    // The first walk left the keys of both plans in the list, and those mark plans as done; the
    // next walk needs it empty.
    visited.clear();
    CollectOverviewLines(*plan, lines, visited, uses);
    // The link items print no line of their own. Entering b.brv gives a blank line, its key and
    // another blank line, and the link back to a.brv adds nothing.
    EXPECT_EQ(lines, (QStringList{"Grafiek a.brv QX weg.grf boven.rvf ", "", VisitedKey(folder + "/b.brv"), "",
                         "Grafiek b.brv QX weg.grf boven.rvf "}));

    TRichDocument view;
    TRichStyleSheet sheet;
    QStringList files;
    // The options are filled by position, so a changed field order in the structure would alter
    // this test without an error from the compiler.
    BuildOverviewText(*plan, TOverviewOptions{true, false, true, true}, files, view, sheet, uses);
    EXPECT_EQ(view.toPlainText().count(QStringLiteral("Grafiek b.brv")), 1);
    // Both plans name the same boven.rvf, so its text appears once for each, although b.brv is
    // entered once.
    EXPECT_EQ(view.toPlainText().count(QStringLiteral("boventekst")), 2);

    const QByteArray before = ReadFile(folder + "/b.brv");
    TFontAndBackground options;
    // linkedPlans carries the change into b.brv; the later font test leaves it unset and works on
    // a single plan.
    options.pages = options.onTop = options.linkedPlans = true;
    options.fontName = QStringLiteral("Verdana");
    options.background = QColor(255, 255, 200);
    EXPECT_TRUE(ApplyFontAndBackground(*plan, options, sheet, uses));
    EXPECT_NE(ReadFile(folder + "/b.brv"), before) << "the linked plan is saved with its new pages";
    // The result is read back from disk, since the plan held in memory is a.brv.
    auto b = tstartplanning::CreateFromFile(folder + "/b.brv");
    ASSERT_TRUE(b);
    TRichDocument page;
    ASSERT_EQ(LoadRichDocument(page, b->Root->Children[0]->Page->Bytes), TRichLoadResult::Ok);
    EXPECT_EQ(page.PageColor(), QColor(255, 255, 200));
}

TEST(PlanWalks, ExportLinesPerKind)
{
    QTemporaryDir dir;
    auto plan = NewPlan(dir.path(), QStringLiteral("plan.brv"));
    tstarter& root = *plan->Root;
    tstarter* s = AddItem(root, "S", pkStatistics);
    s->StatisticsFile = "a.sta";
    s->StatisticsIniFile = "a.ini";
    AddItem(root, "A", pkAssociation)->AssociationFile = "x.doc";
    AddItem(root, "P", pkPictureSound)->MediaFile = "f.mp4";
    tstarter* x = AddItem(root, "X", pkExtraProgram);
    x->ExtraProgram = "prog";
    x->ExtraProgramFile = "bestand";
    AddItem(root, "Y", pkExtraProgram)->ExtraProgram = "prog";
    tstarter* empty = AddItem(root, "L", pkPlan);
    // A link without a plan file yields no line, and neither does the item below it: eleven items
    // were added, nine lines are expected.
    AddItem(*empty, "onder lege koppeling", pkAssociation);
    tstarter* mm = AddItem(root, "MM", pkMindMap);
    mm->MindMapFile = "k.mm";
    AddItem(root, "LS", pkLessons)->LessonsOnTopFile = "t.rvf";
    tstarter* map = AddItem(root, "K", pkMap);
    map->MapFile = "k.map";
    // K with show mode 2 and level 3 ends in KAART LEVEL3, while K2 with mode 3 gets neither word.
    map->MapShowMode = 2;
    map->MapLevel = 3;
    // A value of -1 drops that part of the placing: K loses the L and keeps W40 T15 H35 from the
    // defaults, and K2, with all four at -1, prints none.
    map->OnTopLeft = -1;
    tstarter* map2 = AddItem(root, "K2", pkMap);
    map2->MapShowMode = 3;
    map2->OnTopLeft = map2->OnTopWidth = map2->OnTopTop = map2->OnTopHeight = -1;
    QStringList lines, visited;
    TProgramUse uses;
    CollectOverviewLines(*plan, lines, visited, uses);
    EXPECT_EQ(lines, (QStringList{"S LADRIX a.sta a.ini", "A Associatie bestand x.doc", "P Associatie bestand f.mp4",
                         "X EXTRA prog bestand", "Y EXTRA prog", "MM MINDMAP k.mm ", "LS MAP t.rvf ",
                         "K MAP k.map  KAART LEVEL3 W40 T15 H35", "K2 MAP "}));
    // LS and K print the same word MAP, so the lines cannot tell whether the lessons player was
    // noted; the flag does.
    EXPECT_TRUE(uses.LessonsPlayer && uses.MindMap && uses.Statistics && !uses.Graphing);
}

TEST(PlanWalks, OverviewWithoutPagesHoldsNamesAndOnTopDocuments)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    WriteFile(folder + "/boven.rvf", DocumentBytes("boventekst"));
    // This file holds RTF under an .rvf name. Its text is expected in the overview, so the content
    // decides how it is read, not the extension.
    WriteFile(folder + "/tweede.rvf", DocumentBytes("tweede tekst", true));
    auto plan = NewPlan(folder, QStringLiteral("plan.brv"));
    tstarter* g = AddItem(*plan->Root, "Grafiek", pkGraphing);
    g->Page = std::make_unique<tRVF>(tRVF{DocumentBytes("geheime pagina")});
    g->GraphingFile = "a.grf";
    g->GraphingOnTopFile1 = "boven.rvf";
    g->GraphingOnTopFile2 = "tweede.rvf";
    AddItem(*g, "Onder", pkNone);
    TRichDocument view;
    TRichStyleSheet sheet;
    QStringList files;
    TProgramUse uses;
    BuildOverviewText(*plan, TOverviewOptions{false, false, false, true}, files, view, sheet, uses);
    const QString text = view.toPlainText();
    EXPECT_FALSE(text.contains("geheime pagina"));
    EXPECT_TRUE(text.contains("boventekst"));
    EXPECT_TRUE(text.contains("tweede tekst"));
    // The order is that of the item's fields. a.grf was never written, so this list, unlike the
    // one of CollectFiles, also names files that do not exist.
    EXPECT_EQ(files, (QStringList{"a.grf", "boven.rvf", "tweede.rvf"}));
    QTextBlock first = view.begin();
    EXPECT_EQ(first.text(), "Grafiek");
    EXPECT_EQ(QTextCursor(first).charFormat().foreground(), sheet.TextFormat(3).foreground());
    QTextBlock below;
    // A default QTextBlock is invalid, so the assertion after the loop catches a name that was not
    // found.
    for (QTextBlock b = view.begin(); b.isValid(); b = b.next())
        if (b.text() == "Onder")
            below = b;
    ASSERT_TRUE(below.isValid());
    QTextCursor c(below);
    // charFormat looks at the character before the cursor, so one step on it reads the first
    // letter of the name.
    c.movePosition(QTextCursor::NextCharacter);
    EXPECT_TRUE(c.charFormat().fontUnderline()) << "a name below the top level has text style 4";
}

TEST(PlanWalks, FileListHoldsThePlanFirstAndOnlyExistingLocalFiles)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    // NewPlan writes nothing to disk, and the list holds only existing files, so the plan file
    // needs some bytes of its own.
    WriteFile(folder + "/plan.brv", "plan");
    WriteFile(folder + "/docs/a.sta", "123");
    WriteFile(folder + "/k.map", "kaart");
    // The file does exist, so its absence from the keys comes from its place outside the plan's
    // folder.
    WriteFile(folder + "/../buiten.txt", "x");
    auto plan = NewPlan(folder, QStringLiteral("plan.brv"));
    for (const char* name : {"S1", "S2"}) {
        tstarter* s = AddItem(*plan->Root, name, pkStatistics);
        // The blanks around the name have to be trimmed: the key expected is docs/a.sta.
        s->StatisticsFile = QStringLiteral(" docs/a.sta ");
        s->StatisticsIniFile = QStringLiteral("weg.ini");
    }
    for (const char* name : {"K1", "K2"}) {
        tstarter* k = AddItem(*plan->Root, name, pkMap);
        k->MapFile = QStringLiteral("k.map");
    }
    AddItem(*plan->Root, "U", pkAssociation)->AssociationFile = QStringLiteral("../buiten.txt");
    AddItem(*plan->Root, "W", pkPictureSound)->MediaFile = QStringLiteral("https://voorbeeld.nl/f.mp4");
    const QList<tbestand> list = CollectFiles(*plan);
    QStringList keys;
    for (const tbestand& b : list)
        keys << b.Key;
    // S1 and S2 share a file and it is listed twice; K1 and K2 share k.map and it is listed once.
    // The missing ini file, the file outside and the web address are left out.
    EXPECT_EQ(keys, (QStringList{"plan.brv", "docs/a.sta", "docs/a.sta", "k.map"}));
    EXPECT_EQ(list[0].RelativeFolder, QString());
    EXPECT_EQ(list[1].ShortName, "a.sta");
    EXPECT_EQ(list[1].RelativeFolder, "docs/");
    EXPECT_EQ(list[1].FileSize, 3);
    EXPECT_TRUE(list[1].FileDate.isValid());
}

TEST(PlanWalks, FontWalkRewritesWhatItCanReadInItsOwnForm)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    WriteFile(folder + "/eigen.rvf", DocumentBytes("eigen"));
    WriteFile(folder + "/rtf.rtf", DocumentBytes("rtf", true));
    // Bytes the walk has to leave exactly as they are, tried both as a file and as an item's page.
    const QByteArray foreign = "-8 1 4\r\n0 1 0 0 0 0\r\n";
    WriteFile(folder + "/vreemd.rvf", foreign);
    auto plan = NewPlan(folder, QStringLiteral("plan.brv"));
    tstarter* s = AddItem(*plan->Root, "S", pkStatistics);
    s->StatisticsOnTopFile1 = "eigen.rvf";
    s->StatisticsOnTopFile2 = "rtf.rtf";
    s->Page = std::make_unique<tRVF>(tRVF{DocumentBytes("pagina", true)});
    s->PageIsRtf = 1;
    tstarter* g = AddItem(*s, "G", pkGraphing);
    g->GraphingOnTopFile1 = "vreemd.rvf";
    g->Page = std::make_unique<tRVF>(tRVF{foreign});

    TRichStyleSheet sheet;
    TProgramUse uses;
    TFontAndBackground options;
    options.pages = options.onTop = true;
    options.fontName = "Verdana";
    options.background = QColor(200, 220, 255);
    // The result is true even though the two foreign documents stay unchanged.
    EXPECT_TRUE(ApplyFontAndBackground(*plan, options, sheet, uses));

    // A page in RTF is turned into the own form and its flag must follow, or the bytes would later
    // be read as RTF. A file on disk keeps its form instead, as the checks on rtf.rtf and
    // eigen.rvf show.
    EXPECT_EQ(s->PageIsRtf, 0);
    TRichDocument page;
    ASSERT_EQ(LoadRichDocument(page, s->Page->Bytes), TRichLoadResult::Ok);
    EXPECT_EQ(page.PageColor(), QColor(200, 220, 255));
    QTextCursor c(page.begin());
    c.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(c.charFormat().fontFamilies().toStringList().value(0), "Verdana");
    // The walk also changes the sheet passed in, so text styled from it later has the new font.
    EXPECT_EQ(sheet.TextFormat(0).fontFamilies().toStringList().value(0), "Verdana");

    EXPECT_EQ(DetectRichKind(ReadFile(folder + "/eigen.rvf")), TRichKind::RichForm);
    EXPECT_EQ(DetectRichKind(ReadFile(folder + "/rtf.rtf")), TRichKind::Rtf);
    TRichDocument own;
    ASSERT_EQ(LoadRichDocument(own, ReadFile(folder + "/eigen.rvf")), TRichLoadResult::Ok);
    EXPECT_EQ(own.PageColor(), QColor(200, 220, 255));
    EXPECT_EQ(ReadFile(folder + "/vreemd.rvf"), foreign);
    EXPECT_EQ(g->Page->Bytes, foreign);
    EXPECT_TRUE(uses.Statistics && uses.Graphing);
}
