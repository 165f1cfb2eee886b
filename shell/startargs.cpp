/*
 * Turns the start arguments into program state: file names, the start topic, the lesson window's
 * place and documents loaded by extension. CollectStartArguments sets the defaults, lets a
 * parameter file replace the command line and passes the list to ProcessStartArguments. That
 * function takes the arguments in order, so a later one can override an earlier one, and reads the
 * settings only after the last, since an argument may name another settings file. The start
 * document and search list named in the profile then fill in what the arguments left open.
 */
#include "shell/startargs.h"

#include <cmath>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "formula/stream.h"
#include "formula/textcodec.h"
#include "plotting/profilelist.h"
#include "shell/profiles.h"
#include "shell/programstate.h"
#include "shell/registry.h"
#include "shell/services.h"
#include "shell/topiccodes.h"

namespace {
// A longer parameter file is cut off after this many bytes (1,048,576), possibly in the middle of
// a line.
constexpr qint64 kMaxParameterFileBytes = 1 << 20;

bool IsFolderSeparator(QChar c)
{
    // The colon counts too, so a drive-relative name such as C:a.ini has the folder C: in
    // ArgumentFolder.
    return c == QLatin1Char('\\') || c == QLatin1Char('/') || c == QLatin1Char(':');
}

// Relative names are taken relative to the program's folder, as the program runs there.
QString ResolvePath(const QString& name, const QString& programFolder)
{
    // An empty name stays empty, so FileExists rejects it; joined to the folder it would become
    // the folder itself.
    if (name.isEmpty() || !QFileInfo(name).isRelative())
        return name;
    return QDir(programFolder).filePath(name);
}

bool FileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

int PercentOf(int total, int percent)
{
    // With the default rounding mode, 50 percent of 1365 is 682.5 and gives 682.
    return int(std::nearbyint(double(total) * percent / 100.0)); // halves to even
}

// A document that cannot be read stays at its defaults and the start goes on; the
// loaders report their own messages, so a read error that escapes one is dropped here.
template <typename Load>
void LoadQuietly(Load&& load)
{
    try {
        load();
    } catch (const StreamError&) {
    }
}

void RunLoader(const TDocumentKind& kind, const QString& name, bool isUrl)
{
    LoadQuietly([&] { kind.load(name, isUrl); });
}
} // namespace

// Accepts leading spaces, one optional sign and then digits up to the end; a trailing space or a
// lone sign fails. On failure value is left untouched.
bool ParseWholeNumber(const QString& text, int& value)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (i >= n)
        return false;
    qint64 v = 0;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        v = v * 10 + (c.unicode() - '0');
        // Checked per digit so that v cannot overflow. The limit lets 2147483648 through because
        // it is valid after a minus sign; the range check below refuses it without one.
        if (v > qint64(1) << 31)
            return false;
    }
    if (negative)
        v = -v;
    if (v < INT32_MIN || v > INT32_MAX)
        return false;
    value = int(v);
    return true;
}

int TranslateStartCode(int code)
{
    switch (code) {
    case 2003: return tcTwoVariables;
    case 2004: return tcTaylor;
    case 2005: return tcLinearProgramming;
    case 2006: return tcDiffEq;
    case 2007: return tcWebGraphs;
    case 2008: return tcFinance;
    case 2009: return tcComplex;
    // Other codes pass unchanged.
    default: return code;
    }
}

// Every character that is not a digit ends a number, so "3,17;300" sets 3 and 17. Zero and numbers
// above 255 are left out.
TButtonSet ParseByteSet(const QString& text)
{
    TButtonSet result;
    qint64 value = 0;
    auto flush = [&] {
        if (value != 0 && value <= 255)
            result.set(size_t(value));
        value = 0;
    };
    for (const QChar c : text) {
        // Capping at 1000 keeps a long run of digits from overflowing.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            value = std::min<qint64>(value * 10 + (c.unicode() - '0'), 1000); // anything above 255 is dropped
        else
            flush();
    }
    // The last number has no separator behind it to store it.
    flush();
    return result;
}

// Gives the extension in lower case with its dot: "C:\les\A.INI" gives ".ini". The scan runs
// backwards and stops at a separator, so the dot in "map.x/file" is not taken for an extension.
QString ArgumentExtension(const QString& argument)
{
    for (qsizetype i = argument.size() - 1; i >= 0; --i) {
        if (IsFolderSeparator(argument[i]))
            return QString();
        if (argument[i] == QLatin1Char('.'))
            return argument.mid(i).toLower();
    }
    return QString();
}

// The separator stays on the result: "D:/les/a.ini" gives "D:/les/", and a bare file name gives an
// empty text.
QString ArgumentFolder(const QString& argument)
{
    for (qsizetype i = argument.size() - 1; i >= 0; --i)
        if (IsFolderSeparator(argument[i]))
            return argument.left(i + 1);
    return QString();
}

QStringList ParameterFileLines(const QByteArray& bytes)
{
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        text = QString::fromUtf8(bytes.mid(3));
    } else {
        // Without a byte order mark the bytes are tried as UTF-8 first; one invalid sequence makes
        // the whole file be read as Windows-1252. Stateless makes an incomplete sequence at the
        // end count as an error too.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(bytes);
        if (utf8.hasError())
            text = FromWin1252(bytes);
    }
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(line);
            line.clear();
            // A CR LF pair ends one line, not two. Empty lines are kept: "a", CR LF, CR LF, "b"
            // gives three lines, the middle one empty.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else {
            line.append(c);
        }
    }
    // A last line without a line break still counts, while a break at the end adds no empty line.
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

QStringList ReadParameterFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ParameterFileLines(file.read(kMaxParameterFileBytes));
}

QStringList GatherStartArguments(const QStringList& commandLine)
{
    QStringList arguments;
    for (const QString& argument : commandLine) {
        arguments.append(argument);
        QString path = argument;
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // The first existing parameter file replaces the whole command line, including the
        // arguments before it. Its relative name is looked up from the current folder, not from
        // the program's folder.
        if (ArgumentExtension(path) == QLatin1String(".tqgrf") && FileExists(path))
            return ReadParameterFile(path);
    }
    return arguments;
}

void CollectStartArguments(const QStringList& commandLine, const TStartEnvironment& env)
{
    const QFileInfo program(env.programPath);
    // Only the last suffix is replaced: a program called a.b.exe gets a.b.ini.
    SettingsFileName = QDir(program.absolutePath()).filePath(program.completeBaseName() + QStringLiteral(".ini"));
    // Start points of the line and parabola topics; the profile replaces the line's.
    LinePoint1 = QPoint(3, 3);
    LinePoint2 = QPoint(4, 4);
    // The list is owned through this global, so the one from an earlier call is freed first.
    delete StartArguments;
    StartArguments = new QStringList(GatherStartArguments(commandLine));
    ProcessStartArguments(*StartArguments, SearchListGiven, env);
}

// searchListGiven is not reset here: if the caller passes true, the search list named in the
// profile is not loaded.
void ProcessStartArguments(const QStringList& arguments, bool& searchListGiven, const TStartEnvironment& env)
{
    const QString programFolder = QFileInfo(env.programPath).absolutePath();
    ExerciseListFileName.clear();
    bool noShow = false;
    LessonWindowRect = DefaultLessonWindowRect();
    UseBuiltInProfile();

    for (const QString& given : arguments) {
        QString argument = given;
        const bool isUrl = ShellIsUrl(argument);
        if (!isUrl)
            argument.replace(QLatin1Char('\\'), QLatin1Char('/')); // paths written on Windows
        const QString ext = ArgumentExtension(argument);

        // The last argument with a dot decides, web addresses included; a bare file name makes the
        // folder empty.
        if (argument.contains(QLatin1Char('.')) && ext != QLatin1String(".rvf") && ext != QLatin1String(".rtf"))
            DocumentFolder = ArgumentFolder(argument);

        int number = 0;
        if (ParseWholeNumber(argument, number))
            StartTopicCode = TranslateStartCode(number);

        if (ext.isEmpty() && !argument.isEmpty()) {
            int code = 0, percent = 0;
            if (argument.compare(QLatin1String("NOSHOW"), Qt::CaseInsensitive) == 0) {
                noShow = true;
            } else if (argument.size() > 4 && ParseWholeNumber(argument.left(4), code)) {
                const TButtonSet set = ParseByteSet(argument.mid(4));
                if (code == tcGraphs)
                    ToolbarButtonSet = set;
            } else if (ParseWholeNumber(argument.mid(1), percent) && percent >= 1 && percent <= 100) {
                switch (argument[0].toUpper().unicode()) {
                case 'L': LessonWindowRect.left = PercentOf(env.screen.width(), percent); break;
                case 'T': LessonWindowRect.top = PercentOf(env.screen.height(), percent); break;
                case 'W': LessonWindowRect.width = PercentOf(env.screen.width(), percent); break;
                case 'H': LessonWindowRect.height = PercentOf(env.screen.height(), percent); break;
                default: break;
                }
            }
        }

        if (ext == QLatin1String(".ini")) {
            // Only the name is taken here, and only if the file exists; otherwise the earlier name
            // stays.
            if (isUrl && ShellUrlExists(argument)) {
                SettingsFileName = argument;
            } else if (!isUrl) {
                const QString path = ResolvePath(argument, programFolder);
                if (FileExists(path))
                    SettingsFileName = path;
            }
        }

        if (argument == QLatin1String("TOONINFO"))
            ShowWindowInfo = true;

        const TDocumentKind* kind = ext.isEmpty() ? nullptr : FindDocumentKind(ext);
        if (!kind)
            continue;
        const bool isExerciseList = ext == QLatin1String(".src");
        if (isUrl) {
            if (kind->acceptsUrl) {
                RunLoader(*kind, argument, true);
                if (isExerciseList)
                    searchListGiven = true;
            }
        } else {
            const QString path = ResolvePath(argument, programFolder);
            // Some kinds want their loader called even for a file that does not exist.
            if (FileExists(path) || kind->loadsMissing) {
                if (isExerciseList)
                    ExerciseListFileName = path;
                RunLoader(*kind, path, false);
                if (isExerciseList)
                    searchListGiven = true;
            }
        }
    }

    TAssignmentSeam& assignment = AssignmentSeam();
    // Comes after the loop so that an assignment loaded by one of the arguments gets these
    // settings too.
    if (AssignmentExists()) {
        if (noShow && assignment.setEditorShown)
            assignment.setEditorShown(false);
        if (assignment.setBounds) {
            const TWindowRect& r = LessonWindowRect;
            // setBounds takes edges, not sizes: left 192 with width 960 gives right 1152.
            assignment.setBounds({r.left, r.top, r.left + r.width, r.top + r.height});
        }
    }

    QString settings = SettingsFileName;
    const bool settingsIsUrl = ShellIsUrl(settings);
    // Must precede the ProfileText calls below, which take their file names from the profile in
    // use.
    LoadStartProfiles(settings, settingsIsUrl);

    TGraphDocumentSeam& graph = GraphDocumentSeam();
    if (graph.exists && !graph.exists()) {
        const QString startFile = ResolvePath(ProfileText(QStringLiteral("bestand")), programFolder);
        if (FileExists(startFile) && graph.load) {
            LoadQuietly([&] { graph.load(startFile, false); });
        }
        // Asked again because the start file may be missing or its read error dropped; a new graph
        // document is then made, with the flag set beforehand so that it already holds during
        // makeNew.
        if (!graph.exists() && graph.makeNew) {
            StartDocumentIsNew = true;
            graph.makeNew(true);
        }
    }

    // The profile's search list is only a fallback for when no list was given.
    if (!searchListGiven) {
        const QString searchFile = ResolvePath(ProfileText(QStringLiteral("zoek")), programFolder);
        const TDocumentKind* kind = FindDocumentKind(QStringLiteral(".src"));
        if (FileExists(searchFile) && kind) {
            ExerciseListFileName = searchFile;
            RunLoader(*kind, searchFile, false);
            searchListGiven = true;
        }
    }

    InitDataFolderFromProfile(programFolder);
}
