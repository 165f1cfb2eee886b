#pragma once
// The program's own pictures for the tile menu: the six frames of each tile's hover
// animation (32 by 32) and the icons of the bottom buttons, drawn here by name.
#include <QPixmap>
#include <QString>

// A null pixmap for a name that has no picture.
QPixmap LoadMenuPicture(const QString& name);

// The program's icon, used by the about box.
QPixmap ProgramIconPicture(int size);
