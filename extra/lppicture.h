#pragma once
// The picture of a solved two-variable linear programme: the constraint lines on
// axes of the two variables, the feasible region in silver, the objective line
// through the optimum in red and, on request, four isolines beside it.
#include <optional>
#include <vector>

#include <QDialog>
#include <QImage>
#include <QString>

#include "extra/lpmodel.h"
#include "extra/lpsolve.h"
#include "plotting/axes.h"

class QLabel;
class QToolButton;
class TPlotView;
class Tstatlpform;

struct tpunt {
    Extended x = 0, y = 0;
};

struct TLpConstraintLine {
    Extended a = 0, b = 0, r = 0; // a X + b Y = r
};

// What the picture needs of a solve.
struct TLpPictureData {
    std::vector<tpunt> Points; // the kept corner candidates
    std::vector<TLpConstraintLine> Lines;
    Extended XMin = 0, XMax = 1, YMin = 0, YMax = 1;
    Extended Sense = 1;
    Extended OptimumLevel = 0;
    Extended C1 = 0, C2 = 0; // the objective's coefficients as solved (Sense included)
    tpunt Centre;
    QString HorzName, VertName;
    QString ResultText;
};

inline constexpr const char* LpNoPictureMessage = "De oplossing kan niet grafisch worden getoond.";

// Appends (x, y) when it satisfies every row (within 1e-10 (1 + |r|)) and x, y >= 0.
void AddVertexIfFeasible(std::vector<tpunt>& points, const TLpMatrix& matrix, const vecint& relation, Extended x,
    Extended y);

// The corners and view of a solved model with two variables; nothing when no
// candidate point is feasible.
std::optional<TLpPictureData> BuildLpPicture(const TLpModel& model, const TLpSolution& solution,
    const vecr& objectiveCopy, bool minimum);

// Draws the picture onto image (its size is kept), with or without the isolines.
class TLpPainter {
public:
    explicit TLpPainter(const TLpPictureData& data) : m_data(data) {}
    void Paint(QImage& image, const QFont& font, bool isolines);
    // P X + Q Y = R over the view, onto painter (the mapping of the last Paint).
    void DrawConstraintLine(QPainter& painter, const QImage& image, Extended R, Extended Q, Extended P) const;
    Extended IsolineSpacing(int paintBoxHeight) const;
    const TAxesMapping& Mapping() const { return m_mapping; }
    QPoint PixelOf(Extended x, Extended y) const;

private:
    const TLpPictureData& m_data;
    TAxesMapping m_mapping;
    TAxesPlacement m_placement;
};

// Fills the area around seed that is not black with colour (4-connected scanlines).
// A seed on black moves to the nearest pixel that is not black within 3 pixels;
// with none, nothing is filled.
void FloodFillUpToBlack(QImage& image, QPoint seed, QColor colour);

class Tlpshowform : public QDialog {
    Q_OBJECT
public:
    Tlpshowform(TLpPictureData data, QWidget* parent = nullptr);
    void Redraw();
    QImage Picture() const;

    TLpPictureData Data;
    TPlotView* PaintBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QToolButton* SpeedButton1 = nullptr; // "Isolijnen"

protected:
    void showEvent(QShowEvent* event) override;
};

// What the report's "Toon oplossing grafisch" does: the picture of the window's last
// solve, modally (tests look at the window instead).
void ShowLpPicture(Tstatlpform& window);
std::function<void(Tlpshowform&)>& LpPictureRunner();
