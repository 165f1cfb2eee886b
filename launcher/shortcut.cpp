/*
 * Links file types to programs on a freedesktop desktop and puts a start icon for a plan on it.
 * Association rows, given by the caller or gathered by AssociationSet from the configured program
 * paths, go through RegisterAssociations, which writes a MIME package and a desktop entry per
 * ProgID, then the defaults in mimeapps.list, and last starts the tools that refresh the
 * databases. MimeTypeOf and DesktopIdOf derive the names that tie these files together, so all of
 * them must use the same two functions. RunMakeShortcut registers the plan type first and then
 * writes the icon, reporting the outcome in a dialog.
 */
#include "launcher/shortcut.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStandardPaths>
#include <QXmlStreamWriter>

#include "formula/dialogs.h"
#include "formula/platform.h"
#include "formula/savefile.h"
#include "launcher/commandline.h"
#include "launcher/guidesettings.h"
#include "launcher/plan.h"
#include "launcher/planpaths.h"

namespace {

// Gets a fixed MIME type and desktop file name instead of derived ones. The launcher's row in
// AssociationSet must spell it exactly the same, as the comparison is case-sensitive.
const QString kPlanProgId = QStringLiteral("BRVfile");
const QString kDefaultsSection = QStringLiteral("[Default Applications]");

// A relative value counts as unset, because the XDG rules accept absolute paths only; an unset
// variable reads as empty and gets the fallback too.
QString EnvironmentFolder(const char* name, const QString& fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.startsWith(QLatin1Char('/')) ? value : fallback;
}

// XDG_DESKTOP_DIR from user-dirs.dirs: "$HOME/..." or an absolute path.
QString DesktopFromUserDirs(const QString& configHome, const QString& home)
{
    QFile file(configHome + QStringLiteral("/user-dirs.dirs"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (!line.startsWith(QLatin1String("XDG_DESKTOP_DIR=")))
            continue;
        // 16 is the length of "XDG_DESKTOP_DIR=". With home /home/a, the value "$HOME/Bureaublad"
        // loses its quotes and becomes /home/a/Bureaublad.
        QString value = line.mid(16);
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        if (value.startsWith(QLatin1String("$HOME")))
            value = home + value.mid(5);
        // A value that is still relative is passed over and the search goes on with later lines.
        // An empty result makes FromEnvironment use the Desktop folder under home.
        if (value.startsWith(QLatin1Char('/')))
            return QDir::cleanPath(value);
    }
    return {};
}

// Lower-case letters and digits of a ProgID without its ".exe".
QString ProgIdStem(const QString& progId)
{
    // Lower-casing comes first so that ".EXE" is cut as well: "PLOTMIRAPLUS.EXE" gives
    // "plotmiraplus". Any other character, accented letters included, turns into a hyphen, so the
    // result fits in a MIME type and a file name.
    QString id = progId.toLower();
    if (id.endsWith(QLatin1String(".exe")))
        id.chop(4);
    QString stem;
    for (QChar c : id)
        stem += c.isLetterOrNumber() && c.unicode() < 128 ? c : QLatin1Char('-');
    return stem;
}

// One mime-type element per row, all in the package of one ProgID. Extensions carry their dot, so
// ".lds" gives the pattern "*.lds".
QByteArray MimePackage(const QList<TFileAssociation>& rows)
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("mime-info"));
    w.writeDefaultNamespace(QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"));
    for (const TFileAssociation& a : rows) {
        w.writeStartElement(QStringLiteral("mime-type"));
        w.writeAttribute(QStringLiteral("type"), MimeTypeOf(a.progId, a.extension));
        // Rows from AssociationSet have no description; they show as, for example, "LADRIX .lds".
        w.writeTextElement(QStringLiteral("comment"),
            a.description.isEmpty() ? a.progId + QLatin1Char(' ') + a.extension : a.description);
        w.writeEmptyElement(QStringLiteral("glob"));
        w.writeAttribute(QStringLiteral("pattern"), QLatin1Char('*') + a.extension.toLower());
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

// Rows must not be empty and must share one ProgID: name and program path come from the first row,
// while the MIME types of all rows are listed, each closed by a semicolon. The %f stays outside
// the quoting, since QuoteExecArgument would double its percent sign and the desktop would no
// longer put the file name there.
QByteArray ProgramEntry(const QList<TFileAssociation>& rows)
{
    const TFileAssociation& a = rows.first();
    QString mimeTypes;
    for (const TFileAssociation& r : rows)
        mimeTypes += MimeTypeOf(r.progId, r.extension) + QLatin1Char(';');
    const QString name = a.description.isEmpty() ? a.progId : a.description;
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\n")
        + QStringLiteral("Name=") + EscapeDesktopValue(name) + QLatin1Char('\n')
        + QStringLiteral("Exec=") + EscapeDesktopValue(QuoteExecArgument(a.programPath)) + QStringLiteral(" %f\n")
        + QStringLiteral("MimeType=") + mimeTypes + QLatin1Char('\n')
        + QStringLiteral("NoDisplay=true\nTerminal=false\n");
    return text.toUtf8();
}

// mimeapps.list with the defaults set: every other line kept as it was.
QByteArray WithDefaults(const QByteArray& old, const QMap<QString, QString>& defaults)
{
    QStringList lines = QString::fromUtf8(old).split(QLatin1Char('\n'));
    // A final line break leaves an empty last piece; dropping it keeps the file from growing a
    // blank line at each run, as the return adds one break again. An empty file becomes an empty
    // list here.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    qsizetype section = -1;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].trimmed() == kDefaultsSection)
            section = i;
    if (section < 0) {
        lines << kDefaultsSection;
        section = lines.size() - 1;
    }
    // The group ends at the next header or at the end of the file. Keys beyond it belong to other
    // groups and must stay untouched.
    qsizetype end = section + 1;
    while (end < lines.size() && !lines[end].trimmed().startsWith(QLatin1Char('[')))
        ++end;
    QMap<QString, QString> pending = defaults;
    for (qsizetype i = section + 1; i < end; ++i) {
        const QString key = lines[i].section(QLatin1Char('='), 0, 0).trimmed();
        // Taking the key out of pending leaves only the types without a line yet. The whole value
        // is replaced, so other programs listed for this type are dropped.
        if (pending.contains(key)) {
            lines[i] = key + QLatin1Char('=') + pending.take(key) + QLatin1Char(';');
        }
    }
    QStringList added;
    for (auto it = pending.cbegin(); it != pending.cend(); ++it)
        added << it.key() + QLatin1Char('=') + it.value() + QLatin1Char(';');
    // New lines go in just before the next header. With the group at 0, one entry at 1 and a
    // header at 2, two additions land at 2 and 3 and the header moves to 4.
    for (qsizetype i = 0; i < added.size(); ++i)
        lines.insert(end + i, added[i]);
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

bool WriteMade(const QString& path, const QByteArray& bytes)
{
    return QDir().mkpath(QFileInfo(path).absolutePath()) && SaveBytesAtomically(path, bytes);
}

// Cuts only the last extension: "les.v2.brv" gives "les.v2". A dot in first place is no extension,
// so ".brv" stays whole rather than leaving an empty name.
QString PlanName(const tstartplanning& plan)
{
    const QString file = FileNamePart(plan.FileName.isEmpty() ? plan.FullPath : plan.FileName);
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? file.left(dot) : file;
}

} // namespace

TDesktopFolders TDesktopFolders::FromEnvironment()
{
    const QString home = QDir::cleanPath(EnvironmentFolder("HOME", QDir::homePath()));
    TDesktopFolders f;
    f.dataHome = EnvironmentFolder("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    f.configHome = EnvironmentFolder("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    // Needs configHome, set just above, since user-dirs.dirs lies in that folder.
    f.desktop = DesktopFromUserDirs(f.configHome, home);
    if (f.desktop.isEmpty())
        f.desktop = home + QStringLiteral("/Desktop");
    return f;
}

// First of two layers for an Exec line: the quoting of one argument. EscapeDesktopValue must come
// after it, as a reader undoes the value escapes first. A path /a$b 5% becomes "/a\$b 5%%" here,
// and the second layer doubles the backslash.
QString QuoteExecArgument(const QString& argument)
{
    QString quoted = QStringLiteral("\"");
    for (QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%'); // a literal percent sign is written twice
    }
    return quoted + QLatin1Char('"');
}

QString EscapeDesktopValue(const QString& value)
{
    QString out;
    for (QChar c : value) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\r': out += QLatin1String("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

// The extension must start with its dot, which mid(1) removes: "PLOTMIRAPLUS.EXE" with ".2de"
// gives application/x-plotmiraplus-2de. The plan type ignores its extension.
QString MimeTypeOf(const QString& progId, const QString& extension)
{
    if (progId == kPlanProgId)
        return QStringLiteral("application/x-kavendo-plan");
    return QStringLiteral("application/x-") + ProgIdStem(progId) + QLatin1Char('-') + ProgIdStem(extension.mid(1));
}

QString DesktopIdOf(const QString& progId)
{
    return progId == kPlanProgId ? QStringLiteral("kavendo.desktop")
                                 : QStringLiteral("kavendo-") + ProgIdStem(progId) + QStringLiteral(".desktop");
}

void RegisterAssociations(const QList<TFileAssociation>& associations, const TDesktopFolders& folders,
    const TToolFinder& findTool)
{
    // The map sorts by ProgID, so this list keeps the order in which they first appear.
    QList<QString> order;
    QMap<QString, QList<TFileAssociation>> byProgId;
    for (const TFileAssociation& a : associations) {
        if (!byProgId.contains(a.progId))
            order << a.progId;
        byProgId[a.progId] << a;
    }
    const QString mime = folders.dataHome + QStringLiteral("/mime");
    const QString applications = folders.dataHome + QStringLiteral("/applications");
    QMap<QString, QString> defaults;
    for (const QString& progId : order) {
        const QList<TFileAssociation>& rows = byProgId[progId];
        const QString id = DesktopIdOf(progId);
        // Cutting the 8 characters of ".desktop" gives the package the same base name as the
        // entry, such as kavendo-dremlow.xml.
        WriteMade(mime + QStringLiteral("/packages/") + id.chopped(8) + QStringLiteral(".xml"), MimePackage(rows));
        // A type becomes a default only once its entry is written, so mimeapps.list gets no
        // reference to an entry that failed.
        if (WriteMade(applications + QLatin1Char('/') + id, ProgramEntry(rows)))
            for (const TFileAssociation& r : rows)
                defaults.insert(MimeTypeOf(r.progId, r.extension), id);
    }
    const QString list = folders.configHome + QStringLiteral("/mimeapps.list");
    QFile old(list);
    QByteArray bytes;
    // Without an existing list the bytes stay empty, and WithDefaults starts a new one with just
    // its group.
    if (old.open(QIODevice::ReadOnly))
        bytes = old.readAll();
    old.close();
    WriteMade(list, WithDefaults(bytes, defaults));

    // The tools build their caches from the folders, so they run after the files are written. One
    // that is not found is skipped.
    const TToolFinder find = findTool ? findTool : [](const QString& name) {
        return QStandardPaths::findExecutable(name);
    };
    const QString mimeTool = find(QStringLiteral("update-mime-database"));
    if (!mimeTool.isEmpty())
        Platform().StartProgram(mimeTool, {mime}, QString());
    const QString desktopTool = find(QStringLiteral("update-desktop-database"));
    if (!desktopTool.isEmpty())
        Platform().StartProgram(desktopTool, {applications}, QString());
}

QList<TFileAssociation> AssociationSet(const QString& launcherPath)
{
    const struct {
        const QString& path;
        const char* extensions;
        const char* progId;
    } rows[] = {
        {Guide.StatisticsProgramPath, ".lds .tre .ldf .dst .sim .tree .mrk", "LADRIX"},
        {Guide.GraphingProgramPath, ".grf .dvg .src .sde .2de .lp .xy .cmp .disc", "PLOTMIRAPLUS.EXE"},
        {Guide.EditorProgramPath, ".rvf", "Dremlow.exe"},
        {Guide.MapProgramPath, ".map", "TORMISH"},
        {Guide.MindMapProgramPath, ".brm", "HALBRUN"},
        {Guide.QuestionsMakerPath, ".les", "Tiskora.exe"},
        {launcherPath, ".brv", "BRVfile"},
    };
    QList<TFileAssociation> set;
    for (const auto& row : rows) {
        // A program that is not configured or not on disk contributes no rows, so its file types
        // keep their present defaults.
        if (row.path.isEmpty() || !QFileInfo(row.path).isFile())
            continue;
        for (const QString& extension : QString::fromLatin1(row.extensions).split(QLatin1Char(' ')))
            set << TFileAssociation{extension, QString::fromLatin1(row.progId), QString(), row.path};
    }
    return set;
}

void CreateAssociations(const QString& launcherPath, const TDesktopFolders& folders, const TToolFinder& findTool)
{
    RegisterAssociations(AssociationSet(launcherPath), folders, findTool);
}

QString WriteDesktopShortcut(const tstartplanning& plan, const QString& launcherPath, const TDesktopFolders& folders)
{
    // A web address must stay as it is, because QFileInfo would turn it into a path below the
    // current folder. A file path is made absolute, since the icon may be started from another
    // working folder.
    const QString target = IsHttpAddress(plan.FullPath) ? plan.FullPath : QFileInfo(plan.FullPath).absoluteFilePath();
    const QString name = PlanName(plan);
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\n")
        + QStringLiteral("Name=") + EscapeDesktopValue(name) + QLatin1Char('\n')
        + QStringLiteral("Comment=Kavendo\n")
        + QStringLiteral("Exec=")
        + EscapeDesktopValue(QuoteExecArgument(launcherPath) + QLatin1Char(' ') + QuoteExecArgument(target))
        + QLatin1Char('\n') + QStringLiteral("Terminal=false\n");
    const QString path = QDir(folders.desktop).filePath(name + QStringLiteral(".desktop"));
    if (!WriteMade(path, text.toUtf8()))
        return {};
    // Desktops start only entries that are executable.
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    return path;
}

void RunMakeShortcut(const tstartplanning& plan, const QString& launcherPath, const TDesktopFolders& folders,
    const TToolFinder& findTool)
{
    // Without a path there is nothing for the icon to open, so this stops before any file is
    // written.
    if (plan.FullPath.isEmpty()) {
        ShowMessageDialog(QStringLiteral("Bewaar het bestand eerst op schijf"), QString(), mtWarning, {mbOK});
        return;
    }
    RegisterAssociations({{QStringLiteral(".brv"), kPlanProgId, QStringLiteral("Kavendo"), launcherPath}}, folders,
        findTool);
    if (WriteDesktopShortcut(plan, launcherPath, folders).isEmpty()) {
        ShowMessageDialog(QStringLiteral("could not save the shortcut"), QString(), mtCustom, {mbOK});
        return;
    }
    ShowMessageDialog(QStringLiteral("De snelkoppeling is op het bureaublad geplaatst\r"
                                     "Het bestandstype BRV is geregistreerd op Uw PC"),
        QString(), mtInformation, {mbOK});
}
