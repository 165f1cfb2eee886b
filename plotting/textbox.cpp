#include "plotting/textbox.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QPainter>

#include "formula/numbertext.h"
#include "formula/stream.h"
#include "plotting/axes.h"

// ---------------------------------------------------------------------------------
// Font record

namespace {

constexpr std::int32_t KnownStyleBits = TTextFont::Bold | TTextFont::Italic | TTextFont::Underline
    | TTextFont::StrikeOut;
// Heights beyond this are damage or a joke; painting them would take ages.
constexpr int MaxPixelSize = 1000;
constexpr int DefaultPixelSize = 11;

} // namespace

QFont TTextFont::ToQFont() const
{
    QFont font(Name);
    int pixels = DefaultPixelSize;
    if (Height < 0)
        pixels = Height < -MaxPixelSize ? MaxPixelSize : -Height;
    else if (Height > 0) // a cell height holds the internal leading above the characters
        pixels = static_cast<int>(std::lround(std::min<double>(Height, MaxPixelSize) * 0.87));
    font.setPixelSize(std::max(pixels, 1));
    font.setBold((Style & Bold) != 0);
    font.setItalic((Style & Italic) != 0);
    font.setUnderline((Style & Underline) != 0);
    font.setStrikeOut((Style & StrikeOut) != 0);
    if (FontPitch == PitchFixed) {
        font.setFixedPitch(true);
        font.setStyleHint(QFont::Monospace);
    }
    return font;
}

TTextFont ReadFontRecord(TStreamReader& stream)
{
    TTextFont font;
    font.Name = ReadShortString(stream);
    font.Style = stream.readInt32() & KnownStyleBits;
    font.Height = stream.readInt32();
    const std::int32_t pitch = stream.readInt32();
    font.FontPitch = (pitch >= TTextFont::PitchDefault && pitch <= TTextFont::PitchFixed) ? pitch
                                                                                           : TTextFont::PitchDefault;
    font.Colour = stream.readInt32();
    return font;
}

void WriteFontRecord(TStreamWriter& stream, const TTextFont& font)
{
    WriteShortString(stream, font.Name);
    stream.writeInt32(font.Style & KnownStyleBits);
    stream.writeInt32(font.Height);
    stream.writeInt32(font.FontPitch);
    stream.writeInt32(font.Colour);
}

// ---------------------------------------------------------------------------------
// ttextbox

ttextbox::~ttextbox() = default;

std::unique_ptr<ttextbox> ttextbox::CreateCopy(const ttextbox& source)
{
    auto box = Create();
    box->Lines = source.Lines;
    box->Font = source.Font;
    box->BoxRect = source.BoxRect;
    box->Transparent = source.Transparent;
    box->BackColour = source.BackColour;
    box->BorderWidth = source.BorderWidth;
    box->BorderColour = source.BorderColour;
    box->WorldX = source.WorldX;
    box->WorldY = source.WorldY;
    box->Relative = source.Relative;
    box->Alignment = source.Alignment;
    box->RelX = source.RelX;
    box->RelY = source.RelY;
    box->AnchorX = source.AnchorX;
    box->AnchorY = source.AnchorY;
    box->OffLeft = source.OffLeft;
    return box;
}

namespace {

// A stored offset beyond this many ten-thousandths (or pixels) lands on the pixel
// clamp for any picture at least one pixel wide, so nothing is lost by reading it
// into this range; the anchor arithmetic (negating RelX) then never overflows.
constexpr std::int32_t MaxStoredOffset = 16000 * 10000;

std::int32_t ReadOffset(TStreamReader& stream)
{
    return std::clamp(stream.readInt32(), -MaxStoredOffset, MaxStoredOffset);
}

} // namespace

std::unique_ptr<ttextbox> ttextbox::CreateFromStream(TStreamReader& stream, int version)
{
    auto box = Create();
    if (version >= 22)
        box->Lines = ReadStringList(stream);
    else
        box->Lines = QStringList{ReadShortString(stream)};
    box->Font = ReadFontRecord(stream);
    box->RelX = ReadOffset(stream);
    box->RelY = ReadOffset(stream);
    box->Transparent = stream.readBool();
    box->BackColour = stream.readInt32();
    box->WorldX = stream.readExtended();
    box->WorldY = stream.readExtended();
    box->Relative = stream.readBool();
    box->Alignment = stream.readInt32();
    box->BorderWidth = stream.readInt32();
    box->BorderColour = stream.readInt32();
    return box;
}

void ttextbox::SaveToStream(TStreamWriter& stream) const
{
    WriteStringList(stream, Lines);
    WriteFontRecord(stream, Font);
    stream.writeInt32(RelX);
    stream.writeInt32(RelY);
    stream.writeBool(Transparent);
    stream.writeInt32(BackColour);
    stream.writeExtended(WorldX);
    stream.writeExtended(WorldY);
    stream.writeBool(Relative);
    stream.writeInt32(Alignment);
    stream.writeInt32(BorderWidth);
    stream.writeInt32(BorderColour);
}

namespace {

// Pixels are kept where RoundToPixel keeps world points, so box arithmetic never
// overflows whatever a file holds.
int ClampPixel(std::int64_t v)
{
    return static_cast<int>(std::clamp<std::int64_t>(v, -16000, 16000));
}

// The anchor as the ten-thousandths of the picture that RelX/RelY store.
std::int32_t FractionOf(int pixels, int size)
{
    return static_cast<std::int32_t>(RoundHalfEven(static_cast<Extended>(pixels) / size * 10000));
}

Extended LogOrNoValue(Extended v)
{
    return v > 0 ? std::log(v) : NoValue;
}

} // namespace

void ttextbox::StoreRelativePlace(int anchorX, int anchorY, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    const std::int32_t fx = FractionOf(anchorX, width);
    // RelX = 0 would read back as the pixel form, RelY then as pixels.
    RelX = -std::max<std::int32_t>(fx, 1);
    OffLeft = fx < 0 ? -fx : 0;
    RelY = FractionOf(anchorY, height);
}

void ttextbox::Draw(QPainter& canvas, int width, int height, const TAxesMapping& mapping, bool logX, bool logY)
{
    // Without area there is nothing to place the box on, and the relative anchor
    // would divide by zero.
    if (width <= 0 || height <= 0)
        return;

    canvas.save();
    const QFont font = Font.ToQFont();
    canvas.setFont(font);
    const QFontMetrics metrics(font, canvas.device());

    int widest = 0;
    for (const QString& line : Lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const int lineHeight = metrics.height();
    const int w = ClampPixel(std::int64_t(widest) + 10);
    const int h = ClampPixel(std::int64_t(Lines.size()) * lineHeight + 10);

    if (Relative && RelX < 0) {
        const std::int32_t fraction = OffLeft > 0 ? OffLeft : -RelX;
        AnchorX = RoundToPixel(static_cast<Extended>(fraction) / 10000 * width * (OffLeft > 0 ? -1 : 1));
        AnchorY = RoundToPixel(static_cast<Extended>(RelY) / 10000 * height);
    } else {
        if (Relative) {
            AnchorX = ClampPixel(RelX);
            AnchorY = ClampPixel(RelY);
        } else {
            const Extended x = logX ? LogOrNoValue(WorldX) : WorldX;
            const Extended y = logY ? LogOrNoValue(WorldY) : WorldY;
            AnchorX = RoundToPixel(mapping.XScale * x + mapping.XOffset);
            AnchorY = RoundToPixel(mapping.YScale * y + mapping.YOffset);
        }
        // From now on the box is stored relatively, so switching a world-placed box
        // to relative placement keeps it where it is.
        StoreRelativePlace(AnchorX, AnchorY, width, height);
    }

    switch (Alignment) {
    case 0:
        BoxRect = {AnchorX, AnchorY - h, AnchorX + w, AnchorY};
        break;
    case 1:
        BoxRect = {AnchorX - w / 2, AnchorY - h / 2, AnchorX + w / 2, AnchorY + h / 2};
        break;
    case 2:
        BoxRect = {AnchorX - w, AnchorY, AnchorX, AnchorY + h};
        break;
    default:
        break;
    }

    if (!Transparent) {
        // A frame of width 0 is drawn in the background colour, so none shows.
        QPen pen(ColorFromTColor(BorderWidth == 0 ? BackColour : BorderColour, Qt::black));
        pen.setWidth(std::clamp<std::int32_t>(BorderWidth, 0, 100));
        pen.setJoinStyle(Qt::MiterJoin);
        canvas.setPen(pen);
        canvas.setBrush(ColorFromTColor(BackColour, Qt::white));
        // The platform rectangle covers Left..Right-1 and Top..Bottom-1.
        canvas.drawRect(QRect(BoxRect.Left, BoxRect.Top, BoxRect.Right - BoxRect.Left - 1,
            BoxRect.Bottom - BoxRect.Top - 1));
    }

    if (Alignment >= 0 && Alignment <= 2) {
        canvas.setBackgroundMode(Qt::TransparentMode);
        canvas.setPen(Font.TextColour());
        for (qsizetype i = 0; i < Lines.size(); ++i) {
            const std::int64_t top = std::int64_t(BoxRect.Top) + 5 + i * lineHeight;
            if (top > height)
                break; // the rest lies below the picture
            const QString& line = Lines[i];
            const int textWidth = metrics.horizontalAdvance(line);
            int left = BoxRect.Left + 5;
            if (Alignment == 1)
                left = (BoxRect.Left + BoxRect.Right - textWidth) / 2;
            else if (Alignment == 2)
                left = BoxRect.Right - textWidth - 5;
            canvas.drawText(left, static_cast<int>(top) + metrics.ascent(), line);
        }
    }
    canvas.restore();
}

ttextbox* TextBoxAt(const TTextBoxList* boxes, int x, int y)
{
    if (!boxes)
        return nullptr;
    for (const auto& box : *boxes)
        if (box && box->Contains(x, y))
            return box.get();
    return nullptr;
}
