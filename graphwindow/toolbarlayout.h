#pragma once
// Where the buttons of the graph window's toolbar stand: the visible ones are packed
// from the left in a fixed order, in groups separated by 8 pixels.
#include <array>

#include "formula/globals.h"

// The buttons in packing order.
enum TToolbarButton : int {
    tbClear,        // "Alles verwijderen"
    tbOpen,
    tbSave,
    tbClipboard,
    tbPrinter,
    tbFormula,      // "voorschrift"
    tbTable,        // "tabel"
    tbCurve,        // "kromme"
    tbAxes,
    tbSquare,
    tbZoomIn,
    tbZoomOut,
    tbDrag,
    tbOriginal,
    tbAnimation,
    tbIncrease,
    tbTrace,
    tbTraceCurve,
    tbTraceCurveTable,
    tbValues,
    tbList,
    tbEditor,
    tbHelp,
    tbClose,
    ToolbarButtonCount
};

// The bit of ToolbarButtonSet that shows a button; 0 for the two curve-trace buttons,
// which no bit governs.
int ToolbarBit(TToolbarButton button);

struct TToolbarSlot {
    bool Visible = true;
    int Width = 26;
    int Left = 0; // filled by ArrangeToolbar for visible buttons
    int Row = 0;  // 0 unless the toolbar needs more than one row
};
using TToolbarSlots = std::array<TToolbarSlot, ToolbarButtonCount>;

// Assigns the left edges (and rows) of the visible buttons and returns the number of
// rows. When the buttons do not fit in `availableWidth`, the gaps between the groups
// shrink to 2 pixels, and when that is not enough either the buttons that still do
// not fit continue on the next row, from the left.
int ArrangeToolbar(TToolbarSlots& places, int availableWidth = 1 << 30);
