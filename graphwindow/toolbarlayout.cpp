#include "graphwindow/toolbarlayout.h"

int ToolbarBit(TToolbarButton button)
{
    static constexpr std::array<int, ToolbarButtonCount> bits = {
        1, 8, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 0, 0, 18, 19, 20, 21, 22};
    return bits[static_cast<std::size_t>(button)];
}

void ArrangeToolbar(TToolbarSlots& places)
{
    auto slot = [&](TToolbarButton b) -> TToolbarSlot& { return places[static_cast<std::size_t>(b)]; };
    int x = 0;
    if (slot(tbClear).Visible) {
        slot(tbClear).Left = 0;
        x = 26;
    }
    // Places the visible buttons of a group; true when any was visible.
    auto place = [&](std::initializer_list<TToolbarButton> group) {
        bool any = false;
        for (TToolbarButton b : group) {
            TToolbarSlot& s = slot(b);
            if (!s.Visible)
                continue;
            s.Left = x;
            x += s.Width;
            any = true;
        }
        return any;
    };

    place({tbOpen, tbSave});
    if (x > 0)
        x += 8;
    if (place({tbClipboard, tbPrinter}))
        x += 8;
    place({tbFormula, tbTable, tbCurve});
    // The curve button stands right against the axes group.
    if ((slot(tbFormula).Visible || slot(tbTable).Visible) && !slot(tbCurve).Visible)
        x += 8;
    if (place({tbAxes, tbSquare, tbZoomIn, tbZoomOut, tbDrag, tbOriginal}))
        x += 8;
    if (place({tbAnimation, tbIncrease, tbTrace, tbTraceCurve, tbTraceCurveTable, tbValues, tbList, tbEditor}))
        x += 8;
    slot(tbHelp).Left = x;
    if (slot(tbHelp).Visible)
        x += 26;
    slot(tbClose).Left = x;
}
