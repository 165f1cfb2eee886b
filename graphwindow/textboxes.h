#pragma once
// Text boxes on the graph window's picture: making one at a spot, moving it by a
// drag, tying it to the screen or to a point of the axes, its border width typed as
// text, deleting it; and the popup menu of a box with its commands. The arithmetic
// works on a box, a picture size and the mapping of the last drawing, so tests need
// no window.
#include <functional>

#include <QObject>
#include <QPoint>
#include <QStringList>

#include "formula/painting.h"
#include "plotting/axes.h"
#include "plotting/textbox.h"

class QAction;
class QFont;
class QMenu;
class QWidget;
class tfunctielijst;

// The stored font of a platform font (size in pixels, style, pitch) and colour.
TTextFont TextFontOf(const QFont& font, TColor colour = clBlack);

// A new box with `lines`, centred on `anchor` (paint-box pixels, stored as such
// until its first drawing) and in `font`, added to the document's box list (which
// is made when missing). Null, and nothing added, when no line holds any text.
ttextbox* AddTextBox(tfunctielijst& document, const QStringList& lines, QPoint anchor, const TTextFont& font);

// Moves a box by a drag step of (dx, dy) pixels on a picture of width x height:
// its anchor, its place on the screen and its point of the axes all follow. On a
// logarithmic axis the point moves by its logarithm (a point not positive there
// stays). A box dragged past the left edge stays where it is dropped.
void MoveTextBox(ttextbox& box, int dx, int dy, int width, int height, const TAxesMapping& mapping, bool logX,
    bool logY);

// "Op scherm" / "Op assenstelsel": a box on the axes becomes screen-anchored at once;
// a screen-anchored one becomes tied to the point under its anchor as last drawn,
// keeping its relative place for later. The box does not move on the screen.
void AnchorTextBox(ttextbox& box, bool toAxes, int width, int height, const TAxesMapping& mapping, bool logX,
    bool logY);

// "Dikte rand": a whole number of 0 or more becomes the border width; anything
// else is ignored (false).
bool SetBorderWidthFromText(ttextbox& box, const QString& text);

// "Verwijderen": removes and frees the box when it is in the document's list; a list
// that becomes empty is freed. False when the box is not the document's.
bool DeleteTextBox(tfunctielijst& document, const ttextbox* box);

// The paint box's place of "Tekst toevoegen": a third of the width, a fifth of the height.
QPoint NewTextBoxSpot(int width, int height);

// What the popup menu of a box needs from the window it lies on.
struct TTextBoxHost {
    QWidget* Owner = nullptr;             // parent of the dialogs and the menu
    std::function<QSize()> PictureSize;    // the size of the drawing (the back buffer)
    std::function<TAxesMapping()> Mapping; // the mapping of the last drawing
    std::function<bool()> LogX, LogY;      // the log choices of the drawing
    std::function<void()> Redraw;          // draws the picture anew
    std::function<QFont()> PaintBoxFont;
    // The font and colour dialogs; empty: the platform's. Tests put answers in.
    std::function<bool(QFont& font)> ChooseFont;
    std::function<bool(TColor& colour)> ChooseColour;
};

// The text-box commands of a graph window: the popup menu "PopupMenu1" with its
// items, the new box at a spot, and dragging. The box worked on is CurrentTextBox.
class TTextBoxCommands : public QObject {
public:
    explicit TTextBoxCommands(TTextBoxHost host, QObject* parent = nullptr);
    ~TTextBoxCommands() override;

    // "Tekst toevoegen": a new box at a third of the width and a fifth of the height.
    void Tekst1Click();
    // A new box at MouseAnchor ("Geef tekst" / "Tekstinvoer"); also the right button
    // on an empty spot. True when a box was added (and the picture redrawn).
    bool Maaktekstbox1Click();
    // The right button on a box: the menu's checks follow the box and it opens at
    // `at` (paint-box pixels; turned into screen coordinates). `exec` false only
    // prepares it (tests then trigger the items).
    void OpenMenu(ttextbox* box, QPoint at, bool exec = true);
    // A drag step of the current box.
    void DragBy(int dx, int dy);

    // The popup menu's handlers.
    void Edittekst1Click();
    void Font1Click();
    void Links1Click(int alignment); // the tag of "Links", "Midden", "Rechts"
    void Kleur1Click();
    void Kleurrand1Click();
    void Dikterand1Click();
    void Transparant1Click();
    void Opgrafiek1Click(bool axesClicked);
    void Verwijderen1Click();

    ttextbox* CurrentTextBox = nullptr;
    QPoint MouseAnchor;

    QMenu* PopupMenu1 = nullptr;
    QAction *Edittekst1 = nullptr, *Font1 = nullptr, *Links1 = nullptr, *Midden1 = nullptr, *Rechts1 = nullptr,
            *Kleur1 = nullptr, *Kleurrand1 = nullptr, *Dikterand1 = nullptr, *Transparant1 = nullptr,
            *Opgrafiek1 = nullptr, *Opscherm1 = nullptr, *Verwijderen1 = nullptr;

private:
    void BuildMenu();
    void Changed();
    tfunctielijst* Document() const;

    TTextBoxHost host_;
};
