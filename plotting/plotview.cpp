/*
 * Composes two off-screen images and an optional overlay into what the widget shows. A redraw goes
 * through ResizeLayers, painting into Base, and ShowBase; setting or clearing the overlay only
 * swaps a stored callback and schedules a repaint, so the callback first runs inside Picture.
 * Mouse events leave as signals with whole-pixel positions.
 */
#include "plotting/plotview.h"

#include <QMouseEvent>
#include <QPainter>

void BeginNotXor(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
}

TPlotView::TPlotView(QWidget* parent) : QWidget(parent)
{
    // With this attribute Qt does not erase the background first, so paintEvent has to cover the
    // whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void TPlotView::SetOverlay(TOverlayPainter overlay)
{
    overlay_ = std::move(overlay);
    update();
}

void TPlotView::ClearOverlay()
{
    if (!overlay_)
        return;
    overlay_ = nullptr;
    update();
}

void TPlotView::ResizeLayers()
{
    const QSize size(std::max(width(), 1), std::max(height(), 1));
    // RGB32 keeps the raster operations exact (no alpha to blend).
    for (QImage* layer : {&Base, &Screen}) {
        if (layer->size() != size)
            *layer = QImage(size, QImage::Format_RGB32);
        layer->fill(Qt::white);
    }
}

void TPlotView::ShowBase()
{
    Screen = Base.copy();
    update();
}

QImage TPlotView::Picture(bool withOverlay) const
{
    // The overlay is drawn into a copy, which is why Screen needs no repair once the overlay goes.
    QImage picture = Screen.copy();
    if (withOverlay && overlay_ && !picture.isNull()) {
        QPainter p(&picture);
        BeginNotXor(p);
        overlay_(p);
    }
    return picture;
}

void TPlotView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (Screen.isNull()) {
        p.fillRect(rect(), Qt::white);
        return;
    }
    p.drawImage(0, 0, overlay_ ? Picture(true) : Screen);
    // Screen keeps its old size until the next ResizeLayers, so a widget that has grown gets white
    // strips at the right and bottom.
    if (Screen.width() < width() || Screen.height() < height()) {
        p.fillRect(Screen.width(), 0, width() - Screen.width(), height(), Qt::white);
        p.fillRect(0, Screen.height(), width(), height() - Screen.height(), Qt::white);
    }
}

void TPlotView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (OnResize)
        OnResize();
}

void TPlotView::mousePressEvent(QMouseEvent* event)
{
    emit mousePressed(event->position().toPoint(), event->button(), event->modifiers());
}

void TPlotView::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMoved(event->position().toPoint(), event->buttons(), event->modifiers());
}

void TPlotView::mouseReleaseEvent(QMouseEvent* event)
{
    emit mouseReleased(event->position().toPoint(), event->button(), event->modifiers());
}
