#pragma once
// "Zoom scherm": a stay-on-top tool window beside the slopes window that magnifies
// the chord from P to Q with its slope triangle, labelled legs and secant, in a view
// just wide enough for the chord and with the slopes plot's shape of units.
#include <QWidget>

#include "formula/extended.h"
#include "plotting/axes.h"
#include "plotting/viewgeometry.h"

class QPainter;
class TPlotView;

// The secant of the chord through (x0, y0) with `slope`, in red, against the view;
// nothing for a horizontal secant wholly above or below it.
void DrawSecant(QPainter& p, Extended x0, Extended y0, Extended slope, const TAxesMapping& mapping,
    const TViewBounds& view, int leftMargin, int width, int testRow, int endRow);
// P as a green disc with a black rim.
void DrawPointP(QPainter& p, QPoint at, int radius);
// Q as a hollow red circle.
void DrawPointQ(QPainter& p, QPoint at, int radius);

struct TWorkingDocument;

class TdifinzoomForm : public QWidget {
    Q_OBJECT
public:
    explicit TdifinzoomForm(QWidget* owner);

    // Set by the slopes window before tekenzoomfunctie.
    Extended X0 = 0, Y0 = 0, Dx = 1;
    Extended Aspect = 1;
    int MinTop = 0;
    // The working document of the slopes window; not owned.
    const TWorkingDocument* Doc = nullptr;

    // The view of the last drawing (empty picture when the view is too narrow).
    TViewBounds View;
    TAxesMapping Mapping;
    TAxesPlacement Placement;
    bool Drawn = false;
    int AxisRow = 0;
    int DotRadius = 3;
    // The last chord; ChordX0 = NoValue: none.
    Extended ChordX0 = NoValue, ChordStep = 0, ChordY0 = 0, ChordY1 = 0;

    TPlotView* PaintBox1 = nullptr;

    void tekenzoomfunctie();
    // The chord from (x0, y0) to (x0 + dx/10, y1): dx is ten times its length.
    void tekenraaklijn(Extended x0, Extended dx, Extended y0, Extended y1);
    void ClearChord() { ChordX0 = NoValue; }
    // Keeps the window below MinTop and within the screen.
    void KeepInPlace();
    // Puts the window so that its frame, title bar included, fills `frame` (screen
    // coordinates); placed again when the window manager makes the frame known.
    void PlaceFrame(const QRect& frame);

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QMargins FrameMargins() const;
    bool placing_ = false;
    QRect wantedFrame_;
    QMargins placedWith_;
};
