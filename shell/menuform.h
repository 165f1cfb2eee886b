#pragma once
// The tile main menu: the start screen, the main menu, the Analyse and Extra opties
// submenus and the profile chooser. Up to eight tiles in two columns of four, a row
// of buttons at the bottom right; hovering a tile plays its animation in the row's
// star, clicking it closes the menu with the tile's code (MenuResult).
#include <array>
#include <memory>

#include <QPixmap>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include "formula/painting.h"
#include "shell/topiccodes.h"

class QListWidget;
class QTimer;

struct TSubmenuEntry {
    QString text;
    int code = 0;
};

// One tile.
struct tmenukeuze {
    QString Caption; // a caption with ".." has a submenu list
    std::array<QString, 6> FrameNames;
    bool Hovered = false;
    bool Enabled = false;
    QRect Bounds; // hit and drawing rectangle; empty for a disabled tile
    int Code = 0;
    int TextX = 0, TextY = 0, TextWidth = 0;
    QList<TSubmenuEntry> Submenu;
};

// Moves the enabled tiles up in each column, balances the columns to differ by at
// most one tile, and lets a short menu start in the second row. Slots 1..4 are the
// left column, 5..8 the right one (index 0 unused).
void CompactTiles(std::array<tmenukeuze, 9>& tiles);

// Colours of the menu (platform colour values).
inline constexpr TColor MenuOrange = 0x1499F1;
inline constexpr TColor MenuLightBlue = 0xE2CCAB;

class TmenuListPanel;

class Tmenuform : public QWidget {
    Q_OBJECT
public:
    explicit Tmenuform(QWidget* parent = nullptr);
    ~Tmenuform() override;

    int Mode = 0; // -2 title screen, -1 profile chooser, 0 main menu, 2000 Analyse, 3000 Extra opties

    void vulmenu();
    // Shows the menu maximised and modal; returns when it has closed (it frees itself).
    void ShowModal();

    // Read by tests and the paint code.
    const tmenukeuze& Tile(int slot) const { return Tiles[slot]; }
    QString Heading() const { return HeadingText; }
    bool ButtonVisible(int k) const { return ButtonShown[k]; }
    QRect ButtonRect(int k) const { return ButtonRects[k]; }
    int HoveredTile() const { return HoveredIndex; }
    int Frame() const { return FrameIndex; }
    bool ListPanelVisible() const;
    QListWidget* ListBox1 = nullptr;
    QTimer* Timer1 = nullptr;
    // Recomputes the layout for the current client size without painting.
    void LayoutNow();
    void Timer1Timer();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void closeEvent(QCloseEvent*) override;

private:
    friend class TmenuListPanel;
    void zetplaatjes();
    void fillMainMenu();
    void fillAnalysis();
    void fillExtra();
    void fillProfiles();
    void prepareplot(QPixmap& picture);
    void tekenkromme(QPainter& p, int w, int h);
    void tekenrect(QPainter& p, int k);
    void tekenstar(QPainter& p, int k);
    void tekenster(QPainter& p, int cx, int cy, int r, const QColor& fill);
    void tekenster2(QPainter& p, int x, int y, int r, int kind);
    void tekenlogo(QPainter& p, const QRect& box);
    void play(QPainter& p);
    void startplay(int k);
    void stopplay();
    int TargetAt(const QPoint& pos, bool enabledOnly) const; // tile 1..8, button 100+k, or 0
    void ButtonAction(int k);
    void SwitchMode(int mode);
    void ListBox1Click();
    int RowOf(int slot) const { return slot <= 4 ? slot : slot - 4; }
    QFont MenuFont(int size, bool bold) const;

    std::array<tmenukeuze, 9> Tiles;
    std::array<bool, 6> ButtonShown{};
    std::array<QRect, 6> ButtonRects;
    QString HeadingText;
    double S = 1;
    int U = 0, M = 0, CX = 0, TitleWidth = 0, ButtonStrip = 0, TileFontSize = 14;
    std::array<int, 6> Y{};
    int HoveredIndex = -1;
    int FrameIndex = 0;
    int PressedTarget = 0;
    QPixmap FramePicture;
    TmenuListPanel* LMDSimplePanel1 = nullptr; // the pop-up panel under a ".." tile holding its submenu list (ListBox1)
    QSize LayoutSize;
};
