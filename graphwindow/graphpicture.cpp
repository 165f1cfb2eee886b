/*
 * Draws the whole graph into an image: axes, optional increase diagram, formulas, curves and text
 * boxes, in that order, so later parts lie on top. vulkleuren first settles the colours, giving
 * single items their own and collecting the rest in the palette for family members. The axes then
 * yield the mapping from values to pixels that the later steps use, so without drawn axes no item
 * is drawn. Drawing writes into the document: colours, plot styles and parameter constants of its
 * items change along the way.
 */
#include "graphwindow/graphpicture.h"

#include <cmath>

#include <QPainter>

#include "formula/functie.h"
#include "graphwindow/memberdraw.h"
#include "formula/numbertext.h"
#include "graphwindow/graphglobals.h"
#include "formula/globals.h"
#include "plotting/compilefun.h"
#include "plotting/functielijst.h"
#include "plotting/kromme.h"
#include "plotting/plotfunction.h"
#include "plotting/textbox.h"

namespace {

bool IsFamily(const tfunctie& f)
{
    return f.GetCurveCount() > 1;
}

// In slider mode a curve counts as a single graph, whatever its GraphCount.
bool IsFamily(const tkromme& c)
{
    return !c.SliderMode && c.GraphCount > 1;
}

} // namespace

// Each place in the document owns a colour, repeating after 15, so item 15 gets the colour of item
// 0. An automatic family drawn in several colours passes its place colour to the palette, and the
// places beyond the last item add theirs. With a single formula, such a family and another single
// formula, the palette starts with clTeal, followed by the 12 colours of places 3 to 14.
void vulkleuren(tfunctielijst& document, TFamilyPalette& palette)
{
    palette.Count = 0;
    const int count = document.Count();
    for (int i = 0; i < count; ++i) {
        const TColor placeColour = FamilyColours[static_cast<std::size_t>(i % 15)];
        if (tfunctie* f = document.Function(i)) {
            if (f->OwnColour != tfunctie::AutomaticColour)
                f->DrawColour = f->OwnColour;
            else if (IsFamily(*f) && !f->OneColour)
                palette.Append(placeColour);
            else
                f->DrawColour = placeColour;
        } else if (tkromme* c = document.Curve(i)) {
            if (c->OwnColour != tfunctie::AutomaticColour)
                c->DrawColour = c->OwnColour;
            else if (IsFamily(*c) && !c->OneColour)
                palette.Append(placeColour);
            else
                c->DrawColour = placeColour;
        }
    }
    for (int n = count; n < 15; ++n)
        palette.Append(FamilyColours[static_cast<std::size_t>(n)]);
    // Fifteen or more items without such a family leave nothing over; black entries then keep the
    // palette from being empty.
    if (palette.Count == 0)
        for (int k = 0; k < 6; ++k)
            palette.Append(clBlack);
}

// Makes the bounds fit for a logarithm by changing the arguments in place. An axis without
// positive values loses its logarithmic scale; one that merely starts at or below 0 gets a new
// minimum, so -10 to 100 becomes 2 to 100.
void CorrectLogarithmicView(TViewBounds& view, bool& logX, bool& logY)
{
    if (logX) {
        if (view.XMax <= 0)
            logX = false;
        else if (view.XMin <= 0)
            view.XMin = view.XMax / 50;
    }
    if (logY) {
        if (view.YMax <= 0)
            logY = false;
        else if (view.YMin <= 0)
            view.YMin = view.YMax / 50;
    }
}

// For every whole x in view, draws a dot at f(x) and the increase d = f(x + 1) - f(x) as a bar
// from x to x + 1, or as a lamppost at x + 1. For f(x) = x² and x = 2 that is a dot at height 4
// and a bar from 0 up to 9 - 4 = 5. A family shows its first member only.
void DrawIncreaseDiagram(QPainter& canvas, tfunctie& f, const TViewBounds& view, const TAxesMapping& m,
    bool lampposts, int dotRadius, int maxColumns)
{
    if (!std::isfinite(static_cast<double>(view.XMin)) || !std::isfinite(static_cast<double>(view.XMax)))
        return;
    // trunc rounds towards zero: a view from -2.5 to 3.7 gives x = -2 to 3, six columns. The width
    // is tested against maxColumns while still an Extended, before the cast to int, and a view
    // that is too wide gets no diagram at all.
    const Extended first = std::trunc(view.XMin);
    const Extended last = std::trunc(view.XMax);
    if (last < first || last - first + 1 > maxColumns)
        return;
    f.SetParameterConstants(0);
    auto px = [&](Extended x) { return RoundToPixel(m.XScale * x + m.XOffset); };
    auto py = [&](Extended y) { return RoundToPixel(m.YScale * y + m.YOffset); };
    const int zero = RoundToPixel(m.YOffset);
    const QColor lime = ColorFromTColor(clLime), green = ColorFromTColor(clGreen);
    const QColor red = ColorFromTColor(clRed), purple = ColorFromTColor(clPurple);
    const int columns = static_cast<int>(last - first) + 1;
    for (int k = 0; k < columns; ++k) {
        const Extended x = first + k;
        bool defined = false;
        const Extended y = EvaluateFunction(f, defined, x);
        if (!defined)
            continue;
        bool defined2 = false;
        const Extended y2 = EvaluateFunction(f, defined2, x + 1);
        canvas.setPen(QPen(Qt::black));
        canvas.setBrush(Qt::black);
        canvas.drawEllipse(QPoint(px(x), py(y)), dotRadius, dotRadius);
        // The dot needs only f(x), so it is already drawn when f(x + 1) turns out to be undefined;
        // only the increase is left out.
        if (!defined2)
            continue;
        const Extended d = y2 - y;
        if (d > 0) {
            canvas.setBrush(lime);
            canvas.setPen(QPen(green));
        } else {
            canvas.setBrush(red);
            canvas.setPen(QPen(purple));
        }
        const int px1 = px(x + 1);
        if (lampposts) {
            canvas.drawLine(px1, zero, px1, py(d));
            canvas.drawEllipse(QPoint(px1, py(d)), dotRadius, dotRadius);
        } else {
            // The bar covers the pixels from x to x + 1 and from 0 to d, edges included.
            const int left = std::min(px(x), px1), right = std::max(px(x), px1);
            const int top = std::min(zero, py(d)), bottom = std::max(zero, py(d));
            // An increase of 0, or one too small to reach the next pixel, becomes a line, so that
            // the column still shows.
            if (left == right || top == bottom) {
                canvas.drawLine(left, top, right, bottom);
            } else {
                // A QRect made from two points includes both corners, whereas the outline of
                // drawRect reaches one pixel past its width. From left 10 to right 20 the fill
                // covers 11 pixels and the outline, given width 10, ends on pixel 20 too.
                canvas.fillRect(QRect(QPoint(left, top), QPoint(right, bottom)), canvas.brush());
                canvas.drawRect(QRect(left, top, right - left, bottom - top));
            }
        }
    }
    canvas.setBrush(Qt::white);
    canvas.setPen(QPen(Qt::black));
}

TGraphPictureResult DrawGraphPicture(QImage& image, tfunctielijst& document, const TViewBounds& view,
    const TGraphPictureSettings& settings, TFamilyPalette& palette)
{
    TGraphPictureResult result;
    // Comes before the early return, so the items get their colours even when nothing can be
    // drawn.
    vulkleuren(document, palette);
    const int width = image.width(), height = image.height();
    image.fill(Qt::white);
    if (width <= 0 || height <= 0 || !document.Axes)
        return result;
    t_assen& axes = *document.Axes;
    QPainter canvas(&image);
    canvas.setFont(settings.Font);
    canvas.setPen(QPen(Qt::black));
    canvas.setBrush(Qt::white);

    bool logXUsed = false, logYUsed = false;
    axes.ComputeTicks(width, height, view.XMin, view.XMax, view.YMin, view.YMax, settings.LogX, settings.LogY,
        logXUsed, logYUsed);
    result.AxesDrawn = axes.Draw(width, height, canvas, view.XMin, view.XMax, view.YMin, view.YMax, settings.LogX,
        settings.LogY, result.Mapping, result.Placement);
    const TAxesMapping& mapping = result.Mapping;
    const int leftMargin = result.Placement.LeftMargin, bottomMargin = result.Placement.BottomMargin;

    // The column limit follows the image: 800 pixels wide allows 2 * 800 + 2 = 1602 columns,
    // beyond which bars would be narrower than about half a pixel.
    if (settings.IncreaseFunction && result.AxesDrawn) {
        DrawIncreaseDiagram(canvas, *settings.IncreaseFunction, view, mapping, settings.Lampposts,
            settings.DotRadius, 2 * width + 2);
        // The axes again over the bars, without the line grid.
        const bool grid = axes.GridLinesAllowed;
        // The axes belong to the document, so the grid setting is put back after this second
        // drawing. Its mapping and placement go into throwaway variables, leaving those of the
        // first drawing in the result.
        axes.GridLinesAllowed = false;
        TAxesMapping again;
        TAxesPlacement placement;
        axes.Draw(width, height, canvas, view.XMin, view.XMax, view.YMin, view.YMax, settings.LogX, settings.LogY,
            again, placement);
        axes.GridLinesAllowed = grid;
        canvas.setBrush(Qt::white);
        canvas.setPen(QPen(Qt::black));
    }

    if (result.AxesDrawn) {
        const int documentWidth = document.LineWidth;
        for (int i = 0; i < document.Count(); ++i) {
            if (tfunctie* f = document.Function(i)) {
                // A line width of -1 stands for the width of the document.
                const int penWidth = f->LineWidth == -1 ? documentWidth : f->LineWidth;
                // Style and density are copied before the visibility test, so hidden formulas
                // receive them as well.
                f->PlotStyle = document.PlotStyle;
                f->PointDensity = document.PointDensity;
                if (!f->Visible)
                    continue;
                const int members = f->GetCurveCount();
                for (int s = 0; s < members; ++s) {
                    // The constants of member s must be set before PlotFunction, or each pass
                    // would plot the same graph.
                    if (f->Parameters)
                        f->SetParameterConstants(s);
                    if (!f->OneColour && !IsTableFunction(*f))
                        f->DrawColour = palette.At(s);
                    canvas.setPen(PenOf(f->DrawColour, penWidth));
                    PlotFunction(*f, width, height, leftMargin, bottomMargin, canvas, view.XMin, view.XMax,
                        view.YMin, view.YMax, mapping, settings.LogX, settings.LogY, f->DrawColour, view.XMin,
                        view.XMax);
                }
            } else if (tkromme* c = document.Curve(i)) {
                if (c->XFormula) {
                    c->XFormula->PlotStyle = document.PlotStyle;
                    c->XFormula->PointDensity = document.PointDensity;
                }
                if (!c->Visible || !c->XFormula || !c->YFormula)
                    continue;
                // Compiled once per curve, ahead of the loop; the members differ only in their
                // parameters.
                CompileCurve(*c);
                const int penWidth = c->LineWidth == -1 ? documentWidth : c->LineWidth;
                const int members = CurveMembers(*c);
                for (int s = 0; s < members; ++s) {
                    // Both formulas need the parameters of the same member, or x and y of a point
                    // would come from different curves. Unlike a formula, which is plotted over
                    // the view, a curve runs from its own TMin to TMax.
                    WriteParameters(c->XFormula.get(), c->SliderMode, s);
                    WriteParameters(c->YFormula.get(), c->SliderMode, s);
                    if (!c->OneColour && members > 1)
                        c->DrawColour = palette.At(s);
                    canvas.setPen(PenOf(c->DrawColour, penWidth));
                    PlotCurve(*c, width, height, leftMargin, bottomMargin, canvas, view.XMin, view.XMax, view.YMin,
                        view.YMax, mapping, settings.LogX, settings.LogY, c->DrawColour, c->TMin, c->TMax);
                }
            }
        }
        canvas.setPen(QPen(Qt::black));
        if (document.TextBoxes)
            for (const auto& box : *document.TextBoxes)
                box->Draw(canvas, width, height, mapping, settings.LogX, settings.LogY);
    }

    // One trace step is a tenth of the distance between the first two ticks: ticks at 0 and 2 give
    // 0.2. With fewer than two ticks TraceStep keeps its initial value.
    if (axes.HorzTicks.size() >= 2)
        result.TraceStep = (axes.HorzTicks[1].Value - axes.HorzTicks[0].Value) / 10;
    result.TraceDecimals = DecimalsBelowOne(view.XMax - view.XMin);
    return result;
}
