#pragma once
// The arithmetic of the trigonometry window without a window: the angle in steps of
// 5 degrees within the chosen range, the step under the pointer (on the circle or
// along the graph's axis) and the texts of the small table.
#include <QString>

enum class TGonioFunction { Sine = 0, Cosine = 1, Tangent = 2 };

// The step count within [0; 72) or, with `symmetric`, [-36; 36).
int NormaliseAngleStep(int step, bool symmetric);
// The next step of a run: past 355 degrees back to 0, or past 175 to -180.
int NextAngleStep(int step, bool symmetric);

struct TGonioGeometry {
    int Cx = 0, Cy = 0, R = 1; // the circle
    int X0 = 0;                // where the graph starts
    int Width = 0;             // of the picture
    bool Symmetric = false;    // the range [-180; 180)
};
// The step of a point on the ring 0.5r < d < 1.5r around the centre (left of the
// graph); false elsewhere, also at the centre itself.
bool CirkelPunt(const TGonioGeometry& g, int x, int y, int& count);
// The step of a point near the graph's axis (right of x0); false elsewhere.
bool AsPunt(const TGonioGeometry& g, int x, int y, int& count);

// The angle in degrees with the degree sign ("45°").
QString AngleDegreesText(int step);
// The angle in radians: the pi forms at multiples of 90 degrees ("π/2", "-π"), else
// four decimals.
QString AngleRadiansText(int step);
// The radian label of a multiple of 90 degrees on the circle or below the graph's
// axis ("π/2", "3/2π"); for right-to-left reading (leftToRight false) its pieces come
// in the other order ("2/π"). Empty where no label stands.
QString RadianLabel(int degrees, bool onCircle, bool symmetric, bool leftToRight);
// The function's value with four decimals and a blank after a leading minus; empty
// for the tangent at 90, 270 and -90 degrees.
QString AngleValueText(int step, TGonioFunction function);
// The value itself; false for the tangent where it is undefined.
bool AngleValue(int step, TGonioFunction function, double& value);
