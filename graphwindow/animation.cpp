/*
 * Plays the graphs of a document as if they were being drawn by hand, with a small arrow, the
 * turtle, at each growing end. Start paints the axes and the graphs that stand still into the back
 * buffer; each Step then raises the progress and paints the growing graphs over what is already
 * there, without erasing. The steps rely on the axes mapping and margins kept from Start, so Start
 * has to succeed first. Drawing also records the turtles, which DrawTurtles paints separately with
 * the caller's painter.
 */
#include "graphwindow/animation.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "formula/functie.h"
#include "graphwindow/memberdraw.h"
#include "formula/globals.h"
#include "plotting/compilefun.h"
#include "plotting/functielijst.h"
#include "plotting/kromme.h"
#include "plotting/plotfunction.h"
#include "plotting/textbox.h"

namespace {

bool Defined(Extended v)
{
    return v < NoValue && v > -NoValue && std::isfinite(v);
}

// The value comes back even when it is unusable, so callers test the flag, which also turns false
// for a result outside the NoValue range.
Extended Evaluate(const tfunctie& f, bool& defined, Extended x)
{
    const Extended v = EvaluateFunction(f, defined, x);
    defined = defined && Defined(v);
    return v;
}

// The pixel of a coordinate along one axis; false when a logarithmic axis cannot
// show it.
bool PixelOf(Extended v, bool logarithmic, Extended scale, Extended offset, int& pixel)
{
    // On a logarithmic axis scale and offset apply to the natural logarithm. The negated test also
    // refuses NaN, and pixel is then left unchanged.
    if (logarithmic) {
        if (!(v > 0))
            return false;
        v = std::log(v);
    }
    pixel = RoundToPixel(scale * v + offset);
    return true;
}

} // namespace

// Interpolates between logarithms so that the end moves evenly along a logarithmic axis: from 1 to
// 100, p = 0.5 gives 10, where the linear form gives 50.5. A bound that is not positive falls back
// to the linear form.
Extended GrowingEnd(Extended a, Extended b, Extended p, bool logarithmic)
{
    if (logarithmic && a > 0 && b > 0)
        return std::exp((1 - p) * std::log(a) + p * std::log(b));
    return (1 - p) * a + p * b;
}

// Takes the direction from a secant that starts at the drawn end and reaches one hundredth of the
// drawn stretch beyond it. Visible is set last, so an early return may leave a pixel filled in but
// does not mark the turtle visible.
TTurtle FormulaTurtle(const tfunctie& f, Extended start, Extended end, const TAxesMapping& m, bool logX, bool logY)
{
    TTurtle t;
    const Extended h = (end - start) / 100;
    bool d1 = false, d2 = false;
    const Extended y1 = Evaluate(f, d1, end);
    const Extended y2 = Evaluate(f, d2, end + h);
    if (!d1 || !d2 || !(h != 0))
        return t;
    if (!PixelOf(end, logX, m.XScale, m.XOffset, t.X) || !PixelOf(y1, logY, m.YScale, m.YOffset, t.Y))
        return t;
    Extended dx = h, dy = y2 - y1;
    if (logX)
        dx = std::log(end + h) - std::log(end);
    if (logY) {
        // PixelOf has already refused a y1 that is not positive on this axis, so y2 is the one
        // left to test before taking logarithms.
        if (!(y2 > 0))
            return t;
        dy = std::log(y2) - std::log(y1);
    }
    if (!(dx != 0) || !std::isfinite(dy / dx))
        return t;
    t.Slope = dy / dx;
    t.MovingLeft = false;
    t.Visible = true;
    return t;
}

// Works like FormulaTurtle, but start and end are parameter values, and both coordinates are
// evaluated at the end and just past it.
TTurtle CurveTurtle(const tkromme& c, Extended start, Extended end, const TAxesMapping& m, bool logX, bool logY)
{
    TTurtle t;
    if (!c.XFormula || !c.YFormula)
        return t;
    const Extended h = (end - start) / 100;
    bool dx1 = false, dy1 = false, dx2 = false, dy2 = false;
    const Extended x1 = Evaluate(*c.XFormula, dx1, end);
    const Extended y1 = Evaluate(*c.YFormula, dy1, end);
    if (!dx1 || !dy1)
        return t;
    const Extended x2 = Evaluate(*c.XFormula, dx2, end + h);
    const Extended y2 = Evaluate(*c.YFormula, dy2, end + h);
    if (!dx2 || !dy2)
        return t;
    if (!PixelOf(x1, logX, m.XScale, m.XOffset, t.X) || !PixelOf(y1, logY, m.YScale, m.YOffset, t.Y))
        return t;
    // The direction in the units the axes show: logarithms on a logarithmic axis.
    if ((logX && !(x2 > 0)) || (logY && !(y2 > 0)))
        return t;
    const Extended w = logX ? std::log(x2) - std::log(x1) : x2 - x1;
    const Extended v = logY ? std::log(y2) - std::log(y1) : y2 - y1;
    // A vertical direction has no finite slope. NoValue marks it, and Upward keeps the sign that
    // the slope would have carried.
    if (std::fabs(w) <= 1e-80L) {
        t.Slope = NoValue;
        t.Upward = v > 0;
    } else {
        t.Slope = v / w;
        if (!std::isfinite(t.Slope))
            return t;
    }
    // The quotient loses the direction: steps (1, 1) and (-1, -1) both have slope 1, so leftward
    // movement is kept apart.
    t.MovingLeft = w < 0;
    t.Visible = true;
    return t;
}

QPolygon TurtlePolygon(const TTurtle& turtle, int lineHeight, const TAxesMapping& m)
{
    if (!turtle.Visible)
        return {};
    const int l = lineHeight;
    int dx = 0, dy = 0;
    if (turtle.Slope != NoValue) {
        // The slope is in axis units; the ratio of the scales turns it into a slope in pixels,
        // including the sign of a downward pixel axis.
        const long double a = std::atan(static_cast<long double>(turtle.Slope * m.YScale / m.XScale));
        dx = static_cast<int>(std::lround(std::cos(a) * l)) * 4 / 3;
        dy = static_cast<int>(std::lround(std::sin(a) * l)) * 4 / 3;
    } else {
        // A growing y runs up the screen.
        dy = turtle.Upward == (m.YScale < 0) ? -l : l;
    }
    // The arctangent covers only directions to the right, so a turtle moving left is turned half
    // round.
    if (turtle.MovingLeft) {
        dx = -dx;
        dy = -dy;
    }
    // The turtle's pixel is the middle of the base and the tip lies ahead of it. With l = 12 and a
    // level slope, dx is 16 and dy 0: the tip is 16 pixels to the right, the base corners 4 above
    // and below.
    const int x = turtle.X, y = turtle.Y;
    return QPolygon({QPoint(x, y), QPoint(x + dy / 4, y - dx / 4), QPoint(x + dx, y + dy),
        QPoint(x - dy / 4, y + dx / 4)});
}

// ---------------------------------------------------------------------------------

bool TGraphAnimation::Animated(const tfunctie* f) const
{
    // DrawItems compares this answer with the pass it is making, so one test divides the graphs
    // into growing and still. Hidden graphs also give false, which is why DrawItems checks Visible
    // itself.
    return f && f->Visible && (!oneItem_ || f == picture_.ActiveFunction);
}

bool TGraphAnimation::Animated(const tkromme* c) const
{
    return c && c->Visible && c->XFormula && c->YFormula && (!oneItem_ || c == picture_.ActiveCurve);
}

void TGraphAnimation::SetTurtle(int k, const TTurtle& turtle)
{
    // The list is as long as the graphs counted at the start, and never longer than
    // MaxTurtles; a graph beyond it grows without a turtle.
    if (k >= 0 && k < static_cast<int>(turtles_.size()))
        turtles_[static_cast<std::size_t>(k)] = turtle;
}

void TGraphAnimation::DrawScreenBoxes(QPainter& canvas, int width, int height) const
{
    const tfunctielijst* doc = picture_.Document;
    if (!doc->TextBoxes)
        return;
    canvas.setPen(QPen(Qt::black));
    for (const auto& box : *doc->TextBoxes)
        if (box->Relative)
            box->Draw(canvas, width, height, mapping_, picture_.Settings.LogX, picture_.Settings.LogY);
}

// On false the state stays Idle and Step does nothing. The document is not owned and is read again
// at each step, so it must outlive the animation.
bool TGraphAnimation::Start(QImage& backBuffer, const Picture& picture)
{
    state_ = State::Idle;
    turtles_.clear();
    if (!picture.Document || !picture.Document->Axes || backBuffer.isNull())
        return false;
    picture_ = picture;
    tfunctielijst& doc = *picture_.Document;
    // Step divides by this number, so it is kept at 1 or more.
    speed_ = std::max(1, static_cast<int>(doc.AnimationSpeed));
    oneItem_ = doc.AnimateOneFunction;
    busy_ = false;
    step_ = 0;
    progress_ = 0;

    const int width = backBuffer.width(), height = backBuffer.height();
    const TViewBounds& view = picture_.View;
    const bool logX = picture_.Settings.LogX, logY = picture_.Settings.LogY;
    backBuffer.fill(Qt::white);
    {
        // This painter must be gone before DrawItems opens its own, because an image takes one
        // active painter at a time.
        QPainter canvas(&backBuffer);
        canvas.setFont(picture_.Settings.Font);
        canvas.setPen(QPen(Qt::black));
        canvas.setBrush(Qt::white);
        t_assen& axes = *doc.Axes;
        bool logXUsed = false, logYUsed = false;
        axes.ComputeTicks(width, height, view.XMin, view.XMax, view.YMin, view.YMax, logX, logY, logXUsed, logYUsed);
        // The mapping and margins used by the later steps come from this call. If the axes are not
        // drawn, steps still advance but paint no graphs.
        axesDrawn_ = axes.Draw(width, height, canvas, view.XMin, view.XMax, view.YMin, view.YMax, logX, logY,
            mapping_, placement_);
    }

    // One turtle is needed per family member, not per formula. Without an active graph in one-item
    // mode the count stays 0.
    int count = 0;
    if (oneItem_) {
        if (picture_.ActiveFunction)
            count = picture_.ActiveFunction->GetCurveCount();
        else if (picture_.ActiveCurve)
            count = CurveMembers(*picture_.ActiveCurve);
    } else {
        count = doc.CountGraphs() + doc.CurveGraphCount();
    }
    turtles_.assign(static_cast<std::size_t>(std::clamp(count, 0, MaxTurtles)), TTurtle());

    // Curves are compiled once here; the steps draw them without compiling again.
    for (int i = 0; i < doc.Count(); ++i)
        if (tkromme* c = doc.Curve(i); c && c->XFormula && c->YFormula)
            CompileCurve(*c);
    // The still graphs are painted once and remain in the buffer. When everything is animated
    // there are none.
    if (oneItem_ && axesDrawn_)
        DrawItems(backBuffer, false, 1);
    {
        QPainter canvas(&backBuffer);
        DrawScreenBoxes(canvas, width, height);
    }
    state_ = State::Running;
    return true;
}

void TGraphAnimation::DrawItems(QImage& backBuffer, bool animated, Extended p)
{
    tfunctielijst& doc = *picture_.Document;
    const int width = backBuffer.width(), height = backBuffer.height();
    const TViewBounds& view = picture_.View;
    const bool logX = picture_.Settings.LogX, logY = picture_.Settings.LogY;
    const int left = placement_.LeftMargin, bottom = placement_.BottomMargin;
    const TFamilyPalette& palette = picture_.Palette;
    QPainter canvas(&backBuffer);
    // Counts members across functions and curves in document order, so a member keeps the same
    // turtle from step to step.
    int k = 0;
    for (int i = 0; i < doc.Count(); ++i) {
        if (tfunctie* f = doc.Function(i)) {
            if (!f->Visible || Animated(f) != animated)
                continue;
            const Extended a = view.XMin;
            const Extended b = animated ? GrowingEnd(view.XMin, view.XMax, p, logX) : view.XMax;
            const int penWidth = f->LineWidth == -1 ? doc.LineWidth : f->LineWidth;
            const int members = f->GetCurveCount();
            for (int s = 0; s < members; ++s) {
                // The member's constants must be in place before both the plot and its turtle,
                // which evaluate the same formula.
                f->SetParameterConstants(s);
                if (!f->OneColour && !IsTableFunction(*f) && palette.Count > 0)
                    f->DrawColour = palette.At(s);
                canvas.setPen(PenOf(f->DrawColour, penWidth));
                PlotFunction(*f, width, height, left, bottom, canvas, view.XMin, view.XMax, view.YMin, view.YMax,
                    mapping_, logX, logY, f->DrawColour, a, b);
                if (animated)
                    SetTurtle(k++, FormulaTurtle(*f, a, b, mapping_, logX, logY));
            }
        } else if (tkromme* c = doc.Curve(i)) {
            if (!c->Visible || !c->XFormula || !c->YFormula || Animated(c) != animated)
                continue;
            const Extended a = c->TMin;
            // The parameter is not an axis coordinate, so it grows linearly even on logarithmic
            // axes: from 0 to 6, p = 0.25 gives 1.5.
            const Extended b = animated ? (1 - p) * c->TMin + p * c->TMax : c->TMax;
            const int penWidth = c->LineWidth == -1 ? doc.LineWidth : c->LineWidth;
            const int members = CurveMembers(*c);
            for (int s = 0; s < members; ++s) {
                // Both formulas get the same member number, otherwise x and y would belong to
                // different curves.
                WriteParameters(c->XFormula.get(), c->SliderMode, s);
                WriteParameters(c->YFormula.get(), c->SliderMode, s);
                if (!c->OneColour && members > 1 && palette.Count > 0)
                    c->DrawColour = palette.At(s);
                canvas.setPen(PenOf(c->DrawColour, penWidth));
                PlotCurve(*c, width, height, left, bottom, canvas, view.XMin, view.XMax, view.YMin, view.YMax,
                    mapping_, logX, logY, c->DrawColour, a, b);
                if (animated)
                    SetTurtle(k++, CurveTurtle(*c, a, b, mapping_, logX, logY));
            }
        }
    }
    // The boxes are repainted last, so the growing graphs do not cover them.
    if (animated)
        DrawScreenBoxes(canvas, width, height);
}

// Returns true on the step that completes the animation. A call during a pause still advances, so
// the caller has to hold its calls back.
bool TGraphAnimation::Step(QImage& backBuffer)
{
    if (state_ != State::Running && state_ != State::Paused)
        return false;
    // Speed 2 adds 0.005 a step, about 200 steps in all; a larger number is slower. The clamp
    // below keeps the graphs from growing past their end.
    progress_ += 1.0L / (static_cast<Extended>(speed_) * 100);
    if (progress_ > 1)
        progress_ = 1;
    // The flag keeps a nested call from drawing into the buffer while it is being painted;
    // progress moves on regardless.
    if (!busy_ && axesDrawn_ && backBuffer.size().isValid()) {
        busy_ = true;
        DrawItems(backBuffer, true, progress_);
        busy_ = false;
    }
    ++step_;
    if (progress_ >= 1) {
        state_ = State::Finished;
        return true;
    }
    return false;
}

void TGraphAnimation::TogglePause()
{
    if (state_ == State::Running)
        state_ = State::Paused;
    else if (state_ == State::Paused)
        state_ = State::Running;
}

// The turtles are kept, so DrawTurtles can still show them where the animation stopped.
void TGraphAnimation::Stop()
{
    if (state_ == State::Running || state_ == State::Paused)
        state_ = State::Finished;
}

void TGraphAnimation::DrawTurtles(QPainter& painter, int lineHeight) const
{
    painter.save();
    painter.setPen(QPen(Qt::black));
    painter.setBrush(QColor(Qt::yellow));
    for (const TTurtle& t : turtles_) {
        const QPolygon polygon = TurtlePolygon(t, lineHeight, mapping_);
        if (!polygon.isEmpty())
            painter.drawPolygon(polygon);
    }
    painter.restore();
}
