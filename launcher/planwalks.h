#pragma once
// The walks over a whole plan, item by item in tree order, following items that open
// another plan: the file test, the text export, the overview document, the file list
// for zipping and the rewrite of font and page colour. Each walk takes its paths
// against the plan's folder (never the process's current directory) and keeps a
// visited list, so plans that link each other are walked once. A linked plan that
// cannot be read is skipped after its reader's message.
#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class tstarter;
class tstartplanning;
class TRichDocument;
class TRichStyleSheet;

// Which programs a walk met; a walk only sets them, the caller clears them first.
struct TProgramUse {
    bool Statistics = false, Survey = false, Graphing = false;
    bool MindMap = false, LessonsPlayer = false, MapProgram = false;
    bool operator==(const TProgramUse&) const = default;
};

// The upper-case full path a plan is known by in a visited list.
QString VisitedKey(const QString& path);

// Every missing file an item needs, one line each, as the file test shows them.
void CollectMissingFiles(tstartplanning& plan, QStringList& missing, QStringList& visited, TProgramUse& uses);
// One line per item with its program and files (the text export).
void CollectOverviewLines(tstartplanning& plan, QStringList& lines, QStringList& visited, TProgramUse& uses);

struct TOverviewOptions {
    bool withPages = false;   // "Tekstvenster"
    bool linkedFiles = false; // "Gelinkte bestanden": passed on only
    bool linkedPlans = false; // "Gelinkte brivantoen"
    bool onTopDocs = false;   // "On-top teksten"
};
// Appends to view every item name (text style 3 at the top level, 4 below), the pages
// and the on-top documents; files gets every file an item names, as stored.
void BuildOverviewText(tstartplanning& plan, const TOverviewOptions& options, QStringList& files,
    TRichDocument& view, const TRichStyleSheet& sheet, TProgramUse& uses);

struct TFontAndBackground {
    bool pages = false, onTop = false, linkedPlans = false, lessons = false;
    QColor background = Qt::white;
    QColor textColour = Qt::black; // applied by the dialog afterwards, not by the walk
    QString fontName;              // empty: the font is not changed
};
// Rewrites the pages (saved back in the own form, PageIsRtf cleared), the on-top
// documents (each saved atomically in the form it was read) and the linked plans
// (saved to their own files). A document the layer cannot read is left as it is.
// False when a file could not be written.
bool ApplyFontAndBackground(tstartplanning& plan, const TFontAndBackground& options, TRichStyleSheet& sheet,
    TProgramUse& uses);

// One entry of the file list for zipping.
struct tbestand {
    QString Key;            // the name as the item holds it (the plan: its file name)
    QString ShortName;      // without folder
    QString RelativeFolder; // against the plan's folder, with its separator; empty there
    QDateTime FileDate;
    qint64 FileSize = 0;
};
// The plan file first, then every existing file of the items (names beginning with "."
// and web addresses never); linked plans are not followed.
QList<tbestand> CollectFiles(const tstartplanning& plan);
