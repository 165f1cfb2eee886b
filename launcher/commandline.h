#pragma once
// What starting an item runs: the program its kind names, its part number, its files
// resolved against the plan and the switches that place the started program's on-top
// text window. The same pieces give the text of the command line (as shown and stored,
// paths with a blank quoted) and the argument list the program is started with (no
// quotes, no empty arguments; no shell ever reads it).
#include <QString>
#include <QStringList>

class tstarter;
class tstartplanning;

// Where an item's relative paths are taken from.
struct TItemContext {
    QString baseLocation; // put before every path that is not a web address
    QString folder;       // the plan's folder, with a trailing "/"
    QString infoFilePrefix;
};

// The launcher window's caption without blanks and dots; the main window sets it.
extern QString InfoFilePrefix;

// The context of a plan: its base location and folder (the launcher folder for a plan
// that has none); nullptr gives the launcher folder alone.
TItemContext ItemContextOf(const tstartplanning* plan);

bool IsHttpAddress(const QString& text);
QString QuoteIfBlank(const QString& text);
QString ToUrlForm(QString text);

QString ResolveFilePath(const QString& name, const TItemContext& context);
QString GetExtraProgramFile(const tstarter& item, const TItemContext& context);
bool FileIsPresent(const QString& name, const TItemContext& context);

struct TItemCommand {
    QString program;    // empty: the kind starts nothing
    QStringList pieces; // in order; an empty piece still separates in the line

    QString line() const;        // Q(program), then " " + Q(piece) for every piece
    QStringList arguments() const; // the pieces that are not empty, trimmed
};

TItemCommand BuildItemCommand(const tstarter& item, const TItemContext& context);
inline QString BuildCommandLine(const tstarter& item, const TItemContext& context)
{
    return BuildItemCommand(item, context).line();
}
// The rich-text editor on the first (which 1) or second on-top file of a statistics item.
TItemCommand BuildEditorCommand(const tstarter& item, int which, const TItemContext& context);
inline QString BuildEditorCommandLine(const tstarter& item, int which, const TItemContext& context)
{
    return BuildEditorCommand(item, which, context).line();
}
// The lines of the item's parameter file, fields as stored.
void BuildParameterList(const tstarter& item, QStringList& lines);

// Starts the program of an item that runs one (the kinds that open a file through
// the desktop, a plan or a web page do not) in the plan's folder; false when nothing
// was started.
bool StartItemProgram(const tstarter& item, const TItemContext& context);
