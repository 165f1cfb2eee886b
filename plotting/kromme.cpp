#include "plotting/kromme.h"

#include <algorithm>

#include "formula/stream.h"

tkromme::~tkromme() = default;

namespace {
// A bound of the older layout: a whole function record whose text and value stand
// for the bound.
void readOldBound(TStreamReader& stream, int version, QString& text, Extended& value)
{
    const auto f = tfunctie::CreateFromStream(stream, version);
    text = f->GetFormulaText().value_or(QString());
    value = f->Value;
}
} // namespace

std::unique_ptr<tkromme> tkromme::CreateFromStream(TStreamReader& stream, int version)
{
    auto c = std::make_unique<tkromme>();
    c->XFormula = tfunctie::CreateFromStream(stream, version);
    c->YFormula = tfunctie::CreateFromStream(stream, version);
    if (version >= 8) {
        c->TMinText = ReadShortString(stream);
        c->TMin = stream.readExtended();
        c->TMaxText = ReadShortString(stream);
        c->TMax = stream.readExtended();
    } else {
        readOldBound(stream, version, c->TMinText, c->TMin);
        readOldBound(stream, version, c->TMaxText, c->TMax);
    }
    if (version >= 23) {
        c->SliderMode = stream.readBool();
        c->GraphCount = stream.readInt32();
        c->OneColour = stream.readBool();
    } else {
        c->SliderMode = true;
        c->GraphCount = 1;
        c->OneColour = false;
    }
    c->LineWidth = version >= 27 ? stream.readInt32() : -1;
    c->Visible = c->XFormula->Visible;
    if (version >= 30) {
        c->OwnColour = c->XFormula->OwnColour;
        c->DrawColour = c->XFormula->DrawColour;
    }
    c->CollectParameters();
    return c;
}

std::unique_ptr<tkromme> tkromme::CreateCopy(const tkromme& source)
{
    auto c = std::make_unique<tkromme>();
    if (source.XFormula)
        c->XFormula = tfunctie::CreateCopy(*source.XFormula);
    if (source.YFormula)
        c->YFormula = tfunctie::CreateCopy(*source.YFormula);
    c->TMin = source.TMin;
    c->TMax = source.TMax;
    c->TMinText = source.TMinText;
    c->TMaxText = source.TMaxText;
    c->Visible = source.Visible;
    c->SliderMode = source.SliderMode;
    c->GraphCount = source.GraphCount;
    c->OneColour = source.OneColour;
    c->OwnColour = source.OwnColour;
    c->DrawColour = source.DrawColour;
    c->LineWidth = source.LineWidth;
    c->CollectParameters();
    return c;
}

void tkromme::SaveToStream(TStreamWriter& stream)
{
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

void tkromme::CollectParameters()
{
    Parameters.clear();
    for (tfunctie* f : {XFormula.get(), YFormula.get()})
        if (f && f->Parameters)
            for (int i = 0; i < f->Parameters->Count(); ++i)
                Parameters.emplace_back(f->Parameters->Name(i), &f->Parameters->Param(i));
    std::stable_sort(Parameters.begin(), Parameters.end(),
        [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
}
