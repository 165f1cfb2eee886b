/*
 * Drives the tile menu with real mouse and key events and checks which tiles, buttons and lists
 * appear and which result code is left behind. The menu fills itself from the current profile and
 * its mode, then closes with a global result or switches to another mode. The fixture puts the
 * globals in a known state before each test and clears the callbacks and the profile afterwards.
 * Separate tests cover the rule that spreads tiles over the two columns and the menu pictures.
 */
#include <gtest/gtest.h>

#include <QListWidget>
#include <QTest>
#include <QTimer>

#include "formula/dialogs.h"
#include "formula/globals.h"
#include "plotting/profilelist.h"
#include "shell/menuform.h"
#include "shell/menupictures.h"
#include "shell/programstate.h"
#include "shell/registry.h"

namespace {

// "10001000": which of the slots 1..8 hold an enabled tile.
QString EnabledSlots(const std::array<tmenukeuze, 9>& tiles)
{
    QString s;
    // Slots count from 1, so element 0 of the array is left out and slot 1 gives the first
    // character.
    for (int slot = 1; slot <= 8; ++slot)
        s += tiles[slot].Enabled ? '1' : '0';
    return s;
}

TEST(TileLayout, CompactsAndBalancesColumns)
{
    struct {
        const char* before;
        const char* after;
    } table[] = {
        {"10001000", "01000100"}, // two tiles stand in the second row, one in each column
        {"11100000", "01100100"}, // three left, none right: two left, one right, from the second row
        {"00001110", "01000110"},
        {"10101111", "11101110"},
        {"11111111", "11111111"},
        {"00000000", "00000000"},
        {"00011000", "01000100"},
    };
    for (const auto& row : table) {
        std::array<tmenukeuze, 9> tiles;
        for (int slot = 1; slot <= 8; ++slot) {
            tiles[slot].Enabled = row.before[slot - 1] == '1';
            tiles[slot].Caption = QString::number(slot);
        }
        // The first four characters are the left column and the last four the right one. In
        // \"10101111\" two tiles stand left and four right; the six are spread three and three
        // over the top rows, which gives \"11101110\".
        CompactTiles(tiles);
        EXPECT_EQ(EnabledSlots(tiles), row.after) << row.before;
    }
    std::array<tmenukeuze, 9> tiles;
    for (int slot = 1; slot <= 3; ++slot) {
        tiles[slot].Enabled = true;
        tiles[slot].Caption = QString::number(slot);
    }
    CompactTiles(tiles);
    // Tiles keep their order, down the left column first and then the right: 1 and 2 go to slots 2
    // and 3, and 3 goes to slot 6.
    EXPECT_EQ(tiles[2].Caption, "1");
    EXPECT_EQ(tiles[3].Caption, "2");
    EXPECT_EQ(tiles[6].Caption, "3");
}

TEST(MenuPictures, EveryFrameAndIconIsDrawn)
{
    const char* families[][2] = {{"GRAF", "0"}, {"LIJN", "0"}, {"TOENAME", "0"}, {"HEL", "0"}, {"ZOEK", "0"},
        {"PAR", "0"}, {"GONIO", "0"}, {"PLUS", "1"}, {"TOE", "0"}, {"HELF", "0"}, {"OPP", "0"}, {"WEB", "1"},
        {"DV", "0"}, {"SDV", "1"}, {"2EDV", "1"}, {"DA", "1"}, {"TAYLOR", "1"}, {"FU2VAR", "1"}, {"COMPLEX", "1"},
        {"LINPROG", "1"}, {"FINANC", "1"}};
    for (const auto& family : families) {
        // The second text is the number of the first frame, as some families count from 0 and
        // others from 1. GRAF runs from GRAF0 to GRAF5, and WEB from WEB1 to WEB6.
        const int first = QString(family[1]).toInt();
        for (int f = first; f < first + 6; ++f) {
            const QString name = QString(family[0]) + QString::number(f);
            const QPixmap picture = LoadMenuPicture(name);
            EXPECT_EQ(picture.size(), QSize(32, 32)) << name.toStdString();
            const QImage image = picture.toImage();
            int drawn = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    drawn += image.pixelColor(x, y).alpha() > 0 ? 1 : 0;
            // A picture of the right size could still be blank, so more than 40 of its 1024 pixels
            // must not be fully transparent.
            EXPECT_GT(drawn, 40) << name.toStdString();
        }
        // The number just after the sixth frame must give no picture, such as GRAF6 or WEB7.
        EXPECT_TRUE(LoadMenuPicture(QString(family[0]) + QString::number(first + 6)).isNull()) << family[0];
    }
    for (const char* icon : {"INFO", "VRAG", "PROFIEL", "STOPPEN"})
        EXPECT_EQ(LoadMenuPicture(icon).size(), QSize(22, 22)) << icon;
    EXPECT_TRUE(LoadMenuPicture("").isNull());
    EXPECT_TRUE(LoadMenuPicture("ONBEKEND3").isNull());
}

class TileMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScreenWidthAtStart = 1024;
        ProfileList = std::make_unique<tinstellijst>();
        // This is a plain pointer to a profile in ProfileList, so it is valid only as long as that
        // list.
        CurrentProfile = ProfileList->Items(0);
        DirectStartCode = 0;
        StartDocumentIsNew = false;
    }
    void TearDown() override
    {
        // The callbacks set by the tests refer to their local variables, so they are emptied
        // before another test can reach them.
        SetTeacherMenuOpener({});
        GraphDocumentSeam() = {};
        // Cleared before the list goes, so that it does not point at a deleted profile.
        CurrentProfile = nullptr;
        ProfileList.reset();
    }
    // Builds a visible menu in the given mode. The mode is set before vulmenu because the tiles
    // depend on it, and the layout runs last, at the final size, so that the tile bounds used for
    // clicks are up to date.
    std::unique_ptr<Tmenuform> Menu(int mode, QSize size = QSize(1024, 768))
    {
        auto menu = std::make_unique<Tmenuform>();
        menu->Mode = mode;
        menu->vulmenu();
        menu->resize(size);
        menu->show();
        // This is an EXPECT because the fatal ASSERT macros can be used only in functions that
        // return void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
        menu->LayoutNow();
        return menu;
    }
    // Finds a tile by its caption because its slot changes with the profile. Slots start at 1, so
    // 0 can mean that no enabled tile has this caption.
    static int SlotOf(const Tmenuform& menu, const QString& caption)
    {
        for (int slot = 1; slot <= 8; ++slot)
            if (menu.Tile(slot).Enabled && menu.Tile(slot).Caption == caption)
                return slot;
        return 0;
    }
    static void ClickTile(Tmenuform& menu, const QString& caption)
    {
        const int slot = SlotOf(menu, caption);
        // On failure this leaves only the helper; the calling test goes on.
        ASSERT_NE(slot, 0) << caption.toStdString();
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.Tile(slot).Bounds.center());
    }
    static void ClickButton(Tmenuform& menu, int k)
    {
        ASSERT_TRUE(menu.ButtonVisible(k));
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.ButtonRect(k).center());
    }
    // Each entry joins slot and caption, so a test checks the place of a tile as well as its
    // presence.
    static QStringList Captions(const Tmenuform& menu)
    {
        QStringList captions;
        for (int slot = 1; slot <= 8; ++slot)
            if (menu.Tile(slot).Enabled)
                captions << QStringLiteral("%1:%2").arg(slot).arg(menu.Tile(slot).Caption);
        return captions;
    }
    static QList<int> Buttons(const Tmenuform& menu)
    {
        QList<int> buttons;
        for (int k = 1; k <= 5; ++k)
            if (menu.ButtonVisible(k))
                buttons << k;
        return buttons;
    }
};

TEST_F(TileMenu, TilesAndButtonsFollowTheProfile)
{
    auto menu = Menu(0);
    EXPECT_EQ(menu->Heading(), "Hoofdmenu");
    EXPECT_EQ(Captions(*menu), (QStringList{"1:Grafieken tekenen", "2:Rechte", "3:Groeigrafiek", "4:Analyse ...",
                                   "5:Voorschriften zoeken", "6:Parabool", "7:Goniografiek", "8:Extra opties ..."}));
    EXPECT_EQ(Buttons(*menu), (QList<int>{1, 2, 3, 5}));
    EXPECT_EQ(menu->Tile(4).Code, 2000);
    EXPECT_EQ(menu->Tile(4).Submenu.size(), 8);
    EXPECT_EQ(menu->Tile(8).FrameNames[0], "PLUS1");

    CurrentProfile->menu_lijn = CurrentProfile->menu_groei = CurrentProfile->calculus = false;
    CurrentProfile->menu_kwadraat = CurrentProfile->menu_gonio = CurrentProfile->menu_plus = false;
    CurrentProfile->profielen = false;
    // Profile changes show only after the menu is filled again.
    menu->vulmenu();
    // Two tiles are left, so they move to the second row, one in each column: slots 2 and 6.
    EXPECT_EQ(Captions(*menu), (QStringList{"2:Grafieken tekenen", "6:Voorschriften zoeken"}));
    EXPECT_EQ(Buttons(*menu), (QList<int>{1, 2, 5}));
    EXPECT_EQ(menu->Tile(2).FrameNames[5], "GRAF5");

    CurrentProfile->menu_toename = CurrentProfile->menu_web = false;
    menu->Mode = 2000;
    menu->vulmenu();
    EXPECT_EQ(menu->Heading(), "Analyse");
    // The eight entries of the submenu lose two, and the six that stay are spread as 1 to 3 and 5
    // to 7.
    EXPECT_EQ(Captions(*menu), (QStringList{"1:Hellingen", "2:Oppervlakten", "3:Rijen", "5:Differentiaalvergelijkingen",
                                   "6:Simultane d.v.", "7:Tweede orde d.v."}));
    EXPECT_EQ(Buttons(*menu), (QList<int>{1, 2, 4}));

    // The start code equals the mode here, which makes this submenu the top level: button 5 takes
    // the place of button 4.
    DirectStartCode = 3000;
    menu->Mode = 3000;
    menu->vulmenu();
    EXPECT_EQ(Captions(*menu), (QStringList{"1:Taylor-veeltermen", "2:Functies van twee variabelen",
                                   "3:Complexe functies", "5:Lineair Programmeren",
                                   QString::fromUtf8("6:Financiële algebra")}));
    EXPECT_EQ(Buttons(*menu), (QList<int>{1, 2, 5})) << "entered from the start code: Stop instead of Menu";

    // In this mode there are no tiles at all, whatever the profile allows.
    menu->Mode = -2;
    menu->vulmenu();
    EXPECT_TRUE(Captions(*menu).isEmpty());
    EXPECT_EQ(Buttons(*menu), (QList<int>{1, 2, 4}));
}

TEST_F(TileMenu, SubmenuListFollowsTheProfile)
{
    CurrentProfile->menu_web = CurrentProfile->menu_dv = false;
    auto menu = Menu(0);
    const int slot = SlotOf(*menu, "Analyse ...");
    QTest::mouseMove(menu.get(), menu->Tile(slot).Bounds.center());
    // Hovering alone starts the animation timer and opens the list; no click is needed.
    EXPECT_EQ(menu->HoveredTile(), slot);
    EXPECT_TRUE(menu->Timer1->isActive());
    ASSERT_TRUE(menu->ListPanelVisible());
    QStringList entries;
    for (int i = 0; i < menu->ListBox1->count(); ++i)
        entries << menu->ListBox1->item(i)->text();
    // The list has an order of its own: \"Rijen\" comes last here, but takes slot 3 when the same
    // submenu is shown as tiles.
    EXPECT_EQ(entries, (QStringList{"Toenamediagram", "Hellingen", "Oppervlakten", "Simultane d.v.",
                           "Tweede orde d.v.", "Rijen"}));
    // The timer's handler is called directly, so the result does not depend on real time; after
    // seven calls the picture stands at frame 1.
    for (int i = 0; i < 7; ++i)
        menu->Timer1Timer();
    EXPECT_EQ(menu->Frame(), 1);

    menu->ListBox1->setCurrentRow(2);
    // The click goes to the viewport, the child widget in which a list view receives mouse events
    // for its items. Row 2, counted from zero, is \"Oppervlakten\".
    QTest::mouseClick(menu->ListBox1->viewport(), Qt::LeftButton, {},
        menu->ListBox1->visualItemRect(menu->ListBox1->item(2)).center());
    EXPECT_EQ(MenuResult, 2002);
    EXPECT_FALSE(menu->isVisible());

    auto other = Menu(0);
    QTest::mouseMove(other.get(), other->Tile(SlotOf(*other, "Rechte")).Bounds.center());
    EXPECT_FALSE(other->ListPanelVisible()) << "a tile without submenu shows no list";
    // This point lies outside the tiles, so the hover ends with -1 and the timer stops.
    QTest::mouseMove(other.get(), QPoint(3, 3));
    EXPECT_EQ(other->HoveredTile(), -1);
    EXPECT_FALSE(other->Timer1->isActive());
}

TEST_F(TileMenu, TileClosesWithItsCode)
{
    auto menu = Menu(0);
    ClickTile(*menu, "Rechte");
    EXPECT_EQ(MenuResult, 1002);
    // The mode is kept beside the result, so the caller knows which menu to show again.
    EXPECT_EQ(MenuMode, 0);
    EXPECT_FALSE(menu->isVisible());

    auto sub = Menu(0);
    ClickTile(*sub, "Extra opties ...");
    EXPECT_TRUE(sub->isVisible()) << "a submenu tile changes the mode";
    EXPECT_EQ(sub->Mode, 3000);
    // The slot is looked up again for this click, since the same window now shows other tiles.
    ClickTile(*sub, "Complexe functies");
    EXPECT_EQ(MenuResult, 2012);
    EXPECT_EQ(MenuMode, 3000) << "the loop comes back to the same submenu";
}

TEST_F(TileMenu, ClosingASubmenuReturnsToTheMainMenu)
{
    TDialogScript dialogs;
    auto menu = Menu(2000);
    // The start code is 0 here, so the close is turned into a return to mode 0 and the window
    // stays.
    menu->close();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->Mode, 0);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "leaving a submenu asks nothing";
    ClickButton(*menu, 5);
    EXPECT_EQ(dialogs.messages(), QStringList{"Wil je echt stoppen ?"});
}

TEST_F(TileMenu, StoppingAsksWhenTheProfileSaysSo)
{
    auto menu = Menu(0);
    {
        // Each answer gets a script in its own block, so the dialogs counted are only those of
        // that one click.
        TDialogScript dialogs;
        dialogs.answer(mrNo);
        ClickButton(*menu, 5);
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.last().text, "Wil je echt stoppen ?");
        EXPECT_EQ(dialogs.last().title, "Informatie");
        EXPECT_TRUE(menu->isVisible());
    }
    {
        TDialogScript dialogs;
        dialogs.answer(mrYes);
        ClickButton(*menu, 5);
        EXPECT_FALSE(menu->isVisible());
        EXPECT_EQ(MenuResult, -1);
    }
    CurrentProfile->stoppen = false;
    auto quiet = Menu(2000);
    // Set after the menu was filled and shown, which shows that the start code is read at the
    // moment of closing.
    DirectStartCode = 2000;
    TDialogScript dialogs;
    quiet->close();
    EXPECT_FALSE(quiet->isVisible()) << "a submenu entered from the start code quits";
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(MenuResult, -1);
}

TEST_F(TileMenu, ProfileChooserMakesTheChosenProfileCurrent)
{
    ProfileList->Items(0)->naam = "Klas 3";
    ProfileList->AddDefault()->naam = "Klas 4";
    ProfileList->Items(1)->eenheidx = "s";
    QList<bool> made;
    GraphDocumentSeam().makeNew = [&](bool names) {
        made.append(names);
        // The chosen profile must already be current when the new document is made, because the
        // document takes its units from it.
        EXPECT_EQ(CurrentProfile->eenheidx, "s");
    };
    // The new document is expected only with this flag on; the fixture sets it to false.
    StartDocumentIsNew = true;
    auto menu = Menu(-1);
    EXPECT_EQ(Captions(*menu), (QStringList{"2:Klas 3", "6:Klas 4"}));
    EXPECT_EQ(Buttons(*menu), (QList<int>{1, 2, 5}));
    // With two profiles the tiles stand in slots 2 and 6, and choosing one leads on to the main
    // menu in the same window.
    ClickTile(*menu, "Klas 4");
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(CurrentProfile, ProfileList->Items(1));
    EXPECT_EQ(made, QList<bool>{false}) << "a new document with the new profile's units, without axis names";
    EXPECT_EQ(menu->Mode, 0);
}

TEST_F(TileMenu, TitleScreenAndTeacherMenu)
{
    int teacher = 0;
    SetTeacherMenuOpener([&] {
        ++teacher;
        return 1;
    });
    // Hides button 3, so the shortcut below has to work without it.
    CurrentProfile->profielen = false;
    auto menu = Menu(-2);
    // A click near the corner is enough to leave the title screen.
    QTest::mouseClick(menu.get(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(menu->Mode, 0);
    EXPECT_FALSE(menu->ButtonVisible(3));

    auto title = Menu(-2);
    // One key press does two things here: it closes the title screen and is then handled as a
    // shortcut.
    QTest::keyClick(title.get(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(title->Mode, 0) << "a key first leaves the title screen";
    EXPECT_EQ(teacher, 1) << "Ctrl+P opens the teacher menu also without the Profiel button";
    // A plain letter must not open the teacher menu, so the count stays at 1.
    QTest::keyClick(title.get(), Qt::Key_A);
    EXPECT_EQ(teacher, 1);
}

TEST_F(TileMenu, CaptionsFitTheirTilesAtEverySize)
{
    ScreenWidthAtStart = 1600;
    // The sizes include a very flat window, 1600 by 520, where the tiles have much width but
    // little height.
    for (QSize size : {QSize(700, 500), QSize(1024, 768), QSize(1600, 1200), QSize(1600, 520)}) {
        for (int mode : {0, 2000, 3000}) {
            auto menu = Menu(mode, size);
            for (int slot = 1; slot <= 8; ++slot) {
                const tmenukeuze& tile = menu->Tile(slot);
                if (!tile.Enabled)
                    continue;
                const QRect b = tile.Bounds;
                // The columns are bound on opposite sides: left captions must start at least 5
                // pixels inside the tile, and right captions must end at least 5 before its edge.
                // A right tile at 100 with width 200 allows text up to 295. The edge is left plus
                // width, because QRect::right() is one less.
                if (slot <= 4)
                    EXPECT_GE(tile.TextX, b.left() + 5) << tile.Caption.toStdString() << " " << size.width();
                else
                    EXPECT_LE(tile.TextX + tile.TextWidth, b.left() + b.width() - 5)
                        << tile.Caption.toStdString() << " " << size.width();
                EXPECT_GT(b.height(), 0);
            }
        }
    }
}

} // namespace
