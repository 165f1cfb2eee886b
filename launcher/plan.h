#pragma once
// The lesson plan in memory: a tree of items, each with an optional rich-text page and
// one action, and the plan's header design, layout, rights and extra documents.
#include <array>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include "formula/painting.h"
#include "formula/stream.h" // tRVF: a page (RVF, in old plans RTF) as its bytes

class QTreeWidget;
class QTreeWidgetItem;

// What an item does when it is started; stored as int32.
enum TProgramKind : qint32 {
    pkNone = 0,
    pkStatistics = 1,
    pkGraphing = 2,
    pkAssociation = 3,
    pkPictureSound = 4,
    pkExtraProgram = 5,
    pkPlan = 6,
    pkMindMap = 7,
    pkLessons = 8,
    pkMap = 9,
    pkMath4All = 10,
    pkAlgebrakit = 11,
    pkMathunited = 12,
    pkEnd = 100,
};

// A font as the plan file holds it. Heights are the platform's: negative for a
// character height in pixels at 96 dots per inch.
struct TPlanFont {
    QString name;
    qint32 style = 0;  // 1 bold, 2 italic, 4 underline, 8 strike-out
    qint32 height = 0;
    qint32 pitch = 0;  // 0 default, 1 variable, 2 fixed
    TColor color = clWindowText;

    static TPlanFont FromPoints(const QString& name, int points, qint32 style = 0);
    int Points() const; // the size in points at 96 dpi
    QFont ToQFont() const; // for display only
    bool operator==(const TPlanFont&) const = default;
};

inline constexpr qint32 fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8;

// A JPEG picture kept as its file bytes, written back as read.
struct tjpegplaatje {
    QByteArray Bytes;
};

class tstartplanning;

class tstarter {
public:
    // The defaults of a new item; the item layouts come from the plan when one is given.
    explicit tstarter(const tstartplanning* plan = nullptr);
    ~tstarter(); // frees the page and every child
    tstarter(const tstarter&) = delete;
    tstarter& operator=(const tstarter&) = delete;

    // A deep copy of every stored field; the tree-state bytes are cleared.
    static tstarter* CreateCopy(const tstarter& source, bool withChildren);

    // Adds a node per child (text: the name, data: the item) under node, recursively.
    void AddChildrenToTree(QTreeWidget* view, QTreeWidgetItem* node) const;
    // Empties the child lists of this item and of every item below it, freeing nothing.
    void ClearChildLists();
    void SetItemLayout(qint32 a, qint32 b, qint32 c);
    void GetProgramUse(bool& usesStatistics, bool& usesGraphing, bool& usesGraphingPartAbove2000) const;
    void SaveNodeState(QTreeWidgetItem* node, QTreeWidget* view);
    void RestoreNodeState(QTreeWidgetItem* node, QTreeWidget* view);

    QList<tstarter*> Children; // owned
    QString Name;
    quint8 PageIsRtf = 0;
    qint32 GraphingPart = -1;
    qint32 StatisticsPart = -1;
    std::unique_ptr<tRVF> Page;
    qint32 Kind = pkNone;
    std::array<qint32, 6> ReservedInts = {6, 6, 6, 6, -1, -1};
    QString StatisticsFile, StatisticsIniFile, GraphingFile, GraphingIniFile, ExtraProgram;
    QString StatisticsOnTopFile1, StatisticsOnTopFile2;
    QString GraphingOnTopFile1, GraphingOnTopFile2;
    QString MindMapOnTopFile, MapOnTopFile, LessonsOnTopFile;
    QString StatisticsLessonsFile, GraphingLessonsFile;
    QString MindMapFile, MapFile, LessonsFile;
    QString PlanFile;
    quint8 Expanded = 0, IsTopNode = 0, IsSelectedNode = 0; // never stored
    qint32 MapNumber = -1;
    qint32 MapShowMode = 3;
    qint32 MapLevel = 0;
    QString ExtraProgramFile, AssociationFile, MediaFile;
    quint8 ShowOnTopText = 1;
    quint8 HasPage = 0;
    qint32 OnTopLeft = 23, OnTopWidth = 40, OnTopTop = 15, OnTopHeight = 35;
    QString StatisticsParameterFile, GraphingParameterFile;
    qint32 ItemLayout1 = 105, ItemLayout2 = 301, ItemLayout3 = 49;
    std::array<QString, 3> ReservedStrings;
    qint32 ReservedInt = 2147483647;
    qint32 AlgebrakitNode = -1;
    qint32 Math4AllNode = -1;
    qint32 AlgebrakitMode = 0;
    qint32 MathunitedNode = 0;
    quint8 UseStatistics = 1;
    std::array<quint8, 2> ReservedBytes = {1, 1};
};

class tstartplanning {
public:
    tstartplanning(); // a new plan
    ~tstartplanning();
    tstartplanning(const tstartplanning&) = delete;
    tstartplanning& operator=(const tstartplanning&) = delete;

    // Plan files; see planfile.cpp. A file that cannot be opened gives no plan.
    // A newer or damaged file gives the new plan of FromBytes, readable false.
    static std::unique_ptr<tstartplanning> CreateFromFile(const QString& path, bool* readable = nullptr);
    // A failed download gives a new plan that keeps the address and FromUrl.
    static std::unique_ptr<tstartplanning> CreateFromUrl(const QString& url);
    // Reads a whole plan file image into a new plan. A newer or damaged image gives a
    // Dutch warning and a new, empty plan (ok false); nothing half-read is kept.
    static std::unique_ptr<tstartplanning> FromBytes(const QByteArray& bytes, bool* ok = nullptr);
    // Whether FromBytes would read the image, without a word to the user.
    static bool IsReadable(const QByteArray& bytes);
    QByteArray SaveToBytes() const;
    // The texts (names, titles, paths) with characters the plan file's code page lacks,
    // which it would store as "?"; in file order.
    QStringList TextsNotStorable() const;
    // Writes the plan to FullPath atomically; false (and Modified kept) when it fails.
    bool SaveToFile();

    void GetProgramUse(bool& usesStatistics, bool& usesGraphing, bool& usesGraphingPartAbove2000) const;
    void SaveTreeState(QTreeWidget* view);
    void RestoreTreeState(QTreeWidget* view);

    quint8 Modified = 0;
    std::unique_ptr<tstarter> Root;
    QString FileName, FullPath, Folder;
    qint32 HeaderLine1Left = 201, HeaderLine1Top = 11;
    qint32 HeaderLine2Left = 201, HeaderLine2Top = 51;
    qint32 HeaderLine3Left = 201, HeaderLine3Top = 74;
    quint8 CenterTitles = 1;
    QString HeaderLine1, HeaderLine2, HeaderLine3, ContentsSubtitle, ContentsTitle;
    // Bitmaps are kept as their complete BMP file image.
    std::optional<QByteArray> LeftPictureBmp, BackgroundBmp, MiddlePictureBmp, RightPictureBmp;
    std::unique_ptr<tjpegplaatje> LeftPictureJpeg, BackgroundJpeg, MiddlePictureJpeg, RightPictureJpeg;
    qint32 TreeWidth = 220;
    QString ExtraProgramCaption, SpareText;
    tstartplanning* PreviousPlan = nullptr; // not owned
    tstarter* LaunchedItem = nullptr;       // not owned
    QString AdvicePage;
    TColor ItemsColor = 0x00DFFEFF, HeaderColor = 0x00FFFF00, ContentsTitleColor = 0x00DFFEFF;
    TPlanFont HeaderLine1Font, HeaderLine2Font, HeaderLine3Font;
    TPlanFont ContentsSubtitleFont, ContentsTitleFont, ItemsFont, PageHeaderFont;
    tRVF Logbook;
    quint8 LogbookFlag = 0;
    quint8 KeepLogbook = 0;
    qint32 LayoutSpare1 = 79;
    qint32 BelowCommentHeight = 51;
    qint32 LayoutSpare2 = 79;
    qint32 LeftStripWidth = 91;
    qint32 LayoutSpare3 = 105;
    qint32 SpacerWidth = 105;
    qint32 LayoutSpare4 = 49;
    qint32 TextColumnWidth = 301;
    qint32 BottomStripHeight = 48, TopStripHeight = 40;
    qint32 StoredMode = 1;
    TColor ClockHourColor = 255, ClockMinuteColor = 0x00800000, ClockSecondColor = 0;
    quint8 ShowClock = 1;
    QString UpdateAddress;
    qint32 IconIndex = 0;
    std::array<quint8, 8> Reserved8 = {};
    quint8 RelativePaths = 0;
    std::array<quint8, 17> Rights;
    QString BaseLocation;
    std::array<QString, 2> ReservedStrings;
    std::array<qint32, 2> ReservedInts = {2147483647, 2147483647};
    std::array<quint8, 3> ReservedBytes = {1, 1, 1};
    quint8 FromUrl = 0;
    tRVF CommentDocument;
};

// Whether bytes are a whole BMP file the plan reader takes back: headers, colours and
// pixels within the file and the picture limits, nothing after it.
bool IsPlanBitmap(const QByteArray& bytes);

// The plan being shown (never null once the main window exists) and the version word
// of the plan file being read.
extern tstartplanning* CurrentPlan;
extern qint32 PlanFileVersion;

// The version the launcher writes; newer files are refused.
inline constexpr qint32 PlanWriteVersion = 42;
