/*
 * Converts between life table values and pixels for the survival graphs, and decides which curve a
 * click means and where its labels go. SurvivalMapping fixes the scales, NearestCurve picks a kind
 * from an age and a percentage, and LaySurvivalLabels turns that kind into up to two boxes. The
 * values come from SurvivalValue, so the results follow the life table selected at that moment.
 */
#include "extra/lifechart.h"

#include <cmath>

#include <QFontMetrics>

#include "formula/numbertext.h"

namespace {
// Clamps before rounding so that the result fits an int even for values far outside the picture.
int Round(double v) { return int(std::lround(std::clamp(v, -16000.0, 16000.0))); }
} // namespace

int TSurvivalMapping::Px(Extended age) const { return Round(X0 + double(age) * Sx); }
int TSurvivalMapping::Py(Extended percent) const { return Round(double(PixelY(percent))); }
int TSurvivalMapping::AgeAt(int x) const { return Sx != 0 ? Round((x - X0) / Sx) : 0; }
Extended TSurvivalMapping::PercentAt(int y) const { return Sy != 0 ? (y - Base) / Sy : 0; }

TSurvivalMapping SurvivalMapping(int lineX, int right, int top, int base)
{
    TSurvivalMapping m;
    // Each of the ages 0 to 105 gets a strip of equal width, with its pixel in the middle. From
    // lineX 40 to right 570, Sx is 5 and X0 is 42.5, so age 10 lies at 92.5, drawn at 93, and
    // AgeAt(93) gives 10 again.
    m.Sx = double(right - lineX) / 106;
    m.X0 = lineX + m.Sx / 2;
    m.Sy = double(top - base) / 100;
    m.Base = base;
    return m;
}

int NearestCurve(const TSurvivalChoice& choice, int age, Extended percent)
{
    int selected = -1;
    Extended best = NoValue;
    for (int kind = 0; kind < 4; ++kind)
        for (int sex = 1; sex <= 2; ++sex) {
            if (!choice.Sexes[sex] || !choice.Kinds[kind])
                continue;
            const auto v = SurvivalValue(kind, sex, age, choice.MarginalAge);
            if (!v)
                continue;
            const Extended dist = (*v - percent) * (*v - percent);
            // Squared distances order the curves just as absolute ones would; the strict
            // comparison keeps the earlier curve on a tie.
            if (dist < best) {
                best = dist;
                selected = kind;
            }
        }
    return selected;
}

std::optional<TSurvivalLabels> LaySurvivalLabels(const QFontMetrics& fm, const TSurvivalChoice& choice, int kind,
    int x, const TSurvivalMapping& map, int h, int width, int height, int limit)
{
    const int age = map.AgeAt(x);
    // A negative kind is NearestCurve's answer when no curve was found.
    if (age < 0 || age > 104 || kind < 0)
        return std::nullopt;
    x = map.Px(age); // the labels snap to the age
    const auto men = choice.Sexes[1] ? SurvivalValue(kind, 1, age, choice.MarginalAge) : std::nullopt;
    const auto women = choice.Sexes[2] ? SurvivalValue(kind, 2, age, choice.MarginalAge) : std::nullopt;
    if (!men && !women)
        return std::nullopt;
    const auto text = [age](const char* who, std::optional<Extended> v) {
        // A missing value is written as 0 only so that the text can be measured; no label is made
        // from it.
        return QString::fromLatin1(who) + QStringLiteral(" (") + QString::number(age) + QStringLiteral(" ; ")
            + DecimalsText(v.value_or(0), 2) + QStringLiteral("%)");
    };
    const QString menText = text("Man", men), womenText = text("Vrouw", women);
    int w = std::max(fm.horizontalAdvance(menText), fm.horizontalAdvance(womenText)) + 2 * h;
    if (choice.Sexes[2])
        w = fm.horizontalAdvance(womenText) + 2 * h;
    const bool both = men && women;
    int tm = 0, tw = 0;
    if (men)
        tm = LabelTop(map.PixelY(*men), h, limit);
    if (women)
        tw = LabelTop(map.PixelY(*women), h, both ? limit - 2 * h : limit);
    // Boxes closer than 2h are pushed apart, away from the nearer picture edge. With h = 12 and
    // height 400, tops 80 (women) and 90 (men) move the men to 104; tops 280 and 290 move the
    // women up to 266.
    if (both && std::abs(tm - tw) < 2 * h) {
        const int middle = height / 2;
        if (tw < tm) {
            if (tm < middle)
                tm = tw + 2 * h;
            else
                tw = tm - 2 * h;
        } else {
            if (tw < middle)
                tw = tm + 2 * h;
            else
                tm = tw - 2 * h;
        }
    }
    TSurvivalLabels labels;
    // Only the box was shifted; the dot keeps the row of the real value.
    if (men)
        labels.Men = TSurvivalLabel{menText, PlaceLabelBox(x, LabelPointY(map.PixelY(*men), limit), tm, w, h, width)};
    if (women)
        labels.Women =
            TSurvivalLabel{womenText, PlaceLabelBox(x, LabelPointY(map.PixelY(*women), limit), tw, w, h, width)};
    return labels;
}
