#pragma once
// What the full drawing and the animation share when they draw the members of a
// family: member counts, parameter values per member, curve compiling and pens.
#include <QPen>

#include "formula/painting.h"

class tfunctie;
class tkromme;

// The number of graphs a curve draws: 1 in slider mode, else its family size.
int CurveMembers(const tkromme& c);

// Writes the values of member `member` into the parameter slots of f, the slider
// value when `sliderMode`, else the family value of that member.
void WriteParameters(tfunctie* f, bool sliderMode, int member);

// A curve's two formulas are functions of t alone. They are compiled before each
// drawing: a stored code is not run, and the functions they call may have been
// entered in the name table anew since.
void CompileCurve(tkromme& c);

QPen PenOf(TColor colour, int width);
