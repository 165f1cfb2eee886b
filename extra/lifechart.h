#pragma once
// The layout of the survival graphs without a window: the mapping of ages and
// percentages to pixels, the curve nearest to a click and the two trace labels.
#include <optional>

#include <QString>

#include "extra/geldmodel.h"
#include "extra/lifetable.h"

class QFontMetrics;

struct TSurvivalMapping {
    double Sx = 1, X0 = 0; // pixels per year; the pixel of age 0
    double Sy = -1, Base = 0; // pixels per percent (negative); the base line's row
    int Px(Extended age) const;
    int Py(Extended percent) const;
    Extended PixelY(Extended percent) const { return Base + percent * Sy; }
    int AgeAt(int x) const;
    Extended PercentAt(int y) const;
};
// Ages 0 .. 105 between the number line at lineX and `right`; 0 % at base, 100 % at top.
TSurvivalMapping SurvivalMapping(int lineX, int right, int top, int base);

// What the graph shows: the sexes (index 1 men, 2 women) and the curve kinds.
struct TSurvivalChoice {
    bool Sexes[3] = {false, true, true};
    bool Kinds[4] = {true, false, false, false};
    int MarginalAge = 65;
};

// The kind of the shown curve nearest in percent to `percent` at `age` (men before
// women, kinds in order, the first wins a tie); -1 when none has a value there.
int NearestCurve(const TSurvivalChoice& choice, int age, Extended percent);

struct TSurvivalLabel {
    QString Text;
    TLabelBox Box;
};
struct TSurvivalLabels {
    std::optional<TSurvivalLabel> Men, Women;
};
// The labels of curve `kind` at the age under x: "Man (65 ; 76,73%)" and the women's
// beside it, kept apart when both are shown. None outside ages 0 .. 104.
std::optional<TSurvivalLabels> LaySurvivalLabels(const QFontMetrics& fm, const TSurvivalChoice& choice, int kind,
    int x, const TSurvivalMapping& map, int h, int width, int height, int limit);
