/*
 * Reads, copies and writes parametric curves and keeps one sorted list over the parameters of
 * their two formulas. CreateFromStream fills in what older records lack, while SaveToStream writes
 * the newest layout, so a new field needs both of them and CreateCopy. The list holds a name, a
 * formula flag and an index instead of pointers, and ParameterAt turns an entry into the live
 * tparam. After a change to a formula's parameters CollectParameters has to run again, as loading
 * and copying do at their end.
 */
#include "plotting/kromme.h"

#include <algorithm>

#include "formula/stream.h"

tkromme::~tkromme() = default;

namespace {

// The t range of files before version 8: a whole defined function per end, of which
// only its text and value are kept.
void ReadOldRangeEnd(TStreamReader& stream, int version, QString& text, Extended& value)
{
    // The whole function is read although two of its values are kept, because the next field of
    // the record starts where it ends.
    const std::unique_ptr<tfunctie> end = tfunctie::CreateFromStream(stream, version);
    text = end->GetFormulaText().value_or(QString());
    value = end->Value;
}

} // namespace

std::unique_ptr<tkromme> tkromme::CreateFromStream(TStreamReader& stream, int version)
{
    auto curve = Create();
    curve->XFormula = tfunctie::CreateFromStream(stream, version);
    curve->YFormula = tfunctie::CreateFromStream(stream, version);
    if (version >= 8) {
        curve->TMinText = ReadShortString(stream);
        curve->TMin = stream.readExtended();
        curve->TMaxText = ReadShortString(stream);
        curve->TMax = stream.readExtended();
    } else {
        ReadOldRangeEnd(stream, version, curve->TMinText, curve->TMin);
        ReadOldRangeEnd(stream, version, curve->TMaxText, curve->TMax);
    }
    if (version >= 23) {
        curve->SliderMode = stream.readBool();
        // As for a formula family: a damaged count must not make a window draw
        // billions of graphs.
        curve->GraphCount = std::clamp<std::int32_t>(stream.readInt32(), 0, tfunctie::MaxGraphCount);
        curve->OneColour = stream.readBool();
    } else {
        // Records before version 23 stand for one graph; OneColour becomes false here, unlike the
        // true of a newly made curve.
        curve->SliderMode = true;
        curve->GraphCount = 1;
        curve->OneColour = false;
    }
    curve->LineWidth = version >= 27 ? stream.readInt32() : -1;

    // Visibility comes from XFormula for every version, the colours from version 30 on; a curve
    // from an older record keeps 0 for both colours.
    curve->Visible = curve->XFormula->Visible;
    if (version >= 30) {
        curve->OwnColour = curve->XFormula->OwnColour;
        curve->DrawColour = curve->XFormula->DrawColour;
    }
    curve->CollectParameters();
    return curve;
}

std::unique_ptr<tkromme> tkromme::CreateCopy(const tkromme& source)
{
    auto curve = Create();
    if (source.XFormula)
        curve->XFormula = tfunctie::CreateCopy(*source.XFormula);
    if (source.YFormula)
        curve->YFormula = tfunctie::CreateCopy(*source.YFormula);
    curve->TMin = source.TMin;
    curve->TMax = source.TMax;
    curve->TMinText = source.TMinText;
    curve->TMaxText = source.TMaxText;
    curve->Visible = source.Visible;
    curve->SliderMode = source.SliderMode;
    curve->GraphCount = source.GraphCount;
    curve->OneColour = source.OneColour;
    curve->OwnColour = source.OwnColour;
    curve->DrawColour = source.DrawColour;
    curve->LineWidth = source.LineWidth;
    // The list is rebuilt from the copied formulas, so its indices fit them even when the source's
    // list was out of date.
    curve->CollectParameters();
    return curve;
}

void tkromme::SaveToStream(TStreamWriter& stream)
{
    // A curve that never had its formulas still writes a readable record.
    if (!XFormula)
        XFormula = tfunctie::CreateFromText(QString());
    if (!YFormula)
        YFormula = tfunctie::CreateFromText(QString());
    XFormula->OwnColour = OwnColour;
    XFormula->DrawColour = DrawColour;
    XFormula->Visible = Visible;
    XFormula->SaveToStream(stream);
    YFormula->SaveToStream(stream);
    WriteShortString(stream, TMinText);
    stream.writeExtended(TMin);
    WriteShortString(stream, TMaxText);
    stream.writeExtended(TMax);
    stream.writeBool(SliderMode);
    stream.writeInt32(GraphCount);
    stream.writeBool(OneColour);
    stream.writeInt32(LineWidth);
}

// With b and a in XFormula and A in YFormula the list becomes a (X, index 1), A (Y, index 0), b
// (X, index 0).
void tkromme::CollectParameters()
{
    Parameters.clear();
    const auto add = [this](const tfunctie* f, bool inY) {
        if (!f || !f->Parameters)
            return;
        for (int i = 0; i < f->Parameters->Count(); ++i)
            Parameters.push_back(TCurveParameter{f->Parameters->Name(i), inY, i});
    };
    add(XFormula.get(), false);
    add(YFormula.get(), true);
    // The sort must be stable: equal names keep the order of adding, which IndexOfParameter relies
    // on to find X's entry first.
    std::stable_sort(Parameters.begin(), Parameters.end(), [](const TCurveParameter& a, const TCurveParameter& b) {
        return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
    });
}

tparam* tkromme::ParameterAt(int i) const
{
    if (i < 0 || i >= ParameterCount())
        return nullptr;
    const TCurveParameter& p = Parameters[static_cast<std::size_t>(i)];
    const tfunctie* f = p.InYFormula ? YFormula.get() : XFormula.get();
    // The index is tested before the name is read; the name test then catches a list that is long
    // enough but has another parameter in this place.
    if (!f || !f->Parameters || p.Index >= f->Parameters->Count()
        || f->Parameters->Name(p.Index).compare(p.Name, Qt::CaseInsensitive) != 0)
        return nullptr;
    return &f->Parameters->Param(p.Index);
}

int tkromme::IndexOfParameter(const QString& name) const
{
    for (int i = 0; i < ParameterCount(); ++i)
        if (Parameters[static_cast<std::size_t>(i)].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void tkromme::TakeParameterValues(const TParamList& params)
{
    if (!SliderMode)
        return;
    for (int i = 0; i < ParameterCount(); ++i) {
        const tparam* source = params.Find(Parameters[static_cast<std::size_t>(i)].Name);
        if (!source)
            continue;
        // The entry is the formula's own parameter, so this sets it in its formula.
        if (tparam* p = ParameterAt(i))
            p->TakeSlider(*source);
    }
}
