#pragma once
// The font dialog over a font a document stores. Stored fonts often name a family this
// system lacks ("MS Sans Serif"): the dialog shows the nearest installed family with the
// stored size and style, and whatever the user leaves as it was keeps its stored value,
// so a dialog merely confirmed changes nothing.
#include <QFont>

class QWidget;

// What the dialog starts at: the family the system shows the stored font in, its size
// in points and its style.
QFont FontShownInDialog(const QFont& stored);

// The font to store after the dialog: each of family, size and style that the user
// changed from shown comes from chosen, every other from stored.
QFont FontChosenInDialog(const QFont& stored, const QFont& shown, const QFont& chosen);

// The dialog itself: starts at font; on OK font is what the user chose.
bool RunFontDialog(QFont& font, QWidget* parent);

// The dialog over a stored font: true, with font as FontChosenInDialog gives it, on OK.
bool AskFontDialog(QFont& font, QWidget* parent);
