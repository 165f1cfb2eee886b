#pragma once
// The animation of the graph window: the graphs grow from the left edge of the view
// (curves from their first t) in small timed steps, with a small yellow arrowhead,
// the turtle, on the growing end of every graph. This is the animation without the
// window: its state, the steps drawn into the back buffer and the turtles; the
// window runs it from its 50 ms timer and paints the turtles over the buffer.
#include <vector>

#include <QImage>
#include <QPolygon>

#include "formula/extended.h"
#include "graphwindow/graphpicture.h"
#include "plotting/axes.h"

class QPainter;
class tfunctie;
class tfunctielijst;
class tkromme;

// The marker on the growing end of one graph.
struct TTurtle {
    int X = 0, Y = 0;          // paint-box pixel of the growing end
    Extended Slope = 0;        // dy/dx in axis units (logarithms on a logarithmic axis); NoValue: vertical
    bool MovingLeft = false;   // the curve runs to smaller x
    bool Visible = false;
    bool Upward = false;       // for a vertical direction: y grows
};

// The turtles are kept for at most this many graphs; further graphs grow without one.
inline constexpr int MaxTurtles = 500;

// The speeds of the menu "Animatie": "Zeer langzaam", "Langzaam", "Normaal".
inline constexpr int AnimationVerySlow = 30, AnimationSlow = 5, AnimationNormal = 2;

// The arrowhead of a turtle with the line height `lineHeight` (empty when invisible).
QPolygon TurtlePolygon(const TTurtle& turtle, int lineHeight, const TAxesMapping& mapping);

// Where the growing end lies for progress p in 0..1 over [a, b]: linear, or
// geometric on a logarithmic axis (b = e^((1 - p) ln a + p ln b)).
Extended GrowingEnd(Extended a, Extended b, Extended p, bool logarithmic);

// The turtle of formula f's current member on the end `end` of the piece from `start`.
TTurtle FormulaTurtle(const tfunctie& f, Extended start, Extended end, const TAxesMapping& mapping, bool logX,
    bool logY);
// The turtle of curve c's current member at t = `end` of the piece from `start`.
TTurtle CurveTurtle(const tkromme& c, Extended start, Extended end, const TAxesMapping& mapping, bool logX,
    bool logY);

class TGraphAnimation {
public:
    enum class State { Idle, Running, Paused, Finished };

    // What every step draws on.
    struct Picture {
        tfunctielijst* Document = nullptr;
        TViewBounds View;            // after CorrectLogarithmicView
        TGraphPictureSettings Settings;
        TFamilyPalette Palette;      // as the last full drawing built it
        tfunctie* ActiveFunction = nullptr;
        tkromme* ActiveCurve = nullptr;
    };

    // Clears the buffer to white, draws the axes (the mapping is renewed), in one-item
    // mode every other visible item complete, then the screen-anchored text boxes;
    // makes the turtle list and sets the progress to 0. False (and Idle) without a
    // document or axes.
    bool Start(QImage& backBuffer, const Picture& picture);
    // One step: the progress grows by 1 / (speed × 100), at most to 1, and (when no
    // step is being drawn) every animated graph is drawn from its start to the new
    // end over the previous picture, its turtle placed. True when this was the last
    // step: the state is then Finished.
    bool Step(QImage& backBuffer);
    // Space: Running <-> Paused. Nothing in the other states.
    void TogglePause();
    void Stop();

    // Paints the visible turtles (black outline, yellow fill).
    void DrawTurtles(QPainter& painter, int lineHeight) const;

    State CurrentState() const { return state_; }
    bool Running() const { return state_ == State::Running || state_ == State::Paused; }
    int StepCount() const { return step_; }
    Extended Progress() const { return progress_; }
    const std::vector<TTurtle>& Turtles() const { return turtles_; }
    const TAxesMapping& Mapping() const { return mapping_; }
    const TAxesPlacement& Placement() const { return placement_; }
    int Speed() const { return speed_; }
    bool OneItem() const { return oneItem_; }

private:
    void DrawItems(QImage& backBuffer, bool animated, Extended p);
    void DrawScreenBoxes(QPainter& canvas, int width, int height) const;
    bool Animated(const tfunctie* f) const;
    bool Animated(const tkromme* c) const;
    void SetTurtle(int k, const TTurtle& turtle);

    State state_ = State::Idle;
    Picture picture_;
    TAxesMapping mapping_;
    TAxesPlacement placement_;
    bool axesDrawn_ = false;
    int speed_ = AnimationNormal;
    bool oneItem_ = false;
    int step_ = 0;
    Extended progress_ = 0;
    bool busy_ = false;
    std::vector<TTurtle> turtles_;
};
