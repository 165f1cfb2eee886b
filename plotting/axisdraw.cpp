// Drawing the axes of a graph: placement, mapping, pi ticks, label thinning, grid,
// axis lines, tick marks, labels and names.
#include <algorithm>
#include <cmath>
#include <numbers>

#include <QFontMetrics>
#include <QPainter>

#include "formula/globals.h"
#include "formula/numbertext.h"
#include "formula/painting.h"
#include "plotting/axes.h"
#include "plotting/ticks.h"

namespace {

constexpr int MaxPiTicks = 2000; // more multiples of pi than this on one axis are not drawn

// The pen width actually used; the stored value is kept as it is.
int effectivePenWidth(int stored) { return std::clamp(stored, 1, 10); }

// A QFont has its size in points or in pixels, and the unit not in use reads as -1, so the offset
// goes to whichever one is positive. The floor of 1 matters for a negative offset: a 9 point font
// with offset -12 becomes 1 point, as Qt refuses sizes of zero or less.
QFont enlarged(QFont font, int offset)
{
    if (offset == 0)
        return font;
    if (font.pointSizeF() > 0)
        font.setPointSizeF(std::max(1.0, font.pointSizeF() + offset));
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, font.pixelSize() + offset));
    return font;
}

// Keeps the family and style of `font` but takes over the size of `like` in the same unit, so that
// pi labels match the height of the ordinary ones.
QFont sizedLike(QFont font, const QFont& like)
{
    if (like.pointSizeF() > 0)
        font.setPointSizeF(like.pointSizeF());
    else if (like.pixelSize() > 0)
        font.setPixelSize(like.pixelSize());
    return font;
}

// Pi labels hold "p" for pi, as in the Greek-letter font; on screen it is the letter itself.
QString shownText(const QString& label, bool piLabel)
{
    if (!piLabel)
        return label;
    QString s = label;
    // Replaces each "p" in the text, so the flag may be set only for labels built by piLabel,
    // which hold digits, signs, a slash and the p. The stored label keeps its "p"; measuring and
    // drawing must both use the converted text or the widths will not fit.
    s.replace(QLatin1Char('p'), QChar(0x03C0));
    return s;
}

int textWidth(const QFontMetrics& fm, const QString& s) { return fm.horizontalAdvance(s); }

// A label of `size` pixels from `start` that would reach past 0 or `limit` is moved
// inward just enough to show whole (the end follows); one larger than the picture
// keeps its start at 0.
void keepInside(int& start, int& end, int size, int limit)
{
    // With limit 100, a label of 20 from 95 gets shift -15 and runs from 80 to 100. One of 120
    // from 10 first gets -30, which would put its start at -20, so the second test replaces the
    // shift by -10 and the start becomes 0. That test must come last for the start to win.
    int shift = 0;
    if (start + size > limit)
        shift = limit - (start + size);
    if (start + shift < 0)
        shift = -start;
    start += shift;
    end += shift;
}

// Text with its top-left corner at (x, y), in the painter's font.
void textOut(QPainter& p, int x, int y, const QString& s)
{
    const QFontMetrics fm(p.font(), p.device());
    // drawText places the baseline, not the top, hence the ascent added to y.
    p.drawText(x, y + fm.ascent(), s);
}

// Flat caps stop a thick line at its end points, where Qt's default square cap would run on by
// half the pen width.
QPen solidPen(const QColor& colour, int width)
{
    QPen pen(colour);
    pen.setWidth(width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// The number of parts into which a mode divides pi; 0 means that the axis has no pi ticks, and
// makePiTicks and applyOverlapRule test for that. pmSinglePi shares the 1 of pmPi, so makePiTicks
// has to tell these two apart by the mode itself.
int piDivisor(int mode)
{
    switch (mode) {
    case pmSinglePi:
    case pmPi: return 1;
    case pmHalfPi: return 2;
    case pmThirdPi: return 3;
    case pmQuarterPi: return 4;
    case pmFifthPi: return 5;
    case pmSixthPi: return 6;
    case pmEighthPi: return 8;
    default: return 0;
    }
}

// Text for k * pi / divisor, built from the reduced fraction: 6 with divisor 4 is 3/2 and gives
// "3/2p", 4 with divisor 4 gives "p". A numerator of 1 or -1 is left out only when the denominator
// is 1, so 2 with divisor 4 reads "1/2p".
QString piLabel(int k, int divisor)
{
    int num, den;
    ReducePiFraction(k, divisor, num, den);
    if (den == 1) {
        if (num == 1)
            return QStringLiteral("p");
        if (num == -1)
            return QStringLiteral("-p");
        return QString::number(num) + QLatin1Char('p');
    }
    return QString::number(num) + QLatin1Char('/') + QString::number(den) + QLatin1Char('p');
}

// Pi ticks of one axis: every k * pi / d inside [min, max] except 0 (only k = 1 in
// single-pi mode). The pixel comes from `toPixel` of the world value; a value that
// a logarithmic axis cannot show gives no tick.
template <typename ToPixel>
void makePiTicks(TTickList& ticks, int mode, Extended min, Extended max, ToPixel toPixel)
{
    // Clearing comes before the tests, so that a mode without pi ticks or a refused range leaves
    // an empty list instead of the ticks of the previous drawing.
    ticks.clear();
    const int d = piDivisor(mode);
    if (d == 0)
        return;
    const Extended step = std::numbers::pi_v<long double> / d;
    // For -4 to 10 in halves of pi the quotients -2.55 and 6.37 truncate to -2 and 6; without zero
    // that makes eight ticks.
    const Extended k0 = std::trunc(min / step), k1 = std::trunc(max / step);
    // A range with too many multiples gives no ticks at all rather than the first MaxPiTicks. The
    // limits of 1e9 keep the casts to int below within range, and the finiteness test must come
    // before them because converting an infinity or NaN to int is undefined.
    if (!std::isfinite(k0) || !std::isfinite(k1) || k1 - k0 > MaxPiTicks || k0 < -1e9L || k1 > 1e9L)
        return;
    for (int k = static_cast<int>(k0); k <= static_cast<int>(k1); ++k) {
        if (k == 0 || (mode == pmSinglePi && k != 1))
            continue;
        // Starts as true because the pixel functions of Draw write the flag only for a logarithmic
        // axis.
        bool shown = true;
        const int pixel = toPixel(k * step, shown);
        if (!shown)
            continue;
        tstreep t;
        t.Value = 0;
        // In a pi tick PixelPos holds the world value, not a pixel position, and Value stays 0.
        // Draw relies on this to place the tick again at another size, and worldOf reads it back;
        // the pixel itself is in Pixel.
        t.PixelPos = k * step;
        t.Pixel = pixel;
        t.LabelText = piLabel(k, d);
        ticks.push_back(std::move(t));
    }
}

bool extentsOverlap(const tstreep& a, const tstreep& b)
{
    // The comparison is strict, so labels that merely touch, such as 10 to 20 and 20 to 30, do not
    // overlap. The same test serves columns and rows.
    return a.LabelStart < b.LabelEnd && b.LabelStart < a.LabelEnd;
}

void applyOverlapRule(int mode, int rule, TTickList& ordinary, TTickList& pi, bool& ticksArePi)
{
    if (piDivisor(mode) == 0)
        return;
    switch (rule) {
    case poHideOrdinary:
        for (tstreep& o : ordinary)
            for (const tstreep& p : pi)
                if (extentsOverlap(o, p))
                    o.LabelVisible = false;
        break;
    case poHidePi:
        for (tstreep& p : pi)
            for (const tstreep& o : ordinary)
                if (extentsOverlap(o, p))
                    p.LabelVisible = false;
        break;
    case poPiOnly:
        // The pi ticks take the place of the ordinary ones, and the flag tells the rest of Draw to
        // read PixelPos as a world value and to use the pi font. It is a member of t_assen, so it
        // also holds at the next drawing. The moved-from list is cleared because its content is
        // unspecified; empty, it keeps the ticks from being drawn twice.
        ordinary = std::move(pi);
        pi.clear();
        ticksArePi = true;
        break;
    default: break;
    }
}

// Label thinning looks only at ticks that carry a label text: an empty label takes
// no room, so it neither hides a neighbour nor is hidden (and keeps its mark).
std::vector<tstreep*> labelled(TTickList& ticks)
{
    // The pointers refer into the tick list itself, so changes to LabelVisible reach the
    // originals; the list must not grow or shrink while they are in use.
    std::vector<tstreep*> out;
    for (tstreep& t : ticks)
        if (!t.LabelText.isEmpty())
            out.push_back(&t);
    return out;
}

// Second thinning pass: a label too close to the last kept one is hidden. Labels
// hidden already are passed over: measured against them, every label could go.
template <typename TooClose>
void thinAgainstPrevious(TTickList& ticks, TooClose tooClose)
{
    std::vector<tstreep*> l = labelled(ticks);
    std::erase_if(l, [](const tstreep* t) { return !t->LabelVisible; });
    if (l.empty())
        return;
    // `prev` stays on the last label kept, not on the last one looked at. With a gap of 5, labels
    // at 0 to 30, 20 to 50 and 40 to 70 lose the middle one; the third is then measured against
    // the first and stays, since 35 is not below 30.
    std::size_t prev = 0;
    for (std::size_t i = 1; i < l.size(); ++i) {
        if (tooClose(*l[prev], *l[i]))
            l[i]->LabelVisible = false;
        else
            prev = i;
    }
}

// First thinning pass: a visible label hides the following ones that run into it.
template <typename Overlaps>
void thinFollowing(TTickList& ticks, Overlaps overlaps)
{
    const std::vector<tstreep*> l = labelled(ticks);
    std::size_t i = 0;
    while (i < l.size()) {
        if (!l[i]->LabelVisible) {
            ++i;
            continue;
        }
        // The run ends at the first label that is clear of label i, and the search goes on from
        // there. This needs the ticks in order along the axis; a label further on that also ran
        // into label i would not be found.
        std::size_t j = i + 1;
        while (j < l.size() && overlaps(*l[i], *l[j])) {
            l[j]->LabelVisible = false;
            ++j;
        }
        i = j;
    }
}

// The two kinds of tick keep their world value in different fields; see makePiTicks.
Extended worldOf(const tstreep& t, bool isPi) { return isPi ? t.PixelPos : t.Value; }

} // namespace

// Works from the outside in: font sizes decide the room for labels, that decides where the axes
// go, that fixes the mapping, and only then can ticks be placed, thinned and painted. The tick
// lists of the object are updated along the way and stay so after the call. On a false answer
// nothing has been drawn, `m` and `placement` have their default values and the painter is as it
// was.
bool t_assen::Draw(int width, int height, QPainter& c, Extended xMin, Extended xMax, Extended yMin, Extended yMax,
    bool logX, bool logY, TAxesMapping& m, TAxesPlacement& placement)
{
    m = TAxesMapping();
    placement = TAxesPlacement();
    // 3. The bounds as drawn.
    const Extended xa = logX ? std::log(xMin) : xMin, xb = logX ? std::log(xMax) : xMax;
    // From here on xa to yb are the bounds in the units of the mapping, logarithms on a
    // logarithmic axis, while xMin to yMax stay world values.
    const Extended ya = logY ? std::log(yMin) : yMin, yb = logY ? std::log(yMax) : yMax;
    // This return lies before c.save(), so it needs no restore; the one after the placement does.
    if (width <= 0 || height <= 0 || !RangeUsable(xa, xb) || !RangeUsable(ya, yb))
        return false;

    // 1. Font and pen.
    c.save();
    // Axis lines, ticks and grid stay sharp on whole pixels; text is still smoothed.
    c.setRenderHint(QPainter::Antialiasing, false);
    c.setRenderHint(QPainter::TextAntialiasing, true);
    const int penWidth = effectivePenWidth(PenWidth);
    const QFont axesFont = enlarged(c.font(), LetterSizeOffset);
    const QFont piFont = MainSymbolFont ? sizedLike(*MainSymbolFont, axesFont) : axesFont;
    // Measured for the painter's own device, because a printer and a screen give different widths
    // for the same font.
    const QFontMetrics fm(axesFont, c.device()), pfm(piFont, c.device());
    c.setFont(axesFont);
    const int H = fm.height();
    const QPen blackPen = solidPen(Qt::black, penWidth);
    c.setPen(blackPen);
    c.setBrush(Qt::NoBrush);
    auto labelWidth = [&](const QString& s, bool pi) { return textWidth(pi ? pfm : fm, shownText(s, pi)); };

    // 2. Room for the vertical labels.
    int widest = 0;
    for (const tstreep& t : VertTicks)
        widest = std::max(widest, labelWidth(t.LabelText, vertTicksArePi_));
    const int labelRoom = widest + H + 2;

    // 4. Vertical axis placement.
    bool vertAtLeft;
    int zeroCol = 0;
    if (xa > 0 || xb < 0)
        vertAtLeft = true;
    else {
        // For -2 to 8 on a width of 500, zero falls at column 100. The axis stands there if the
        // labels to its left fit in that space; with a labelRoom of 120 it would move to the left
        // border.
        zeroCol = RoundToPixel(-xa / (xb - xa) * width);
        vertAtLeft = zeroCol < labelRoom;
    }
    // At the border, a further line height is reserved beyond the labels for the vertical name,
    // and the plot begins at the axis. An axis at zero takes no margin, as its labels lie over the
    // plot.
    const int axisCol = vertAtLeft ? labelRoom + H + 2 : zeroCol;
    const int leftMargin = vertAtLeft ? axisCol : 0;

    // 5. Horizontal axis placement.
    const int bottomRoom = (5 * H) / 2;
    bool atBottom;
    int zeroRow = 0;
    if (ya > 0 || yb < 0)
        atBottom = true;
    else {
        // Rows run downwards, so zero is measured from the upper bound: -5 to 15 on a height of
        // 400 gives row 300. With H = 16 the room needed is 40, and as 360 is not above... row
        // 300, the axis stays at zero.
        zeroRow = RoundToPixel(yb / (yb - ya) * height);
        atBottom = height - bottomRoom < zeroRow;
    }
    const int axisRow = atBottom ? height - bottomRoom : zeroRow;
    const int bottomMargin = atBottom ? bottomRoom : 0;
    const int endRow = atBottom ? axisRow : height;
    const int plotBottom = height - bottomMargin;
    // Margins can use up a small picture; stopping here keeps the scales below from becoming zero
    // or changing sign.
    if (width - leftMargin < 1 || plotBottom < 1) {
        c.restore();
        return false;
    }

    // 6. Mapping.
    m.XScale = (width - leftMargin) / (xb - xa);
    m.XOffset = leftMargin - m.XScale * xa;
    // Negative, because values grow upwards and rows downwards: yb maps to row 0 and ya to height
    // - bottomMargin. YUnitsPerPixel is negative for the same reason.
    m.YScale = (bottomMargin - height) / (yb - ya);
    m.YOffset = -m.YScale * yb;
    m.XUnitsPerPixel = 1 / m.XScale;
    m.YUnitsPerPixel = 1 / m.YScale;
    // The value at column 0 of the picture, not at the edge of the plot; with a left margin it
    // lies below xa. On a logarithmic axis it is a logarithm, like the scales.
    m.XAtLeftEdge = xa - m.XUnitsPerPixel * leftMargin;
    m.YAtTopEdge = yb;
    placement.LeftMargin = leftMargin;
    placement.BottomMargin = bottomMargin;
    placement.HorzAxisAtBottom = atBottom;
    placement.VertAxisAtLeft = vertAtLeft;

    // 7. Zero lines beside an axis at the border; the tick marks then sit on them.
    int tickCol = axisCol, tickRow = axisRow;
    // XOffset is the column of zero in mapping units. The line is needed when zero lies within the
    // range but the axis had to give way to its labels. tickCol then moves to this line, while the
    // labels stay at axisCol.
    const bool vertZeroLine = xa < 0 && 0 < xb && vertAtLeft && m.XOffset > leftMargin;
    const bool horzZeroLine = ya < 0 && 0 < yb && atBottom && m.YOffset < plotBottom;
    if (vertZeroLine) {
        tickCol = RoundToPixel(m.XOffset);
        c.drawLine(tickCol, 0, tickCol, plotBottom);
    }
    if (horzZeroLine) {
        tickRow = RoundToPixel(m.YOffset);
        c.drawLine(leftMargin, tickRow, width, tickRow);
    }

    // Takes a world value and does the logarithm itself, so callers must not pass one that is
    // already a logarithm. For a value of zero or less on a logarithmic axis it clears `shown`,
    // and the returned pixel has no meaning.
    auto xPixel = [&](Extended world, bool& shown) {
        Extended w = world;
        if (logX) {
            shown = world > 0;
            w = shown ? std::log(world) : 0;
        }
        return RoundToPixel(w * m.XScale + m.XOffset);
    };
    auto yPixel = [&](Extended world, bool& shown) {
        Extended w = world;
        if (logY) {
            shown = world > 0;
            w = shown ? std::log(world) : 0;
        }
        return RoundToPixel(w * m.YScale + m.YOffset);
    };

    // 8. Horizontal ticks.
    for (tstreep& t : HorzTicks) {
        if (horzTicksArePi_) {
            // Pi ticks of an earlier drawing keep their world value.
            bool shown = true;
            // PixelPos is left alone here: overwriting it with a pixel position, as the other
            // branch does, would lose the only copy of the world value.
            t.Pixel = xPixel(t.PixelPos, shown);
        } else {
            const Extended w = logX ? std::log(t.Value) : t.Value;
            t.PixelPos = w * m.XScale + m.XOffset;
            t.Pixel = RoundToPixel(t.PixelPos);
        }
        // The axes do not meet at the origin, so the tick at zero is labelled.
        if (atBottom && !vertAtLeft && !logX && !logY && t.LabelText.isEmpty() && !horzTicksArePi_)
            t.LabelText = QStringLiteral("0");
        t.LabelWidth = labelWidth(t.LabelText, horzTicksArePi_);
        t.LabelStart = t.Pixel - t.LabelWidth / 2;
        t.LabelEnd = t.LabelWidth / 2 + t.Pixel;
        // Only the label moves inward; t.Pixel and with it the tick mark stay in place.
        keepInside(t.LabelStart, t.LabelEnd, t.LabelWidth, width);
        t.LabelVisible = true;
    }

    // 9. Horizontal pi ticks.
    makePiTicks(HorzPiTicks, HorzPiMode, xMin, xMax, xPixel);
    for (tstreep& t : HorzPiTicks) {
        // LabelWidth holds half the text width here, unlike in the ordinary ticks above. A pi
        // label that does not fit within the picture is hidden, not moved inward.
        t.LabelWidth = labelWidth(t.LabelText, true) / 2;
        t.LabelStart = t.Pixel - t.LabelWidth;
        t.LabelEnd = t.Pixel + t.LabelWidth;
        t.LabelVisible = t.LabelStart >= 0 && t.LabelEnd <= width - 1;
    }
    // 10. Horizontal overlap rule.
    applyOverlapRule(HorzPiMode, HorzPiOverlap, HorzTicks, HorzPiTicks, horzTicksArePi_);

    // 11. Horizontal label thinning.
    thinFollowing(HorzTicks, [H](const tstreep& kept, const tstreep& next) {
        return next.LabelStart - H / 4 < kept.LabelEnd;
    });
    auto horzTooClose = [](const tstreep& prev, const tstreep& next) { return next.LabelStart - 5 < prev.LabelEnd; };
    thinAgainstPrevious(HorzTicks, horzTooClose);
    thinAgainstPrevious(HorzPiTicks, horzTooClose);

    // 12. Vertical ticks.
    for (tstreep& t : VertTicks) {
        if (vertTicksArePi_) {
            bool shown = true;
            t.Pixel = yPixel(t.PixelPos, shown);
        } else {
            const Extended w = logY ? std::log(t.Value) : t.Value;
            t.PixelPos = w * m.YScale + m.YOffset;
            t.Pixel = RoundToPixel(t.PixelPos);
        }
        t.LabelWidth = labelWidth(t.LabelText, vertTicksArePi_);
        t.LabelStart = t.Pixel - H / 2;
        t.LabelEnd = H / 2 + t.Pixel;
        // The extent of a vertical label is its height, so H takes the place of the text width: at
        // pixel 3 with H = 16 the label moves from row -5 to row 0.
        keepInside(t.LabelStart, t.LabelEnd, H, height);
    }

    // 13. Vertical pi ticks.
    makePiTicks(VertPiTicks, VertPiMode, yMin, yMax, yPixel);
    for (tstreep& t : VertPiTicks) {
        t.LabelWidth = labelWidth(t.LabelText, true) / 2;
        t.LabelStart = t.Pixel - H / 2;
        t.LabelEnd = t.Pixel + H / 2;
        t.LabelVisible = t.LabelStart >= 0 && t.LabelEnd < endRow;
    }
    // 14. Vertical overlap rule.
    applyOverlapRule(VertPiMode, VertPiOverlap, VertTicks, VertPiTicks, vertTicksArePi_);

    // 15. Vertical label thinning (the ticks run upwards).
    thinFollowing(VertTicks, [](const tstreep& kept, const tstreep& next) {
        return kept.LabelStart < next.LabelEnd + 5;
    });
    auto vertTooClose = [](const tstreep& prev, const tstreep& next) { return prev.LabelStart < next.LabelEnd + 5; };
    thinAgainstPrevious(VertTicks, vertTooClose);
    thinAgainstPrevious(VertPiTicks, vertTooClose);

    // 16. Dot spacing of the dot grid.
    const bool dotGrid = HorzTicks.size() >= 2 && VertTicks.size() >= 2;
    Extended dotStepX = 3, dotStepY = 3;
    int nx = 0;
    if (dotGrid) {
        const Extended dx = (worldOf(HorzTicks[1], horzTicksArePi_) - worldOf(HorzTicks[0], horzTicksArePi_)) * m.XScale;
        // Aims at about 60 dots over the width: ticks 100 pixels apart on a width of 600 get nx =
        // 10 and a step of 10 pixels. The step divides the tick distance exactly, so dots coincide
        // with ticks. If nx is 0 the step stays 3, which also keeps it positive and the loops
        // below moving. The rows aim at 40 over the height.
        const Extended nxw = std::trunc(dx / width * 60);
        nx = std::isfinite(nxw) && nxw >= 1 && nxw < 1e6L ? static_cast<int>(nxw) : 0;
        if (nx >= 1)
            dotStepX = dx / nx;
        const Extended dy =
            std::fabs((worldOf(VertTicks[1], vertTicksArePi_) - worldOf(VertTicks[0], vertTicksArePi_)) * m.YScale);
        const Extended nyw = std::trunc(dy / height * 40);
        const int ny = std::isfinite(nyw) && nyw >= 1 && nyw < 1e6L ? static_cast<int>(nyw) : 0;
        if (ny >= 1)
            dotStepY = dy / ny;
    }

    // 17. Grid.
    const bool vertZeroLabel = vertAtLeft && !atBottom && !logY && !logX;
    // Counterpart of the zero label in step 8, for the vertical axis at the left and the
    // horizontal one through zero. The text comes after the widths were taken, and step 21
    // measures it anew.
    auto labelVertZero = [&] {
        if (vertZeroLabel)
            for (tstreep& t : VertTicks)
                if (t.LabelText.isEmpty())
                    t.LabelText = QStringLiteral("0");
    };
    // dotStepX and dotStepY assume a linear scale, so with a logarithmic axis the grid is drawn as
    // lines through the ticks, dotted or solid.
    if (logX || logY) {
        if (GridStyle == gsDots || GridStyle == gsLines) {
            QPen gridPen = solidPen(QColor(ColorFromTColor(clGray)), 1);
            gridPen.setStyle(GridStyle == gsDots ? Qt::DotLine : Qt::SolidLine);
            c.setPen(gridPen);
            for (const tstreep& t : HorzTicks)
                c.drawLine(t.Pixel, 0, t.Pixel, plotBottom);
            for (const tstreep& t : VertTicks)
                c.drawLine(leftMargin, t.Pixel, width, t.Pixel);
            c.setPen(blackPen);
        }
    } else {
        if (GridStyle == gsDots) {
            if (dotGrid) {
                c.setPen(solidPen(Qt::black, 1));
                const Extended y0 = VertTicks[0].PixelPos;
                for (const tstreep& t : HorzTicks) {
                    // Two loops go from the first tick upwards and downwards; j = 0 belongs to
                    // this one alone, so no dot is drawn twice. The limits on j bound the work for
                    // a first tick far outside the picture.
                    for (int j = 0;; --j) {
                        const Extended r = y0 + j * dotStepY;
                        if (r < 0 || j < -100000)
                            break;
                        if (r < plotBottom)
                            c.drawPoint(t.Pixel, RoundToPixel(r));
                    }
                    for (int j = 1;; ++j) {
                        const Extended r = y0 + j * dotStepY;
                        if (r >= plotBottom || j > 100000)
                            break;
                        if (r >= 0)
                            c.drawPoint(t.Pixel, RoundToPixel(r));
                    }
                }
                // Every nx-th dot of a row falls on a tick column, dotted already.
                const Extended x0 = HorzTicks[0].PixelPos;
                // With nx = 10 the dots 0, 10, 20 and so on are skipped. With nx = 0 the step is
                // unrelated to the ticks, so none is skipped, and testing nx first also avoids a
                // remainder by zero.
                auto rowDot = [&](int row, int j) {
                    const Extended x = x0 + j * dotStepX;
                    if (x > leftMargin && x <= width && (nx < 1 || j % nx != 0))
                        c.drawPoint(RoundToPixel(x), row);
                };
                for (const tstreep& t : VertTicks) {
                    for (int j = 0; x0 + j * dotStepX <= width && j < 100000; ++j)
                        rowDot(t.Pixel, j);
                    for (int j = -1; x0 + j * dotStepX >= 0 && j > -100000; --j)
                        rowDot(t.Pixel, j);
                }
            }
            labelVertZero();
        }
        c.setPen(blackPen);
        if (GridStyle == gsLines && GridLinesAllowed) {
            c.setPen(solidPen(QColor(ColorFromTColor(clSilver)), 1));
            for (const tstreep& t : VertTicks)
                if (t.PixelPos != 0)
                    c.drawLine(leftMargin, t.Pixel, width, t.Pixel);
            for (const tstreep& t : HorzTicks)
                if (t.PixelPos != 0)
                    c.drawLine(t.Pixel, 0, t.Pixel, plotBottom);
            labelVertZero();
            c.setPen(blackPen);
        }
    }

    // 18. Vertical axis line, with a break mark when the range starts far above zero.
    const int e = endRow;
    // YOffset is the row of zero. With H = 16 and e = 360 the mark appears once zero lies below
    // row 392; the line then runs to row 328, zigzags 5 pixels to either side and goes on from 347
    // to 360.
    if (RoundToPixel(m.YOffset) > e + 2 * H) {
        const QPoint line[] = {{axisCol, 0}, {axisCol, e - 2 * H}, {axisCol - 5, e - 2 * H + 3},
            {axisCol + 5, e - H}, {axisCol, e - H + 3}, {axisCol, e}};
        c.drawPolyline(line, 6);
    } else {
        c.drawLine(axisCol, 0, axisCol, e);
    }
    // 19. Horizontal axis line.
    c.drawLine(leftMargin, axisRow, width, axisRow);

    // 20. Horizontal tick marks and labels.
    const int labelRow = axisRow + penWidth / 2 + 1;
    c.setFont(horzTicksArePi_ ? piFont : axesFont);
    for (tstreep& t : HorzTicks) {
        // Set before hidden ticks are skipped, because step 23 reads it from the last tick whether
        // or not that one shows its label.
        t.LabelTop = axisRow + 5;
        // On this axis a hidden label takes its tick mark with it; the vertical axis below draws
        // the mark regardless.
        if (!t.LabelVisible)
            continue;
        c.drawLine(t.Pixel, tickRow, t.Pixel, tickRow - 5);
        textOut(c, t.LabelStart, labelRow, shownText(t.LabelText, horzTicksArePi_));
    }
    // Pi marks are purple; texts keep the font's colour, black.
    const QPen purplePen = solidPen(ColorFromTColor(clPurple), penWidth);
    const QPen textPen = solidPen(Qt::black, 1);
    if (!HorzPiTicks.empty()) {
        c.setFont(piFont);
        c.setPen(purplePen);
        for (tstreep& t : HorzPiTicks) {
            t.LabelTop = axisRow + 5;
            // The pen is set again for each tick because drawing a label switches it to textPen.
            c.setPen(purplePen);
            c.drawLine(t.Pixel, tickRow, t.Pixel, tickRow - 5);
            if (t.LabelVisible) {
                c.setPen(textPen);
                const QString s = shownText(t.LabelText, true);
                textOut(c, t.Pixel - textWidth(pfm, s) / 2, labelRow, s);
            }
        }
        c.setPen(blackPen);
    }

    // 21. Vertical tick marks and labels.
    c.setFont(vertTicksArePi_ ? piFont : axesFont);
    for (tstreep& t : VertTicks) {
        t.LabelTop = t.Pixel;
        c.drawLine(tickCol, t.Pixel, tickCol + 5, t.Pixel);
        if (t.LabelVisible) {
            const QString s = shownText(t.LabelText, vertTicksArePi_);
            // Right-aligned, ending 2 pixels before the axis. The text is placed from axisCol and
            // the mark from tickCol, which differ when there is a separate zero line.
            textOut(c, axisCol - textWidth(vertTicksArePi_ ? pfm : fm, s) - 2, t.LabelStart, s);
        }
    }
    if (!VertPiTicks.empty()) {
        c.setFont(piFont);
        c.setPen(purplePen);
        for (tstreep& t : VertPiTicks) {
            t.LabelTop = t.Pixel;
            c.setPen(purplePen);
            c.drawLine(tickCol, t.Pixel, tickCol + 5, t.Pixel);
            if (t.LabelVisible) {
                c.setPen(textPen);
                const QString s = shownText(t.LabelText, true);
                textOut(c, axisCol - textWidth(pfm, s) - 2, t.Pixel - H / 2, s);
            }
        }
        c.setPen(blackPen);
    }
    // 22.
    c.setFont(axesFont);

    // 23. Names and unit captions.
    const QString inText = QStringLiteral("  in ");
    // The space to keep free after the name: the unit text plus 5 pixels, or just the 5 without a
    // unit.
    const int captionX = HorzUnit.isEmpty() ? 5 : textWidth(fm, inText + HorzUnit) + 5;
    const int captionY = VertUnit.isEmpty() ? 5 : textWidth(fm, inText + VertUnit) + 5;
    QFont italicFont = axesFont;
    italicFont.setItalic(true);
    const QFontMetrics ifm(italicFont, c.device());
    const int nameX = textWidth(ifm, HorzName);
    const int nameY = textWidth(ifm, VertName);

    // Ticks are in ascending order, so the last one is rightmost. Pi ticks go before ordinary
    // ones, and without either the fallbacks below use the axis itself.
    const tstreep* lastH = !HorzPiTicks.empty() ? &HorzPiTicks.back() : !HorzTicks.empty() ? &HorzTicks.back() : nullptr;
    const int lastRight = lastH ? lastH->LabelEnd : leftMargin;
    const int labelTop = lastH ? lastH->LabelTop : axisRow + 5;
    // With width 500 and the last label ending at 430, a name of 10 and a captionX of 5 stay on
    // the label row, as 445 < 500. A unit that makes captionX 65 gives 505, so the name goes one
    // line lower.
    const int horzNameRow = lastRight + captionX + nameX < width ? labelTop : labelTop + H;
    int horzNameCol = width - (captionX + nameX + 3);
    if (horzNameCol < axisCol)
        horzNameCol = axisCol - captionX - nameX - 3;

    const tstreep* topV = !VertPiTicks.empty() ? &VertPiTicks.back() : !VertTicks.empty() ? &VertTicks.back() : nullptr;
    // The last vertical tick is the topmost. If name and unit fit above its label they stand close
    // to the axis, otherwise the column moves further left by LabelWidth and 5 pixels.
    const int vertNameCol =
        !topV || captionY + nameY < topV->LabelStart ? axisCol - H : axisCol - topV->LabelWidth - H - 5;
    // Rotated text reads upwards from its bottom, so the name starts here and the unit starts
    // nameY higher, where the name ends. If the two are longer than the axis is high, they start
    // at the bottom of the picture.
    const int vertNameBottom = captionY + nameY < axisRow ? captionY + nameY : height;

    if (!HorzUnit.isEmpty())
        textOut(c, horzNameCol + nameX, horzNameRow, inText + HorzUnit);
    if (!VertUnit.isEmpty())
        TextOutRotated(c, vertNameCol, vertNameBottom - nameY, 90, inText + VertUnit);
    c.setFont(italicFont);
    textOut(c, horzNameCol, horzNameRow, HorzName);
    // A single letter without a unit is drawn upright; with a unit it is rotated so that both read
    // as one line.
    if (VertName.size() == 1 && VertUnit.isEmpty())
        textOut(c, vertNameCol, vertNameBottom - nameY, VertName);
    else if (!VertName.isEmpty())
        TextOutRotated(c, vertNameCol, vertNameBottom, 90, VertName);
    c.setFont(axesFont);

    // 24. A single zero at the corner when both axes start there.
    if (atBottom && vertAtLeft && xMin == 0 && yMin == 0)
        textOut(c, leftMargin - textWidth(fm, QStringLiteral("0")) - 2, plotBottom, QStringLiteral("0"));

    // 25. The zero lines beside the border axes once more, over the grid. The axis
    // lines themselves were drawn after the grid; redrawing over them would wipe out
    // the break mark.
    c.setPen(blackPen);
    if (vertZeroLine)
        c.drawLine(tickCol, 0, tickCol, plotBottom);
    if (horzZeroLine)
        c.drawLine(leftMargin, tickRow, width, tickRow);

    // 26.
    c.restore();
    return true;
}

// A schematic picture for the dialogs: the axes have fixed places and no bounds are used, so it
// also works while the bounds are not yet usable. Names and units come from `axes`, which is not
// changed.
void DrawAxesPreview(QPainter& c, int width, int height, const t_assen& axes)
{
    c.save();
    const QFontMetrics fm(c.font(), c.device());
    const int L = fm.height() + fm.leading();
    c.fillRect(0, 0, width, height, ColorFromTColor(clBtnFace));

    // On 180 by 120 the axes cross at column 30, row 90, which leaves room for the vertical name
    // at the left and the horizontal one below.
    const int C = width / 6, R = height * 3 / 4;
    c.setPen(solidPen(Qt::black, 2));
    c.drawLine(C, 0, C, height);
    c.drawLine(0, R, width, R);
    c.setPen(solidPen(Qt::black, 1));

    const QString inText = QStringLiteral("  in ");
    int captionX = 5;
    if (!axes.HorzUnit.isEmpty()) {
        captionX = textWidth(fm, inText + axes.HorzUnit) + 5;
        textOut(c, width - captionX, R + L / 3, inText + axes.HorzUnit);
    }
    // The six marks only show that a division has been set, by an origin or an interval; they are
    // spread evenly and do not follow those values. The seventh part would end on the border and
    // gets no mark.
    if (axes.UserTicks) {
        if (axes.HorzTickOrigin != NoValue || axes.HorzTickInterval != NoValue)
            for (int i = 1; i <= 6; ++i) {
                const int x = (width - C) * i / 7 + C;
                c.drawLine(x, R, x, R - 5);
            }
        if (axes.VertTickOrigin != NoValue || axes.VertTickInterval != NoValue)
            for (int i = 1; i <= 6; ++i) {
                const int y = i * R / 7;
                c.drawLine(C, y, C + 5, y);
            }
    }
    // Works like captionX, but as a distance from the top: first the unit, then the name below it,
    // so that the rotated text reads upwards from name to unit.
    int captionY = 5;
    if (!axes.VertUnit.isEmpty()) {
        captionY = textWidth(fm, inText + axes.VertUnit) + 5;
        TextOutRotated(c, C - L, captionY - 2, 90, inText + axes.VertUnit);
    }
    QFont italic = c.font();
    italic.setItalic(true);
    c.setFont(italic);
    const QFontMetrics ifm(italic, c.device());
    // captionX already holds the width of the unit, and the name is added to it. A unit of 40
    // gives 45 and a name of 20 makes 65, so the name starts 65 pixels from the right edge and
    // ends where the unit begins.
    captionX += textWidth(ifm, QStringLiteral("   ") + axes.HorzName);
    textOut(c, width - captionX, R + L / 3, axes.HorzName);
    if (axes.VertName.size() == 1 && axes.VertUnit.isEmpty())
        textOut(c, C - L, captionY, axes.VertName);
    else if (!axes.VertName.isEmpty()) {
        captionY += textWidth(ifm, QLatin1Char(' ') + axes.VertName);
        TextOutRotated(c, C - L - 2, captionY, 90, axes.VertName);
    }
    c.restore();
}
