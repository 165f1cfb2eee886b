/*
 * Keeps the start and step of the value table and turns a table cell into a point. InUse is the
 * working copy: stepping, zooming, rounding and restoring change it, and keep() then writes it
 * back to the record that CurveActive selects, so CurveActive has to be right before such a
 * change. A start of NoValue means that no start has been chosen yet; bepaalstartwaarden fills it
 * in, and until then the changing methods do nothing. The free functions at the end hold no state
 * and decide about cells, deletion and typed line widths.
 */
#include "graphwindow/listwindowtable.h"

#include <cmath>

#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numbertext.h"
#include "graphwindow/trace.h"
#include "plotting/functielijst.h"
#include "plotting/kromme.h"
#include "plotting/ticks.h"

namespace {

// A NaN start counts as missing too, because the comparison is then false.
bool hasStart(const TValueTableStart& t)
{
    return std::fabs(t.Start) < NoValue;
}

// Formats x and parses the text again, so that the result equals the number as shown: 0.126 with 2
// decimals becomes 0.13. If the text cannot be read, x itself is returned.
Extended readBack(Extended x, int decimals)
{
    Extended v = x;
    QString message;
    return TextToValue(FixedText(x, decimals), v, message) ? v : x;
}

} // namespace

void TListTableState::Reset()
{
    for (TValueTableStart* t : {&FormulaRecord, &CurveRecord, &InUse}) {
        *t = TValueTableStart();
        t->Start = NoValue;
    }
}

void TListTableState::TakeKind(bool curve)
{
    CurveActive = curve;
    // CurveActive must be set first, since KindRecord() chooses by it.
    InUse = KindRecord();
}

void TListTableState::bepaalstartwaarden(const tfunctielijst& document, int activeIndex)
{
    if (activeIndex < 0 || activeIndex >= document.Count())
        return;
    CurveActive = document.IsCurve(activeIndex);
    TValueTableStart& record = KindRecord();
    if (!hasStart(record)) {
        Extended lo = 0, hi = 5;
        if (const tkromme* c = document.Curve(activeIndex)) {
            lo = c->TMin;
            hi = c->TMax;
        } else if (document.Axes) {
            lo = document.Axes->XMin;
            hi = document.Axes->XMax;
        }
        TTickList ticks;
        if (RangeUsable(lo, hi))
            FillAutoTicks(ticks, lo, hi);
        // Without ticks the lower bound serves as start if it is finite and below NoValue,
        // otherwise 0.
        record.Start = ticks.empty() ? (std::isfinite(lo) && std::fabs(lo) < NoValue ? lo : 0) : ticks[0].Value;
        record.Step = 1;
        if (ticks.size() >= 2) {
            const Extended d = ticks[1].Value - ticks[0].Value;
            // Both bounds are exclusive. Ticks at -4 and -2 give d = 2 and so a step of 1; ticks
            // at 0 and 10 give a step of 10.
            record.Step = 0.3L < d && d < 5 ? 1 : d;
        }
    }
    InUse = record;
    // The decimals are set on the copy, so keep() is needed to bring them into the kind's record
    // as well.
    SetValueTableDecimals(InUse);
    keep();
}

void TListTableState::RoundAndKeep()
{
    if (!hasStart(InUse))
        return;
    InUse.Start = readBack(InUse.Start, InUse.Decimals);
    const Extended step = readBack(InUse.Step, InUse.StepDecimals);
    // A step that rounds to zero is dropped and the old one stays, because with a zero step each
    // row would show the same x.
    if (step != 0)
        InUse.Step = step;
    keep();
}

void TListTableState::Step(int steps)
{
    if (!hasStart(InUse))
        return;
    InUse.Start += steps * InUse.Step;
    keep();
}

bool TListTableState::ZoomAt(int r, bool finer)
{
    if (!hasStart(InUse))
        return false;
    TValueTableStart& t = InUse;
    if (finer) {
        if (!FinerTableStep(t, r))
            return false;
    } else {
        Extended coarser = 0;
        if (!CoarserTableStep(t.Step, coarser))
            return false;
        // Row r shows Start + (r - 1) * Step, and that value must not move. With Start 0, Step 1,
        // r 4 and a coarser step of 2, the new start is 0 + 3 - 6 = -3, and row 4 still shows -3 +
        // 3 * 2 = 3. Step may be overwritten only after this line.
        t.Start = t.Start + (r - 1) * t.Step - (r - 1) * coarser;
        t.Step = coarser;
    }
    // The decimals follow the new step either way, or a finer step would be rounded
    // back to the old one.
    SetValueTableDecimals(t);
    keep();
    return true;
}

void TListTableState::Original()
{
    const Extended start = CurveActive ? CurveTableStartValue : TableStartValue;
    const Extended step = CurveActive ? CurveTableStepValue : TableStepValue;
    const bool confirmed = std::fabs(start) < NoValue && std::fabs(step) < NoValue && step != 0;
    if (confirmed && (start != InUse.Start || step != InUse.Step)) {
        InUse.Start = start;
        InUse.Step = step;
        SetValueTableDecimals(InUse);
        keep();
        return;
    }
    // Reached when nothing usable was confirmed or the table already stands at the confirmed
    // values. This clears the records of both kinds, so bepaalstartwaarden must run before the
    // table has a start again.
    Reset();
}

TTablePoint TablePointAt(tfunctielijst& document, int activeIndex, const TValueTableStart& t, int row, int column)
{
    TTablePoint p;
    if (activeIndex < 0 || activeIndex >= document.Count() || !hasStart(t))
        return p;
    Extended x = t.Start + row * t.Step;
    // Adding steps can leave a tiny remainder where 0 is meant, as with -0.3 + 3 * 0.1; it is
    // snapped to exactly 0.
    if (std::fabs(x) <= 1e-15L)
        x = 0;
    if (tfunctie* f = document.Function(activeIndex)) {
        p.X = x;
        if (!f->Visible)
            return p;
        // The member's parameters have to be in place before the evaluation below.
        SetTraceParameters(*f, std::max(column, 0));
        bool defined = false;
        const Extended y = EvaluateFunction(*f, defined, x);
        p.Y = defined ? y : NoValue;
        return p;
    }
    tkromme* c = document.Curve(activeIndex);
    if (!c || !c->Visible || x < c->TMin || x > c->TMax)
        return p;
    CurvePointAt(*c, x, p.X, p.Y);
    return p;
}

TDeleteKind DeleteKindFor(const tfunctielijst& document, int activeIndex)
{
    if (activeIndex < 0 || activeIndex >= document.Count())
        return TDeleteKind::Nothing;
    if (document.IsCurve(activeIndex))
        return TDeleteKind::Curve;
    const tfunctie* f = document.Function(activeIndex);
    // Tested before the table check, so a table that another function refers to gives the warning
    // and not the delete question.
    if (f->Referenced)
        return TDeleteKind::InUse;
    return IsTableFunction(*f) ? TDeleteKind::Table : TDeleteKind::Formula;
}

QString DeleteQuestion(TDeleteKind kind)
{
    switch (kind) {
    case TDeleteKind::InUse:
        return ListMessage::InUse;
    case TDeleteKind::Table:
        return ListMessage::DeleteTable;
    case TDeleteKind::Formula:
        return ListMessage::DeleteFormula;
    case TDeleteKind::Curve:
        return ListMessage::DeleteCurve;
    case TDeleteKind::Nothing:
        break;
    }
    return QString();
}

std::optional<int> LineWidthFromText(const QString& text)
{
    bool ok = false;
    const int w = text.trimmed().toInt(&ok);
    // "12", "0" and "2.5" are all refused; blanks around a digit are accepted.
    if (!ok || w < 1 || w > 9)
        return std::nullopt;
    return w;
}
