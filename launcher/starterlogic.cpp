/*
 * Works out what to open from the command line and computes the captions, header and start-page
 * positions and web-exercise addresses. OpenStartPlan goes through the arguments in order and
 * falls back on FindBeginPlan when there are none. The only state kept between calls is the
 * overriding screen width, written by SetLauncherScreenWidth and read by LauncherScreenWidth. The
 * three address functions each fetch the chain of rows from the top of a service's tree down to
 * the chosen node and pick identifiers from it.
 */
#include "launcher/starterlogic.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include "formula/download.h"
#include "formula/numbertext.h"
#include "launcher/plan.h"
#include "launcher/webexercisetrees.h"

namespace {
int g_screenWidth = 0;

const QString kProgramName = QStringLiteral("Kavendo");

// A base as the addresses are built on: with its closing "/".
QString WithSlash(const QString& base)
{
    return base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
}

} // namespace

int LauncherScreenWidth()
{
    if (g_screenWidth > 0)
        return g_screenWidth;
    // Without a primary screen the width counts as 800.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 800;
}

void SetLauncherScreenWidth(int width)
{
    g_screenWidth = width;
}

QString FindBeginPlan(const QString& folder)
{
    // "begin*.brv" in any case ("Begin1.BRV" too), the first by name.
    const QDir dir(folder);
    // Names are compared character by character, so "begin10.brv" is found before "begin2.brv".
    // The test looks at both ends only: "beginners.brv" matches as well.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Readable, QDir::Name)) {
        const QString lower = name.toLower();
        if (lower.startsWith(QLatin1String("begin")) && lower.endsWith(QLatin1String(".brv")))
            return dir.filePath(name);
    }
    return QString();
}

TStartPlan OpenStartPlan(const QStringList& arguments, const QString& authoringWord, const QString& folder)
{
    TStartPlan start;
    if (arguments.isEmpty()) {
        const QString begin = FindBeginPlan(folder);
        if (!begin.isEmpty())
            start.plan = tstartplanning::CreateFromFile(begin);
        // Also true when a begin plan was found but could not be opened.
        start.startPage = !start.plan;
        return start;
    }
    for (const QString& argument : arguments) {
        if (argument == authoringWord) {
            start.authoring = true;
            continue;
        }
        QString address = argument;
        if (IsUrl(address)) {
            if (UrlExists(address))
                start.plan = tstartplanning::CreateFromUrl(address);
            continue;
        }
        // A relative argument is looked up in folder; an absolute path ignores folder.
        const QFileInfo file(QDir(folder), argument);
        // The result is tested before it is moved, so a file that does not open leaves the plan of
        // an earlier argument in place.
        if (file.isFile())
            if (auto plan = tstartplanning::CreateFromFile(file.filePath()))
                start.plan = std::move(plan);
    }
    return start;
}

QString PlanCaption(const tstartplanning& plan)
{
    // Tested before FromUrl: without a file name the caption is the bare program name, wherever
    // the plan came from.
    if (plan.FileName.isEmpty())
        return kProgramName;
    if (plan.FromUrl) {
        QString name;
        ExtractUrlFileName(plan.FullPath, name);
        return name + QStringLiteral(" -") + kProgramName;
    }
    return QFileInfo(plan.FileName).fileName() + QStringLiteral("  - ") + kProgramName;
}

// For example "les1.brv  - Kavendo" gives "les1brv-Kavendo".
QString InfoPrefixOf(const QString& caption)
{
    QString prefix = caption;
    prefix.remove(QLatin1Char(' '));
    prefix.remove(QLatin1Char('.'));
    return prefix;
}

// Without a middle picture this is the centre of the space left between the side pictures and the
// clock. Panel 1000, clock 100, left 200, right 100: 450 + 100 - 50 = 500, halfway between 200 and
// 800.
int ResizeTitleCentre(const THeaderGeometry& g)
{
    int x;
    if (g.middleVisible)
        x = g.middleWidth / 2;
    else
        x = g.clockVisible ? (g.panelWidth - g.clockWidth) / 2 : g.panelWidth / 2;
    if (g.leftVisible)
        x += g.leftWidth / 2;
    if (g.rightVisible)
        x -= g.rightWidth / 2;
    return x;
}

int ShowTitleCentre(const THeaderGeometry& g)
{
    int x;
    if (g.middleVisible) {
        x = (g.middleLeft + g.middleWidth) / 2;
    } else {
        // Each width is halved on its own, so odd widths can round differently from the resize
        // rule: panel 1000 and clock 101 give 500 - 50 = 450 here and 899 / 2 = 449 there.
        x = g.panelWidth / 2;
        if (g.clockVisible)
            x -= g.clockWidth / 2;
        if (g.rightVisible)
            x -= g.rightWidth / 2;
    }
    return x + g.leftWidth / 2;
}

int RightPictureLeft(const THeaderGeometry& g)
{
    return g.panelWidth - g.rightWidth - (g.clockVisible ? g.clockWidth : 0);
}

// The picture fills the box's width and keeps its proportions. A 400 x 300 picture in an 800 x 700
// box becomes 600 high with its top at 50; in a box 500 high the top is -50, so equal strips fall
// outside above and below. A picture without width gets height 0, which avoids the division. The
// font grows with the client width: 80 at 800, 120 at 1200.
TStartPageLayout StartPageLayout(int pictureWidth, int pictureHeight, int boxWidth, int boxHeight, int clientWidth)
{
    TStartPageLayout layout;
    const int h = pictureWidth > 0 ? RoundToIntClamped(Extended(boxWidth) * pictureHeight / pictureWidth) : 0;
    const int top = (boxHeight - h) / 2;
    layout.picture = QRect(0, top, boxWidth, h);
    layout.fontSize = RoundToIntClamped(Extended(clientWidth) / 800 * 80);
    return layout;
}

QString Math4AllAddress(int node, const QString& base)
{
    const auto chain = WebExerciseChain(TWebService::Math4All, node);
    if (chain.empty())
        return QString();
    // The top row's title alone chooses the folder, by exact comparison, so it must stay equal to
    // the title in the tree.
    const QString folder = chain.front()->Title == QLatin1String("Basiswiskunde 1/2 HAVO/VWO")
        ? QStringLiteral("Basiswiskunde/")
        : QStringLiteral("MathAdore/");
    // A leaf with its own page opens it; an inner node or a leaf without one opens the
    // page of the nearest row that has one, under its course's folder.
    QString identifier;
    for (auto it = chain.rbegin(); it != chain.rend() && identifier.isEmpty(); ++it)
        identifier = (*it)->Identifier;
    return WithSlash(base) + folder + identifier;
}

QString AlgebrakitAddress(int node, const QString& base)
{
    QString s;
    const auto chain = WebExerciseChain(TWebService::Algebrakit, node);
    if (!chain.empty()) {
        const talgebraobj* n = chain.back();
        const int depth = int(chain.size()); // the level as the tree holds it
        // The audience is the row two levels above the chosen one: at depth 4 the result is
        // chain[1]'s identifier, "&assignment=" and chain[3]'s.
        if (depth >= 3) {
            s = QStringLiteral("&assignment=") + n->Identifier;
            n = chain[depth - 3];
        } else if (depth == 2) {
            s = QStringLiteral("@assignment=") + n->Identifier;
            n = chain[0];
        }
        // At depth 1 s is still empty and n is the top row itself, so the address ends in its
        // identifier alone.
        s = n->Identifier + s;
    }
    return WithSlash(base) + QStringLiteral("trainerRemote_MU.html?audience=") + s;
}

QString MathunitedAddress(int node, const QString& base)
{
    const auto chain = WebExerciseChain(TWebService::Mathunited, node);
    // No row or only a top row opens the overview. Past this point the chain has at least two
    // rows, which the index size() - 2 below relies on.
    if (chain.size() <= 1)
        return WithSlash(base) + QStringLiteral("wiskundemenu/WM_overview.html");
    QString comp, subcomp;
    // A level 3 row is a part of its parent: row "4" under "12" gives comp=12 and subcomp=4.
    // Choosing "12" itself opens its part 1.
    if (chain.back()->Level == 3) {
        comp = chain[chain.size() - 2]->Identifier;
        subcomp = chain.back()->Identifier;
    } else {
        comp = chain.back()->Identifier;
        subcomp = QStringLiteral("1");
    }
    return WithSlash(base) + QStringLiteral("MathUnited/view?comp=") + comp + QStringLiteral("&subcomp=") + subcomp
        + QStringLiteral("&variant=basis");
}
