/*
 * Draws a menu on one widget: up to eight tiles in two columns, a star between them and a strip of
 * buttons. vulmenu rebuilds the state for the current Mode in a fixed order, fill, CompactTiles,
 * LayoutNow, and the paint code draws from the stored rectangles. The background lives in
 * MenuBitmap; tiles and stars are drawn over it at each paint since they change under the pointer.
 * A click on a tile or list entry puts a code in MenuResult and calls close, and closeEvent
 * decides whether that leaves the menu or turns to another page.
 */
#include "shell/menuform.h"

#include <cmath>

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include "formula/globals.h"
#include "shell/aboutbox.h"
#include "shell/menupictures.h"
#include "shell/profiles.h"
#include "shell/programstate.h"
#include "shell/resources.h"
#include "shell/services.h"

namespace {
constexpr int kListItemHeight = 16;

int RoundInt(double x)
{
    return int(std::nearbyint(x)); // halves to even
}

// A rectangle by its edges; the right and bottom edges are outside it.
QRect EdgeRect(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

QColor Orange() { return ColorFromTColor(MenuOrange); }
QColor LightBlue() { return ColorFromTColor(MenuLightBlue); }

// Text with its top-left corner at (x, y).
void TextOut(QPainter& p, int x, int y, const QString& text)
{
    p.drawText(x, y + p.fontMetrics().ascent(), text);
}

int TextHeight(const QFont& font)
{
    return QFontMetrics(font).height();
}

int TextWidth(const QFont& font, const QString& text)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

// A closed outline through the points with every corner rounded by a quarter circle.
QPainterPath RoundedOutline(const QList<QPoint>& points, double radius)
{
    QPainterPath path;
    const int n = int(points.size());
    constexpr double kappa = 0.5522847498;
    for (int i = 0; i < n; ++i) {
        const QPointF prev = points[(i + n - 1) % n], at = points[i], next = points[(i + 1) % n];
        const QPointF in = at - prev, out = next - at;
        const double lin = std::hypot(in.x(), in.y()), lout = std::hypot(out.x(), out.y());
        if (lin == 0 || lout == 0)
            continue;
        // Half of the shorter side is the limit, so the curves at both ends of a side cannot
        // overlap: with a radius of 42 and a side of 60 the corner gets 30.
        const double r = std::min({radius, lin / 2, lout / 2});
        const QPointF din = in / lin, dout = out / lout;
        const QPointF start = at - din * r, end = at + dout * r;
        if (i == 0)
            path.moveTo(start);
        else
            path.lineTo(start);
        // A cubic curve whose control points lie kappa times r from its ends; for a right-angled
        // corner this comes very close to a quarter circle.
        path.cubicTo(start + din * r * kappa, end - dout * r * kappa, end);
    }
    path.closeSubpath();
    return path;
}
} // namespace

// The orange frame around the submenu list. The list sits M pixels inside the panel, so of this
// rounded rectangle the rim stays visible.
class TmenuListPanel : public QWidget {
public:
    TmenuListPanel(Tmenuform* menu)
        : QWidget(menu)
        , menu_(menu)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override // PaintBox1Paint
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Orange());
        const double corner = 3 * menu_->M / 2.0;
        p.drawRoundedRect(QRectF(rect()), corner, corner);
    }

private:
    Tmenuform* menu_;
};

// Closes the gaps that disabled tiles leave, then evens out the columns; slots 1 to 4 are the left
// one, 5 to 8 the right. Whole tiles are swapped, so caption, code, frames and submenu travel
// together, and slot 0 is never touched.
void CompactTiles(std::array<tmenukeuze, 9>& tiles)
{
    for (int base : {0, 4}) {
        // c is the last slot filled so far. With 1 and 3 enabled, slot 3 finds c at 1 and swaps
        // with the disabled slot 2, which keeps the order.
        int c = base;
        for (int j = base + 1; j <= base + 4; ++j) {
            if (!tiles[j].Enabled)
                continue;
            if (j > c + 1)
                std::swap(tiles[j], tiles[c + 1]);
            ++c;
        }
    }
    auto highest = [&](int base) {
        int row = 0;
        for (int r = 1; r <= 4; ++r)
            if (tiles[base + r].Enabled)
                row = r;
        return row;
    };
    int L = 0, R = 0;
    // Moves the lowest tile of the longer column to the first free slot of the other until their
    // lengths differ by at most one. From 4 and 0, slot 4 goes to 5, then slot 3 to 6, leaving 2
    // and 2. Each move narrows the difference by two, so the loop ends.
    for (;;) {
        L = highest(0);
        R = highest(4);
        if (R + 1 < L)
            std::swap(tiles[L], tiles[4 + R + 1]);
        else if (L + 1 < R)
            std::swap(tiles[4 + R], tiles[L + 1]);
        else
            break;
    }
    // Short columns start one row lower to sit nearer the middle: with two tiles, slot 2 goes to 3
    // and then 1 to 2. The loop must go from the bottom up, since each swap needs a free slot
    // below.
    if (L <= 2 && R <= 2) {
        for (int k = L; k >= 1; --k)
            std::swap(tiles[k], tiles[k + 1]);
        for (int k = R; k >= 1; --k)
            std::swap(tiles[4 + k], tiles[4 + k + 1]);
    }
}

Tmenuform::Tmenuform(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("menuform"));
    setWindowTitle(QStringLiteral("Plotmira"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    setFont(font);
    setMinimumSize(700, 500);
    setMouseTracking(true);
    setAutoFillBackground(false);
    // Tells Qt not to clear the widget first; paintEvent covers it fully with MenuBitmap.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);

    Timer1 = new QTimer(this);
    Timer1->setInterval(150);
    connect(Timer1, &QTimer::timeout, this, &Tmenuform::Timer1Timer);

    LMDSimplePanel1 = new TmenuListPanel(this);
    LMDSimplePanel1->hide();
    ListBox1 = new QListWidget(LMDSimplePanel1);
    ListBox1->setMouseTracking(true);
    ListBox1->setFrameShape(QFrame::NoFrame);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
    connect(ListBox1, &QListWidget::itemEntered, this, [this](QListWidgetItem* item) {
        ListBox1->setCurrentItem(item); // ListBox1MouseMove: the entry under the pointer
    });

    if (!MenuBitmap)
        MenuBitmap = new QPixmap();
    Mode = tcMainMenu;
    vulmenu();
    MenuResult = -2;
    HoveredIndex = -1;
}

Tmenuform::~Tmenuform() = default;

// size is in points: 14 becomes 14 * 96 / 72 = 18.67, so 19 pixels. The lower limit of 1 is there
// because Qt rejects a pixel size of zero.
QFont Tmenuform::MenuFont(int size, bool bold) const
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(1, RoundInt(size * 96.0 / 72.0))); // sizes are points on a 96-dpi screen
    font.setBold(bold);
    return font;
}

bool Tmenuform::ListPanelVisible() const
{
    return LMDSimplePanel1->isVisible();
}

// Throws away the whole page state and builds it again for Mode. It also runs on each resize and
// after the teacher menu, so a pending MenuResult or a hover does not survive those.
void Tmenuform::vulmenu()
{
    if (MenuBitmap)
        *MenuBitmap = QPixmap(); // rebuilt at the next paint
    // -2 stands for no choice made; closeEvent treats it as a wish to leave.
    MenuResult = -2;
    if (Timer1)
        Timer1->stop();
    if (LMDSimplePanel1)
        LMDSimplePanel1->hide();
    HoveredIndex = -1;
    FrameIndex = 0;
    for (tmenukeuze& tile : Tiles)
        tile = tmenukeuze();
    ButtonShown.fill(false);
    HeadingText.clear();
    switch (Mode) {
    case tcMainMenu: fillMainMenu(); break;
    case tcAnalysisMenu: fillAnalysis(); break;
    case tcExtraMenu: fillExtra(); break;
    case tcQuit: fillProfiles(); break;
    default: // the title screen
        ButtonShown[1] = ButtonShown[2] = ButtonShown[4] = true;
        break;
    }
    // The fill must be complete here: CompactTiles looks at Enabled, and LayoutNow measures the
    // captions in their final slots and counts the shown buttons.
    CompactTiles(Tiles);
    LayoutNow();
    update();
}

// Gives each slot that has pictures its six frame names, prefix plus number: GRAF runs from GRAF0
// to GRAF5, PLUS from PLUS1 to PLUS6. It works by slot number, so it has to run before
// CompactTiles moves the tiles.
void Tmenuform::zetplaatjes()
{
    struct TFrames {
        const char* prefix;
        int first;
    };
    static const TFrames mainFrames[9] = {{"", 0}, {"GRAF", 0}, {"LIJN", 0}, {"TOENAME", 0}, {"HEL", 0},
        {"ZOEK", 0}, {"PAR", 0}, {"GONIO", 0}, {"PLUS", 1}};
    static const TFrames analysisFrames[9] = {{"", 0}, {"TOE", 0}, {"HELF", 0}, {"OPP", 0}, {"WEB", 1},
        {"DV", 0}, {"SDV", 1}, {"2EDV", 1}, {"DA", 1}};
    static const TFrames extraFrames[9] = {{"", 0}, {"TAYLOR", 1}, {"FU2VAR", 1}, {"COMPLEX", 1}, {"", 0},
        {"LINPROG", 1}, {"FINANC", 1}, {"", 0}, {"", 0}};
    static const int analysisCodes[9] = {0, 1004, 2001, 2002, 2003, 2008, 2015, 2010, 2014};
    static const int extraCodes[9] = {0, 2004, 2005, 2012, 0, 2006, 2011, 0, 0};
    const TFrames* frames = Mode == tcAnalysisMenu ? analysisFrames : Mode == tcExtraMenu ? extraFrames : mainFrames;
    for (int slot = 1; slot <= 8; ++slot) {
        if (!*frames[slot].prefix)
            continue;
        for (int f = 0; f < 6; ++f)
            Tiles[slot].FrameNames[f] = QString::fromLatin1(frames[slot].prefix) + QString::number(frames[slot].first + f);
        if (Mode == tcAnalysisMenu)
            Tiles[slot].Code = analysisCodes[slot];
        else if (Mode == tcExtraMenu)
            Tiles[slot].Code = extraCodes[slot];
    }
}

void Tmenuform::fillMainMenu()
{
    struct TEntry {
        const char* caption;
        int code;
        const char* key; // nullptr: always enabled
    };
    static const TEntry tiles[9] = {{"", 0, nullptr}, {"Grafieken tekenen", 1001, nullptr},
        {"Rechte", 1002, "menu_lijn"}, {"Groeigrafiek", 1003, "menu_groei"}, {"Analyse ...", 2000, "calculus"},
        {"Voorschriften zoeken", 1005, nullptr}, {"Parabool", 1006, "menu_kwadraat"},
        {"Goniografiek", 1007, "menu_gonio"}, {"Extra opties ...", 3000, "menu_plus"}};
    static const TEntry analysis[] = {{"Toenamediagram", 1004, "menu_toename"}, {"Hellingen", 2001, "menu_helling"},
        {"Oppervlakten", 2002, "menu_integreren"}, {"Web-grafieken", 2003, "menu_web"},
        {"Differentiaalvergelijkingen", 2008, "menu_dv"}, {"Simultane d.v.", 2015, "menu_lindv"},
        {"Tweede orde d.v.", 2010, "menu_secdv"}, {"Rijen", 2014, "menu_discreet"}};
    static const TEntry extra[] = {{"Taylor-veeltermen", 2004, "menu_taylor"},
        {"Functies van twee variabelen", 2005, "menu_xy"}, {"Complexe functies", 2012, "menu_complex"},
        {"Lineair Programmeren", 2006, "menu_lp"}, {"Financi\u00eble algebra", 2011, "menu_finance"}};
    HeadingText = QStringLiteral("Hoofdmenu");
    for (int slot = 1; slot <= 8; ++slot) {
        Tiles[slot].Caption = QString::fromUtf8(tiles[slot].caption);
        Tiles[slot].Enabled = !tiles[slot].key || ProfileSwitch(QString::fromLatin1(tiles[slot].key));
    }
    zetplaatjes();
    for (int slot = 1; slot <= 8; ++slot)
        Tiles[slot].Code = tiles[slot].code;
    // Submenus hang on slots 4 and 8 while the tiles are still in their first places; CompactTiles
    // carries them along later.
    for (const TEntry& e : analysis)
        if (ProfileSwitch(QString::fromLatin1(e.key)))
            Tiles[4].Submenu.append({QString::fromUtf8(e.caption), e.code});
    for (const TEntry& e : extra)
        if (ProfileSwitch(QString::fromLatin1(e.key)))
            Tiles[8].Submenu.append({QString::fromUtf8(e.caption), e.code});
    ButtonShown[1] = ButtonShown[2] = ButtonShown[5] = true;
    ButtonShown[3] = ProfileSwitch(QStringLiteral("profielen"));
}

void Tmenuform::fillAnalysis()
{
    zetplaatjes();
    static const char* captions[9] = {"", "Toenamediagram", "Hellingen", "Oppervlakten", "Web-grafieken",
        "Differentiaalvergelijkingen", "Simultane d.v.", "Tweede orde d.v.", "Rijen"};
    static const char* keys[9] = {"", "menu_toename", "menu_helling", "menu_integreren", "menu_web", "menu_dv",
        "menu_lindv", "menu_secdv", "menu_discreet"};
    HeadingText = QStringLiteral("Analyse");
    for (int slot = 1; slot <= 8; ++slot) {
        Tiles[slot].Caption = QString::fromLatin1(captions[slot]);
        Tiles[slot].Enabled = ProfileSwitch(QString::fromLatin1(keys[slot]));
    }
    ButtonShown[1] = ButtonShown[2] = true;
    // After a direct start Stop takes the place of Menu, because closeEvent then ends the program
    // from this page and does not go back to the main menu.
    ButtonShown[DirectStartCode != 0 ? 5 : 4] = true;
}

void Tmenuform::fillExtra()
{
    zetplaatjes();
    static const char* captions[9] = {"", "Taylor-veeltermen", "Functies van twee variabelen", "Complexe functies",
        "", "Lineair Programmeren", "Financi\u00eble algebra", "", ""};
    static const char* keys[9] = {"", "menu_taylor", "menu_xy", "menu_complex", "", "menu_lp", "menu_finance", "", ""};
    HeadingText = QStringLiteral("Extra opties");
    for (int slot = 1; slot <= 8; ++slot) {
        Tiles[slot].Caption = QString::fromUtf8(captions[slot]);
        // The empty key is tested first, so slots 4, 7 and 8 are disabled without a profile
        // lookup.
        Tiles[slot].Enabled = *keys[slot] && ProfileSwitch(QString::fromLatin1(keys[slot]));
    }
    ButtonShown[1] = ButtonShown[2] = true;
    ButtonShown[DirectStartCode != 0 ? 5 : 4] = true;
}

void Tmenuform::fillProfiles()
{
    // Eight tiles: a ninth and later profile cannot be chosen here.
    const int count = std::min(ProfileCount(), 8);
    for (int n = 0; n < count; ++n) {
        Tiles[n + 1].Caption = ProfileName(n);
        Tiles[n + 1].Enabled = true;
        Tiles[n + 1].Code = tcProfileBase + n;
    }
    ButtonShown[1] = ButtonShown[2] = ButtonShown[5] = true;
}

// Turns the window size into the positions used for drawing and for finding the pointer's target.
// The measures follow S, which is 1 at a width of 1024, and U, a twentieth of the width: there U =
// 51 and M = 4. Mode, the tiles and ButtonShown must be in their final state.
void Tmenuform::LayoutNow()
{
    const int w = width(), h = height();
    S = w / 1024.0;
    U = w / 20;
    M = RoundInt(4 * S);
    const QFont title = MenuFont(RoundInt((Mode < 0 ? 40 : 35) * S), true);
    TitleWidth = TextWidth(title, QStringLiteral("Plotmira")) + U + 2 * (U / 3);
    const int bottomBand = Mode < 0 ? U : 0;
    CX = w / 2;
    int rowHeight = U;
    // The height left after three U above, three below and four rows is split into five gaps. At
    // 1024 by 768 without a bottom band that is (768 - 510) / 5 = 51, and the first row's middle
    // lies at 51 + 153 + 25 = 229.
    int gap = (h - bottomBand - 3 * U - 3 * U - 4 * U) / 5;
    // With too little height the row pitch shrinks. For 1000 by 500, U = 50 gives gap 0, so
    // rowHeight becomes 47 and gap (500 - 300 - 188) / 5 = 2.
    if (gap < 3) {
        rowHeight = U + gap - 3;
        gap = (h - bottomBand - 3 * U - 3 * U - 4 * rowHeight) / 5;
    }
    for (int k = 1; k <= 5; ++k)
        Y[k] = k * gap + 3 * U + (k - 1) * rowHeight + U / 2;

    const int bw = 5 * U / 4, bg = U / 3;
    int visible = 0;
    for (int k = 1; k <= 5; ++k)
        visible += ButtonShown[k] ? 1 : 0;
    // Width of the notch that the outline leaves for the buttons. With U = 51 and three buttons:
    // 51 + (63 + 17) * 3 + 17 = 308.
    ButtonStrip = U + (bw + bg) * visible + bg;

    const bool bold = ScreenWidthAtStart > 800;
    // Tries sizes downward until each caption fits its tile. Text positions are measured again for
    // each size, and TileFontSize records the one they belong to; if none fits, the values for
    // size 1 remain.
    for (int size = RoundInt(14 * S); size >= 1; --size) {
        const QFont font = MenuFont(size, bold);
        const int hText = TextHeight(font);
        bool fits = true;
        for (int slot = 1; slot <= 8; ++slot) {
            tmenukeuze& tile = Tiles[slot];
            if (!tile.Enabled) {
                tile.Bounds = QRect();
                continue;
            }
            const int y = Y[RowOf(slot)];
            tile.TextWidth = TextWidth(font, tile.Caption);
            if (slot <= 4) {
                tile.Bounds = EdgeRect(2 * U, y - rowHeight / 2, CX - U, y + rowHeight / 2);
                tile.TextX = CX - U - U / 2 - tile.TextWidth;
                fits = fits && tile.TextX >= 2 * U + 5;
            } else {
                tile.Bounds = EdgeRect(CX + U + 1, y - U / 2, w - 2 * U, y + U / 2);
                tile.TextX = CX + U + 1 + U / 2;
                fits = fits && tile.TextX + tile.TextWidth <= w - 2 * U - 5;
            }
            const int top = tile.Bounds.top(), bottom = tile.Bounds.top() + tile.Bounds.height();
            tile.TextY = (top + bottom - (TextHeight(MenuFont(size, bold)) - 4)) / 2;
            (void)hText;
        }
        TileFontSize = size;
        if (fits)
            break;
    }

    int r0 = w - U;
    // Runs from right to left, and a hidden button takes no room. At width 1024 button 5 covers
    // 910 to 973; the next shown one ends at 893.
    for (int k = 5; k >= 1; --k) {
        if (!ButtonShown[k]) {
            ButtonRects[k] = QRect();
            continue;
        }
        ButtonRects[k] = EdgeRect(r0 - bw, h - U - bottomBand - bw - 4, r0, h - U - bottomBand - 4);
        r0 -= bw + bg;
    }
    LayoutSize = size();
}

// The outline has two cut-outs: top left for the title, down to 3 * U, and bottom right for the
// button strip. TitleWidth and ButtonStrip must come from a LayoutNow with the same Mode and
// buttons, or the cut-outs would not match what is drawn in them.
void Tmenuform::tekenkromme(QPainter& p, int w, int h)
{
    const int bottomBand = Mode < 0 ? U : 0;
    const QList<QPoint> outline = {{U / 2, 3 * U}, {TitleWidth, 3 * U}, {TitleWidth, U}, {w - U / 2, U},
        {w - U / 2, h - 3 * U - bottomBand}, {w - ButtonStrip, h - 3 * U - bottomBand},
        {w - ButtonStrip, h - U - bottomBand}, {U / 2, h - U - bottomBand}};
    const QPainterPath path = RoundedOutline(outline, 42);
    p.fillRect(0, 0, w, h, Qt::white); // everything outside the outline is white
    p.fillPath(path, LightBlue());
    p.setPen(QPen(Orange(), 2 * RoundInt(6 * S) + 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);

    const QFont label = MenuFont(RoundInt(10 * S), false);
    for (int k = 1; k <= 5; ++k) {
        if (!ButtonShown[k])
            continue;
        const QRect r = ButtonRects[k];
        p.setPen(QPen(Orange(), 2 * RoundInt(4 * S) + 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(r, 5, 5);
        p.setFont(label);
        const int sHeight = TextHeight(label);
        const QPoint middle(r.left() + r.width() / 2, r.top() + r.height() / 2 - sHeight / 2);
        static const char* icons[6] = {"", "INFO", "VRAG", "PROFIEL", "", "STOPPEN"};
        static const char* labels[6] = {"", "Info", "Help", "Profiel", "Menu", "Stop"};
        if (k == 4) {
            p.setPen(Qt::black);
            const QFont hoofd = MenuFont(RoundInt(10 * S), true);
            p.setFont(hoofd);
            p.drawText(QRect(middle.x() - r.width() / 2, middle.y() - 11, r.width(), 22), Qt::AlignCenter,
                QStringLiteral("Hoofd"));
            p.setFont(label);
        } else {
            const QPixmap icon = LoadMenuPicture(QString::fromLatin1(icons[k]));
            if (!icon.isNull())
                p.drawPixmap(QRect(middle.x() - 11, middle.y() - 11, 22, 22), icon);
        }
        const int hHeight = TextHeight(label);
        const int y = std::max(r.top() + r.height() - 3 * hHeight / 2, r.top() + TextHeight(label));
        p.setPen(Qt::blue);
        const QString text = QString::fromLatin1(labels[k]);
        TextOut(p, r.left() + (r.width() - TextWidth(label, text)) / 2, y, text);
    }

    if (Mode < 0) {
        p.fillRect(0, h - U, w, U, Qt::white);
        tekenlogo(p, QRect(U, h - 3 * U / 2, 450 * U / 402, 532 * U / 402));
        const int x0 = U + RoundInt(h / 768.0 * 36800.0 / 359.0);
        QFont name(QStringLiteral("Arial"));
        name.setBold(true);
        name.setPixelSize(std::max(1, U / 2));
        p.setFont(name);
        p.setPen(Qt::black);
        TextOut(p, x0 + 30, h - U - 5, QStringLiteral("k e l v a r o"));
        QFont tagline(QStringLiteral("Arial"));
        tagline.setItalic(true);
        tagline.setPixelSize(std::max(1, U / 2 - 4));
        p.setFont(tagline);
        TextOut(p, x0 + 30, h - U / 2 - 5, QStringLiteral("for math education"));
    }
}

void Tmenuform::tekenlogo(QPainter& p, const QRect& box)
{
    // The maker's mark: a parabola through a small grid in a rounded square.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(box.width(), box.height()) * 0.8;
    const QRectF square(box.left() + (box.width() - side) / 2, box.top() + (box.height() - side) / 4, side, side);
    p.setPen(QPen(Orange(), std::max(1.0, side / 14)));
    p.setBrush(LightBlue());
    p.drawRoundedRect(square, side / 5, side / 5);
    p.setPen(QPen(Qt::white, std::max(1.0, side / 30)));
    for (int i = 1; i < 4; ++i) {
        const double t = square.left() + square.width() * i / 4;
        p.drawLine(QPointF(t, square.top() + 3), QPointF(t, square.bottom() - 3));
        const double u = square.top() + square.height() * i / 4;
        p.drawLine(QPointF(square.left() + 3, u), QPointF(square.right() - 3, u));
    }
    // Screen y grows downward, so the formula gives a curve that opens upward: at x = 0 it lies
    // 0.215 of side below the centre, at x = -1 and 1 it lies 0.235 above it.
    QPainterPath curve;
    for (int i = 0; i <= 20; ++i) {
        const double x = -1 + i / 10.0;
        const QPointF q(square.center().x() + x * side * 0.38, square.center().y() + (0.7 - x * x) * side * 0.45 - side * 0.1);
        if (i == 0)
            curve.moveTo(q);
        else
            curve.lineTo(q);
    }
    p.setPen(QPen(QColor(0, 0, 160), std::max(1.0, side / 12), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
    p.restore();
}

// Lays out first because the drawing reads S, U and the rectangles. Tiles stay out of the picture,
// so a hover does not force a new one.
void Tmenuform::prepareplot(QPixmap& picture)
{
    LayoutNow();
    const int w = width(), h = height();
    picture = QPixmap(w, h);
    picture.fill(LightBlue());
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    tekenkromme(p, w, h);
    const QFont title = MenuFont(RoundInt((Mode < 0 ? 40 : 35) * S), true);
    p.setFont(title);
    const int titleHeight = TextHeight(title);
    int y = 5 * U / 2 - titleHeight + 3;
    if (Mode < 0) {
        p.setPen(ColorFromTColor(clNavy));
    } else {
        p.setPen(Qt::black);
        y += 5;
    }
    TextOut(p, U + 3, y, QStringLiteral("Plotmira"));
    if (!HeadingText.isEmpty()) {
        const QFont heading = MenuFont(RoundInt(35 * S), true);
        p.setFont(heading);
        p.setPen(Qt::black);
        // Centred, but kept at least U to the right of the title's cut-out, which matters for long
        // headings in narrow windows.
        const int x = std::max((width() - TextWidth(heading, HeadingText)) / 2, TitleWidth + U) + 3;
        TextOut(p, x, 5 * U / 2 - TextHeight(heading) + 3 + 5, HeadingText);
    }
}

void Tmenuform::tekenrect(QPainter& p, int k)
{
    const tmenukeuze& tile = Tiles[k];
    if (!tile.Enabled)
        return;
    p.setPen(QPen(Orange(), 2 * RoundInt(4 * S) + 1));
    p.setBrush(tile.Hovered ? QColor(Qt::white) : LightBlue());
    p.drawRoundedRect(tile.Bounds, 5, 5);
    // Size and boldness must equal those LayoutNow measured with, or the caption could run out of
    // its tile.
    p.setFont(MenuFont(TileFontSize, ScreenWidthAtStart > 800));
    p.setPen(Qt::black);
    TextOut(p, tile.TextX, tile.TextY, tile.Caption);
}

// Draws a hexagon with a small notch in each corner, first the larger orange one, then the filled
// one on top, so an orange rim remains.
void Tmenuform::tekenster(QPainter& p, int cx, int cy, int r, const QColor& fill)
{
    const int outerRadius = r + RoundInt(10 * S);
    auto ring = [&](int radius, int notch) {
        QPolygonF polygon;
        for (int j = 0; j <= 5; ++j) {
            // Corners lie 60 degrees apart, beginning at 90. There sin is 1 and cos 0, so local
            // (4, radius) lands at cx + 4, cy + radius, straight below the centre.
            const double a = (2 * j + 3) * 30 * M_PI / 180;
            const double sn = std::sin(a), cs = std::cos(a);
            for (const QPointF& local : {QPointF(4, radius), QPointF(0, radius - notch), QPointF(-4, radius)})
                polygon << QPointF(cx + local.x() * sn + local.y() * cs, cy - local.x() * cs + local.y() * sn);
        }
        return polygon;
    };
    p.setPen(QPen(Orange(), 1));
    p.setBrush(Orange());
    p.drawPolygon(ring(outerRadius, 5));
    p.setPen(QPen(fill, 1));
    p.setBrush(fill);
    p.drawPolygon(ring(r, 8));
}

// The title screen's larger star, with five points per notch and a rim of 15 pixels. kind picks
// the blue figure inside: 2 a circle, 3 a triangle, 4 a square; another value, such as 1, leaves
// it plain.
void Tmenuform::tekenster2(QPainter& p, int x, int y, int r, int kind)
{
    auto shape = [&](int radius) {
        QPolygonF polygon;
        for (int j = 0; j <= 5; ++j) {
            const double a = (2 * j + 3) * 30 * M_PI / 180;
            const double sn = std::sin(a), cs = std::cos(a);
            for (const QPointF& local : {QPointF(12, radius), QPointF(3, radius - 3), QPointF(0, radius - 8),
                     QPointF(-3, radius - 3), QPointF(-12, radius)})
                polygon << QPointF(x + local.x() * sn + local.y() * cs, y - local.x() * cs + local.y() * sn);
        }
        return polygon;
    };
    p.setPen(QPen(Orange(), 1));
    p.setBrush(Orange());
    p.drawPolygon(shape(r));
    p.setPen(QPen(LightBlue(), 1));
    p.setBrush(LightBlue());
    p.drawPolygon(shape(r - 15));
    p.setPen(QPen(Qt::blue, 3));
    p.setBrush(Qt::NoBrush);
    switch (kind) {
    case 2: p.drawEllipse(QPoint(x, y), r / 2, r / 2); break;
    case 3:
        p.drawPolygon(QPolygon({QPoint(x - r / 3, y - 2 * r / 3), QPoint(x + 2 * r / 3, y), QPoint(x - r / 3, y + 2 * r / 3)}));
        break;
    case 4: p.drawRect(EdgeRect(x - r / 2, y - r / 2, x + r / 2, y + r / 2)); break;
    default: break;
    }
}

// One star serves both tiles of a row, so it lights up when either is hovered. With U = 51 and S =
// 1 it reaches 29 + 10 = 39 pixels from CX, within the 51 left free on each side.
void Tmenuform::tekenstar(QPainter& p, int k)
{
    const int row = RowOf(k);
    const int partner = k <= 4 ? k + 4 : k - 4;
    const bool hovered = Tiles[k].Hovered || Tiles[partner].Hovered;
    tekenster(p, CX, Y[row], 2 * U / 3 - 5, hovered ? QColor(Qt::white) : LightBlue());
    tekenrect(p, k);
}

void Tmenuform::play(QPainter& p)
{
    if (HoveredIndex < 1 || FramePicture.isNull())
        return;
    p.drawPixmap(CX - 16, Y[RowOf(HoveredIndex)] - 16, FramePicture);
}

void Tmenuform::paintEvent(QPaintEvent*)
{
    if (!MenuBitmap)
        MenuBitmap = new QPixmap();
    // vulmenu empties the picture, and an empty one has size 0 by 0, so a changed page is caught
    // here as well as a changed window size.
    if (MenuBitmap->size() != size() || LayoutSize != size())
        prepareplot(*MenuBitmap);
    QPainter p(this);
    p.drawPixmap(0, 0, *MenuBitmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (Mode != tcTitleScreen) {
        for (int row = 1; row <= 4; ++row) {
            if (Tiles[row].Enabled || Tiles[row + 4].Enabled)
                tekenstar(p, Tiles[row].Enabled ? row : row + 4);
            tekenrect(p, row);
            tekenrect(p, row + 4);
        }
        play(p);
        return;
    }
    const int c = (MenuBitmap->height() - 7 * U / 2) / 5;
    const QFont font = MenuFont(RoundInt(20 * S), true);
    p.setFont(font);
    p.setPen(Qt::black);
    const int half = TextHeight(font) / 2;
    TextOut(p, 2 * U + 1, U + 2 * c - half, QStringLiteral("Graphs and formulas"));
    TextOut(p, 2 * U + 1, U + 3 * c - half, QStringLiteral("for the maths lesson"));
    const int radius = 3 * U / 2;
    tekenster2(p, 10 * U, U + 2 * c, radius, 1);
    tekenster2(p, 10 * U, U + 4 * c, radius, 2);
    tekenster2(p, 15 * U, U + c, radius, 3);
    tekenster2(p, 15 * U, U + 3 * c, radius, 4);
}

void Tmenuform::resizeEvent(QResizeEvent*)
{
    vulmenu();
}

// Answers with a tile slot from 1 to 8, a button as 101 to 105, or 0. Disabled tiles have empty
// Bounds after LayoutNow and so match nothing, whatever enabledOnly says.
int Tmenuform::TargetAt(const QPoint& pos, bool enabledOnly) const
{
    if (LayoutSize != size())
        const_cast<Tmenuform*>(this)->LayoutNow();
    for (int slot = 1; slot <= 8; ++slot)
        if ((Tiles[slot].Enabled || !enabledOnly) && Tiles[slot].Bounds.contains(pos))
            return slot;
    for (int k = 1; k <= 5; ++k)
        if (ButtonShown[k] && ButtonRects[k].contains(pos))
            return 100 + k;
    return 0;
}

void Tmenuform::mouseMoveEvent(QMouseEvent* event)
{
    const int target = TargetAt(event->position().toPoint(), true);
    setCursor(target ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (target >= 1 && target <= 8) {
        // Moving within the same tile must not restart the animation. stopplay goes first, as it
        // clears the Hovered flag of the tile just left.
        if (target != HoveredIndex) {
            stopplay();
            startplay(target);
        }
    } else {
        stopplay();
    }
}

void Tmenuform::startplay(int k)
{
    HoveredIndex = k;
    Tiles[k].Hovered = true;
    FrameIndex = 0;
    FramePicture = QPixmap();
    const tmenukeuze& tile = Tiles[k];
    // Two dots in the caption mark a tile with a submenu. When its entries are all switched off,
    // no list opens.
    if (tile.Caption.contains(QLatin1String("..")) && !tile.Submenu.isEmpty()) {
        ListBox1->clear();
        int textWidth = 0;
        const QFontMetrics metrics(ListBox1->font());
        for (const TSubmenuEntry& entry : tile.Submenu) {
            auto* item = new QListWidgetItem(entry.text, ListBox1);
            item->setData(Qt::UserRole, entry.code);
            item->setSizeHint(QSize(0, kListItemHeight));
            textWidth = std::max(textWidth, metrics.horizontalAdvance(entry.text));
        }
        const int listWidth = textWidth + 24;
        const int listHeight = int(tile.Submenu.size()) * kListItemHeight + 4;
        const int panelWidth = listWidth + 2 * M, panelHeight = listHeight + 2 * M;
        const int left = k <= 4 ? tile.Bounds.left() - M : tile.Bounds.left() + tile.Bounds.width() + M - panelWidth;
        // The panel overlaps the tile by 10 pixels. With a gap between them the pointer would
        // cross bare menu on its way, and stopplay would hide the list.
        LMDSimplePanel1->setGeometry(left, tile.Bounds.top() + tile.Bounds.height() - 10, panelWidth, panelHeight);
        ListBox1->setGeometry(M, M, listWidth, listHeight);
        ListBox1->setCurrentRow(0);
        LMDSimplePanel1->show();
        LMDSimplePanel1->raise();
    }
    Timer1->start();
    update();
}

void Tmenuform::stopplay()
{
    for (tmenukeuze& tile : Tiles)
        tile.Hovered = false;
    FrameIndex = 0;
    FramePicture = QPixmap();
    HoveredIndex = -1;
    LMDSimplePanel1->hide();
    Timer1->stop();
    update();
}

void Tmenuform::Timer1Timer()
{
    if (HoveredIndex < 1)
        return;
    // Six frames in a ring. The first tick after startplay shows index 1, so index 0 comes last in
    // each round.
    FrameIndex = (FrameIndex + 1) % 6;
    // A frame without a picture draws nothing; the animation goes on.
    FramePicture = LoadMenuPicture(Tiles[HoveredIndex].FrameNames[FrameIndex]);
    update(CX - 20, Y[RowOf(HoveredIndex)] - 20, 40, 40);
}

void Tmenuform::mousePressEvent(QMouseEvent* event)
{
    PressedTarget = TargetAt(event->position().toPoint(), false);
}

void Tmenuform::mouseReleaseEvent(QMouseEvent* event)
{
    const int target = TargetAt(event->position().toPoint(), true);
    const int pressed = PressedTarget;
    PressedTarget = 0;
    // A click counts when press and release hit the same target; dragging off it cancels.
    if (target != 0 && target == pressed) {
        if (target <= 8) {
            MenuResult = Tiles[target].Code;
            LMDSimplePanel1->hide();
            close();
        } else {
            ButtonAction(target - 100);
        }
        return;
    }
    if (target == 0 && Mode == tcTitleScreen) {
        MenuResult = 0;
        SwitchMode(tcMainMenu);
    }
}

void Tmenuform::ButtonAction(int k)
{
    switch (k) {
    case 1: {
        auto* about = new TAboutBox(this);
        about->exec(); // frees itself when it closes
        break;
    }
    case 2: ShellShowHelp(100); break;
    case 3:
        TresourcesForm::OpenTeacherMenu();
        // The page is built again, since the profile switches that enable its tiles are read while
        // it is filled.
        vulmenu();
        break;
    case 4: SwitchMode(tcMainMenu); break;
    case 5:
        MenuResult = tcQuit;
        close();
        break;
    default: break;
    }
}

void Tmenuform::SwitchMode(int mode)
{
    Mode = mode;
    vulmenu();
    update();
}

void Tmenuform::ListBox1Click()
{
    QListWidgetItem* item = ListBox1->currentItem();
    if (!item)
        return;
    MenuResult = item->data(Qt::UserRole).toInt();
    close();
}

void Tmenuform::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const bool ctrlP = event->key() == Qt::Key_P && (event->modifiers() & Qt::ControlModifier);
    // Keys without text, such as arrows and function keys, go to the base class. Ctrl+P is let
    // through because it can arrive without text or as character 16.
    if (text.isEmpty() && !ctrlP) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (Mode == tcTitleScreen)
        SwitchMode(tcMainMenu);
    // On the title screen the switch above has already set tcMainMenu, so Ctrl+P opens the teacher
    // menu from there too.
    if (Mode == tcMainMenu && (ctrlP || text == QString(QChar(16)))) {
        TresourcesForm::OpenTeacherMenu();
        vulmenu();
    }
}

// Decides by MenuResult what a close means. The test for -2 and tcQuit comes first, so the later
// tests deal with real choices alone. An ignored event keeps the window and the loop in ShowModal
// alive, which is how pages change without leaving the menu.
void Tmenuform::closeEvent(QCloseEvent* event)
{
    const int a = MenuResult;
    if (a == -2 || a == tcQuit) {
        if (Mode <= 0 || DirectStartCode != 0) {
            if (!ProfileSwitch(QStringLiteral("stoppen")) || ShellAskYesNo(QStringLiteral("Wil je echt stoppen ?"))) {
                MenuResult = tcQuit;
                event->accept();
            } else {
                event->ignore();
            }
        } else {
            event->ignore();
            SwitchMode(tcMainMenu);
        }
        return;
    }
    if (Mode == tcQuit && a >= tcProfileBase) {
        // The graph document is made anew only while StartDocumentIsNew holds; otherwise it stays
        // as it is under the chosen profile.
        if (SelectProfile(a - tcProfileBase) && StartDocumentIsNew) {
            TGraphDocumentSeam& graph = GraphDocumentSeam();
            if (graph.makeNew)
                graph.makeNew(false);
        }
        event->ignore();
        SwitchMode(tcMainMenu);
        return;
    }
    if (a == tcAnalysisMenu || a == tcExtraMenu) {
        event->ignore();
        SwitchMode(a);
        return;
    }
    // A topic was chosen: its code stays in MenuResult, and MenuMode keeps the page it was chosen
    // from.
    MenuMode = Mode;
    event->accept();
}

// Returns when the window has been destroyed. WA_DeleteOnClose frees it on an accepted close, so
// it must have been made with new and must not be used after this call.
void Tmenuform::ShowModal()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    QPointer<Tmenuform> self(this);
    QEventLoop loop;
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    showMaximized();
    loop.exec(QEventLoop::DialogExec);
    // The loop can also end without a close, as when the application quits; self is then still set
    // and the window is deleted here.
    if (self)
        delete self.data();
}
