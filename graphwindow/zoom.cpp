/*
 * Sorts a mouse press into one action by testing the cases in a fixed order, the first match
 * winning, and shows a refused zoom as a warning.
 */
#include "graphwindow/zoom.h"

#include "formula/dialogs.h"

void ShowZoomRefusal(const QString& message)
{
    ShowMessageDialog(message, QString(), mtWarning, {mbOK});
}

TPressAction PressActionFor(const TPressState& press)
{
    const bool right = press.RightButton || press.Ctrl;
    // Ctrl with the middle button counts as right, not middle.
    const bool middle = press.MiddleButton && !press.Ctrl;
    if (press.ZoomRectShown && press.InsideZoomRect)
        return TPressAction::ZoomToRectangle;
    if (press.DragButtonDown)
        return TPressAction::DragGraph;
    if (press.OnTextBox && !middle)
        return right ? TPressAction::TextBoxMenu : TPressAction::DragTextBox;
    if (right)
        return TPressAction::NewTextBox;
    return TPressAction::RubberBand;
}
