// The plan update: the package's address, and on a loopback server the update that
// replaces files and reloads, the answers that change nothing and a refused package.
#include <gtest/gtest.h>

#include <cstdio>
#include <utility>

#include <QBuffer>

#include "formula/dialogs.h"
#include "launcher/zipfiles.h"
#include "launcher/zipupdate.h"
#include "tests/launcher/plantools_fixture.h"
#include "tests/support/httpserver.h"

namespace {

TEST(UpdateAddress, FollowsTheAddressRules)
{
    const struct {
        QString address, plan, expected;
    } cases[] = {
        {QStringLiteral("www.x.nl\\upd"), QStringLiteral("Les1.brv"), QStringLiteral("http://www.x.nl/upd/les1.zip")},
        {QStringLiteral("HTTPS://X/u"), QStringLiteral("Les1.brv"), QStringLiteral("https://x/u/les1.zip")},
        {QStringLiteral("http://x.nl/"), QStringLiteral("/home/a/Les1.brv"), QStringLiteral("http://x.nl/les1.zip")},
        {QString(), QStringLiteral("Les1.brv"), QStringLiteral("http://les1.zip")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpdatePackageAddress(c.address, c.plan), c.expected) << c.address.toStdString();
}

// A package as the zip command makes it, of the named contents in this order.
QByteArray PackageOf(const QString& folder, const QList<std::pair<QString, QByteArray>>& contents)
{
    QList<TZipSource> sources;
    for (int i = 0; i < contents.size(); ++i) {
        // Sources are named by their index, so an entry such as docs/b.rvf needs no matching
        // folder here, and two entries with the same short name cannot overwrite each other.
        const QString source = folder + QStringLiteral("/src/%1").arg(i);
        WriteFile(source, contents[i].second);
        sources << TZipSource{contents[i].first, source};
    }
    // The package is built under src in the given folder. The tests pass the parent of Les, so
    // these working files stay out of the plan folder that is compared afterwards.
    const QString archive = folder + QStringLiteral("/src/package.zip");
    EXPECT_EQ(WriteZipArchive(archive, sources), contents.size());
    return ReadFile(archive);
}

// The usual package: a new plan file and a document.
QByteArray Package(const QString& folder, const QByteArray& planBytes)
{
    return PackageOf(folder, {{QStringLiteral("Les1.brv"), planBytes}, {QStringLiteral("docs/b.rvf"), "nieuw document"}});
}

// A saved plan with an old document on disk, and a server offering a package with a new version of
// both. Tests change status, body, hooks or the plan after construction and then run the update;
// shownPlan stays null unless a new plan is handed over.
struct TUpdateFixture {
    QTemporaryDir dir;
    QString les = dir.filePath(QStringLiteral("Les"));
    std::unique_ptr<tstartplanning> plan;
    tstartplanning previous;
    QByteArray status = "200 OK";
    QByteArray body;
    QByteArray askedPath;
    // The handler reads status and body when a request comes in, so a test may still replace them
    // after the fixture is built. It notes the path asked for before it answers.
    THttpTestServer server{[this](QTcpSocket* s, const QByteArray& path) {
        askedPath = path;
        THttpTestServer::send(s, status, "Content-Type: application/zip\r\n", body);
    }};
    std::unique_ptr<tstartplanning> shownPlan;
    // The second hook takes ownership of the plan that was read again; the first is left empty,
    // and one test fills it in.
    TUpdateHooks hooks{{}, [this](std::unique_ptr<tstartplanning> p) { shownPlan = std::move(p); }};
    TPlanToolsHost host;

    TUpdateFixture()
    {
        QDir().mkpath(les);
        plan = NewPlan(les, QStringLiteral("Les1.brv"));
        AddItem(*plan->Root, QStringLiteral("Oud"), pkNone);
        // The capital in /Upd is deliberate: the request is expected to arrive in lower case.
        plan->UpdateAddress = server.url(QStringLiteral("/Upd"));
        EXPECT_TRUE(plan->SaveToFile());
        plan->PreviousPlan = &previous;
        WriteFile(les + QStringLiteral("/docs/b.rvf"), "oud document");
        // The new plan carries the same file name but an item Nieuw instead of Oud, so the item's
        // name tells which of the two was loaded.
        auto fresh = NewPlan(les, QStringLiteral("Les1.brv"));
        AddItem(*fresh->Root, QStringLiteral("Nieuw"), pkNone);
        body = Package(dir.path(), fresh->SaveToBytes());
    }
    QByteArray planOnDisk() const { return ReadFile(les + QStringLiteral("/Les1.brv")); }
};

TEST(PlanUpdate, APackageReplacesTheFilesAndThePlanIsReadAgain)
{
    TUpdateFixture f;
    TDialogScript dialogs;
    RunPlanUpdate(*f.plan, f.host, f.hooks);
    // Both the folder Upd and the name Les1 were lowered on the way to the server.
    EXPECT_EQ(f.askedPath, "/upd/les1.zip");
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Nieuwe kavendo geladen.")});
    ASSERT_TRUE(f.shownPlan);
    ASSERT_EQ(f.shownPlan->Root->Children.size(), 1);
    EXPECT_EQ(f.shownPlan->Root->Children[0]->Name, QStringLiteral("Nieuw"));
    // The link back to the previous plan is carried over from the old plan object to the new one.
    EXPECT_EQ(f.shownPlan->PreviousPlan, &f.previous);
    // The new plan counts as modified although it has just been read from disk.
    EXPECT_TRUE(f.shownPlan->Modified);
    EXPECT_EQ(ReadFile(f.les + QStringLiteral("/docs/b.rvf")), "nieuw document");
    // The copy on disk keeps the plan's own spelling, Les1.zip, although les1.zip was asked for.
    EXPECT_EQ(ReadFile(f.les + QStringLiteral("/Les1.zip")), f.body); // the package kept beside the plan
}

// For each kind of answer the plan and its document must stay byte for byte the same, no new plan
// may be shown, and exactly one message must appear.
TEST(PlanUpdate, AnythingButAGoodPackageChangesNothing)
{
    const struct {
        const char* what;
        QByteArray status;
        bool damaged;
        bool webPlan;
        const char* message;
    } cases[] = {
        {"not found", "404 Not Found", false, false, "No update yet available from the website. Please try later"},
        {"unauthorised", "401 Unauthorized", false, false, "No update yet available from the website. Please try later"},
        {"a web plan", "200 OK", false, true, "No update yet available from the website. Please try later"},
        {"a damaged package", "200 OK", true, false, "Het update pakket kan niet worden uitgepakt; er is niets veranderd."},
    };
    for (const auto& c : cases) {
        TUpdateFixture f;
        f.status = c.status;
        // A zip file keeps its directory of entries at the end, so the first half alone cannot be
        // opened as an archive.
        if (c.damaged)
            f.body = f.body.left(f.body.size() / 2);
        // The server would still answer 200 with a good package here, so the refusal comes from
        // the plan being a web plan and not from the answer.
        if (c.webPlan) {
            f.plan->FromUrl = 1;
            f.plan->FullPath = f.server.url(QStringLiteral("/Les1.brv"));
        }
        const QByteArray before = f.planOnDisk();
        TDialogScript dialogs;
        RunPlanUpdate(*f.plan, f.host, f.hooks);
        EXPECT_EQ(dialogs.messages(), QStringList{QString::fromLatin1(c.message)}) << c.what;
        EXPECT_FALSE(f.shownPlan) << c.what;
        EXPECT_EQ(f.planOnDisk(), before) << c.what;
        EXPECT_EQ(ReadFile(f.les + QStringLiteral("/docs/b.rvf")), "oud document") << c.what;
    }
}

// What a teacher met: a package that would have written outside the plan, or changed
// half of it, or left a plan that does not read. Every file of the plan folder (the
// package kept beside it included) is as it was, and so is the folder a link leads to.
TEST(PlanUpdate, APackageThatCannotLandWholeChangesNoFile)
{
    // An empty plan in its saved form is enough: it reads as a plan, and cutting it in half gives
    // the damaged one.
    const QByteArray goodPlan = [] {
        tstartplanning p;
        return p.SaveToBytes();
    }();
    const struct {
        const char* what;
        QList<std::pair<QString, QByteArray>> contents;
        const char* failingRename; // a file that cannot be moved, as in a read-only subfolder
    } cases[] = {
        {"a folder link leading outside",
            {{QStringLiteral("Les1.brv"), goodPlan}, {QStringLiteral("docs2/planted.txt"), "planted"}}, nullptr},
        {"a move that fails half-way",
            {{QStringLiteral("Les1.brv"), goodPlan}, {QStringLiteral("a.rvf"), "a"},
                {QStringLiteral("docs/b.rvf"), "nieuw document"}},
            "/docs/b.rvf"},
        {"a damaged plan", {{QStringLiteral("Les1.brv"), goodPlan.left(goodPlan.size() / 2)},
                               {QStringLiteral("docs/b.rvf"), "nieuw document"}},
            nullptr},
        {"a text file as plan", {{QStringLiteral("Les1.brv"), "Dit is geen lesplan\r\n"}}, nullptr},
    };
    for (const auto& c : cases) {
        TUpdateFixture f;
        const QString outside = f.dir.filePath(QStringLiteral("elders"));
        WriteFile(outside + QStringLiteral("/mine.txt"), "not the plan's");
        // Puts a link docs2 inside the plan folder that leads to elders, so the entry
        // docs2/planted.txt has an innocent name but would land outside. The link is there in
        // every case and is part of the comparison.
        QFile::link(outside, f.les + QStringLiteral("/docs2"));
        WriteFile(f.les + QStringLiteral("/Les1.zip"), "the package of last time");
        f.body = PackageOf(f.dir.path(), c.contents);
        // Taken after the link and the old package are in place and before the update runs, so a
        // leftover temporary file would show up as a difference too.
        const auto before = FolderSnapshot(f.les);
        const char* failing = c.failingRename;
        // Replaces the move step used for unpacking. A move whose source path ends in the chosen
        // name fails; the others really happen, so files moved before the failure have to be put
        // back for the snapshots to match.
        const TZipRename previous = SetZipRenameForTests([failing](const QString& from, const QString& to) {
            if (failing && from.endsWith(QLatin1String(failing)))
                return false;
            return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
        });
        TDialogScript dialogs;
        RunPlanUpdate(*f.plan, f.host, f.hooks);
        // The replacement outlives this round unless it is put back, so that happens straight
        // after the run, before the expectations.
        SetZipRenameForTests(previous);
        EXPECT_EQ(dialogs.messages(),
            QStringList{QStringLiteral("Het update pakket kan niet worden uitgepakt; er is niets veranderd.")})
            << c.what;
        EXPECT_FALSE(f.shownPlan) << c.what;
        EXPECT_EQ(FolderSnapshot(f.les), before) << c.what;
        EXPECT_EQ(FolderSnapshot(outside), (QMap<QString, QByteArray>{{QStringLiteral("mine.txt"), "not the plan's"}}))
            << c.what;
    }
}

// A false answer from the hook ends the update before the server is contacted: no request and no
// message.
TEST(PlanUpdate, TheAuthorWhoCancelsTheQuestionKeepsThePlan)
{
    TUpdateFixture f;
    f.hooks.keepOrSaveModified = [] { return false; };
    TDialogScript dialogs;
    RunPlanUpdate(*f.plan, f.host, f.hooks);
    EXPECT_EQ(f.server.requests(), 0);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST(PlanUpdate, TheAddressIsEditedInAnInputBox)
{
    tstartplanning plan;
    plan.UpdateAddress = QStringLiteral("www.x.nl");
    TDialogScript dialogs;
    // The first run is cancelled, which must leave both the address and the modified mark alone;
    // the second is answered.
    dialogs.cancel();
    RunUpdateAddress(plan, QStringLiteral("Update adres"));
    EXPECT_EQ(plan.UpdateAddress, QStringLiteral("www.x.nl"));
    EXPECT_FALSE(plan.Modified);
    dialogs.answerText(QStringLiteral(" www.y.nl\\les "));
    RunUpdateAddress(plan, QStringLiteral("Update adres"));
    // The text is stored exactly as typed, spaces and backslash included.
    EXPECT_EQ(plan.UpdateAddress, QStringLiteral(" www.y.nl\\les "));
    EXPECT_TRUE(plan.Modified);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Update adres"));
    // The box opened with the address the plan had at that moment, not with an empty field.
    EXPECT_EQ(dialogs.last().value, QStringLiteral("www.x.nl"));
    EXPECT_TRUE(dialogs.last().text.startsWith(QLatin1String("www adres (Bijv: http://")));
}

} // namespace
