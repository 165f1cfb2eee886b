#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include "graphwindow/toolbarlayout.h"
#include "tests/graphwindow/window_support.h"

namespace {

TToolbarSlots AllVisible()
{
    TToolbarSlots places;
    places[tbFormula].Width = 100;
    places[tbTable].Width = 75;
    places[tbCurve].Width = 75;
    places[tbClose].Width = 27;
    return places;
}

} // namespace

TEST(ToolbarPacking, GroupsAndGaps)
{
    struct Case {
        const char* what;
        std::vector<TToolbarButton> hidden;
        std::vector<std::pair<TToolbarButton, int>> lefts;
    };
    const Case cases[] = {
        {"everything shown", {},
            {{tbClear, 0}, {tbOpen, 26}, {tbSave, 52}, {tbClipboard, 86}, {tbPrinter, 112}, {tbFormula, 146},
                {tbTable, 246}, {tbCurve, 321}, {tbAxes, 396}, {tbOriginal, 526}, {tbAnimation, 560},
                {tbEditor, 742}, {tbHelp, 776}, {tbClose, 802}}},
        {"no clear button: open starts at 0", {tbClear}, {{tbOpen, 0}, {tbSave, 26}, {tbClipboard, 60}}},
        {"no curve button: a gap after the table button", {tbCurve}, {{tbTable, 246}, {tbAxes, 329}}},
        {"no item buttons: no gap of their own", {tbFormula, tbTable, tbCurve}, {{tbPrinter, 112}, {tbAxes, 146}}},
        {"no axes group: no gap of its own", {tbAxes, tbSquare, tbZoomIn, tbZoomOut, tbDrag, tbOriginal},
            {{tbCurve, 321}, {tbAnimation, 396}}},
        {"first groups empty: no gap before the printer group", {tbClear, tbOpen, tbSave}, {{tbClipboard, 0}}},
        {"no editor button", {tbEditor}, {{tbList, 716}, {tbHelp, 750}, {tbClose, 776}}},
        {"no help button: close takes its place", {tbHelp}, {{tbClose, 776}}},
    };
    for (const Case& c : cases) {
        TToolbarSlots places = AllVisible();
        for (TToolbarButton b : c.hidden)
            places[b].Visible = false;
        ArrangeToolbar(places);
        for (const auto& [button, left] : c.lefts)
            EXPECT_EQ(places[button].Left, left) << c.what << ", button " << button;
    }
}

TEST(ToolbarPacking, OnlyHelpAndClose)
{
    TToolbarSlots places = AllVisible();
    for (auto& p : places)
        p.Visible = false;
    places[tbHelp].Visible = true;
    places[tbClose].Visible = true;
    ArrangeToolbar(places);
    EXPECT_EQ(places[tbHelp].Left, 0);
    EXPECT_EQ(places[tbClose].Left, 26);
}

TEST(GraphWindowToolbar, BitsOfTheButtonSet)
{
    TTestProfile profile;
    ToolbarButtonSet.reset(8); // bit 8 governs "Openen bestand", bit 2 "Bewaar bestand"
    TTestWindow w(SquareDocument());
    EXPECT_TRUE(w->SpeedButton13->isHidden());
    EXPECT_FALSE(w->SpeedButton15->isHidden());
    // The packing closes the gap: save stands where open would have stood.
    EXPECT_EQ(w->SpeedButton15->x(), 26);
    // No assignment: the editor button stays hidden whatever its bit.
    EXPECT_TRUE(w->editorbutton->isHidden());
    EXPECT_EQ(w->BitBtn1->x(), 724);
}

TEST(GraphWindowToolbar, ProfileSwitchesHideButtonsAndItems)
{
    TTestProfile profile;
    profile.profile.krommen = false;
    profile.profile.printen = false;
    profile.profile.bewaren_bestanden = false;
    profile.profile.traceaan = false;
    profile.profile.toenamendiagram = false;
    profile.profile.menu_toename = false;
    profile.profile.horztabel = false;
    profile.profile.verttabel = false;
    TTestWindow w(SquareDocument());
    for (QToolButton* b : {w->SpeedButton8, w->SpeedButton7, w->SpeedButton9, w->BitBtn4, w->SpeedButton15,
             w->tracebutton, w->SpeedButton10})
        EXPECT_TRUE(b->isHidden()) << b->toolTip().toStdString();
    for (QAction* a : {w->NieuweKromme1, w->Opslaan1, w->OpslaanAls1, w->Toename1, w->Trace1->menuAction(),
             w->Tabellen1->menuAction()})
        EXPECT_FALSE(a->isVisible()) << a->text().toStdString();
    // The table button stands right against the axes group once the curve button is gone.
    EXPECT_EQ(w->SpeedButton5->x(), w->SpeedButton14->x() + 75 + 8);
}

TEST(GraphWindowToolbar, CaptionsAndHintsSetAtCreation)
{
    TTestProfile profile;
    TTestWindow w(SquareDocument());
    EXPECT_EQ(w->Vierkantbutton->toolTip(), QStringLiteral("Orthonormaal"));
    EXPECT_EQ(w->Vierkant1->text(), QStringLiteral("Orthonormaal"));
    EXPECT_EQ(w->NieuweFormule1->text(), QStringLiteral("Nieuw voorschrift"));
    EXPECT_EQ(w->SpeedButton3->text(), QStringLiteral("voorschrift"));
    EXPECT_EQ(w->Fitten1->text(), QStringLiteral("Regressie"));
    EXPECT_TRUE(w->xaslogaritmisch1->isVisible());
    EXPECT_FALSE(w->Randomplot1->isVisible());
    EXPECT_FALSE(w->Binaryplot1->isVisible());
    EXPECT_FALSE(w->Grafiek1->isEnabled());
    EXPECT_EQ(w->SpeedButton3->width(), 100);
}

// Too narrow for the usual packing: first the gaps between the groups shrink, then
// what still does not fit continues on a second row; no button ever reaches past
// the width.
TEST(ToolbarPacking, NarrowWidthsSmallerGapsThenASecondRow)
{
    const struct {
        int width;
        int rows;
        int closeLeft, closeRow;
    } cases[] = {
        {829, 1, 802, 0}, // just fits as always
        {810, 1, 778, 0}, // gaps of 2
        {800, 2, 0, 1},   // the close button alone on the second row
        {500, 2, -1, 1},
        {300, 3, -1, 2},
    };
    for (const auto& c : cases) {
        TToolbarSlots places = AllVisible();
        EXPECT_EQ(ArrangeToolbar(places, c.width), c.rows) << c.width;
        EXPECT_EQ(places[tbClose].Row, c.closeRow) << c.width;
        if (c.closeLeft >= 0) {
            EXPECT_EQ(places[tbClose].Left, c.closeLeft) << c.width;
        }
        int previousRow = 0, previousRight = 0;
        for (const TToolbarSlot& s : places) {
            EXPECT_GE(s.Left, 0) << c.width;
            EXPECT_LE(s.Left + s.Width, c.width) << c.width;
            // In packing order, left to right and row after row, never overlapping.
            if (s.Row == previousRow)
                EXPECT_GE(s.Left, previousRight) << c.width;
            else
                EXPECT_EQ(s.Row, previousRow + 1) << c.width;
            previousRow = s.Row;
            previousRight = s.Left + s.Width;
        }
    }
}

// At 800x600, the smallest screen the program accepts, and narrower, every button of
// the graph window can be seen and clicked; widened again it is one row.
TEST(GraphWindowToolbar, EveryButtonReachableOnASmallScreen)
{
    TTestProfile profile;
    TTestWindow w(SquareDocument(), QSize(790, 560));
    w->editorbutton->show(); // with an assignment: the widest toolbar
    w->ArrangeToolbar();
    const auto allInside = [&](const char* what) {
        const QRect bar = w->Panel3->contentsRect();
        for (QToolButton* b : w->Panel4->findChildren<QToolButton*>()) {
            if (b->isHidden())
                continue;
            const QRect r(b->mapTo(w->Panel3, QPoint(0, 0)), b->size());
            EXPECT_TRUE(bar.contains(r)) << what << ": " << b->toolTip().toStdString();
        }
    };
    QApplication::processEvents();
    allInside("790");
    if (const QByteArray dir = qgetenv("PLOTMIRA_SCREENSHOTS"); !dir.isEmpty())
        w->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/toolbar_two_rows.png"));
    EXPECT_EQ(w->Panel3->height(), 32 + Ttekengrafiekform::ToolbarRowHeight);

    w->resize(1280, 1000);
    QApplication::processEvents();
    allInside("1280");
    EXPECT_EQ(w->Panel3->height(), 32);
    EXPECT_EQ(w->OKBtn->x(), 802);
}
