#pragma once
// Text boxes placed on a graph, either at a world point (they move with the axes) or
// relative to the picture (they stay put when the view changes); their record, the
// font record they use, drawing and hit testing.
#include <cstdint>
#include <memory>
#include <vector>

#include <QFont>
#include <QString>
#include <QStringList>

#include "formula/extended.h"
#include "formula/painting.h"

class QPainter;
class TStreamReader;
class TStreamWriter;
struct TAxesMapping;

// A font as documents store it: face name, style, platform height, pitch and colour.
// The stored values are kept as read, so a record written again is the same.
struct TTextFont {
    enum StyleBit : std::int32_t { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };
    enum Pitch : std::int32_t { PitchDefault = 0, PitchVariable = 1, PitchFixed = 2 };

    QString Name = QStringLiteral("Arial");
    std::int32_t Style = 0;   // sum of StyleBit values
    std::int32_t Height = -11; // negative: character height in pixels; positive: cell height
    std::int32_t FontPitch = PitchDefault;
    TColor Colour = clWindowText;

    // The font to paint with; absurd stored heights are kept within what a screen can show.
    QFont ToQFont() const;
    QColor TextColour() const { return ColorFromTColor(Colour); }
    bool operator==(const TTextFont&) const = default;
};

// Font record: name (short string), style bits, height, pitch, colour (int32 each).
// Style bits other than the four known ones and unknown pitches are dropped.
TTextFont ReadFontRecord(TStreamReader& stream);
void WriteFontRecord(TStreamWriter& stream, const TTextFont& font);

// A rectangle by its four edges, as the hit test reads it (both edges inside).
struct TPixelRect {
    std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Contains(int x, int y) const { return x >= Left && x <= Right && y >= Top && y <= Bottom; }
    bool operator==(const TPixelRect&) const = default;
};

class ttextbox {
public:
    ttextbox() = default;
    virtual ~ttextbox();
    ttextbox(const ttextbox&) = delete;
    ttextbox& operator=(const ttextbox&) = delete;

    static std::unique_ptr<ttextbox> Create() { return std::make_unique<ttextbox>(); }
    // A copy with its own lines and font and every other field of Source.
    static std::unique_ptr<ttextbox> CreateCopy(const ttextbox& source);
    // Reads one record of document version `version` (before 22 a single line);
    // fields not in the record are zero. Throws StreamError on a short record.
    static std::unique_ptr<ttextbox> CreateFromStream(TStreamReader& stream, int version);
    void SaveToStream(TStreamWriter& stream) const;

    // Places the box on a picture of width x height pixels and draws it. Updates
    // AnchorX/AnchorY and BoxRect, and stores the anchor relatively in RelX/RelY
    // from then on. On a picture without area the box is not drawn and keeps its
    // stored place. The painter's font, pen, brush and background mode are restored.
    void Draw(QPainter& canvas, int width, int height, const TAxesMapping& mapping, bool logX, bool logY);
    // Whether the pixel lies in the box as last drawn, edges included.
    bool Contains(int x, int y) const { return BoxRect.Contains(x, y); }
    // Stores the anchor pixel (anchorX, anchorY) of a picture of width x height
    // pixels as the relative place: RelX is never 0 or more afterwards, so the place
    // is not taken for pixels later; an anchor left of the picture, which the stored
    // form cannot hold, is kept in OffLeft (and stored at the left edge).
    void StoreRelativePlace(int anchorX, int anchorY, int width, int height);

    QStringList Lines;
    TTextFont Font;
    TPixelRect BoxRect; // not stored
    bool Transparent = false;
    TColor BackColour = clWhite;
    std::int32_t BorderWidth = 1;
    TColor BorderColour = clBlack;
    Extended WorldX = 0, WorldY = 0;
    bool Relative = true;
    std::int32_t Alignment = 1; // 0 left, 1 centred, 2 right
    // Relative anchor: RelX < 0 is minus the fraction of the width in ten-thousandths
    // and RelY the fraction of the height; RelX >= 0 are pixels (older files).
    std::int32_t RelX = 0, RelY = 0;
    // Not stored: with RelX < 0, how far the anchor lies left of the picture, in
    // ten-thousandths of its width (0: it does not).
    std::int32_t OffLeft = 0;
    std::int32_t AnchorX = 0, AnchorY = 0; // not stored
};

using TTextBoxList = std::vector<std::unique_ptr<ttextbox>>;

// The first box in list order whose last drawn rectangle holds the pixel; null when
// none (or no list).
ttextbox* TextBoxAt(const TTextBoxList* boxes, int x, int y);
