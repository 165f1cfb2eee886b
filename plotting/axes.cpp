/*
 * Makes, copies, loads and saves the settings of a graph's axes, and rounds coordinates to pixels.
 * Each bound is a pair, the text as typed and its number, and the two are stored together.
 * CreateFromStream also reads the layouts of older versions, while SaveToStream writes just the
 * newest one, so a change to the order of fields has to be made in both.
 */
#include "plotting/axes.h"

#include <algorithm>
#include <cmath>

#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numbertext.h"
#include "formula/profile.h"
#include "formula/stream.h"

namespace {

// Versions up to 6 kept each bound as a defined-function record: the bound's text
// is the function's formula, its value the function's value.
void ReadOldBoundRecord(TStreamReader& r, int version, QString& text, Extended& value)
{
    // The whole record is read although two values are kept, since the reader must end up at the
    // next bound. A record without formula text gives an empty text.
    const std::unique_ptr<tfunctie> f = tfunctie::CreateFromStream(r, version);
    text = f->GetFormulaText().value_or(QString());
    value = f->Value;
}

QString cutUnit(const QString& unit) { return unit.left(MaxUnitLength); }

void writeBound(TStreamWriter& w, const QString& text, Extended value)
{
    WriteShortString(w, text);
    w.writeExtended(value);
}

void readBound(TStreamReader& r, QString& text, Extended& value)
{
    text = ReadShortString(r);
    value = r.readExtended();
}

} // namespace

std::unique_ptr<t_assen> t_assen::Create()
{
    auto a = std::make_unique<t_assen>();
    if (const tinstelobject* p = CurrentProfile) {
        a->HorzName = p->xaxis;
        a->VertName = p->yaxis;
        a->HorzUnit = cutUnit(p->eenheidx);
        a->VertUnit = cutUnit(p->eenheidy);
        // Clamped first, since a wider int would change value, even sign, in the cast to 16 bits.
        a->PenWidth = static_cast<qint16>(std::clamp(p->dikteassen, -32768, 32767));
    }
    // Only the texts are set here; XMin and XMax are not computed from them.
    a->XMinText = QStringLiteral("0");
    a->XMaxText = QStringLiteral("5");
    a->HorzTickInterval = NoValue;
    a->VertTickInterval = NoValue;
    a->HorzTickOrigin = 0;
    a->VertTickOrigin = 0;
    a->GridStyle = gsLines;
    a->GridLinesAllowed = true;
    return a;
}

std::unique_ptr<t_assen> t_assen::CreateCopy(const t_assen& s)
{
    auto a = std::make_unique<t_assen>();
    // Copied field by field: a field without a line here keeps its starting value in the copy.
    a->LogX = s.LogX;
    a->LogY = s.LogY;
    a->ShowScrollBars = s.ShowScrollBars;
    a->SquareView = s.SquareView;
    a->XMinText = s.XMinText;
    a->XMaxText = s.XMaxText;
    a->YMinText = s.YMinText;
    a->YMaxText = s.YMaxText;
    a->XMin = s.XMin;
    a->XMax = s.XMax;
    a->YMin = s.YMin;
    a->YMax = s.YMax;
    a->HorzName = s.HorzName;
    a->VertName = s.VertName;
    a->ThirdName = s.ThirdName;
    a->HorzUnit = s.HorzUnit;
    a->VertUnit = s.VertUnit;
    a->HorzTickInterval = s.HorzTickInterval;
    a->VertTickInterval = s.VertTickInterval;
    a->HorzTickOrigin = s.HorzTickOrigin;
    a->VertTickOrigin = s.VertTickOrigin;
    a->UserTicks = s.UserTicks;
    a->PenWidth = s.PenWidth;
    a->HorzPiMode = s.HorzPiMode;
    a->VertPiMode = s.VertPiMode;
    a->HorzPiOverlap = s.HorzPiOverlap;
    a->VertPiOverlap = s.VertPiOverlap;
    a->GridStyle = s.GridStyle;
    // On in every copy, whatever the source has.
    a->GridLinesAllowed = true;
    return a;
}

std::unique_ptr<t_assen> t_assen::CreateFromBounds(const QString& yMinText, const QString& yMaxText,
    const QString& xMinText, const QString& xMaxText)
{
    auto a = Create();
    a->LogX = false;
    a->LogY = false;
    // Create may have filled the names from the profile; the units it took stay.
    a->HorzName.clear();
    a->VertName.clear();
    a->ThirdName.clear();
    a->FourthName.clear();
    QString message;
    auto parse = [&message](const QString& text, QString& storedText, Extended& value, Extended fallback,
                     bool replaceText) {
        storedText = text;
        // Unreadable text takes the fallback number. For x the text is replaced as well, so a bad
        // XMax gives 5 and "5"; for y the given text stays beside the number -10 or 10. The
        // message is dropped, so nothing is reported here.
        if (!TextToValue(text, value, message)) {
            value = fallback;
            if (replaceText)
                storedText = fallback < 0 ? DefaultText::Min5 : QStringLiteral("5");
        }
    };
    parse(yMinText, a->YMinText, a->YMin, -10, false);
    parse(yMaxText, a->YMaxText, a->YMax, 10, false);
    parse(xMinText, a->XMinText, a->XMin, -5, true);
    parse(xMaxText, a->XMaxText, a->XMax, 5, true);
    a->HorzTickInterval = NoValue;
    a->VertTickInterval = NoValue;
    a->UserTicks = false;
    a->ShowScrollBars = false;
    a->SquareView = false;
    a->GridStyle = gsLines;
    return a;
}

std::unique_ptr<t_assen> t_assen::CreateFromStream(TStreamReader& r, int version)
{
    auto a = std::make_unique<t_assen>();
    a->GridLinesAllowed = true;
    // The fields have no tags, so one read too many or too few shifts all that follows. A version
    // 12 stream, for example, has the scroll bar and square view flags, skips one int32, and gets
    // pen width 1, letter size 0 and gsLines without reading them.
    a->LogX = r.readBool();
    a->LogY = r.readBool();
    if (version >= 7) {
        readBound(r, a->XMinText, a->XMin);
        readBound(r, a->XMaxText, a->XMax);
        readBound(r, a->YMinText, a->YMin);
        readBound(r, a->YMaxText, a->YMax);
    } else {
        // Old files kept each bound as a defined function.
        ReadOldBoundRecord(r, version, a->XMinText, a->XMin);
        ReadOldBoundRecord(r, version, a->XMaxText, a->XMax);
        ReadOldBoundRecord(r, version, a->YMinText, a->YMin);
        ReadOldBoundRecord(r, version, a->YMaxText, a->YMax);
    }
    a->HorzName = ReadShortString(r);
    a->VertName = ReadShortString(r);
    a->Reserved1 = r.readExtended();
    a->Reserved2 = r.readExtended();
    a->HorzUnit = cutUnit(ReadShortString(r));
    a->VertUnit = cutUnit(ReadShortString(r));
    if (version >= 3) {
        a->ShowScrollBars = r.readBool();
        a->SquareView = r.readBool();
    }
    if (version >= 13) {
        a->UserTicks = r.readBool();
        // The four numbers are in the stream only when the flag is set; otherwise the fields keep
        // their starting values.
        if (a->UserTicks) {
            a->HorzTickInterval = r.readExtended();
            a->VertTickInterval = r.readExtended();
            a->HorzTickOrigin = r.readExtended();
            a->VertTickOrigin = r.readExtended();
        }
    } else if (version >= 11) {
        r.skip(4); // an int32 of those versions that nothing uses
    }
    if (version >= 17) {
        a->PenWidth = r.readInt16();
        a->LetterSize = r.readInt16();
    } else {
        a->PenWidth = 1;
        a->LetterSize = 0;
    }
    a->GridStyle = version >= 20 ? static_cast<TGridStyle>(r.readInt32()) : gsLines;
    if (version >= 24) {
        a->HorzPiMode = static_cast<TPiTickMode>(r.readInt32());
        a->VertPiMode = static_cast<TPiTickMode>(r.readInt32());
        a->HorzPiOverlap = static_cast<TPiTickOverlap>(r.readInt32());
        a->VertPiOverlap = static_cast<TPiTickOverlap>(r.readInt32());
    }
    return a;
}

void t_assen::SaveToStream(TStreamWriter& w)
{
    // LetterSize takes the current LetterSizeOffset at each save, so the method cannot be const.
    LetterSize = static_cast<qint16>(LetterSizeOffset);
    // No version number is written here; the reader must be given 24 or higher to take this layout
    // back in.
    w.writeBool(LogX);
    w.writeBool(LogY);
    writeBound(w, XMinText, XMin);
    writeBound(w, XMaxText, XMax);
    writeBound(w, YMinText, YMin);
    writeBound(w, YMaxText, YMax);
    WriteShortString(w, HorzName);
    WriteShortString(w, VertName);
    w.writeExtended(Reserved1);
    w.writeExtended(Reserved2);
    WriteShortString(w, HorzUnit);
    WriteShortString(w, VertUnit);
    w.writeBool(ShowScrollBars);
    w.writeBool(SquareView);
    w.writeBool(UserTicks);
    if (UserTicks) {
        w.writeExtended(HorzTickInterval);
        w.writeExtended(VertTickInterval);
        w.writeExtended(HorzTickOrigin);
        w.writeExtended(VertTickOrigin);
    }
    w.writeInt16(PenWidth);
    w.writeInt16(LetterSize);
    w.writeInt32(GridStyle);
    w.writeInt32(HorzPiMode);
    w.writeInt32(VertPiMode);
    w.writeInt32(HorzPiOverlap);
    w.writeInt32(VertPiOverlap);
}

void t_assen::AssignNames(const t_assen& s)
{
    // Bounds, ticks, ThirdName and FourthName stay as they are.
    HorzName = s.HorzName;
    VertName = s.VertName;
    HorzUnit = s.HorzUnit;
    VertUnit = s.VertUnit;
}

int RoundToPixel(Extended x)
{
    // NaN is tested by name because both comparisons would be false for it and its conversion to
    // int is undefined. The limits also catch infinities and keep the result well within int.
    // Between them 2.5 gives 2 and 3.5 gives 4.
    if (std::isnan(x) || x < -16000)
        return -16000;
    if (x > 16000)
        return 16000;
    // The processor rounds to nearest with halves to even (the mode the program never
    // changes), as RoundHalfEven does, without its library calls: a redraw rounds
    // hundreds of thousands of pixels. The whole number goes through double, exactly,
    // so the conversion needs no change of the rounding mode.
    return static_cast<int>(static_cast<double>(__builtin_rintl(x)));
}
