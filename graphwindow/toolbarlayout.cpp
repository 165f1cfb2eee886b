#include "graphwindow/toolbarlayout.h"

#include <algorithm>

int ToolbarBit(TToolbarButton button)
{
    static constexpr std::array<int, ToolbarButtonCount> bits = {
        1, 8, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 0, 0, 18, 19, 20, 21, 22};
    return bits[static_cast<std::size_t>(button)];
}

namespace {

// Packs the visible buttons in one row with `gap` pixels between the groups; returns
// the right edge of the last visible button.
int PackRow(TToolbarSlots& places, int gap)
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
        x += gap;
    if (place({tbClipboard, tbPrinter}))
        x += gap;
    place({tbFormula, tbTable, tbCurve});
    // The curve button stands right against the axes group.
    if ((slot(tbFormula).Visible || slot(tbTable).Visible) && !slot(tbCurve).Visible)
        x += gap;
    if (place({tbAxes, tbSquare, tbZoomIn, tbZoomOut, tbDrag, tbOriginal}))
        x += gap;
    if (place({tbAnimation, tbIncrease, tbTrace, tbTraceCurve, tbTraceCurveTable, tbValues, tbList, tbEditor}))
        x += gap;
    slot(tbHelp).Left = x;
    if (slot(tbHelp).Visible)
        x += 26;
    slot(tbClose).Left = x;

    int right = 0;
    for (const TToolbarSlot& s : places)
        if (s.Visible)
            right = std::max(right, s.Left + s.Width);
    return right;
}

} // namespace

int ArrangeToolbar(TToolbarSlots& places, int availableWidth)
{
    for (TToolbarSlot& s : places)
        s.Row = 0;
    if (PackRow(places, 8) <= availableWidth)
        return 1;
    // Too narrow (a small screen): the groups move closer, and what still does not fit
    // continues on a next row, so every button stays reachable.
    if (PackRow(places, 2) <= availableWidth)
        return 1;
    int row = 0, offset = 0;
    for (TToolbarSlot& s : places) {
        if (!s.Visible)
            continue;
        if (s.Left - offset + s.Width > availableWidth && s.Left > offset) {
            ++row;
            offset = s.Left;
        }
        s.Left -= offset;
        s.Row = row;
    }
    return row + 1;
}
