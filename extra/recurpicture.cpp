/*
 * Turns the terms held in the global SequenceTables into pixels, table texts and value ranges. A
 * caller first runs one of the ExtendTerms functions, which may compute new terms, and then the
 * drawing functions, which fetch terms through SequenceTerm and skip those that Defined rejects.
 * DrawSequencePicture paints in layers: axes, f(x), the curve, then the sequences, and the mapping
 * that the axes fill in places everything after them. Both the picture and the phase diagram
 * convert values through Pixel, so they share its rounding and limits.
 */
#include "extra/recurpicture.h"

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QPainter>
#include <QPolygon>

#include "formula/globals.h"
#include "formula/interpreter.h"
#include "formula/numbertext.h"
#include "formula/painting.h"
#include "plotting/compilefun.h"
#include "plotting/plotfunction.h"

namespace {

// True for a term that exists and whose size is below NoValue. The comparison is also false for
// NaN and infinity, so those are left out like missing terms.
bool Defined(const std::optional<Extended>& term)
{
    return term && std::fabs(*term) < NoValue;
}

// How far ExtendTerms is asked to go for a wanted index: 100 beyond it, never past the
// cap (a view out at 1e10 must not overflow the count).
int ExtensionCount(long double wanted)
{
    const long double limit = MaxTermIndex + 1;
    // Written as a negated "less than" so that NaN also ends at the cap. A wanted index of 250
    // gives 350, 99901 gives 100001, and -300 gives 0. The test comes before the cast, so int
    // never receives a value too large for it.
    if (!(wanted + 100 < limit))
        return MaxTermIndex + 1;
    return int(std::max<long double>(0, wanted + 100));
}

// The curve's formulas are functions of t alone; they are compiled before each drawing
// because the names they call may have been entered anew since.
const t_assen& CurveAxes()
{
    static const t_assen axes = [] {
        t_assen a;
        a.HorzName = DefaultText::T;
        return a;
    }();
    return axes;
}

// Puts the parameter values for one family member into the compiled code; parameter i goes to
// constant i + 1. Call it after CompileFunction, for every member, and before plotting that
// member.
void WriteMember(tfunctie* f, bool sliderMode, int member)
{
    if (!f || !f->Parameters)
        return;
    for (int i = 0; i < f->Parameters->Count(); ++i)
        f->Compiled.SetConstant(i + 1, f->Parameters->Param(i).ValueFor(sliderMode, member));
}

// RoundToPixel in double: a value that only becomes a pixel needs no more.
int PixelCoordinate(double v)
{
    // NaN is tested explicitly because both range comparisons are false for it. The limits keep
    // far-off values within what the int conversion can hold.
    if (std::isnan(v) || v < -16000)
        return -16000;
    if (v > 16000)
        return 16000;
    return int(std::nearbyint(v)); // half to even, as RoundToPixel
}

QPoint Pixel(const TAxesMapping& m, Extended x, Extended y)
{
    return QPoint(PixelCoordinate(double(m.XScale) * double(x) + double(m.XOffset)),
        PixelCoordinate(double(m.YScale) * double(y) + double(m.YOffset)));
}

} // namespace

int SequenceDotSize(Extended xMin, Extended xMax)
{
    const long double s = RoundHalfEven(xMax - xMin);
    if (s < 10)
        return 5;
    if (s < 20)
        return 4;
    if (s < 50)
        return 3;
    if (s < 100)
        return 2;
    if (s < 400)
        return 1;
    return 0;
}

void DrawSequenceMarker(QPainter& p, int x, int y, int d, int style)
{
    // With a one-pixel pen the outline adds a pixel, so the marker is 2d + 1 pixels wide and
    // centred on (x, y); d = 2 covers x - 2 to x + 2.
    const QRect square(x - d, y - d, 2 * d, 2 * d);
    auto polygon = [&](std::initializer_list<QPoint> points) { p.drawPolygon(QPolygon(QList<QPoint>(points))); };
    switch (style) {
    case 0:
        p.drawRect(square);
        break;
    case 2:
        // Pixel y grows downwards, so this triangle points down. Style 3 points up, 5 right and 6
        // left.
        polygon({{x - d, y - d}, {x + d, y - d}, {x, y + d}});
        break;
    case 3:
        polygon({{x - d, y + d}, {x + d, y + d}, {x, y - d}});
        break;
    case 4:
        polygon({{x, y - d}, {x + d, y}, {x, y + d}, {x - d, y}});
        break;
    case 5:
        polygon({{x - d, y + d}, {x - d, y - d}, {x + d, y}});
        break;
    case 6:
        polygon({{x + d, y + d}, {x + d, y - d}, {x - d, y}});
        break;
    // Style 1 comes here, and so does a number outside 0..6, so a record always gets a marker.
    default:
        p.drawEllipse(square);
        break;
    }
}

void ExtendTermsForView(trecurobject& doc, Extended xMax)
{
    // With ComputedUpTo at 101, an xMax of 130 asks for 230, while 100 asks for nothing. Once
    // ComputedUpTo has passed MaxTermIndex no further request is made, however far the view moves.
    if (xMax >= doc.ComputedUpTo && doc.ComputedUpTo <= MaxTermIndex)
        doc.ExtendTerms(ExtensionCount(RoundHalfEven(xMax)));
}

// Unlike the view's version this one requires ComputationComplete, so scrolling the table does not
// restart a computation that stopped early.
void ExtendTermsForRow(trecurobject& doc, qint64 index)
{
    if (doc.ComputationComplete && index >= doc.ComputedUpTo && doc.ComputedUpTo <= MaxTermIndex)
        doc.ExtendTerms(ExtensionCount(index));
}

TSequenceDrawing DrawSequencePicture(QImage& image, const QFont& font, trecurobject& doc, const TViewBounds& view)
{
    TSequenceDrawing out;
    image.fill(Qt::white);
    const int w = image.width(), h = image.height();
    // Leaves before a painter is opened on an empty image; Drawn is still false in the answer.
    if (w <= 0 || h <= 0 || !doc.Axes)
        return out;
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    t_assen& axes = *doc.Axes;
    bool logX = false, logY = false;
    axes.ComputeTicks(w, h, view.XMin, view.XMax, view.YMin, view.YMax, false, false, logX, logY);
    // The picture names its horizontal axis x, as f(x) reads it; the document keeps its
    // index letter.
    const QString indexName = axes.HorzName;
    axes.HorzName = QStringLiteral("x");
    out.Drawn = axes.Draw(w, h, p, view.XMin, view.XMax, view.YMin, view.YMax, false, false, out.Mapping,
        out.Placement);
    if (out.Drawn && doc.ExtraFunction) {
        tfunctie& f = *doc.ExtraFunction;
        // Compiled while the horizontal name is "x", so this has to stay between the renaming and
        // the restoring of HorzName.
        CompileFunction(f, axes, false);
        if (f.Compiled.HasCode()) {
            p.setPen(QPen(Qt::black, 1));
            PlotFunctionGraphs(f, w, h, out.Placement.LeftMargin, out.Placement.BottomMargin, p, view.XMin,
                view.XMax, view.YMin, view.YMax, out.Mapping, false, false, [](int) { return clBlack; });
        }
    }
    // Put back ahead of the early return, so a view whose axes could not be drawn also leaves the
    // document with its own index letter.
    axes.HorzName = indexName;
    if (!out.Drawn)
        return out;
    if (tkromme* c = doc.Curve.get(); c && c->XFormula && c->YFormula) {
        CompileFunction(*c->XFormula, CurveAxes(), false);
        CompileFunction(*c->YFormula, CurveAxes(), false);
        if (c->XFormula->Compiled.HasCode() && c->YFormula->Compiled.HasCode()) {
            // Slider mode draws a single curve; otherwise GraphCount decides, with at least one
            // even when it is zero or negative.
            const int members = c->SliderMode ? 1 : std::max(1, int(c->GraphCount));
            p.setPen(QPen(ColorFromTColor(clGreen), 1));
            for (int m = 0; m < members; ++m) {
                WriteMember(c->XFormula.get(), c->SliderMode, m);
                WriteMember(c->YFormula.get(), c->SliderMode, m);
                PlotCurve(*c, w, h, out.Placement.LeftMargin, out.Placement.BottomMargin, p, view.XMin, view.XMax,
                    view.YMin, view.YMax, out.Mapping, false, false, clGreen, c->TMin, c->TMax);
            }
        }
    }

    const int left = out.Placement.LeftMargin, bottom = out.Placement.BottomMargin;
    // Set only now, so it limits the sequences alone; f(x) and the curve were given the margins as
    // arguments.
    if (left != 0 || bottom != 0)
        p.setClipRect(QRect(left, 0, w - left, h - bottom));
    p.setRenderHint(QPainter::Antialiasing, false);
    const int d = SequenceDotSize(view.XMin, view.XMax);
    // Only the indices in view (and one either side, for the lines that enter it) are
    // drawn; the rest would fall outside the clipping anyway.
    const long double firstInView = std::floor(std::min(view.XMin, view.XMax)) - 1;
    const long double lastInView = std::ceil(std::max(view.XMin, view.XMax)) + 1;
    for (int r = 0; r < doc.SequenceCount(); ++r) {
        const textrafun& record = *doc.DisplayRecords[std::size_t(r)];
        // Display records and tables are numbered separately: r picks the colour and style, s
        // picks the terms. A record without a table is passed over.
        const int s = doc.SequenceOfDisplay(r);
        if (!record.ShowGraph || s < 0 || s >= int(SequenceTables.size()))
            continue;
        const qint64 high = SequenceTables[std::size_t(s)].High;
        // For IndexMinimum 0, a view from 10.5 to 20.2 and High 100, the loop runs from 9 to 22.
        // The limits are compared as long double, before the cast to an integer.
        const qint64 from = qint64(std::max<long double>(doc.IndexMinimum, std::max<long double>(firstInView, -1)));
        const qint64 to = qint64(std::min<long double>(high, lastInView));
        const QColor colour = ColorFromTColor(record.DisplayColour);
        p.setPen(QPen(colour, 1));
        p.setBrush(colour);
        // With single pixels and joining lines, many indices share a pixel column: the
        // segments between them cover the column from the lowest to the highest of their
        // pixels, so each such run is drawn as one vertical line, and the run's last point
        // is joined to the next column's first as before.
        const bool runs = d == 0 && record.ConnectPoints;
        bool joined = false, runOpen = false;
        QPoint previous;
        int runX = 0, runLow = 0, runHigh = 0;
        auto closeRun = [&] {
            if (!runOpen)
                return;
            runOpen = false;
            if (runLow == runHigh)
                p.drawPoint(runX, runLow);
            else
                p.drawLine(runX, runLow, runX, runHigh);
        };
        for (qint64 j = from; j <= to; ++j) {
            const std::optional<Extended> term = SequenceTerm(s, j);
            if (!Defined(term)) {
                // The open run has to be painted before the gap, and clearing joined keeps a line
                // from bridging the missing term.
                closeRun();
                joined = false;
                continue;
            }
            const QPoint at = Pixel(out.Mapping, Extended(j), *term);
            ++out.MarkersDrawn;
            if (runs) {
                if (runOpen && at.x() == runX) {
                    runLow = std::min(runLow, at.y());
                    runHigh = std::max(runHigh, at.y());
                } else {
                    closeRun();
                    // Here previous is still the last point of the old column. If column 120
                    // received y = 40, 55 and 48, closeRun draws 40 to 55 and this line starts at
                    // (120, 48).
                    if (joined)
                        p.drawLine(previous, at);
                    runOpen = true;
                    runX = at.x();
                    runLow = runHigh = at.y();
                }
            } else {
                if (record.ConnectPoints && joined)
                    p.drawLine(previous, at);
                if (d == 0)
                    p.drawPoint(at);
                else
                    DrawSequenceMarker(p, at.x(), at.y(), d, record.MarkerStyle);
            }
            previous = at;
            joined = true;
        }
        closeRun();
    }
    return out;
}

// Entry k belongs to table column k + 1; hidden records take no column, so a column number can
// differ from the record number.
std::vector<int> VisibleSequenceColumns(const trecurobject& doc)
{
    std::vector<int> columns;
    for (int r = 0; r < doc.SequenceCount(); ++r)
        if (doc.DisplayRecords[std::size_t(r)]->ShowGraph)
            columns.push_back(r);
    return columns;
}

QString TermCellText(const trecurobject& doc, int record, qint64 index)
{
    const std::optional<Extended> term = SequenceTerm(doc.SequenceOfDisplay(record), index);
    // Only an absent term leaves the cell empty; any stored value goes to FormatValueBrief,
    // without the Defined test that the drawing uses.
    if (!term)
        return QString();
    return FormatValueBrief(-1, *term);
}

QStringList SliderParameterNames(const trecurobject& doc)
{
    QStringList names;
    if (!doc.HasActiveParameters)
        return names;
    for (int i = 0; i < doc.ActiveParameters.Count(); ++i) {
        const QString& name = doc.ActiveParameters.Name(i);
        // The first spelling met is kept: "b", "A", "a" gives "A", "b".
        if (!names.contains(name, Qt::CaseInsensitive))
            names << name;
    }
    std::sort(names.begin(), names.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

// --- phase diagram -------------------------------------------------------------------

void PhaseRange(int sequence, qint64 from, qint64 to, Extended& low, Extended& high)
{
    // Starting the bounds the wrong way round lets the first defined term replace both, and low >
    // high afterwards shows that none was found.
    low = NoValue;
    high = -NoValue;
    for (qint64 n = from; n <= to; ++n) {
        const std::optional<Extended> term = SequenceTerm(sequence, n);
        if (!Defined(term))
            continue;
        low = std::min(low, *term);
        high = std::max(high, *term);
    }
    if (low > high)
        low = high = 0; // no term at all: a unit around 0
    if (high - low >= 1e-5L) {
        // The order matters: high uses the low that has just been moved. Terms from 2 to 12 give
        // low 1, then high 12 + 0.1 * 11 = 13.1.
        low -= 0.1L * (high - low);
        high += 0.1L * (high - low);
    } else {
        high += 0.5L;
        low -= 0.5L;
    }
}

int PhaseAnimationInterval(int finalIndex)
{
    if (finalIndex <= 0)
        return 0;
    if (finalIndex > 10000)
        return 1;
    if (finalIndex > 1000)
        return int(RoundHalfEven(20000.0L / finalIndex));
    // Short sequences are held at 500 ms: 10 would give 1000 but gets 500, and 100 gives 100.
    // Above 1000 the larger numerator applies, so 2000 gives 10.
    return int(std::min<long double>(RoundHalfEven(10000.0L / finalIndex), 500));
}

void DrawPhasePoints(QPainter& p, const TAxesMapping& mapping, int horizontal, int vertical, qint64 from,
    qint64 upTo, bool connect)
{
    auto point = [&](qint64 i, QPoint& at) {
        const std::optional<Extended> x = SequenceTerm(horizontal, i), y = SequenceTerm(vertical, i);
        if (!Defined(x) || !Defined(y))
            return false;
        at = Pixel(mapping, *x, *y);
        return true;
    };
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::red, 1));
    p.setBrush(Qt::white);
    QPoint a, b;
    // With from 0 and upTo 2 the lines join 0-1, 1-2 and 2-3, and the marks cover 0 to 3. Lines
    // are drawn first so that the white insides of the marks lie over them.
    if (connect)
        for (qint64 i = from; i <= upTo; ++i)
            if (point(i, a) && point(i + 1, b))
                p.drawLine(a, b);
    for (qint64 i = from; i <= upTo + 1; ++i)
        if (point(i, a))
            p.drawRect(QRect(a.x() - 1, a.y() - 1, 2, 2));
}
