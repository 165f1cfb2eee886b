// The graph window's view commands and its paint box's mouse: "Origineel", zooming
// in and out, the rubber band, the scroll bars and dragging the graph. The arithmetic
// is in zoom.h.
#include <QAction>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>

#include "formula/painting.h"
#include "graphwindow/paintbox.h"
#include "graphwindow/tekengrafiek.h"
#include "graphwindow/zoom.h"
#include "plotting/functielijst.h"

namespace {

// Signals stay blocked until the function returns, so putting the bars back to 0 cannot set off a
// scroll and a redraw of its own.
void zeroBars(QScrollBar* a, QScrollBar* b)
{
    const QSignalBlocker quietA(a), quietB(b);
    a->setValue(0);
    b->setValue(0);
}

} // namespace

void Ttekengrafiekform::SpeedButton1Click()
{
    tracesuit();
    origineel();
    tekenfuncties();
}

// Shared end of both zoom buttons, to be called once View has changed. The bars measure their
// offset from ScrollBase, so with the old base the next bar move would throw the view back to the
// range before the zoom.
void Ttekengrafiekform::ZoomDone()
{
    ScrollBase = View;
    zeroBars(ScrollBar1, ScrollBar3);
    ZoomRectShown = false;
    TraceOn = false;
    tekenfuncties();
}

void Ttekengrafiekform::Speeduitzoomen1Click()
{
    tracesuit();
    // Halves both ranges. On a refusal View, the scroll base and the bars keep their values, but
    // tracesuit has already run.
    if (!ZoomIn(View)) {
        ShowZoomRefusal(ZoomMessage::TooSmall);
        return;
    }
    ZoomDone();
}

void Ttekengrafiekform::Speedzoomuit21Click()
{
    tracesuit();
    if (!ZoomOut(View)) {
        ShowZoomRefusal(ZoomMessage::TooLarge);
        return;
    }
    ZoomDone();
}

void Ttekengrafiekform::inzoomen()
{
    const QPoint from = ZoomRect.topLeft();
    // QRect's right() is left + width - 1, so the corner is rebuilt from the width to get the
    // mouse point itself: a band from x 100 to 180 has width 80, and the sum gives 180 where
    // right() gives 179.
    const QPoint to(ZoomRect.left() + ZoomRect.width(), ZoomRect.top() + ZoomRect.height());
    // A refusal returns before ZoomRectShown is cleared, so the rectangle stays up.
    if (!ZoomToRectangle(View, from, to, Mapping, xaslogaritmisch1->isChecked(), yaslogaritmisch1->isChecked())) {
        ShowZoomRefusal(ZoomMessage::ChooseLarger);
        return;
    }
    ScrollBase = View;
    zeroBars(ScrollBar1, ScrollBar3);
    RubberBand = false;
    ZoomRectShown = false;
    tekenfuncties();
}

void Ttekengrafiekform::Schuifbalken1Click()
{
    zetscrollbars(Schuifbalken1->isChecked());
}

void Ttekengrafiekform::zetscrollbars(bool show)
{
    if (show) {
        // Position 0 has to mean the view at the moment the bars appear. Hiding them leaves View
        // where it was scrolled to.
        ScrollBase = View;
        zeroBars(ScrollBar1, ScrollBar3);
    }
    ScrollBar1->setVisible(show);
    ScrollBar3->setVisible(show);
}

void Ttekengrafiekform::ScrollBar1Change()
{
    if (ScrollBar1->isHidden())
        return;
    // The shift is taken from ScrollBase and not from the current View, so repeated changes do not
    // add up. With a base of 0 to 10, position 100 gives a shift of 3 * 100 * 10 / 200 = 15, a
    // view of 15 to 25.
    ScrollHorizontally(View, ScrollBase, ScrollBar1->value());
    tekenfuncties();
}

void Ttekengrafiekform::ScrollBar3Change()
{
    // Testing ScrollBar1 is enough for this bar too, because zetscrollbars shows and hides the two
    // together.
    if (ScrollBar1->isHidden())
        return;
    ScrollVertically(View, ScrollBase, ScrollBar3->value());
    tekenfuncties();
}

void Ttekengrafiekform::sleepbuttonClick()
{
    tracesuit();
}

void Ttekengrafiekform::PaintBox1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y)
{
    tfunctielijst* doc = CurrentGraphDocument.get();
    TPressState press;
    press.RightButton = button == Qt::RightButton;
    press.MiddleButton = button == Qt::MiddleButton;
    press.Ctrl = modifiers & Qt::ControlModifier;
    press.ZoomRectShown = ZoomRectShown;
    press.InsideZoomRect = ZoomRectShown && PointInsideRect(x, y, ZoomRectDrawnRect);
    press.DragButtonDown = sleepbutton->isChecked();
    press.OnTextBox = doc && doc->TextBoxAt(x, y) != nullptr;
    const TPressAction action = PressActionFor(press);
    if (action == TPressAction::ZoomToRectangle) {
        inzoomen();
        return;
    }
    ZoomRectShown = false;
    switch (action) {
    case TPressAction::DragGraph:
        MouseAnchor = QPoint(x, y);
        Dragging = true;
        PaintBox1->setCursor(Qt::ClosedHandCursor);
        return;
    case TPressAction::DragTextBox:
    case TPressAction::TextBoxMenu:
    case TPressAction::NewTextBox:
        // Text boxes are placed, moved and edited by their own commands.
        MouseAnchor = QPoint(x, y);
        updatescherm();
        TextBoxPressed(press.RightButton, x, y);
        return;
    case TPressAction::RubberBand:
    // Already handled by the return above; listed so that the switch names each action.
    case TPressAction::ZoomToRectangle:
        break;
    }
    RubberBand = true;
    // The empty rectangle fixes the press point as its top left; later moves change only the width
    // and height.
    ZoomRect = QRect(x, y, 0, 0);
    tracezoeken(x, y);
    updatescherm();
}

void Ttekengrafiekform::PaintBox1MouseMove(Qt::MouseButtons buttons, int x, int y)
{
    // The order matters: a text box being moved takes the event first, then a graph drag, then the
    // rubber band. Only a move that none of them claims updates the trace question and the cursor.
    if (TextBoxMoved(buttons, x, y))
        return;
    if (Dragging) {
        if (buttons & Qt::LeftButton)
            DragTo(x, y);
        return;
    }
    if (RubberBand) {
        const QPoint from = ZoomRect.topLeft();
        // Moving left or up gives a negative width or height, which keeps topLeft() at the press
        // point. ZoomToRectangle sorts the corners later.
        ZoomRect = QRect(from.x(), from.y(), x - from.x(), y - from.y());
        // Recomputed on each move, so a band pulled back to 15 pixels or less no longer counts.
        // Tracing switched off by a larger band is not switched on again here.
        ZoomRectShown = ZoomRectangleLargeEnough(from, QPoint(x, y));
        if (ZoomRectShown)
            TraceOn = false;
        updatescherm();
        PaintBox1->unsetCursor();
        return;
    }
    zettracevraag(x, y);
    tfunctielijst* doc = CurrentGraphDocument.get();
    if (doc && doc->TextBoxAt(x, y))
        PaintBox1->setCursor(Qt::PointingHandCursor);
    else
        PaintBox1->unsetCursor();
}

void Ttekengrafiekform::PaintBox1MouseUp(Qt::MouseButton, int x, int y)
{
    // ZoomRectShown is left alone: a band that was large enough stays after the release, and a
    // later press inside it does the zoom.
    RubberBand = false;
    TextBoxDragging = false;
    if (Dragging) {
        DragTo(x, y);
        Dragging = false;
        PaintBox1->unsetCursor();
    }
}

void Ttekengrafiekform::DragTo(int x, int y)
{
    const int dx = x - MouseAnchor.x();
    const int dy = y - MouseAnchor.y();
    if (dx == 0 && dy == 0)
        return;
    // The distance runs from the last anchor, not from the first press, so the anchor must move
    // along after each step or the same pixels would count twice. Going from x 100 to 130 at 0.02
    // units per pixel lowers both bounds of a linear axis by 0.6.
    DragView(View, dx, dy, Mapping, xaslogaritmisch1->isChecked(), yaslogaritmisch1->isChecked());
    tekenfuncties();
    MouseAnchor = QPoint(x, y);
}
