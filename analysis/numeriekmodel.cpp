/*
 * Builds the iteration as a chain of points in which the Y of one is the X of the next, so a step
 * needs only the last point. Start must succeed before Step can add anything; Recompute replays
 * the chain at its present length. A value that could not be formed travels as NoValue and is
 * shown as asterisks. The zoom and time axis functions keep no state.
 */
#include "analysis/numeriekmodel.h"

#include "formula/functie.h"
#include "formula/numbertext.h"
#include "plotting/zoomrect.h"

namespace {
Extended Apply(const tfunctie& f, Extended x, bool& defined)
{
    defined = true;
    const Extended y = EvaluateFunction(f, defined, x);
    if (!defined)
        return NoValue;
    return y;
}
} // namespace

bool TWebIteration::Start(const tfunctie& f, Extended u0)
{
    Points.clear();
    bool defined = false;
    const Extended y = Apply(f, u0, defined);
    if (!defined)
        return false;
    Points.push_back({u0, y});
    return true;
}

bool TWebIteration::Step(const tfunctie& f)
{
    // A last point without Y ends the chain, so calling again after a failure adds nothing.
    if (Points.empty() || !Points.back().Complete())
        return false;
    const Extended x = Points.back().Y;
    bool defined = false;
    const Extended y = Apply(f, x, defined);
    Points.push_back({x, y});
    return defined;
}

void TWebIteration::Recompute(const tfunctie& f, Extended u0)
{
    // Read before the clear: the length is all that is kept of the old chain.
    const std::size_t count = Points.size();
    Points.clear();
    Extended u = u0;
    bool going = true;
    for (std::size_t k = 0; k < count; ++k) {
        if (!going) {
            Points.push_back({});
            continue;
        }
        bool defined = false;
        const Extended next = Apply(f, u, defined);
        Points.push_back({u, next});
        going = defined;
        u = next;
    }
}

QString TWebIteration::FailureMessage() const
{
    const TIterationPoint last = Points.empty() ? TIterationPoint{} : Points.back();
    return QStringLiteral("De berekeningen kunnen niet meer worden uitgevoerd in het punt (%1 ; %2)")
        .arg(IterationValueText(last.X), IterationValueText(last.Y));
}

QString IterationValueText(Extended v)
{
    return v < NoValue ? FormatValue(-1, v) : QStringLiteral("***");
}

TWebZoom WebZoom(const TViewBounds& box, const std::optional<TViewBounds>& rectangle, bool zoomOut)
{
    // Without a rectangle the middle half is taken: a range of 0 to 8 gives 2 to 6.
    TViewBounds inner = rectangle ? *rectangle
                                  : TViewBounds{(3 * box.XMin + box.XMax) / 4, (3 * box.XMax + box.XMin) / 4,
                                        (3 * box.YMin + box.YMax) / 4, (3 * box.YMax + box.YMin) / 4};
    TWebZoom out;
    // A rectangle of no size is refused before anything is divided by it.
    if (auto why = ZoomRefusal(inner, NoValue)) {
        out.Refusal = *why;
        return out;
    }
    const TViewBounds next = zoomOut ? ZoomedOutView(box, inner) : inner;
    if (auto why = ZoomRefusal(next)) {
        out.Refusal = *why;
        return out;
    }
    out.View = next;
    return out;
}

int TimePlotMaximum(int count)
{
    // The division drops the remainder: 11 points give 15, and 15 points give 20.
    return count <= 10 ? 10 : (count / 5 + 1) * 5;
}
