#pragma once
// The axes of one graph: variable names, unit captions, bounds (as typed and as
// numbers), logarithmic scaling, tick settings and grid style, plus the tick lists of
// the last drawing. Every graph-bearing document owns exactly one t_assen.
#include <cmath>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <QString>

#include "formula/extended.h"

class QPainter;
class TStreamReader;
class TStreamWriter;

// Pi ticks of one axis.
enum TPiTickMode : qint32 {
    pmNone = 0,
    pmSinglePi = 1,
    pmPi = 2,
    pmHalfPi = 3,
    pmThirdPi = 4,
    pmQuarterPi = 5,
    pmFifthPi = 6,
    pmSixthPi = 7,
    pmEighthPi = 8,
};

// How pi ticks and ordinary ticks share an axis.
enum TPiTickOverlap : qint32 {
    poHideOrdinary = 0, // an ordinary label that overlaps a pi label is hidden
    poHidePi = 1,       // a pi label that overlaps an ordinary label is hidden
    poPiOnly = 2,       // the pi ticks replace the ordinary ticks
};

enum TGridStyle : qint32 {
    gsNone = 0,
    gsDots = 1,
    gsLines = 2,
};

// One tick of an axis.
class tstreep {
public:
    Extended Value = 0;   // world value (on a logarithmic axis the value itself)
    QString LabelText;    // at most 15 characters; empty = no label
    Extended PixelPos = 0; // exact pixel coordinate along the axis (a pi tick keeps k*pi/d here)
    qint32 Pixel = 0;
    qint32 LabelTop = 0;   // row where the labels of the horizontal axis start; a vertical tick's own row
    qint32 LabelStart = 0; // label extent along the axis
    qint32 LabelEnd = 0;
    qint32 LabelWidth = 0; // text width (half of it for pi ticks)
    bool LabelVisible = true;
};

using TTickList = std::vector<tstreep>;

inline constexpr int MaxTickLabelLength = 15;
inline constexpr int MaxUnitLength = 30;

// The world-to-pixel mapping of one drawing. Pixel column = XScale * x' + XOffset,
// pixel row = YScale * y' + YOffset, with x', y' the natural logarithms on a
// logarithmic axis; YScale is negative.
struct TAxesMapping {
    Extended XScale = 1;
    Extended YScale = -1;
    Extended XUnitsPerPixel = 1;
    Extended YUnitsPerPixel = -1;
    Extended XOffset = 0;
    Extended YOffset = 0;
    Extended XAtLeftEdge = 0; // horizontal value at pixel column 0
    Extended YAtTopEdge = 0;  // vertical value at pixel row 0
};

// Where one drawing placed the axes.
struct TAxesPlacement {
    int LeftMargin = 0;   // pixels reserved left for the vertical labels; 0 when the axis crosses
    int BottomMargin = 0; // pixels reserved below for the horizontal labels; 0 when the axis crosses
    bool HorzAxisAtBottom = false;
    bool VertAxisAtLeft = false;
};

// Narrower ranges are refused by tick generation and drawing.
inline constexpr Extended MinimumRange = 1e-10L;

class t_assen {
public:
    QString HorzName;
    QString VertName;
    QString ThirdName;
    QString FourthName;
    Extended Reserved1 = 0; // stored, no meaning
    Extended Reserved2 = 0;
    QString HorzUnit; // at most 30 characters
    QString VertUnit;
    Extended HorzTickInterval = 0;
    Extended VertTickInterval = 0;
    Extended HorzTickOrigin = 0;
    Extended VertTickOrigin = 0;
    bool LogX = false;
    bool LogY = false;
    bool ShowScrollBars = false;
    bool SquareView = false;
    Extended XMin = 0, XMax = 0, YMin = 0, YMax = 0;
    QString XMinText, XMaxText, YMinText, YMaxText; // empty = chosen automatically
    bool GridLinesAllowed = true; // not stored; cleared around one drawing to suppress grid lines
    bool UserTicks = false;
    qint16 PenWidth = 0;
    qint16 LetterSize = 0; // LetterSizeOffset at the moment of writing
    TPiTickMode HorzPiMode = pmNone;
    TPiTickMode VertPiMode = pmNone;
    TPiTickOverlap HorzPiOverlap = poHideOrdinary;
    TPiTickOverlap VertPiOverlap = poHideOrdinary;
    TTickList HorzTicks;
    TTickList VertTicks;
    TTickList HorzPiTicks;
    TTickList VertPiTicks;
    TGridStyle GridStyle = gsLines;

    // Blank axes: zero values, empty texts and lists (the state a stream record is
    // read into); use the constructors below for real axes.
    t_assen() = default;
    t_assen(const t_assen&) = delete; // copies never share or copy tick lists: use CreateCopy
    t_assen& operator=(const t_assen&) = delete;
    t_assen(t_assen&&) = default;
    t_assen& operator=(t_assen&&) = default;

    // Axes from the current profile: names, units and pen width from it (empty and 0
    // without a profile), x from "0" to "5", y automatic.
    static std::unique_ptr<t_assen> Create();
    // Every stored setting of Source except FourthName, the reserved values and
    // LetterSize; new empty tick lists.
    static std::unique_ptr<t_assen> CreateCopy(const t_assen& Source);
    // Note the order: vertical bounds first. Names stay empty. A vertical text that
    // is no number keeps its text with the value -10/10; a horizontal one becomes
    // "-5"/"5".
    static std::unique_ptr<t_assen> CreateFromBounds(const QString& YMinText, const QString& YMaxText,
        const QString& XMinText, const QString& XMaxText);
    // Reads the record written by a program of document version Version. A short or
    // damaged record throws StreamError.
    static std::unique_ptr<t_assen> CreateFromStream(TStreamReader& Stream, int Version);

    // Sets LetterSize from LetterSizeOffset and writes the record in the current layout.
    void SaveToStream(TStreamWriter& Stream);
    // Copies the two names and the two units from Source.
    void AssignNames(const t_assen& Source);

    // Refills HorzTicks and VertTicks for a drawing area of Width x Height pixels.
    // LogXUsed / LogYUsed tell whether logarithmic ticks were made. Returns false
    // (and leaves that axis without ticks) when a range is narrower than
    // MinimumRange or not finite.
    bool ComputeTicks(int Width, int Height, Extended XMin, Extended XMax, Extended YMin, Extended YMax,
        bool LogX, bool LogY, bool& LogXUsed, bool& LogYUsed);

    // Paints grid, axes, ticks, labels and names onto Canvas (an area of Width x
    // Height pixels) and gives the mapping and placement of this drawing. Expects
    // ticks fresh from ComputeTicks for the same size and bounds. The painter's
    // state is restored. Returns false and paints nothing when a range (after the
    // logarithm on a logarithmic axis) is narrower than MinimumRange or not finite;
    // Mapping and Placement then hold their neutral defaults.
    bool Draw(int Width, int Height, QPainter& Canvas, Extended XMin, Extended XMax, Extended YMin,
        Extended YMax, bool LogX, bool LogY, TAxesMapping& Mapping, TAxesPlacement& Placement);

private:
    bool horzTicksArePi_ = false; // the pi ticks replaced the ordinary horizontal ticks
    bool vertTicksArePi_ = false;
};

// X rounded to the nearest integer (halves to even), clamped to -16000..16000; a
// value that is not a number gives -16000.
int RoundToPixel(Extended X);
// The same in double, at the speed many pixels need: the same clamp, not a number at
// the low end, and the processor's rounding to nearest with halves to even.
inline int RoundToPixelDouble(double v)
{
    if (!(v >= -16000))
        return -16000;
    if (v > 16000)
        return 16000;
#if defined(__SSE2__)
    return _mm_cvtsd_si32(_mm_set_sd(v)); // lrint without the library call
#else
    return static_cast<int>(std::lrint(v));
#endif
}

// The small schematic picture of the axes shown in the axis dialogs.
void DrawAxesPreview(QPainter& Canvas, int Width, int Height, const t_assen& Axes);
