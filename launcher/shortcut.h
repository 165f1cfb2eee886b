#pragma once
// The desktop's side of the launcher: a double-clicked plan opens in kavendo, the
// documents of the sibling programs in theirs, and a plan gets an icon on the desktop.
// File types are shared-mime-info packages, programs are desktop entries, and the
// defaults live in mimeapps.list, all in the user's own folders.
#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

class tstartplanning;

// The user's folders, from HOME, XDG_DATA_HOME, XDG_CONFIG_HOME and user-dirs.dirs.
struct TDesktopFolders {
    QString dataHome;   // ~/.local/share
    QString configHome; // ~/.config
    QString desktop;    // XDG_DESKTOP_DIR, else ~/Desktop
    static TDesktopFolders FromEnvironment();
};

// One argument of an Exec line, quoted and escaped by the desktop entry rules.
QString QuoteExecArgument(const QString& argument);
// A string value of a desktop entry with its backslashes, tabs and line breaks escaped.
QString EscapeDesktopValue(const QString& value);

// One file type: an extension, the ProgID it belongs to and the program that opens it.
struct TFileAssociation {
    QString extension; // ".grf"
    QString progId;    // "PLOTMIRAPLUS.EXE"
    QString description;
    QString programPath;
};
// The MIME type an extension of a ProgID becomes ("application/x-kavendo-plan" for plans).
QString MimeTypeOf(const QString& progId, const QString& extension);
// The desktop entry that opens the ProgID's files ("kavendo-plotmiraplus.desktop").
QString DesktopIdOf(const QString& progId);

// Finds a tool on the PATH; tests give their own.
using TToolFinder = std::function<QString(const QString& name)>;

// Writes the MIME packages, desktop entries and defaults of the associations (those of
// one ProgID share one entry), then runs the desktop's database tools when installed.
// A file that cannot be written is passed over, as the association is then not made.
void RegisterAssociations(const QList<TFileAssociation>& associations, const TDesktopFolders& folders,
    const TToolFinder& findTool = {});

// The set the program-paths dialog registers: every row whose program exists, and the
// plan type for the launcher at launcherPath.
QList<TFileAssociation> AssociationSet(const QString& launcherPath);
void CreateAssociations(const QString& launcherPath, const TDesktopFolders& folders,
    const TToolFinder& findTool = {});

// The desktop entry "<plan name>.desktop" on the desktop that opens plan with the
// launcher (a web plan: its address); written atomically and made executable. The
// path written, or empty when it could not be written.
QString WriteDesktopShortcut(const tstartplanning& plan, const QString& launcherPath, const TDesktopFolders& folders);

// "Snelkoppeling maken": the plan type registered, the shortcut made, the result told.
void RunMakeShortcut(const tstartplanning& plan, const QString& launcherPath, const TDesktopFolders& folders,
    const TToolFinder& findTool = {});
