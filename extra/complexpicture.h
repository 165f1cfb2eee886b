#pragma once
// The two planes of the complex topic as a plain object the window shows: the z- and
// w-plane pictures, their views and mappings, and the recorded figures (tactie)
// whose images under w = f(z) are drawn point by point. Figures are drawn when they
// are added and when the picture is redrawn (new size, zoom, "Schoon", a definition),
// not on every paint.
#include <cstdint>
#include <vector>

#include <QImage>
#include <QPoint>

#include "extra/complex.h"
#include "formula/painting.h"
#include "plotting/axes.h"
#include "plotting/viewgeometry.h"

class tcomplexobject;

// One recorded figure; world coordinates of the z-plane.
struct tactie {
    enum : std::uint8_t { Grid = 0, PolarGrid = 1, Segment = 2, Ellipse = 3, Rectangle = 4 };
    std::uint8_t Kind = Segment;
    Extended X0 = 0, Y0 = 0, X1 = 0, Y1 = 0; // ends, or two opposite corners
    TColor Colour = clBlack;
};

class TComplexPicture {
public:
    // The document read at every drawing (CurrentComplexDocument in the window).
    tcomplexobject* Document = nullptr;
    TViewBounds ZView, WView;
    QImage ZImage, WImage;
    TAxesMapping ZMapping, WMapping;
    std::vector<tactie> Figures;
    int ColourCounter = 0;
    int Multiplier = 1; // 1..11, the samples slider
    bool PointsOnly = false;

    // The views from the document's axes.
    void TakeViews();
    // Axes, plane names and every figure, into images of the given sizes.
    void Redraw(QSize zSize, QSize wSize);
    // Removes every figure (the axes stay).
    void Clear(QSize zSize, QSize wSize);

    // Adds a figure and draws it.
    void AddGrid();
    void AddPolarGrid();
    void AddSegment(Extended x0, Extended y0, Extended x1, Extended y1, TColor colour);
    void AddRectangle(Extended x0, Extended y0, Extended x1, Extended y1, TColor colour);
    void AddEllipse(Extended x0, Extended y0, Extended x1, Extended y1, TColor colour);
    // The colour of the next mouse figure.
    TColor NextColour() const;

    // Pixels and world points of the last drawing.
    QPointF ZWorld(QPoint pixel) const;
    QPointF WWorld(QPoint pixel) const;
    QPoint ZPixel(Extended x, Extended y) const;
    QPoint WPixel(Extended u, Extended v) const;

    // w = f(x + iy).
    bool Image(Extended x, Extended y, TComplex& w) const;

    // Equal units on both axes in both planes (YMin 0 kept).
    void MakeSquare(Extended ratio, QSize zSize, QSize wSize);

private:
    void drawFigure(const tactie& f);
    // Straight piece in the z-plane and its image, n·k samples.
    void segment(Extended x0, Extended y0, Extended x1, Extended y1, int n, TColor colour);
    // The closed curve (cx + a cos t, cy + b sin t) and its image.
    void ellipse(Extended cx, Extended cy, Extended a, Extended b, int n, TColor colour);
    void image(const TComplex* z, int count, TColor colour, bool drawZ, const QPoint* zPixels);
    void grid();
    void polarGrid();
    int segments() const;
};
