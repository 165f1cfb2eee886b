/*
 * Turns a mouse column and the mapping of the last drawing into read-out texts and pixel
 * positions, and paints them. A trace first fixes its x and column, then writes one graph's
 * parameter values into the compiled formula, evaluates it and lays out a label from the result.
 * Those parameter slots are shared state that keeps the last values written, so they are set again
 * before a graph is evaluated. On a logarithmic axis the mapping works on natural logarithms: exp
 * is taken on the way from pixels and ln on the way back. A missing result travels as an empty
 * optional or as NoValue.
 */
#include "graphwindow/trace.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QPainter>

#include "formula/functie.h"
#include "formula/numbertext.h"
#include "plotting/functielijst.h"
#include "plotting/kromme.h"

// The bounding box of "H" only tells whether the font yields a usable glyph; the sizes come from
// the full font height, or from 13 without one. The divisions are integer ones: h = 13 gives a
// label height of 26, an offset of 26 / 6 = 4, a dot radius of 78 / 24 = 3 and a marker radius of
// 104 / 30 = 3.
TTraceMetrics TTraceMetrics::FromFont(const QFont& font)
{
    const QFontMetrics fm(font);
    const int h = fm.boundingRect(QStringLiteral("H")).height() > 0 ? fm.height() : 13;
    TTraceMetrics m;
    m.LineHeight = fm.height() + fm.leading();
    m.LabelHeight = 2 * h;
    m.LabelOffset = (2 * h) / 6;
    m.DotRadius = (6 * h) / 24;
    m.MarkerRadius = (8 * h) / 30;
    return m;
}

TTextWidth TextWidthOf(const QFont& font)
{
    // The metrics are stored inside the function itself, so it stays usable after the font passed
    // in has gone.
    return [fm = QFontMetrics(font)](const QString& text) { return fm.horizontalAdvance(text); };
}

namespace {

// A text written with "%.*f" and read back, as the read-outs round their x.
Extended RoundedToDecimals(Extended x, int decimals)
{
    Extended value = x;
    QString message;
    // When the text cannot be read back, the unrounded x is used rather than a half-filled value.
    if (!TextToValue(FixedText(x, decimals), value, message))
        return x;
    return value;
}

int ColumnOf(const TAxesMapping& m, Extended x, bool logX)
{
    if (logX) {
        // ln has no value here, so the column is put far to the left of the paint box.
        if (x <= 0)
            return -16000;
        x = std::log(x);
    }
    return RoundToPixel(m.XScale * x + m.XOffset);
}

int LabelTextWidth(const QString& text, const QStringList& parameters, const TTextWidth& textWidth)
{
    int w = textWidth(text);
    for (const QString& line : parameters)
        w = std::max(w, textWidth(line));
    return w;
}

// The member whose values a formula's graph uses: a slider formula draws one graph.
int GraphsOf(const tfunctie& f)
{
    // A count of zero or less gives 0, so the loop over members does not run at all for such a
    // formula.
    return std::clamp(f.GetCurveCount(), 0, tfunctie::MaxGraphCount);
}

} // namespace

TTraceAbscissa TraceAbscissa(const TTraceView& view, int column)
{
    const TAxesMapping& m = view.Mapping;
    TTraceAbscissa a;
    a.Column = column;
    Extended x = column * m.XUnitsPerPixel + m.XAtLeftEdge;
    // The mapping is linear in ln x on a logarithmic axis, so the pixel formula gave ln x and exp
    // brings back x itself.
    if (view.LogX)
        x = std::exp(x);
    // A step needs two ticks to be measured from; without one the trace stays continuous.
    const bool steps = view.Steps && view.TraceStep > 0 && std::isfinite(view.TraceStep);
    if (steps) {
        // Snaps to the nearest multiple of the step: with a step of 0.5, x = 1.3 gives 2.6,
        // rounded to 3, so 1.5.
        x = RoundHalfEven(x / view.TraceStep) * view.TraceStep;
        // On a logarithmic axis a small x can snap to 0 (0.2 with a step of 0.5), which has no
        // pixel; the column then stays where the mouse is.
        if (!view.LogX || x > 0)
            a.Column = ColumnOf(m, x, view.LogX);
    } else {
        // The formula is evaluated at the x that is printed, not at the finer x of the pixel: with
        // two decimals 1.2346 becomes 1.23, so the value shown belongs to the x shown.
        x = RoundedToDecimals(x, view.TraceDecimals);
    }
    a.X = x;
    // Three extra decimals change the printing only; in continuous mode x was already rounded to
    // TraceDecimals, so 1.23 is then shown as 1.23000.
    a.Decimals = view.ManyDecimals ? view.TraceDecimals + 3 : view.TraceDecimals;
    return a;
}

QString SpacedMinus(const QString& text)
{
    QString s = text;
    const qsizetype p = s.indexOf(QLatin1Char('-'));
    if (p >= 0)
        s.insert(p + 1, QLatin1Char(' '));
    return s;
}

Extended TraceParameterValue(const tfunctie& f, int i, int member)
{
    return f.Parameters->Param(i).ValueFor(f.SliderMode, member);
}

void SetTraceParameters(tfunctie& f, int member)
{
    // Parameters count from 0 and constant slots from 1, hence i + 1. The values stay in the
    // compiled formula after the call, so anything that evaluates another member must call this
    // again first.
    for (int i = 0; i < f.ParameterCount(); ++i)
        f.Compiled.SetConstant(i + 1, TraceParameterValue(f, i, member));
}

QStringList TraceParameterLines(const tfunctie& f, int member)
{
    QStringList lines;
    for (int i = 0; i < f.ParameterCount(); ++i)
        lines << QStringLiteral(" ") + f.Parameters->Name(i) + QStringLiteral(" = ")
                + SpacedMinus(GeneralText(TraceParameterValue(f, i, member)));
    return lines;
}

// Distances are compared in axis units, straight up or down from the click, not in pixels along
// the shortest line. With the click at height 2 and graphs at 1.5 and 3, the distances are 0.5 and
// 1 and the first is picked. The compiled formulas are left holding the last member tried, not the
// member picked.
std::optional<TTracePick> PickNearestGraph(tfunctielijst& document, const TTraceView& view, int x, int y)
{
    const TAxesMapping& m = view.Mapping;
    Extended wx = x * m.XUnitsPerPixel + m.XAtLeftEdge;
    if (view.LogX)
        wx = std::exp(wx);
    const Extended wy = y * m.YUnitsPerPixel + m.YAtTopEdge;
    // NoValue serves as the starting distance, so a graph must come closer than that to be picked
    // at all.
    Extended best = NoValue;
    std::optional<TTracePick> pick;
    for (int i = 0; i < document.Count(); ++i) {
        tfunctie* f = document.Function(i);
        if (!f || !f->Visible)
            continue;
        for (int member = 0; member < GraphsOf(*f); ++member) {
            SetTraceParameters(*f, member);
            bool defined = false;
            const Extended v = EvaluateFunction(*f, defined, wx);
            if (!defined)
                continue;
            // The click's height came from the mapping and is a logarithm when the axis is
            // logarithmic, so a positive value is compared by its ln.
            const Extended distance = view.LogY && v > 0 ? std::fabs(std::log(v) - wy) : std::fabs(v - wy);
            // The strict comparison is what lets the earlier graph keep a tie.
            if (distance < best) {
                best = distance;
                pick = TTracePick{f, i, member};
            }
        }
    }
    return pick;
}

QString TraceReadout(const QString& name, Extended x, Extended value, int decimals, bool leftToRight)
{
    const QString xText = SpacedMinus(FixedText(x, decimals));
    const QString yText = SpacedMinus(FixedText(value, decimals));
    if (leftToRight)
        return name + QStringLiteral(":(") + xText + QStringLiteral("; ") + yText + QStringLiteral(")");
    return name + QStringLiteral(":)") + xText + QStringLiteral("; ") + yText + QStringLiteral("(");
}

std::optional<TTraceLabel> OneFunctionLabel(tfunctie& f, int member, const TTraceView& view, int column,
    const TTraceMetrics& metrics, const TTextWidth& textWidth)
{
    const TTraceAbscissa a = TraceAbscissa(view, column);
    SetTraceParameters(f, member);
    bool defined = false;
    Extended v = EvaluateFunction(f, defined, a.X);
    if (!defined)
        return std::nullopt;

    TTraceLabel label;
    label.Column = a.Column;
    // X, Value and Text are filled before v is replaced by its logarithm below, so the label reads
    // the real value while its height on the screen follows ln.
    label.X = a.X;
    label.Value = v;
    label.Decimals = a.Decimals;
    label.Text = TraceReadout(f.Name, a.X, v, a.Decimals, view.LeftToRight);
    label.Parameters = TraceParameterLines(f, member);
    // Beyond the widest text this counts 4 pixels of padding, a strip one line height wide for the
    // connecting line, and the offset by which the label reaches past the point.
    label.Width = LabelTextWidth(label.Text, label.Parameters, textWidth) + 4 + metrics.LineHeight
        + metrics.LabelOffset;
    label.Height = static_cast<int>(label.Parameters.size()) * metrics.LineHeight + metrics.LabelHeight;
    // The label flips to the left when it would cross the right edge. In a box 600 wide, column
    // 550 with width 100 and offset 4 gives 650 > 600, so Left = 454; column 100 stays on the
    // right with Left = 96.
    label.LeftOfPoint = label.Column + label.Width > view.Width;
    label.Left = label.LeftOfPoint ? label.Column - label.Width + metrics.LabelOffset
                                   : label.Column - metrics.LabelOffset;

    if (view.LogY) {
        if (v <= 0)
            return std::nullopt;
        v = std::log(v);
    }
    const TAxesMapping& m = view.Mapping;
    const int bottom = view.Height - view.BottomMargin;
    // The label is placed above the point, lowered by the offset, and then pushed back inside:
    // with bottom = 400, a height of 54 and an offset of 4, Top is at most 350.
    label.Top = RoundToPixel(m.YScale * v + m.YOffset - metrics.LabelHeight + metrics.LabelOffset);
    if (label.Top < 0)
        label.Top = 0;
    else if (label.Top + label.Height - metrics.LabelOffset > bottom)
        label.Top = bottom - label.Height + metrics.LabelOffset;
    // A value outside the visible range keeps its dot at the nearest edge. The max keeps the upper
    // limit from falling below 0, since std::clamp requires ordered limits.
    label.PointY = std::clamp(RoundToPixel(m.YScale * v + m.YOffset), 0, std::max(0, bottom));
    return label;
}

namespace {

// The yellow box, its line from the dot and its texts. `height` is the box's height.
void PaintLabelBox(QPainter& canvas, int column, int pointY, int left, int top, int width, int height,
    bool leftOfPoint, int lineTop, const QString& text, const QStringList& parameters, int parameterTop,
    const TTraceMetrics& metrics)
{
    // The dot is drawn first, with a black brush; the brush then turns yellow for the box, while
    // the black pen stays in use for the outline, the line and the texts.
    canvas.setPen(QPen(Qt::black, 1));
    canvas.setBrush(Qt::black);
    const int r = metrics.DotRadius;
    canvas.drawEllipse(QRect(column - r, pointY - r, 2 * r, 2 * r));
    canvas.setBrush(QColor(255, 255, 0));
    // One line height is kept free on the side facing the point. With left = 96, a line height of
    // 14 and the point at column 100, the box starts at 110 and the line bridges the 10 pixels
    // between.
    const int boxLeft = leftOfPoint ? left : left + metrics.LineHeight;
    const int boxRight = leftOfPoint ? left + width - metrics.LineHeight : left + width;
    // Rectangles cover their left and top edge and stop one pixel before the others.
    canvas.drawRect(QRect(boxLeft, top, boxRight - boxLeft - 1, height - 1));
    canvas.drawLine(column, pointY, leftOfPoint ? boxRight : boxLeft, lineTop);
    const int textLeft = boxLeft + 2;
    // drawText expects a baseline, so the ascent is added to each top. The painter must carry the
    // font the widths were measured with, or the texts will not match the box.
    const QFontMetrics fm(canvas.font());
    canvas.drawText(textLeft, top + 2 + fm.ascent(), text);
    // The first text line is taken by the read-out, so parameter j starts j + 1 line heights down.
    for (int j = 0; j < parameters.size(); ++j)
        canvas.drawText(textLeft, parameterTop + (j + 1) * metrics.LineHeight + fm.ascent(), parameters[j]);
}

} // namespace

void PaintOneFunctionLabel(QPainter& canvas, const TTraceLabel& label, const TTraceMetrics& metrics)
{
    canvas.save();
    PaintLabelBox(canvas, label.Column, label.PointY, label.Left, label.Top, label.Width, label.Height - 4,
        label.LeftOfPoint, label.Top + metrics.LabelHeight / 4 + 2, label.Text, label.Parameters,
        label.Top + 4, metrics);
    canvas.restore();
}

// Builds one entry per graph that has a value, then decides the side and the left edge once for
// all of them, and finally sorts and stacks them. The order matters: the shared width is known
// only after the loop, and stacking relies on the sorted order.
TTraceLabels AllFunctionsLabels(tfunctielijst& document, const TTraceView& view, int column,
    const TTraceMetrics& metrics, const TTextWidth& textWidth)
{
    const TTraceAbscissa a = TraceAbscissa(view, column);
    TTraceLabels labels;
    labels.Column = a.Column;
    const TAxesMapping& m = view.Mapping;
    const int bottom = view.Height - view.BottomMargin;
    const int n = document.GraphTotal;
    for (int g = 0; g < n; ++g) {
        int itemIndex = 0, member = 0;
        tfunctie* f = document.GraphAt(g, itemIndex, member);
        if (!f)
            continue; // the count is older than the document: that graph is gone
        SetTraceParameters(*f, member);
        // A formula for whole numbers is read at the nearest integer: x = 2.7 is evaluated and
        // printed as 3, and its dot sits at the column of 3 instead of the traced one.
        const Extended x = f->WholeNumbers ? RoundHalfEven(a.X) : a.X;
        bool defined = false;
        Extended v = EvaluateFunction(*f, defined, x);
        if (!defined || (view.LogY && v <= 0))
            continue;
        TTracePosition e;
        e.ItemIndex = itemIndex;
        e.Member = member;
        e.Function = f;
        e.Defined = true;
        const QString xPart = f->WholeNumbers ? SpacedMinus(FixedText(x, 0)) : SpacedMinus(FixedText(x, a.Decimals));
        const QString yPart = SpacedMinus(FixedText(v, a.Decimals));
        e.Text = view.LeftToRight
            ? QStringLiteral(" ") + f->Name + QStringLiteral(":(") + xPart + QStringLiteral("; ") + yPart
                + QStringLiteral(")")
            : QStringLiteral(" ") + f->Name + QStringLiteral(":)") + xPart + QStringLiteral("; ") + yPart
                + QStringLiteral("(");
        e.Parameters = TraceParameterLines(*f, member);
        if (view.LogY)
            v = std::log(v);
        // From here on v is the logarithm on a logarithmic axis. The printed text was made before
        // that, and Value serves sorting and placing only.
        e.Value = v;
        e.Width = LabelTextWidth(e.Text, e.Parameters, textWidth) + 4 + metrics.LineHeight + metrics.LabelOffset;
        e.Height = static_cast<int>(e.Parameters.size()) * metrics.LineHeight + metrics.LabelHeight + 1;
        e.PointY = RoundToPixel(m.YScale * v + m.YOffset);
        // Places the label with its lower edge at the point, then keeps it between 0 and the
        // bottom margin; the outer max gives the top edge priority for a label taller than the
        // space.
        e.Top = std::max(0, std::min(RoundToPixel(m.YScale * v + m.YOffset - e.Height), bottom - e.Height));
        e.DotColumn = f->WholeNumbers ? RoundToPixel(m.XScale * x + m.XOffset) : a.Column;
        labels.Width = std::max(labels.Width, e.Width);
        labels.Entries.push_back(std::move(e));
    }
    labels.LeftOfPoint = labels.Column + labels.Width > view.Width;
    labels.Left = labels.LeftOfPoint ? labels.Column - labels.Width + metrics.LabelOffset
                                     : labels.Column - metrics.LabelOffset;
    // A stable sort keeps graphs with equal values in document order, so their labels do not swap
    // places from one mouse move to the next.
    std::stable_sort(labels.Entries.begin(), labels.Entries.end(),
        [](const TTracePosition& p, const TTracePosition& q) { return p.Value > q.Value; });
    StackTraceLabels(labels.Entries, bottom);
    return labels;
}

// Index order is taken as the order from top to bottom, so the entries must already be sorted.
// LowestTop is the sum of the heights above a label and HighestTop the bottom minus its own height
// and those below. With bottom = 100 and two labels of height 30 at 50 and 55, the upward pass
// lifts the first to 40, and sharing the overlap then gives 33 and 62.
void StackTraceLabels(std::vector<TTracePosition>& entries, int bottom)
{
    int running = 0;
    for (TTracePosition& e : entries) {
        e.LowestTop = running;
        e.Top = std::max(e.Top, running);
        running += e.Height;
    }
    running = bottom;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        it->HighestTop = running - it->Height;
        it->Top = std::min(it->Top, it->HighestTop);
        running -= it->Height;
    }
    if (running <= 0)
        return; // they do not fit: the upward pass has the last word
    for (int pass = 0; pass < 3; ++pass) {
        bool overlapped = false;
        for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
            TTracePosition& a = entries[i];
            TTracePosition& b = entries[i + 1];
            // Half the overlap for each neighbour. A single pixel halves to 0 and counts as no
            // overlap.
            int overlap = (a.Top + a.Height - b.Top) / 2;
            if (overlap <= 0)
                continue;
            overlapped = true;
            const int room = a.Top - a.LowestTop;
            // When the upper label cannot rise by its half, it takes the room it has and the lower
            // one takes the rest: a half of 7 with 3 pixels of room moves them by 3 up and 11
            // down.
            if (room < overlap) {
                a.Top -= room;
                overlap = 2 * overlap - room;
            } else {
                a.Top -= overlap;
            }
            b.Top += overlap;
        }
        if (!overlapped)
            break;
    }
}

void PaintAllFunctionsLabels(QPainter& canvas, const TTraceLabels& labels, const TTraceMetrics& metrics)
{
    canvas.save();
    for (const TTracePosition& e : labels.Entries) {
        const int height = labels.LeftOfPoint ? e.Height - 4 : e.Height;
        // Left edge and width are shared so the boxes line up, while each entry keeps its own dot
        // column, which differs for whole-number formulas.
        PaintLabelBox(canvas, e.DotColumn, e.PointY, labels.Left, e.Top, labels.Width, height, labels.LeftOfPoint,
            e.Top + e.Height / 4 + 2, e.Text, e.Parameters, e.Top + 4, metrics);
    }
    canvas.restore();
}

std::optional<TAxisPoint> MarkedPoint(Extended x, Extended y, bool logX, bool logY)
{
    if (x == NoValue || y == NoValue || !std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;
    // Tested before the logarithms are taken, so ln is never asked for zero or a negative number.
    if ((logX && x <= 0) || (logY && y <= 0))
        return std::nullopt;
    return TAxisPoint{logX ? std::log(x) : x, logY ? std::log(y) : y};
}

// Expects axis coordinates as MarkedPoint returns them; no logarithm is taken here. A point at
// pixel 100 with radius 3 gives a box from 97 to 103, so the point is its exact centre.
QRect MarkerBox(Extended x, Extended y, const TAxesMapping& mapping, int radius)
{
    const int left = RoundToPixel(mapping.XScale * x + mapping.XOffset) - radius;
    const int top = RoundToPixel(mapping.YScale * y + mapping.YOffset) - radius;
    return QRect(left, top, 2 * radius + 1, 2 * radius + 1);
}

void PaintMarker(QPainter& canvas, const QRect& box, TColor colour)
{
    canvas.save();
    const QColor c = ColorFromTColor(colour);
    canvas.setPen(QPen(c, 1));
    canvas.setBrush(c);
    // The one-pixel outline reaches one pixel beyond the rectangle's size, so one less in each
    // direction keeps the ellipse inside the box.
    canvas.drawEllipse(QRect(box.left(), box.top(), box.width() - 1, box.height() - 1));
    canvas.restore();
}

// Both formulas follow the slider mode of the curve, not their own as in SetTraceParameters, so
// x(t) and y(t) use values for the same graph. A missing formula is skipped.
void SetCurveParameters(tkromme& curve, int member)
{
    for (tfunctie* f : {curve.XFormula.get(), curve.YFormula.get()}) {
        if (!f)
            continue;
        for (int i = 0; i < f->ParameterCount(); ++i)
            f->Compiled.SetConstant(i + 1, f->Parameters->Param(i).ValueFor(curve.SliderMode, member));
    }
}

namespace {

Extended CurveCoordinate(const tfunctie* f, Extended t, bool& defined)
{
    defined = false;
    if (!f)
        return NoValue;
    const Extended v = EvaluateFunction(*f, defined, t);
    // An undefined result is replaced by NoValue, whatever number the evaluation returned.
    return defined ? v : NoValue;
}

} // namespace

TCurveValues ComputeCurveValues(tkromme& curve, Extended t)
{
    // The divisor 2e-5 below is twice this step and has to change along with it.
    constexpr Extended h = 1e-5L;
    SetCurveParameters(curve, 0);
    TCurveValues v;
    v.T = t;
    bool dx = false, dy = false;
    v.X = CurveCoordinate(curve.XFormula.get(), t, dx);
    v.Y = CurveCoordinate(curve.YFormula.get(), t, dy);
    if (dx) {
        bool a = false, b = false;
        const Extended hi = CurveCoordinate(curve.XFormula.get(), t + h, a);
        const Extended lo = CurveCoordinate(curve.XFormula.get(), t - h, b);
        // Both neighbours must have a value. For x(t) = sqrt(t) at t = 0 the point t - h has none,
        // so X is 0 while dx/dt stays missing.
        if (a && b)
            v.DxDt = (hi - lo) / 2e-5L;
    }
    if (dy) {
        bool a = false, b = false;
        const Extended hi = CurveCoordinate(curve.YFormula.get(), t + h, a);
        const Extended lo = CurveCoordinate(curve.YFormula.get(), t - h, b);
        if (a && b)
            v.DyDt = (hi - lo) / 2e-5L;
    }
    // The slope is the quotient of the two derivatives: 3 and 2 give 1.5. Where dx/dt is
    // practically zero, as on a vertical tangent, it stays NoValue instead of becoming a huge
    // number.
    if (dx && dy && v.DxDt != NoValue && v.DyDt != NoValue && std::fabs(v.DxDt) > 1e-10L)
        v.DyDx = v.DyDt / v.DxDt;
    return v;
}

void CurvePointAt(tkromme& curve, Extended t, Extended& x, Extended& y)
{
    SetCurveParameters(curve, 0);
    bool dx = false, dy = false;
    x = CurveCoordinate(curve.XFormula.get(), t, dx);
    // y is not evaluated when x is missing, since a point needs both coordinates.
    y = dx ? CurveCoordinate(curve.YFormula.get(), t, dy) : NoValue;
    if (!dx || !dy) {
        x = NoValue;
        y = NoValue;
    }
}
