// Questions about a graph document's items as a whole: automatic bounds, the default
// name of a new formula, counting graphs and family members, and keeping slider
// parameters of the same name equal across items.
#include <algorithm>
#include <cmath>
#include <utility>

#include "formula/numbertext.h"
#include "plotting/functielijst.h"

namespace {

// A damaged or absurd count must not make a loop run for ever.
int MemberCount(std::int32_t graphCount)
{
    return std::clamp<std::int32_t>(graphCount, 0, tfunctie::MaxGraphCount);
}

// A curve in slider mode has one member, whose parameters take their slider values; otherwise
// GraphCount decides.
int CurveMembers(const tkromme& c)
{
    return c.SliderMode ? 1 : MemberCount(c.GraphCount);
}

// The lowest and highest value seen.
struct TRangeCollector {
    // The bounds start crossed, so Low <= High holds only once a value was counted; ComputeYRange
    // uses that to notice an empty result.
    Extended Low = NoValue;
    Extended High = -NoValue;
    void Count(Extended v)
    {
        // Two separate tests, because the first value has to become both High and Low. NaN fails
        // both and is left out.
        if (v > High)
            High = v;
        if (v < Low)
            Low = v;
    }
};

// Evaluating members writes parameter values into the constants; the document keeps
// the values it had, so that ranging leaves no trace in a saved file.
class TConstantsGuard {
public:
    explicit TConstantsGuard(tfunctie& f) : f_(f), saved_(f.Compiled.Constants) {}
    ~TConstantsGuard() { f_.Compiled.Constants = std::move(saved_); }
    TConstantsGuard(const TConstantsGuard&) = delete;
    TConstantsGuard& operator=(const TConstantsGuard&) = delete;

private:
    tfunctie& f_;
    tgetalarray saved_;
};

// Counts the stored points of a table first, then 101 samples across xMin..xMax, for each member
// of the family.
void CountFormula(tfunctie& f, Extended xMin, Extended xMax, TRangeCollector& range)
{
    const TConstantsGuard guard(f);
    const int members = f.SliderMode ? 1 : MemberCount(f.GetCurveCount());
    const bool table = IsTableFunction(f);
    for (int m = 0; m < members; ++m) {
        if (table) {
            const tgetalarray& c = f.Compiled.Constants;
            const std::size_t count = static_cast<std::size_t>(std::max(f.Compiled.ConstantCount, 0));
            // Points lie as x, y pairs from index 1: with ConstantCount 4 the pairs are (1, 2) and
            // (3, 4), and an odd constant at the end is skipped. The second test keeps i + 1
            // inside the array when the count is larger than it.
            for (std::size_t i = 1; i + 1 <= count && i + 1 < c.size(); i += 2) {
                const Extended x = c[i], y = c[i + 1];
                if (x != NoValue && y != NoValue && xMin <= x && x <= xMax)
                    range.Count(y);
            }
        }
        if (f.ParameterCount() > 0)
            f.SetParameterConstants(m);
        for (int k = 0; k <= 100; ++k) {
            // Weights instead of a running sum, so both ends are hit without drift: k = 0 gives
            // xMax, k = 100 gives xMin, and for 0..5 k = 40 gives 3.
            const Extended x = xMin * k / 100 + xMax * (100 - k) / 100;
            bool defined = false;
            const Extended y = EvaluateFunction(f, defined, x);
            if (defined)
                range.Count(y);
        }
    }
}

// Only y(t) matters for the vertical bounds, so x(t) is not evaluated; the whole run of t counts,
// also where the curve lies outside the x bounds.
void CountCurve(tkromme& c, TRangeCollector& range)
{
    tfunctie* y = c.YFormula.get();
    if (!y)
        return;
    const TConstantsGuard guard(*y);
    const int members = CurveMembers(c);
    for (int m = 0; m < members; ++m) {
        for (int i = 0; i < y->ParameterCount(); ++i)
            y->Compiled.SetConstant(i + 1, y->Parameters->Param(i).ValueFor(c.SliderMode, m));
        for (int k = 0; k <= 50; ++k) {
            const Extended t = c.TMin * k / 50 + c.TMax * (50 - k) / 50;
            bool defined = false;
            const Extended v = EvaluateFunction(*y, defined, t);
            if (defined)
                range.Count(v);
        }
    }
}

// The parameters of an item, by name and value (a curve's from both its formulas).
std::vector<std::pair<QString, tparam>> SliderParametersOf(const TGraphItem& item)
{
    // Holds copies, so adopting cannot change the values being handed out. It stays empty for an
    // item not in slider mode; a name in both formulas of a curve is listed twice, y(t) last.
    std::vector<std::pair<QString, tparam>> list;
    auto add = [&list](const tfunctie* f) {
        if (f && f->Parameters)
            for (int i = 0; i < f->Parameters->Count(); ++i)
                list.emplace_back(f->Parameters->Name(i), f->Parameters->Param(i));
    };
    if (const tfunctie* f = item.Function()) {
        if (f->SliderMode)
            add(f);
    } else if (const tkromme* c = item.Curve(); c && c->SliderMode) {
        add(c->XFormula.get());
        add(c->YFormula.get());
    }
    return list;
}

void AdoptInto(const TGraphItem& target, const QString& name, const tparam& value)
{
    if (tfunctie* f = target.Function())
        f->AdoptParameter(value, name);
    else if (tkromme* c = target.Curve())
        CopyParameterToCurve(*c, value, name);
}

} // namespace

void CopyParameterToCurve(tkromme& curve, const tparam& source, const QString& name)
{
    // A curve outside slider mode keeps its values; in a slider curve a name it lacks is skipped,
    // not added.
    if (!curve.SliderMode)
        return;
    // Both formulas: a name used in x(t) and y(t) is one parameter of the curve.
    for (tfunctie* f : {curve.XFormula.get(), curve.YFormula.get()})
        if (f && f->Parameters)
            if (tparam* p = f->Parameters->Find(name))
                p->TakeSlider(source);
}

void tfunctielijst::ComputeAutoRange(bool increaseMode, tfunctie* F, Extended step)
{
    if (!Axes)
        return;
    t_assen& a = *Axes;
    // An empty text marks a bound as automatic; a typed bound keeps its value.
    const bool xMinAuto = a.XMinText.isEmpty();
    const bool xMaxAuto = a.XMaxText.isEmpty();
    // The x bounds come first because the y range is sampled between them. Beside one typed bound
    // the window is 5 wide: XMax = 3 with an automatic XMin gives -2.
    if (xMinAuto && xMaxAuto) {
        a.XMin = 0;
        a.XMax = 5;
    } else if (xMinAuto) {
        a.XMin = a.XMax - 5;
    } else if (xMaxAuto) {
        a.XMax = a.XMin + 5;
    }

    const bool yMinAuto = a.YMinText.isEmpty();
    const bool yMaxAuto = a.YMaxText.isEmpty();
    Extended lo = a.YMin, hi = a.YMax;
    ComputeYRange(yMinAuto, yMaxAuto, a.XMin, a.XMax, lo, hi);

    if (increaseMode && F) {
        if (step == NoValue)
            step = 1;
        Extended lowest = lo, highest = hi;
        // Keeps zero in view with a margin of a tenth: 2..10 becomes -1..10, and -10..-2 becomes
        // -10..1.
        if (!(lowest < -0.1L * highest))
            lowest = -0.1L * highest;
        if (!(highest > -0.1L * lowest))
            highest = -0.1L * lowest;
        // A step that makes no progress would never end the walk.
        constexpr int MaxSteps = 100000;
        if (step > 0 && std::isfinite(step)) {
            Extended x = std::trunc(a.XMin);
            // With XMin 0, XMax 5 and step 1 the walk takes x = 0, 1, 2, 3. The test x + step > x
            // fails once the step is lost in the rounding of a very large x.
            for (int n = 0; n < MaxSteps && x + step < a.XMax && x + step > x; ++n) {
                bool defined = false;
                const Extended f0 = EvaluateFunction(*F, defined, x);
                if (defined) {
                    // A difference counts only when F is defined at both ends, so gaps in its
                    // domain are passed over.
                    const Extended f1 = EvaluateFunction(*F, defined, x + step);
                    if (defined) {
                        const Extended d = f1 - f0;
                        if (d > highest)
                            highest = d;
                        if (d < lowest)
                            lowest = d;
                    }
                }
                x += step;
            }
        }
        if (yMinAuto)
            lo = lowest;
        if (yMaxAuto)
            hi = highest;
        if (lo >= hi)
            hi = lo + 1;
    }
    a.YMin = lo;
    a.YMax = hi;
}

void tfunctielijst::ComputeYRange(bool yMinAuto, bool yMaxAuto, Extended xMin, Extended xMax, Extended& yMin,
    Extended& yMax)
{
    if (!yMinAuto && !yMaxAuto)
        return;
    TRangeCollector range;
    for (TGraphItem& item : items_) {
        if (tfunctie* f = item.Function())
            CountFormula(*f, xMin, xMax, range);
        else if (tkromme* c = item.Curve())
            CountCurve(*c, range);
    }
    Extended low = range.Low, high = range.High;
    // Widens by a tenth on either side; the second line already uses the new low, so 0..10 becomes
    // -1..11.1. With no value counted the x bounds serve instead.
    if (low <= high) {
        low = low - 0.1L * (high - low);
        high = high + 0.1L * (high - low);
    } else {
        low = xMin;
        high = xMax;
    }
    // A constant formula would give an axis without length: all values 3 give 2..4, and all values
    // 2.5 give 1..3.
    if (std::fabs(high - low) < 1e-10L) {
        high = RoundHalfEven(high) + 1;
        low = high - 2;
    }
    if (yMinAuto && yMaxAuto) {
        yMin = low;
        yMax = high;
    } else if (yMinAuto) {
        // The typed bound wins: when the values lie on its wrong side, the free one is placed 1
        // away from it.
        yMin = low < yMax ? low : yMax - 1;
    } else {
        yMax = yMin < high ? high : yMin + 1;
    }
}

QString tfunctielijst::NextFunctionName() const
{
    auto upper = [](char16_t c) -> char16_t { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
    // One past the highest first letter in use, whatever its case: "f" and "C" give "G". Gaps are
    // not filled.
    char16_t candidate = u'A';
    for (const TGraphItem& item : items_) {
        const tfunctie* f = item.Function();
        if (!f || f->Name.isEmpty())
            continue;
        const char16_t first = f->Name.at(0).unicode();
        // Adding 1 to 0xFFFF would wrap to 0.
        if (first == 0xFFFF)
            continue;
        if (upper(first) >= candidate)
            candidate = upper(char16_t(first + 1));
    }
    if (candidate <= u'Z')
        return QString(QChar(candidate));

    auto used = [this](const QString& name) {
        return std::any_of(items_.begin(), items_.end(),
            [&name](const TGraphItem& item) { return item.IsFunction() && item.Function()->Name == name; });
    };
    // Two letters from "AB" to "ZZ", the first that no formula has.
    for (int k = 1; k < 26 * 26; ++k) {
        const QString name = QString(QChar(char16_t(u'A' + k / 26))) + QChar(char16_t(u'A' + k % 26));
        if (!used(name))
            return name;
    }
    for (int k = 1;; ++k) {
        const QString name = QStringLiteral("F%1").arg(k);
        if (!used(name))
            return name;
    }
}

int tfunctielijst::CountGraphs()
{
    int total = 0;
    for (const TGraphItem& item : items_)
        if (const tfunctie* f = item.Function(); f && f->Visible)
            total += f->GetCurveCount();
    // GraphTotal is as fresh as the last call; showing or hiding a formula does not update it
    // here.
    GraphTotal = total;
    return total;
}

// Graphs are numbered through the visible formulas in list order, a family taking one number per
// member. With counts 1 and 3, index 2 makes total 4 and gives member 2 - (4 - 3) = 1 of the
// second formula. On a null result itemIndex and member are left untouched.
tfunctie* tfunctielijst::GraphAt(int graphIndex, int& itemIndex, int& member) const
{
    if (graphIndex < 0)
        return nullptr;
    int total = 0;
    for (int i = 0; i < Count(); ++i) {
        tfunctie* f = Function(i);
        if (!f || !f->Visible)
            continue;
        const int count = f->GetCurveCount();
        total += count;
        if (graphIndex < total) {
            itemIndex = i;
            member = graphIndex - (total - count);
            return f;
        }
    }
    return nullptr;
}

int tfunctielijst::MaxParameterCount() const
{
    int most = 0;
    for (const TGraphItem& item : items_)
        if (const tfunctie* f = item.Function(); f && f->Visible)
            most = std::max(most, f->ParameterCount());
    return most;
}

int tfunctielijst::CurveGraphCount() const
{
    int total = 0;
    for (const TGraphItem& item : items_)
        if (const tkromme* c = item.Curve(); c && c->Visible)
            total += CurveMembers(*c);
    return total;
}

// A formula with the name wins at once, even when it stands after a curve; otherwise the last
// curve that has it counts, x(t) before y(t). The caller gets a copy, or null.
std::unique_ptr<tparam> tfunctielijst::FindParameter(const QString& name) const
{
    std::unique_ptr<tparam> found;
    for (const TGraphItem& item : items_) {
        if (const tfunctie* f = item.Function()) {
            if (f->Parameters)
                if (const tparam* p = f->Parameters->Find(name))
                    return std::make_unique<tparam>(*p);
        } else if (const tkromme* c = item.Curve()) {
            for (const tfunctie* g : {c->XFormula.get(), c->YFormula.get()}) {
                if (g && g->Parameters)
                    if (const tparam* p = g->Parameters->Find(name)) {
                        found = std::make_unique<tparam>(*p);
                        break;
                    }
            }
        }
    }
    return found;
}

void tfunctielijst::ShareParametersFrom(int source, int firstTarget)
{
    const auto parameters = SliderParametersOf(Item(source));
    for (const auto& [name, value] : parameters)
        for (int j = std::max(firstTarget, 0); j < Count(); ++j)
            if (j != source)
                AdoptInto(Item(j), name, value);
}

void tfunctielijst::SyncParameters(int itemIndex)
{
    // A place outside the list is ignored, so the curve overload can pass on a failed search.
    if (itemIndex >= 0 && itemIndex < Count())
        ShareParametersFrom(itemIndex, 0);
}

void tfunctielijst::SyncParameters(const tfunctie& item)
{
    const int index = IndexOf(&item);
    if (index >= 0) {
        SyncParameters(index);
        return;
    }
    // A formula that is not (yet) an item: its sliders still go to every item.
    if (!item.SliderMode || !item.Parameters)
        return;
    for (int i = 0; i < item.Parameters->Count(); ++i) {
        const tparam value = item.Parameters->Param(i);
        for (const TGraphItem& target : items_)
            AdoptInto(target, item.Parameters->Name(i), value);
    }
}

void tfunctielijst::SyncParameters(const tkromme& item)
{
    SyncParameters(IndexOf(&item));
}

void tfunctielijst::SyncAllParameters()
{
    // Sharing only with later items lets the earliest slider item set a name: item 0 gives its
    // value to 1 and 2, and item 1 then passes on what it took. The last item has none after it.
    for (int i = 0; i + 1 < Count(); ++i)
        if (Item(i).InSliderMode())
            ShareParametersFrom(i, i + 1);
}
