#pragma once
// The main window's rules that need no window: which plan and mode the arguments give,
// the caption, the header and start-page geometry, the web-exercise addresses and the
// screen width the layout follows.
#include <memory>

#include <QRect>
#include <QString>
#include <QStringList>

class tstartplanning;

// The width of the screen the window opens on; tests set their own (0 restores it).
int LauncherScreenWidth();
void SetLauncherScreenWidth(int width);

// The first plan in folder whose name matches "begin*.brv" in any case, by name;
// empty when there is none.
QString FindBeginPlan(const QString& folder);

struct TStartPlan {
    std::unique_ptr<tstartplanning> plan; // null: no plan was given or found
    bool authoring = false;
    bool startPage = false; // no arguments and no "begin*.brv": show the start page
};
// The plan and mode of the command line: the authoring word (compared exactly) switches
// authoring on; a reachable web address or an existing file is opened, the last one that
// opens winning; anything else is skipped without a message. Without arguments the first
// "begin*.brv" of folder is opened.
TStartPlan OpenStartPlan(const QStringList& arguments, const QString& authoringWord, const QString& folder);

// "Kavendo", "<file>  - Kavendo", or for a plan from the web "<address file> -Kavendo".
QString PlanCaption(const tstartplanning& plan);
// The caption without any blank or ".".
QString InfoPrefixOf(const QString& caption);

// What the header centring looks at.
struct THeaderGeometry {
    int panelWidth = 0;
    bool leftVisible = false;
    int leftWidth = 0;
    bool middleVisible = false;
    int middleLeft = 0, middleWidth = 0;
    bool rightVisible = false;
    int rightWidth = 0;
    bool clockVisible = false;
    int clockWidth = 0;
};
// The centre of the header lines as a resize computes it and as showing the header
// does (the two rules differ slightly); a line's left is the centre less half its width.
int ResizeTitleCentre(const THeaderGeometry& g);
int ShowTitleCentre(const THeaderGeometry& g);
// Where the right picture goes: against the clock when shown, else at the right edge.
int RightPictureLeft(const THeaderGeometry& g);

struct TStartPageLayout {
    QRect picture;   // where the picture is stretched
    int fontSize = 0; // of the name, in points
};
TStartPageLayout StartPageLayout(int pictureWidth, int pictureHeight, int boxWidth, int boxHeight, int clientWidth);

// The address a web-exercise item opens; empty when it opens none. A missing base
// gives the service's name in missingBase.
QString Math4AllAddress(int node, const QString& base);
QString AlgebrakitAddress(int node, const QString& base);
QString MathunitedAddress(int node, const QString& base);
