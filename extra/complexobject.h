#pragma once
// The complex topic's document: the axes of the z- and w-plane, the formula f(z), the
// grid counts, the samples per drawn line and the cut angle that fixes the argument
// range [CutAngle, CutAngleEnd) of the logarithm and the square root.
//
// File ".cmp": int32 version, z axes, w axes, formula, then the counts and texts (see
// ToBytes). Reading is all or nothing: a file that is refused or damaged gives no
// document, and the caller keeps the one it has.
#include <memory>

#include <QByteArray>
#include <QString>

#include "formula/extended.h"
#include "plotting/loadmessages.h"

class t_assen;
class tfunctie;

// Counts from a file or a spin edit are brought into these ranges.
inline constexpr int MaxComplexGridCount = 200; // lines, circles and rays
inline constexpr int MaxComplexSegmentCount = 1000;

class tcomplexobject {
public:
    // Bounds -4..4 (names x, y) and -16..16 (names u, v), an empty formula.
    static std::unique_ptr<tcomplexobject> Create();
    // Create with f(z) = z², compiled.
    static std::unique_ptr<tcomplexobject> CreateDefault();
    // A deep copy without FilePath.
    static std::unique_ptr<tcomplexobject> CreateCopy(const tcomplexobject& source);
    // Null when the file cannot be opened, is newer or is damaged, after the one
    // warning. The formula is compiled.
    static std::unique_ptr<tcomplexobject> CreateFromFile(const QString& path, TDocumentLoad* result = nullptr);
    // A failed download gives the default document without a message; a refused or
    // damaged body gives null after the warning.
    static std::unique_ptr<tcomplexobject> CreateFromUrl(const QString& url, TDocumentLoad* result = nullptr);
    // No message; null unless Loaded.
    static std::unique_ptr<tcomplexobject> CreateFromBytes(const QByteArray& bytes, TDocumentLoad* result = nullptr);
    QByteArray ToBytes() const;
    // Atomic; on success FilePath := path and FileName := its file-name part. A
    // failure shows the save message, keeps the old file and answers false.
    bool SaveToFile(const QString& path);

    ~tcomplexobject();

    // Sets CutAngle and CutAngleEnd together.
    void SetCutAngle(Extended angle);
    // Compiles the formula with z as the only variable.
    void CompileFormula();

    QString FilePath;
    std::unique_ptr<t_assen> ZAxes;
    std::unique_ptr<t_assen> WAxes;
    std::unique_ptr<tfunctie> Formula;
    qint32 PolarCircleCount = 5;
    qint32 PolarRayCount = 6;
    QString SpareText = QStringLiteral("2");
    Extended SpareValue = 2;
    qint32 SegmentCount = 50;
    QString CutAngleText = QStringLiteral("0");
    Extended CutAngle = 0;
    Extended CutAngleEnd = 0; // always CutAngle + 2π; not stored
    qint32 ConstantXLineCount = 9;
    qint32 ConstantYLineCount = 9;
    QString FileName;

private:
    tcomplexobject();
    TDocumentLoad readFrom(const QByteArray& bytes);
};

// The topic's document (null until first use).
extern std::unique_ptr<tcomplexobject> CurrentComplexDocument;

// The ".cmp" kind of the command line; runs from a static initialiser, safe to call again.
void RegisterComplexDocumentKind();
