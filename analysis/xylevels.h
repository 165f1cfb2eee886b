#pragma once
// The level curves f(x, y) = c of the two-variable topic: f sampled once on an
// N x N grid over the view (kept until the view or the formula changes), the levels
// and their colours, and the tracer that follows the bilinear interpolation of each
// grid cell's four corners in pieces of 8 straight segments.
#include <vector>

#include <QColor>
#include <QString>

#include "formula/extended.h"
#include "plotting/axes.h"
#include "plotting/viewgeometry.h"

class QPainter;
class tfunctie;
class txyobject;

class TLevelGrid {
public:
    static constexpr int MinSize = 2, MaxSize = 50;
    static constexpr double Undefined = 1e100;

    int N = 0;
    std::vector<double> Values; // N x N, x fastest; Undefined where f is not defined
    double Smallest = Undefined, Largest = -Undefined; // of the defined values, held to +-1e10
    int Computations = 0;

    double At(int i, int j) const { return Values[size_t(j) * size_t(N) + size_t(i)]; }
    bool Valid() const { return valid_; }
    void Invalidate() { valid_ = false; }
    // Samples f over the view with n (held to 2..50) points each way, unless valid.
    void Update(const tfunctie& f, const TViewBounds& view, int n);

private:
    bool valid_ = false;
};

// A straight piece of a level curve in grid units: (0, 0) is the view's lower left
// corner, (1, 1) its upper right.
struct TLevelSegment {
    double u0, v0, u1, v1;
};

// The pieces of level c over the whole grid.
std::vector<TLevelSegment> TraceLevel(const TLevelGrid& grid, double c);

// Level k of l: blue in the first third, green in the second, lime in the last.
QColor LevelColour(int k, int l);

// The first level and the step: the document's when their texts are given, else the
// smallest grid value and (largest - first) / l.
struct TLevelSteps {
    double First, Step;
};
TLevelSteps LevelSteps(const txyobject& d, const TLevelGrid& grid, int l);

// "(x; y; f)" with `decimals` decimals each, a blank after a leading minus.
QString LevelReadout(Extended x, Extended y, Extended f, int decimals);

struct TLevelStats {
    int Levels = 0;   // levels traced
    int Segments = 0; // straight pieces drawn
    int BottomMargin = 0; // of the axes' labels
};

// Draws the view into `image`-sized painter: the axes of `view` (giving `mapping`),
// the levels of the document and a black frame. The grid is updated first.
TLevelStats DrawLevels(QPainter& p, int width, int height, t_assen& axes, const TViewBounds& view,
    const txyobject& d, TLevelGrid& grid, TAxesMapping& mapping);
