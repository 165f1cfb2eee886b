#pragma once
// The picture of the graph window, without the window: axes, the increase diagram of
// one formula, every formula, table and curve of the document with its family
// members in their colours, and the text boxes, drawn into an image.
#include <array>

#include <QFont>
#include <QImage>

#include "formula/extended.h"
#include "formula/painting.h"
#include "plotting/axes.h"

class tfunctie;
class tfunctielijst;

// The bounds a picture shows.
struct TViewBounds {
    Extended XMin = -5, XMax = 5, YMin = -5, YMax = 5;
    bool operator==(const TViewBounds&) const = default;
};

// The colours handed to the members of families, rebuilt before each drawing.
struct TFamilyPalette {
    std::array<TColor, 16> Colours{};
    int Count = 0;
    void Append(TColor colour)
    {
        if (Count < static_cast<int>(Colours.size()))
            Colours[static_cast<std::size_t>(Count++)] = colour;
    }
    TColor At(int member) const { return Colours[static_cast<std::size_t>(member % Count)]; }
};

// Gives every item its draw colour (its own, or the shared colour of its place) and
// builds the family palette.
void vulkleuren(tfunctielijst& document, TFamilyPalette& palette);

struct TGraphPictureSettings {
    bool LogX = false; // the checks of the two log items
    bool LogY = false;
    // The increase diagram of `IncreaseFunction` (null: none).
    tfunctie* IncreaseFunction = nullptr;
    bool Lampposts = false; // posts with a dot instead of bars
    int DotRadius = 3;
    QFont Font{QStringLiteral("Arial")}; // the paint box's font; axis texts grow with LetterSizeOffset
};

struct TGraphPictureResult {
    TAxesMapping Mapping;
    TAxesPlacement Placement;
    bool AxesDrawn = false;
    Extended TraceStep = 0; // a tenth of the x tick step (0 with fewer than two ticks)
    int TraceDecimals = 2;
};

// A logarithmic axis needs a positive range: a lower bound at or below 0 becomes a
// fiftieth of the upper one, and an upper bound at or below 0 switches the axis off.
void CorrectLogarithmicView(TViewBounds& view, bool& logX, bool& logY);

// Draws the whole picture into `image` (which keeps its size): white, axes, the
// increase diagram, the items in list order, the text boxes. `view` is the view
// after CorrectLogarithmicView.
TGraphPictureResult DrawGraphPicture(QImage& image, tfunctielijst& document, const TViewBounds& view,
    const TGraphPictureSettings& settings, TFamilyPalette& palette);

// The increase diagram alone, over the pictures's linear mapping: for whole x in the
// view a dot at f(x) and a bar (or a post) of f(x + 1) - f(x). At most `maxColumns`
// whole numbers are visited: a view holding more gets no diagram, since its bars
// would be narrower than a pixel.
void DrawIncreaseDiagram(QPainter& canvas, tfunctie& f, const TViewBounds& view, const TAxesMapping& mapping,
    bool lampposts, int dotRadius, int maxColumns);
