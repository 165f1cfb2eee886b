#pragma once
// The glyphs of the graph window's toolbar, drawn here in code.
#include <QIcon>
#include <QPixmap>

#include "graphwindow/toolbarlayout.h"

// A 20 x 20 glyph; an empty pixmap for the buttons that show a caption instead.
QPixmap ToolbarGlyph(TToolbarButton button);
QIcon ToolbarIcon(TToolbarButton button);
