/*
 * Small helpers for drawing the members of a family: how many there are, their parameter values,
 * the compiled curve formulas and the pen.
 */
#include "graphwindow/memberdraw.h"

#include <algorithm>

#include "formula/functie.h"
#include "formula/globals.h"
#include "plotting/axes.h"
#include "plotting/compilefun.h"
#include "plotting/kromme.h"

int CurveMembers(const tkromme& c)
{
    return c.SliderMode ? 1 : std::max(1, static_cast<int>(c.GraphCount));
}

void WriteParameters(tfunctie* f, bool sliderMode, int member)
{
    if (!f || !f->Parameters)
        return;
    // Parameter i belongs in constant slot i + 1; slot 0 is not written here.
    for (int i = 0; i < f->Parameters->Count(); ++i)
        f->Compiled.SetConstant(i + 1, f->Parameters->Param(i).ValueFor(sliderMode, member));
}

void CompileCurve(tkromme& c)
{
    // Built once and shared by all curves; its horizontal name makes t the variable for both
    // formulas.
    static t_assen parameterAxes = [] {
        t_assen axes;
        axes.HorzName = DefaultText::T;
        return axes;
    }();
    CompileFunction(*c.XFormula, parameterAxes, false);
    CompileFunction(*c.YFormula, parameterAxes, false);
}

QPen PenOf(TColor colour, int width)
{
    QPen pen(ColorFromTColor(colour));
    pen.setWidth(std::max(1, width));
    return pen;
}
