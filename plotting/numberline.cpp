/*
 * Divides a number line into ticks and paints it, and paints an arrowhead along a slope.
 * AutoDivide picks First, Step and Divisions; Draw and LabelWidth then walk the ticks as First + k
 * * Step. With EqualParts set, those two first recompute First and Step from Divisions, replacing
 * what AutoDivide stored. Draw also leaves the measured TextHeight behind, which a vertical
 * AutoDivide reads.
 */
#include "plotting/numberline.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QPainter>

#include "formula/globals.h"
#include "formula/numbertext.h"
#include "formula/painting.h"
#include "plotting/ticks.h"

namespace {

constexpr int MaxNumberLineTicks = 10001;
constexpr int LoopLimit = 10000;

QFont enlargedFont(QFont font)
{
    if (LetterSizeOffset == 0)
        return font;
    // A font sized in pixels reports a point size of -1, hence the second branch; the minimum of 1
    // keeps a negative offset from giving an invalid size.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(std::max(1.0, font.pointSizeF() + LetterSizeOffset));
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, font.pixelSize() + LetterSizeOffset));
    return font;
}

void textOut(QPainter& p, int x, int y, const QString& s)
{
    // drawText takes the baseline, so adding the ascent makes y the top of the text.
    p.drawText(x, y + QFontMetrics(p.font(), p.device()).ascent(), s);
}

int roundInt(Extended x)
{
    const Extended r = RoundHalfEven(x);
    // Written as a negation so that NaN lands here too; both bounds keep the cast within int.
    if (!(r > -2e9L))
        return -2000000000;
    return r > 2e9L ? 2000000000 : static_cast<int>(r);
}

} // namespace

QString t_as::TickLabel(Extended value)
{
    // Adding steps can leave a tiny remainder where zero is meant, which would otherwise be
    // printed as a number.
    if (std::fabs(value) < 1e-11L)
        return QStringLiteral("0");
    return FormatValueBrief(DigitCount, value);
}

void t_as::applyEqualParts()
{
    if (!EqualParts)
        return;
    // Min 0, Max 10 and 4 divisions give steps of 2.5; without divisions Step is 0, avoiding a
    // division by zero.
    Step = Divisions > 0 ? (Max - Min) / Divisions : 0;
    First = Min;
}

int t_as::tickCount() const { return std::clamp(Divisions + 1, 0, MaxNumberLineTicks); }

void t_as::AutoDivide(QPainter& canvas, bool retry)
{
    if (!RangeUsable(Min, Max)) {
        First = Min;
        Step = 0;
        Divisions = 0;
        return;
    }
    const Extended r = Max - Min;
    int desired = 5;
    int unitStepLimit = 10;
    const QFontMetrics fm(canvas.font(), canvas.device());
    for (;;) {
        Extended first = Min;
        // Whole-number ticks for a moderate range, starting above Min: 2 to 8 gives First 3 and
        // Divisions 5. The limit shrinks each pass, so a range of 9 keeps step 1 for two passes
        // only.
        if (4 <= r && r < unitStepLimit + 1 && std::fabs(Max) < 99) {
            Step = 1;
            first = std::trunc(Min) + 1;
        } else if (Min <= 0 && 0 <= Max) {
            // With zero in range, the step is chosen on the longer side of zero, with its share of
            // the wanted ticks, so that zero itself is a tick.
            Extended f = Max / r, shareFirst;
            if (f > 0.5L)
                MakeNiceTicks(roundInt(desired * f), 0, Max, shareFirst, Step);
            else {
                f = 1 - f;
                MakeNiceTicks(roundInt(desired * f), Min, 0, shareFirst, Step);
            }
            first = 0;
            // Walks down from zero to the lowest tick clearly above Min: for -10 to 30 with step 5
            // it stops at -5.
            for (int i = 0; first - Step >= Min + 0.001L * r && i < LoopLimit; ++i)
                first -= Step;
        } else {
            MakeNiceTicks(desired, Min, Max, first, Step);
        }
        First = first;
        Divisions = Step > 0 ? std::clamp(roundInt(std::trunc((Max - First) / Step)), 0, MaxNumberLineTicks - 1) : 0;

        bool fits = true;
        if (Horizontal) {
            // Each label gets an equal share of the width: 300 pixels with 5 divisions allow 50
            // per label.
            const int spacing = roundInt(static_cast<Extended>(X2 - X1) / (Divisions + 1));
            Extended v = First;
            for (int i = 0; v < Max - 0.001L * r && i < MaxNumberLineTicks; ++i, v += Step)
                if (fm.horizontalAdvance(TickLabel(v)) > spacing) {
                    fits = false;
                    break;
                }
        } else if (Divisions > 0) {
            fits = TextHeight < static_cast<Extended>(Y2 - Y1) / Divisions;
        }
        // Five passes at most, as desired falls from 5 to 0; the last division tried stays even if
        // its labels do not fit.
        --desired;
        --unitStepLimit;
        // Below one wanted tick the step table only offers denser steps again.
        if (fits || unitStepLimit <= 2 || !retry || desired < 1)
            return;
    }
}

int t_as::LabelWidth(QPainter& canvas)
{
    applyEqualParts();
    const QFontMetrics fm(enlargedFont(canvas.font()), canvas.device());
    int widest = 0;
    for (int k = 0; k < tickCount(); ++k)
        widest = std::max(widest, fm.horizontalAdvance(TickLabel(First + k * Step)));
    return widest + fm.horizontalAdvance(QStringLiteral("hh"));
}

void t_as::Draw(QPainter& c, bool drawLine, bool withLabels, const QString& caption)
{
    c.save();
    c.setFont(enlargedFont(c.font()));
    const QFontMetrics fm(c.font(), c.device());
    TextHeight = fm.height();
    if (drawLine)
        c.drawLine(X1, Y1, X2, Y2);
    applyEqualParts();
    const Extended r = Max - Min;
    QString lastLabel;
    if (std::isfinite(r) && r != 0 && std::isfinite(Step)) {
        if (Horizontal) {
            const Extended p0 = EqualParts ? X1 : X1 + (First - Min) / r * (X2 - X1);
            const Extended dp = Step / r * (X2 - X1);
            int lastP = -X1, prevWidth = 0;
            for (int k = 0; k < tickCount(); ++k) {
                // Computed from k instead of accumulated, so rounding errors do not add up along
                // the line.
                const int p = roundInt(p0 + k * dp);
                if (p > X2)
                    break;
                c.drawLine(p, Y1 + 2, p, Y1);
                if (withLabels) {
                    const QString s = TickLabel(First + k * Step);
                    const int w = fm.horizontalAdvance(s);
                    // The label is drawn only if half of both widths fits between the ticks with 4
                    // pixels to spare: two widths of 30 need more than 34. The tick mark stays
                    // regardless.
                    if ((prevWidth + w) / 2 < p - lastP - 4) {
                        textOut(c, p - w / 2, Y1 + 4, s);
                        lastP = p;
                    }
                    prevWidth = w;
                    lastLabel = s;
                }
            }
        } else {
            const Extended p0 = EqualParts ? Y2 : Y2 - (First - Min) / r * (Y2 - Y1);
            // Pixel rows grow downwards, so ticks climb from Y2: 0 to 10 on rows 20 to 220 with
            // step 2.5 moves 50 rows up each time.
            const Extended dp = -Step / r * (Y2 - Y1);
            for (int k = 0; k < tickCount(); ++k) {
                const int p = roundInt(p0 + k * dp);
                if (p < Y1)
                    break;
                c.drawLine(X1 - 2, p, X1, p);
                if (withLabels) {
                    const QString s = TickLabel(First + k * Step);
                    textOut(c, X1 - fm.horizontalAdvance(s) - 7, p - TextHeight / 2, s);
                    lastLabel = s;
                }
            }
        }
    }
    if (withLabels && !caption.isEmpty()) {
        const int w = fm.horizontalAdvance(caption);
        if (Horizontal)
            textOut(c, X2 - w, Y1 + TextHeight + 5, caption);
        else
            TextOutRotated(c, X2 - fm.horizontalAdvance(lastLabel) - fm.horizontalAdvance(QStringLiteral("hh")) - 10,
                Y1 + w, 90, caption);
    }
    c.restore();
}

void ttriangle::UpdatePosition()
{
    PixelX = RoundToPixel(Mapping.XScale * X + Mapping.XOffset);
    PixelY = RoundToPixel(Mapping.YScale * Y + Mapping.YOffset);
}

void ttriangle::Draw(QPainter& c)
{
    // Done before the visibility test, so PixelX and PixelY are current even for a hidden marker.
    UpdatePosition();
    if (!Visible)
        return;
    // The slope's direction in pixel space.
    const Extended theta = std::atan(Slope * Mapping.YScale / Mapping.XScale);
    // A 0/0 ratio gives NaN and draws nothing, while an infinite one still yields a vertical
    // arrow.
    if (!std::isfinite(theta))
        return;
    // Bounded so that the multiplication by 4 below cannot overflow.
    const Extended size = std::clamp(Size, -100000, 100000);
    int dx = roundInt(std::cos(theta) * size);
    int dy = roundInt(std::sin(theta) * size);
    if (Forward) {
        dx = dx * 4 / 3;
        dy = dy * 4 / 3;
    } else {
        dx = dx * 4 / -3;
        dy = dy * 4 / -3;
    }
    // The base is centred on the point and half as wide as the arrow is long: Size 15 at slope 0
    // gives a tip 20 pixels away and base corners 5 pixels to either side.
    const QPoint arrow[] = {{PixelX, PixelY}, {PixelX + dy / 4, PixelY - dx / 4}, {PixelX + dx, PixelY + dy},
        {PixelX - dy / 4, PixelY + dx / 4}};
    c.save();
    c.setPen(QPen(Qt::black, 1));
    c.setBrush(ColorFromTColor(clLime));
    c.drawPolygon(arrow, 4);
    c.restore();
}
