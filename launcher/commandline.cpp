/*
 * Turns an item into a program and an ordered list of pieces, chosen by its kind, with file names
 * resolved against a context. That one result is then rendered as a quoted command line or as an
 * argument list for starting the program, so both follow the same rules. The parameter file is
 * built separately from the unresolved fields. Program paths come from the shared Guide settings,
 * read at each build.
 */
#include "launcher/commandline.h"

#include <QDir>
#include <QFileInfo>

#include "formula/platform.h"
#include "launcher/guidesettings.h"
#include "launcher/plan.h"

QString InfoFilePrefix;

namespace {
QString Number(qint32 value)
{
    return QString::number(value);
}

// The switches that place the on-top text window, in order. The map line and the
// parameter file pass the height only above 0; the parameter file has no "NOSHOW".
void AppendSwitchTail(const tstarter& item, QStringList& pieces, bool heightAboveZero, bool noShow = true)
{
    if (item.OnTopLeft != -1)
        pieces << QLatin1Char('L') + Number(item.OnTopLeft);
    if (item.OnTopWidth != -1)
        pieces << QLatin1Char('W') + Number(item.OnTopWidth);
    if (item.OnTopTop != -1)
        pieces << QLatin1Char('T') + Number(item.OnTopTop);
    // Elsewhere -1 means not set and 0 is a real value. Left 0, width 300, top -1 and height 0
    // give L0, W300 and H0, but with heightAboveZero the H0 is left out.
    if (heightAboveZero ? item.OnTopHeight > 0 : item.OnTopHeight != -1)
        pieces << QLatin1Char('H') + Number(item.OnTopHeight);
    if (noShow && !item.ShowOnTopText)
        pieces << QStringLiteral("NOSHOW");
}
} // namespace

TItemContext ItemContextOf(const tstartplanning* plan)
{
    TItemContext c;
    c.folder = plan && !plan->Folder.isEmpty() ? plan->Folder : LauncherFolder();
    // Done before the test for a final slash, so a folder ending in a backslash does not get a
    // second separator.
    c.folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!c.folder.endsWith(QLatin1Char('/')))
        c.folder += QLatin1Char('/');
    if (plan)
        c.baseLocation = plan->BaseLocation;
    c.infoFilePrefix = InfoFilePrefix;
    return c;
}

bool IsHttpAddress(const QString& text)
{
    return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

QString QuoteIfBlank(const QString& text)
{
    // Only blanks are removed at the ends, as the pieces are typed.
    qsizetype from = 0, to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' '))
        --to;
    const QString t = text.mid(from, to - from);
    // Only a blank inside the trimmed text brings quotes; text of nothing but blanks comes out
    // empty.
    return t.contains(QLatin1Char(' ')) ? QLatin1Char('"') + t + QLatin1Char('"') : t;
}

QString ToUrlForm(QString text)
{
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return text;
}

QString ResolveFilePath(const QString& name, const TItemContext& context)
{
    // Without this an unset file would resolve to the base location itself.
    if (name.isEmpty())
        return QString();
    // A web name ignores the base, but the base can be a web address too, so the joined text is
    // tested again before it is treated as a local path.
    const QString full = IsHttpAddress(name) ? name : context.baseLocation + name;
    if (IsHttpAddress(full))
        return ToUrlForm(full);
    return ExpandLocalPath(full, context.folder);
}

QString GetExtraProgramFile(const tstarter& item, const TItemContext& context)
{
    return ExpandLocalPath(item.ExtraProgramFile, context.folder);
}

bool FileIsPresent(const QString& name, const TItemContext& context)
{
    const QString path = ResolveFilePath(name, context);
    // A web address counts as not present; no request is made.
    return !path.isEmpty() && !IsHttpAddress(path) && QFileInfo(path).isFile();
}

QString TItemCommand::line() const
{
    if (program.isEmpty() && pieces.isEmpty())
        return QString();
    QString text = QuoteIfBlank(program);
    // An empty piece still adds its blank, so an unset field shows as two blanks in a row: program
    // a.exe with an empty piece and "b c" gives a.exe, two blanks, then "b c" in quotes.
    for (const QString& p : pieces)
        text += QLatin1Char(' ') + QuoteIfBlank(p);
    return text;
}

QStringList TItemCommand::arguments() const
{
    QStringList args;
    for (const QString& p : pieces) {
        // QuoteIfBlank is used here for its trimming; the quotes it puts around a piece with a
        // blank are cut off again, since each argument is passed on its own.
        QString a = QuoteIfBlank(p);
        if (a.startsWith(QLatin1Char('"')))
            a = a.mid(1, a.size() - 2);
        if (!a.isEmpty())
            args << a;
    }
    return args;
}

TItemCommand BuildItemCommand(const tstarter& item, const TItemContext& context)
{
    TItemCommand c;
    // An unset name adds an empty piece, which keeps the later files in their place in the line.
    auto files = [&](std::initializer_list<const QString*> names) {
        for (const QString* name : names)
            c.pieces << ResolveFilePath(*name, context);
    };
    switch (item.Kind) {
    case pkStatistics:
        c.program = item.UseStatistics ? Guide.StatisticsProgramPath : Guide.SurveyProgramPath;
        c.pieces << (item.StatisticsPart >= 0 ? Number(item.StatisticsPart) : QString());
        files({&item.StatisticsFile, &item.StatisticsIniFile, &item.StatisticsOnTopFile1,
            &item.StatisticsOnTopFile2, &item.StatisticsLessonsFile});
        if (Guide.ShowInfoFile)
            c.pieces << context.infoFilePrefix + QLatin1Char('_') + item.Name + QStringLiteral(".info");
        AppendSwitchTail(item, c.pieces, false);
        break;
    case pkGraphing:
        c.program = Guide.GraphingProgramPath;
        // Parts count from 1 here and from 0 for statistics, so part 0 becomes an empty piece for
        // graphing but "0" for statistics.
        c.pieces << (item.GraphingPart >= 1 ? Number(item.GraphingPart) : QString());
        files({&item.GraphingFile, &item.GraphingIniFile, &item.GraphingOnTopFile1, &item.GraphingOnTopFile2,
            &item.GraphingLessonsFile});
        AppendSwitchTail(item, c.pieces, false);
        break;
    // This kind and the next get a program for the text of the line only; StartItemProgram turns
    // them down.
    case pkAssociation:
        c.program = item.AssociationFile;
        break;
    case pkPictureSound:
        c.program = item.MediaFile;
        break;
    case pkExtraProgram:
        c.program = item.ExtraProgram;
        c.pieces << GetExtraProgramFile(item, context);
        break;
    case pkMindMap:
        c.program = Guide.MindMapProgramPath;
        files({&item.MindMapFile, &item.MindMapOnTopFile});
        AppendSwitchTail(item, c.pieces, false);
        break;
    case pkLessons:
        c.program = Guide.LessonsPlayerPath;
        files({&item.LessonsFile, &item.LessonsOnTopFile});
        AppendSwitchTail(item, c.pieces, false);
        break;
    case pkMap:
        c.program = Guide.MapProgramPath;
        files({&item.MapFile, &item.MapOnTopFile});
        // The absent values differ: -1 for the map number, 0 for the level. The P switch is always
        // passed.
        if (item.MapNumber != -1)
            c.pieces << Number(item.MapNumber);
        c.pieces << QLatin1Char('P') + Number(item.MapShowMode);
        if (item.MapLevel != 0)
            c.pieces << QStringLiteral("LEVEL") + Number(item.MapLevel);
        AppendSwitchTail(item, c.pieces, true);
        break;
    default: // the kinds that start no program
        break;
    }
    return c;
}

TItemCommand BuildEditorCommand(const tstarter& item, int which, const TItemContext& context)
{
    TItemCommand c;
    c.program = Guide.EditorProgramPath;
    // Any value of which other than 1 takes the second file.
    c.pieces << ResolveFilePath(which == 1 ? item.StatisticsOnTopFile1 : item.StatisticsOnTopFile2, context);
    return c;
}

// Appends to lines without clearing it. Empty fields are skipped, so later ones move up, and the
// ini file comes last where the command line has it second. Kinds other than statistics and
// graphing get only the placement switches.
void BuildParameterList(const tstarter& item, QStringList& lines)
{
    auto add = [&](const QString& value) {
        if (!value.isEmpty())
            lines << value;
    };
    if (item.Kind == pkStatistics) {
        if (item.StatisticsPart >= 0)
            add(Number(item.StatisticsPart));
        for (const QString* f : {&item.StatisticsFile, &item.StatisticsOnTopFile1, &item.StatisticsOnTopFile2,
                 &item.StatisticsLessonsFile, &item.StatisticsIniFile})
            add(*f);
    } else if (item.Kind == pkGraphing) {
        if (item.GraphingPart > 0)
            add(Number(item.GraphingPart));
        for (const QString* f : {&item.GraphingFile, &item.GraphingOnTopFile1, &item.GraphingOnTopFile2,
                 &item.GraphingLessonsFile, &item.GraphingIniFile})
            add(*f);
    }
    AppendSwitchTail(item, lines, true, false);
}

bool StartItemProgram(const tstarter& item, const TItemContext& context)
{
    switch (item.Kind) {
    case pkStatistics:
    case pkGraphing:
    case pkExtraProgram:
    case pkMindMap:
    case pkLessons:
    case pkMap: {
        const TItemCommand c = BuildItemCommand(item, context);
        // An unset program path ends here as "nothing started", before the platform is asked.
        if (c.program.isEmpty())
            return false;
        // Only the program path gets forward slashes at this point; the arguments go as built, and
        // the plan's folder is passed along with them.
        return Platform().StartProgram(ToUrlForm(c.program), c.arguments(), context.folder);
    }
    default:
        return false;
    }
}
