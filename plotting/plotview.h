#pragma once
// The picture of a topic window, in three layers:
//  - Base: what is drawn once per redraw (axes, graphs);
//  - Screen: Base plus what changes between redraws (markers, points of a run);
//  - the overlay: construction and rubber-band lines, painted over Screen in every
//    paint event with not-xor and without antialiasing, so they never reach Base or
//    Screen and vanish when the window clears it.
// Qt paints only in paint events, so a window never draws on the widget: it draws into
// Base or Screen, sets the overlay, and calls update().
//
// Use: call ResizeLayers() at the start of a redraw (both layers get the widget's size
// and are filled white), paint into Base, call ShowBase() (Screen := Base), add
// markers to Screen, update(). Mouse events reach the window through the signals.
#include <functional>

#include <QImage>
#include <QWidget>

class TPlotView : public QWidget {
    Q_OBJECT
public:
    explicit TPlotView(QWidget* parent = nullptr);

    QImage Base;
    QImage Screen;

    // Paints the transient lines; called with a painter already in not-xor mode over
    // a copy of Screen. An empty function means no overlay.
    using TOverlayPainter = std::function<void(QPainter&)>;
    void SetOverlay(TOverlayPainter overlay);
    void ClearOverlay();
    bool HasOverlay() const { return static_cast<bool>(overlay_); }

    // Both layers take the widget's size, filled white.
    void ResizeLayers();
    // Screen := Base, and a repaint.
    void ShowBase();
    // The picture as shown: Screen, with or without the overlay.
    QImage Picture(bool withOverlay) const;

    // Runs when the widget's size changes (the window redraws for the new size).
    std::function<void()> OnResize;

signals:
    void mousePressed(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void mouseMoved(QPoint pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void mouseReleased(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TOverlayPainter overlay_;
};

// Starts not-xor drawing on a painter: drawing the same thing twice gives back the
// pixels that were there, byte for byte (opaque pens, no antialiasing).
void BeginNotXor(QPainter& painter);
