#pragma once
// The documents of the differential-equation and two-variable topics, each kept in a
// program-wide global between visits and stored as a file of its own:
//   tdvobject     first-order equation y' = f(t, y)              ".dvg"
//   tsecdvobject  second-order equation y'' = f(x, y, y')        ".2de"
//   tlindvobject  system x' = f(t, x, y), y' = g(t, x, y)        ".sde"
//   txyobject     function of two variables z = f(x, y)          ".xy"
// Every file starts with an int32 version; the nested records are read with it and
// no version is refused.
//
// Loading is all or nothing: a file that cannot be opened, is truncated or is
// damaged gives a document with its defaults (and Ok false), never a half-read one;
// LoadFromStream leaves the document as it was when the body is damaged. Saving
// replaces the file atomically and reports failure.
#include <memory>

#include <QByteArray>
#include <QString>

#include "formula/extended.h"
#include "formula/functie.h"
#include "plotting/axes.h"
#include "plotting/kromme.h"

class TStreamReader;
class TStreamWriter;

// Integration methods of the equation topics.
enum TIntegrationMethod : qint32 { imEuler = 0, imEulerPredictor = 1, imRungeKutta = 2 };

class tdvobject {
public:
    // y from -4 to 4, x (t) from -5 to 5, variables "t" and third "y", an empty formula.
    static std::unique_ptr<tdvobject> Create();
    // Create with the formula "ty", complete: the fallback of a failed download.
    static std::unique_ptr<tdvobject> CreateDefault();
    static std::unique_ptr<tdvobject> CreateCopy(const tdvobject& source);
    static std::unique_ptr<tdvobject> CreateFromFile(const QString& fileName, bool* ok = nullptr);
    static std::unique_ptr<tdvobject> CreateFromURL(const QString& url, bool* ok = nullptr);
    static std::unique_ptr<tdvobject> CreateFromBytes(const QByteArray& bytes, bool* ok = nullptr);

    // Reads the file body (version first); Complete := true. Throws StreamError and
    // keeps the document unchanged when the body is damaged.
    void LoadFromStream(TStreamReader& stream);
    // The file body with FileVersion. Unlike the other documents, FileName stays.
    bool SaveToFile(const QString& fileName);
    QByteArray ToBytes();

    tdvobject(tdvobject&&) noexcept;
    tdvobject& operator=(tdvobject&&) noexcept;
    ~tdvobject();

    std::unique_ptr<t_assen> Axes;
    std::unique_ptr<tfunctie> Formula;
    std::unique_ptr<tfunctie> ExtraFunction; // drawn over the direction field, or none
    std::unique_ptr<tkromme> ExtraCurve;     // likewise
    bool Complete = false;
    Extended Step = 0.1L;
    qint32 Method = imEulerPredictor;
    qint32 BestXOrY = 1; // 0 "&Beste X", 1 "Beste X of Beste &Y"
    bool RandomField = false;
    QString FileName; // file-name part of the path it was opened from
    Extended StartX = NoValue, StartY = NoValue; // the chosen start point, or none
    bool ArrowMode = true;
    bool Fresh = true;
    bool DirectionField = false;
    bool Reversed = false;

private:
    tdvobject() = default;
    void writeBody(TStreamWriter& stream);
};

class tsecdvobject {
public:
    // y from -4 to 4, x from -5 to 5, variables "x", third "y", fourth "y'", the
    // formula y'x; start (0, 0) with slope 1, Runge Kutta.
    static std::unique_ptr<tsecdvobject> Create();
    // Copies of axes, formula and overlays, every setting and the file name.
    static std::unique_ptr<tsecdvobject> CreateCopy(const tsecdvobject& source);
    static std::unique_ptr<tsecdvobject> CreateFromFile(const QString& fileName, bool* ok = nullptr);
    static std::unique_ptr<tsecdvobject> CreateFromURL(const QString& url, bool* ok = nullptr);
    static std::unique_ptr<tsecdvobject> CreateFromBytes(const QByteArray& bytes, bool* ok = nullptr);

    void LoadFromStream(TStreamReader& stream);
    // On success also sets FileName to the file-name part of FileName.
    bool SaveToFile(const QString& fileName);
    QByteArray ToBytes();

    tsecdvobject(tsecdvobject&&) noexcept;
    tsecdvobject& operator=(tsecdvobject&&) noexcept;
    ~tsecdvobject();

    std::unique_ptr<t_assen> Axes;
    std::unique_ptr<tfunctie> Formula;
    bool Complete = false;
    bool Forward = true;
    Extended Step = 0.1L;
    QString StepText = QStringLiteral("0.1");
    qint32 Method = imRungeKutta;
    qint32 BestXOrY = 1;
    Extended X0 = 0;
    QString X0Text = QStringLiteral("0");
    Extended Y0 = 0;
    QString Y0Text = QStringLiteral("0");
    Extended DY0 = 1;
    QString DY0Text = QStringLiteral("1");
    std::unique_ptr<tfunctie> ExtraFunction;
    std::unique_ptr<tkromme> ExtraCurve;
    QString FileName;

private:
    tsecdvobject() = default;
    void writeBody(TStreamWriter& stream);
};

class tlindvobject {
public:
    // The phase plane from -2 to 2 both ways, variables "x", "y", third "y", fourth
    // "t"; x' = y, y' = -x from (t, x, y) = (0, 1, 0), t axis from 0 to 7.
    static std::unique_ptr<tlindvobject> Create();
    // Copies of axes and both formulas, every setting and the file name.
    static std::unique_ptr<tlindvobject> CreateCopy(const tlindvobject& source);
    static std::unique_ptr<tlindvobject> CreateFromFile(const QString& fileName, bool* ok = nullptr);
    static std::unique_ptr<tlindvobject> CreateFromURL(const QString& url, bool* ok = nullptr);
    static std::unique_ptr<tlindvobject> CreateFromBytes(const QByteArray& bytes, bool* ok = nullptr);

    void LoadFromStream(TStreamReader& stream);
    bool SaveToFile(const QString& fileName); // on success also sets FileName
    QByteArray ToBytes();

    tlindvobject(tlindvobject&&) noexcept;
    tlindvobject& operator=(tlindvobject&&) noexcept;
    ~tlindvobject();

    std::unique_ptr<t_assen> Axes;
    std::unique_ptr<tfunctie> FormulaX;
    std::unique_ptr<tfunctie> FormulaY;
    bool Complete = false;
    bool Forward = true;
    Extended Step = 0.1L;
    QString StepText = QStringLiteral("0.1");
    qint32 Method = imRungeKutta;
    Extended TStart = 0, XStart = 1, YStart = 0, TFrom = 0, TTo = 7;
    QString TStartText = QStringLiteral("0"), XStartText = QStringLiteral("1"), YStartText = QStringLiteral("0"),
            TFromText = QStringLiteral("0"), TToText = QStringLiteral("7");
    QString FileName;

private:
    tlindvobject() = default;
    void writeBody(TStreamWriter& stream);
};

class txyobject {
public:
    // z = x^2 + y^2 on x and y from -2 to 2, z from 0 to 8, seen from 30 and 60
    // degrees; axes from the current profile named "x", "z" and third "y".
    static std::unique_ptr<txyobject> Create();
    static std::unique_ptr<txyobject> CreateCopy(const txyobject& source);
    // Keeps FileName in Path and its file-name part in FileName.
    static std::unique_ptr<txyobject> CreateFromFile(const QString& fileName, bool* ok = nullptr);
    static std::unique_ptr<txyobject> CreateFromURL(const QString& url, bool* ok = nullptr);
    static std::unique_ptr<txyobject> CreateFromBytes(const QByteArray& bytes, bool* ok = nullptr);

    // The file holds no axes: the document gets fresh axes as in Create. Counts out
    // of their range are brought into it (grid steps 2..100, level lines 2..200,
    // level grid 2..50).
    void LoadFromStream(TStreamReader& stream);
    bool SaveToFile(const QString& fileName); // on success also sets Path and FileName
    QByteArray ToBytes();

    txyobject(txyobject&&) noexcept;
    txyobject& operator=(txyobject&&) noexcept;
    ~txyobject();

    // The ranges of the fixed arrays of the two-variable window.
    static constexpr qint32 MinSteps = 2, MaxSteps = 100;
    static constexpr qint32 MinLevels = 2, MaxLevels = 200;
    static constexpr qint32 MinGridSize = 2, MaxGridSize = 50;

    Extended XFrom = -2, XTo = 2, YFrom = -2, YTo = 2, ZFrom = 0, ZTo = 8, Phi = 30, Theta = 60;
    QString XFromText = QStringLiteral("-2"), XToText = QStringLiteral("2"), YFromText = QStringLiteral("-2"),
            YToText = QStringLiteral("2"), ZFromText = QStringLiteral("0"), ZToText = QStringLiteral("8"),
            PhiText = QStringLiteral("30"), ThetaText = QStringLiteral("60");
    std::unique_ptr<tfunctie> Formula;
    std::unique_ptr<t_assen> Axes;
    qint32 XSteps = 10, YSteps = 20;
    qint32 LevelCount = 8;
    qint32 GridSize = 50;
    Extended FirstLevel = NoValue;
    QString FirstLevelText;
    Extended LevelStep = NoValue;
    QString LevelStepText;
    bool XConstant = true, YConstant = true;
    bool ShowAxes = false;
    bool Filled = true;
    bool Complete = false;
    QString Path;
    QString FileName;

private:
    txyobject() = default;
    void writeBody(TStreamWriter& stream);
};
