// The desktop side: the shortcut to a plan, the plan's file type and the association
// set, all in a home folder of the test's own with a fake program runner.
#include <gtest/gtest.h>

#include "formula/dialogs.h"
#include "launcher/shortcut.h"
#include "tests/launcher/plantools_fixture.h"
#include "tests/support/fakedesktop.h"

namespace {

// An Exec value read back as the desktop does: string escapes, then the quoting of
// arguments, then "%%".
QStringList ParseExec(const QString& value)
{
    // The first pass undoes the escapes of the entry's string value, before any splitting, because
    // the quoting of arguments lies inside that string. Four backslashes in the file become two
    // here and one in the second pass. A backslash with nothing after it is kept.
    QString s;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar n = value[++i];
            s += n == QLatin1Char('s') ? QChar(' ') : n == QLatin1Char('n') ? QChar('\n')
                : n == QLatin1Char('t')                                  ? QChar('\t')
                : n == QLatin1Char('r')                                  ? QChar('\r')
                                                                         : n;
        } else
            s += value[i];
    }
    // The second pass splits at spaces outside quotes. Inside quotes a backslash makes the next
    // character literal, so an escaped quote does not end the argument.
    QStringList args;
    QString current;
    // The flag any tells an argument from a gap: a pair of quotes with nothing between gives an
    // empty argument, while two spaces in a row give none.
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < s.size())
                current += s[++i];
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                current += c;
        } else if (c == QLatin1Char(' ')) {
            if (any)
                args << current;
            current.clear();
            any = false;
        } else {
            any = true;
            if (c == QLatin1Char('"'))
                quoted = true;
            else
                current += c;
        }
    }
    // The last argument has no space after it to close it.
    if (any)
        args << current;
    // Doubled percent signs are undone after the splitting, so "100%%" reads as "100%" while a
    // placeholder such as "%f" stays as it is.
    for (QString& a : args)
        a.replace(QLatin1String("%%"), QLatin1String("%"));
    return args;
}

QString EntryValue(const QString& path, const QString& key)
{
    // Takes the first line with the key, whatever group it stands in. The "=" is part of the
    // match, so "Name" does not find a longer key that starts with it; a missing key gives an
    // empty string.
    for (const QString& line : QString::fromUtf8(ReadFile(path)).split(QLatin1Char('\n')))
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    return {};
}

// HOME and the XDG folders in a temporary folder for the scope.
struct THomeScope {
    QTemporaryDir home;
    // Members are initialised before the constructor's body runs, so these hold the values from
    // before the scope changes them.
    QByteArray saved[3] = {qgetenv("HOME"), qgetenv("XDG_DATA_HOME"), qgetenv("XDG_CONFIG_HOME")};
    THomeScope()
    {
        qputenv("HOME", home.path().toUtf8());
        // Unset, so that the default data folder under the temporary home applies.
        qunsetenv("XDG_DATA_HOME");
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/cfg")).toUtf8());
        // Holds a comment line, a folder no test asks for and values that start with $HOME, so the
        // reader has to skip, choose and expand.
        WriteFile(home.path() + QStringLiteral("/cfg/user-dirs.dirs"),
            "# made by the desktop\nXDG_DOCUMENTS_DIR=\"$HOME/Documenten\"\nXDG_DESKTOP_DIR=\"$HOME/Bureaublad\"\n");
    }
    ~THomeScope()
    {
        const char* names[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"};
        // A variable that was not set comes back as a null array and is unset again; one that was
        // set but empty is put back as empty.
        for (int i = 0; i < 3; ++i)
            saved[i].isNull() ? qunsetenv(names[i]) : qputenv(names[i], saved[i]);
    }
    QString path(const QString& rest) const { return home.path() + rest; }
};

// A program finder that finds whatever it is asked for, so both database tools count as installed.
// The associations test passes one that finds nothing.
QString FindAll(const QString& name)
{
    return QStringLiteral("/usr/bin/") + name;
}

TEST(DesktopFolders, FollowTheEnvironmentAndUserDirs)
{
    THomeScope scope;
    qputenv("XDG_DATA_HOME", scope.path(QStringLiteral("/data")).toUtf8());
    const TDesktopFolders f = TDesktopFolders::FromEnvironment();
    EXPECT_EQ(f.desktop, scope.path(QStringLiteral("/Bureaublad")));
    EXPECT_EQ(f.dataHome, scope.path(QStringLiteral("/data")));
    EXPECT_EQ(f.configHome, scope.path(QStringLiteral("/cfg")));
    // Without the file and the variable the standard names must come out: Desktop and .local/share
    // under the home folder.
    QFile::remove(scope.path(QStringLiteral("/cfg/user-dirs.dirs")));
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(TDesktopFolders::FromEnvironment().desktop, scope.path(QStringLiteral("/Desktop")));
    EXPECT_EQ(TDesktopFolders::FromEnvironment().dataHome, scope.path(QStringLiteral("/.local/share")));
}

TEST(Shortcut, OpensThePlanWithTheLauncherAndRegistersThePlanType)
{
    THomeScope scope;
    // The folder name holds a space, a dollar sign, quotes, a percent sign, backquotes and a
    // backslash at its end, each of which an Exec value must escape to come back unchanged.
    const QString folder = scope.path(QStringLiteral("/Les $1 \"q\" 100% `x` \\"));
    WriteFile(folder + QStringLiteral("/hoofdstuk1.brv"), "plan");
    auto plan = NewPlan(folder, QStringLiteral("hoofdstuk1.brv"));
    const QString launcher = scope.path(QStringLiteral("/bin/kavendo"));
    const TDesktopFolders folders = TDesktopFolders::FromEnvironment();
    // Entries of other programs are in place beforehand, to show that registering adds a line and
    // keeps theirs.
    WriteFile(folders.configHome + QStringLiteral("/mimeapps.list"),
        "[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\ntext/html=firefox.desktop;\n");

    QList<QByteArray> runs[2];
    const QStringList files = {QStringLiteral("/Bureaublad/hoofdstuk1.desktop"),
        QStringLiteral("/.local/share/mime/packages/kavendo.xml"),
        QStringLiteral("/.local/share/applications/kavendo.desktop"), QStringLiteral("/cfg/mimeapps.list")};
    for (auto& run : runs) {
        // The fakes are new in each run, so the counts of messages and started programs begin at
        // nought both times.
        TFakeDesktop desktop;
        TDialogScript dialogs;
        RunMakeShortcut(*plan, launcher, folders, FindAll);
        EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("De snelkoppeling is op het bureaublad geplaatst\r"
                                                                 "Het bestandstype BRV is geregistreerd op Uw PC")});
        EXPECT_EQ(dialogs.last().type, mtInformation);
        // The elements are read by index below, so a wrong count has to stop the test here.
        ASSERT_EQ(desktop.started.size(), 2);
        EXPECT_EQ(desktop.started[0].program, QStringLiteral("/usr/bin/update-mime-database"));
        EXPECT_EQ(desktop.started[0].arguments, QStringList{scope.path(QStringLiteral("/.local/share/mime"))});
        EXPECT_EQ(desktop.started[1].program, QStringLiteral("/usr/bin/update-desktop-database"));
        for (const QString& f : files)
            run << ReadFile(scope.path(f));
    }
    EXPECT_EQ(runs[0], runs[1]); // a second run rewrites the same files

    const QString shortcut = scope.path(files[0]);
    EXPECT_EQ(ParseExec(EntryValue(shortcut, QStringLiteral("Exec"))),
        (QStringList{launcher, folder + QStringLiteral("/hoofdstuk1.brv")}));
    EXPECT_EQ(EntryValue(shortcut, QStringLiteral("Name")), QStringLiteral("hoofdstuk1"));
    EXPECT_TRUE(QFileInfo(shortcut).permissions() & QFileDevice::ExeOwner);
    EXPECT_TRUE(runs[0][1].contains("pattern=\"*.brv\"")) << runs[0][1].constData();
    EXPECT_TRUE(runs[0][1].contains("type=\"application/x-kavendo-plan\""));
    const QString program = scope.path(files[2]);
    // Here "%f" is a placeholder and must be written with one percent sign, unlike the percent
    // sign in the plan's path, which is doubled.
    EXPECT_EQ(ParseExec(EntryValue(program, QStringLiteral("Exec"))), (QStringList{launcher, QStringLiteral("%f")}));
    EXPECT_EQ(EntryValue(program, QStringLiteral("MimeType")), QStringLiteral("application/x-kavendo-plan;"));
    EXPECT_EQ(QString::fromUtf8(runs[0][3]),
        QStringLiteral("[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\n"
                       "text/html=firefox.desktop;\napplication/x-kavendo-plan=kavendo.desktop;\n"));
}

TEST(Shortcut, PlansWithoutAFileOrFromTheWebAndAFailedWrite)
{
    THomeScope scope;
    const TDesktopFolders folders = TDesktopFolders::FromEnvironment();
    const QString launcher = scope.path(QStringLiteral("/bin/kavendo"));
    TFakeDesktop desktop;
    {
        // A plan that was never saved has no path to point at, so the user gets a message and no
        // program is run.
        tstartplanning fresh;
        TDialogScript dialogs;
        RunMakeShortcut(fresh, launcher, folders, FindAll);
        EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Bewaar het bestand eerst op schijf")});
        EXPECT_TRUE(desktop.started.isEmpty());
    }
    tstartplanning web;
    // For a web plan the shortcut is named after the last part of the address, and Exec passes the
    // whole address instead of a file path.
    web.FullPath = web.FileName = QStringLiteral("http://www.x.nl/lessen/les1.brv");
    web.FromUrl = 1;
    const QString path = WriteDesktopShortcut(web, launcher, folders);
    EXPECT_EQ(path, scope.path(QStringLiteral("/Bureaublad/les1.desktop")));
    EXPECT_EQ(ParseExec(EntryValue(path, QStringLiteral("Exec"))), (QStringList{launcher, web.FullPath}));

    // The shortcut written above made this folder. A plain file under its name makes the next
    // write fail, whatever the user's rights are.
    QDir(scope.path(QStringLiteral("/Bureaublad"))).removeRecursively();
    WriteFile(scope.path(QStringLiteral("/Bureaublad")), "a file where the desktop folder should be");
    TDialogScript dialogs;
    RunMakeShortcut(web, launcher, folders, FindAll);
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("could not save the shortcut")});
    EXPECT_TRUE(QFileInfo::exists(scope.path(QStringLiteral("/.local/share/applications/kavendo.desktop"))));
}

TEST(Associations, OnlyProgramsThatExistEachWithItsOwnEntry)
{
    THomeScope scope;
    TGuideScope guide;
    const TDesktopFolders folders = TDesktopFolders::FromEnvironment();
    // The space has to vanish from the names of the types and the entry, giving plotmiraplus, but
    // must survive in Exec, where it needs quoting.
    const QString graphing = scope.path(QStringLiteral("/progs/plotmira plus"));
    WriteFile(graphing, "#!");
    const QString launcher = scope.path(QStringLiteral("/progs/kavendo"));
    WriteFile(launcher, "#!");
    Guide.GraphingProgramPath = graphing;
    // A path is set but no file is there, so this program must leave no trace in the list or among
    // the entries.
    Guide.StatisticsProgramPath = scope.path(QStringLiteral("/progs/ladrix")); // not there
    Guide.EditorProgramPath.clear();
    TFakeDesktop desktop;
    CreateAssociations(launcher, folders, [](const QString&) { return QString(); });
    EXPECT_TRUE(desktop.started.isEmpty()); // no database tools installed: nothing run

    const QString list = QString::fromUtf8(ReadFile(folders.configHome + QStringLiteral("/mimeapps.list")));
    EXPECT_TRUE(list.contains(QStringLiteral("application/x-plotmiraplus-grf=kavendo-plotmiraplus.desktop;")));
    EXPECT_TRUE(list.contains(QStringLiteral("application/x-plotmiraplus-disc=kavendo-plotmiraplus.desktop;")));
    EXPECT_TRUE(list.contains(QStringLiteral("application/x-kavendo-plan=kavendo.desktop;")));
    EXPECT_FALSE(list.contains(QStringLiteral("ladrix")));
    const QString entry = folders.dataHome + QStringLiteral("/applications/kavendo-plotmiraplus.desktop");
    const QString exec = EntryValue(entry, QStringLiteral("Exec"));
    // Tests the raw text, since ParseExec would give the same arguments if the placeholder were
    // wrongly put inside quotes.
    EXPECT_TRUE(exec.endsWith(QLatin1String(" %f"))) << exec.toStdString();
    EXPECT_EQ(ParseExec(exec), (QStringList{graphing, QStringLiteral("%f")}));
    // Each type ends in a semicolon, so nine semicolons mean nine types.
    EXPECT_EQ(EntryValue(entry, QStringLiteral("MimeType")).count(QLatin1Char(';')), 9);
    EXPECT_FALSE(QFileInfo::exists(folders.dataHome + QStringLiteral("/applications/kavendo-ladrix.desktop")));
    const QByteArray xml = ReadFile(folders.dataHome + QStringLiteral("/mime/packages/kavendo-plotmiraplus.xml"));
    EXPECT_TRUE(xml.contains("pattern=\"*.grf\"") && xml.contains("pattern=\"*.2de\"")) << xml.constData();
}

} // namespace
