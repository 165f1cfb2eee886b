#pragma once
// The surface z = f(x, y) of the two-variable topic seen from the angles phi and
// theta: the parallel projection onto the picture, its extent and scales, the grid of
// z values (kept while only the angles or the drawing options change), the order in
// which the cells are painted back to front, the split of a cell into two triangles
// and their colour, and the point of the plane z = 0 under a pixel.
#include <optional>
#include <vector>

#include <QColor>
#include <QPoint>
#include <QPointF>

class QPainter;
class tfunctie;
class txyobject;

// The box [x from, x to] x [y from, y to] x [z from, z to] of a document.
struct TSurfaceBox {
    double XFrom = -2, XTo = 2, YFrom = -2, YTo = 2, ZFrom = 0, ZTo = 8;
    static TSurfaceBox Of(const txyobject& d);
};

struct TWorldPoint {
    double x = 0, y = 0, z = 0;
};

// The projection of one drawing: w = -x sin phi + y cos phi,
// h = -x cos phi cos theta - y sin phi cos theta + z sin theta; the box's eight
// corners fill the picture exactly, each direction scaled on its own.
class TSurfaceProjection {
public:
    TSurfaceProjection() = default;
    TSurfaceProjection(const TSurfaceBox& box, double phiDegrees, double thetaDegrees, int width, int height);

    double SinPhi = 0, CosPhi = 1, SinTheta = 1, CosTheta = 0;
    double WMin = 0, WMax = 0, HMin = 0, HMax = 0;
    double Sx = 0, Sy = 0;

    double W(double x, double y) const { return -x * SinPhi + y * CosPhi; }
    double H(double x, double y, double z) const { return -(x * CosPhi + y * SinPhi) * CosTheta + z * SinTheta; }
    QPoint Pixel(double x, double y, double z) const;
    QPoint Pixel(const TWorldPoint& p) const { return Pixel(p.x, p.y, p.z); }
    // The direction the viewer looks from.
    TWorldPoint Viewer() const { return {CosPhi * SinTheta, SinPhi * SinTheta, CosTheta}; }
    // The point of the plane z = 0 under a pixel; none while that plane is seen
    // edge-on (|cos theta| below 1e-9).
    std::optional<QPointF> PointOnGround(int X, int Y) const;
};

// The grid of the surface: (nx + 1) x (ny + 1) points in world order, x fastest.
// The counts are held to 2..100 (at most 101 points a row and a column).
class TSurfaceGrid {
public:
    static constexpr int MinSteps = 2, MaxSteps = 100;

    int Nx = 0, Ny = 0;
    TSurfaceBox Box;
    std::vector<double> Z;       // undefined where Defined is false
    std::vector<char> Defined;
    int Computations = 0;        // how often the values were computed

    double X(int i) const { return Box.XFrom + i * (Box.XTo - Box.XFrom) / Nx; }
    double Y(int j) const { return Box.YFrom + j * (Box.YTo - Box.YFrom) / Ny; }
    int Index(int i, int j) const { return j * (Nx + 1) + i; }

    // Computes the values unless they are still those of this formula, box and counts.
    void Update(const tfunctie& f, const TSurfaceBox& box, int nx, int ny);
    void Invalidate() { valid_ = false; }
    bool Valid() const { return valid_; }

private:
    bool valid_ = false;
    const tfunctie* formula_ = nullptr;
};

// Painter's order: the grid indices in the order they are drawn, farthest first.
// Rows run from y from upwards when sin phi > 0, else from y to downwards; within a
// row x runs from x from upwards when cos phi >= 0, else from x to downwards.
struct TPaintOrder {
    std::vector<int> Rows;    // j of each drawn row
    std::vector<int> Columns; // i of each drawn column
};
TPaintOrder PaintOrder(double phiDegrees, int nx, int ny);

// The two triangles of a cell with corners 1, 2, 3, 4 (pixels p[0..3]): (1, 2, 3) and
// (4, 3, 1) when the cross products of 1->2 and 1->4 with 1->3 have the same sign
// (or one is 0), else (1, 2, 4) and (3, 4, 2). Corner numbers counted from 0.
struct TCellSplit {
    int First[3];
    int Second[3];
};
TCellSplit SplitCell(const QPoint p[4]);

// Blue when the upper side of the triangle a, b, c is seen from `viewer`, else green.
QColor TriangleColour(const TWorldPoint& a, const TWorldPoint& b, const TWorldPoint& c, const TWorldPoint& viewer);

struct TSurfaceOptions {
    bool XConstant = true; // lines along y
    bool YConstant = true; // lines along x
    bool Axes = false;
    bool Filled = true;
};

// What one drawing did (for tests).
struct TSurfaceStats {
    int Triangles = 0;
    int Lines = 0;
    int BlueTriangles = 0;
    int GreenTriangles = 0;
    std::vector<int> RowOrder; // the j of the rows as they were drawn
};

// Draws the surface into an image of the projection's size (already white): cells in
// painter's order, each filled and then lined; the axes through the origin with the
// viewing direction as a red dot; a black frame.
TSurfaceStats DrawSurface(QPainter& p, int width, int height, const TSurfaceGrid& grid,
    const TSurfaceProjection& view, const TSurfaceOptions& options);
