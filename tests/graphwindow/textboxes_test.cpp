// Text boxes on the graph: a new box's place and looks, the popup commands,
// dragging (also past the left edge and on logarithmic axes), the two anchorings
// through a zoom and through saving and loading the document.
#include <gtest/gtest.h>

#include <cmath>

#include <QImage>
#include <QMenu>
#include <QPainter>

#include "formula/dialogs.h"
#include "graphwindow/textboxes.h"
#include "plotting/axes.h"
#include "plotting/functielijst.h"

namespace {

constexpr int W = 600, H = 400;

struct View {
    Extended xMin, xMax, yMin, yMax;
};

// The mapping a drawing of the axes gives for the view.
TAxesMapping MappingOf(const View& v, bool logX = false, bool logY = false)
{
    QImage image(W, H, QImage::Format_RGB32);
    QPainter p(&image);
    t_assen axes;
    axes.HorzName = QStringLiteral("x");
    axes.VertName = QStringLiteral("y");
    bool lx = false, ly = false;
    axes.ComputeTicks(W, H, v.xMin, v.xMax, v.yMin, v.yMax, logX, logY, lx, ly);
    TAxesMapping mapping;
    TAxesPlacement placement;
    EXPECT_TRUE(axes.Draw(W, H, p, v.xMin, v.xMax, v.yMin, v.yMax, logX, logY, mapping, placement));
    return mapping;
}

// Draws every box of the document on a white picture, as the window's drawing does.
QImage DrawBoxes(tfunctielijst& doc, const TAxesMapping& mapping, bool logX = false, bool logY = false)
{
    QImage image(W, H, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    if (doc.TextBoxes)
        for (const auto& box : *doc.TextBoxes)
            box->Draw(p, W, H, mapping, logX, logY);
    return image;
}

struct Fixture {
    Fixture()
    {
        ReplaceCurrentGraphDocument(tfunctielijst::Create());
        TTextBoxHost host;
        host.PictureSize = [] { return QSize(W, H); };
        host.Mapping = [this] { return mapping; };
        host.LogX = [] { return false; };
        host.LogY = [] { return false; };
        host.Redraw = [this] {
            ++redraws;
            picture = DrawBoxes(Doc(), mapping);
        };
        host.PaintBoxFont = [] {
            QFont f(QStringLiteral("Arial"));
            f.setPixelSize(13);
            return f;
        };
        host.ChooseColour = [this](TColor& c) {
            c = colourAnswer;
            return true;
        };
        commands = std::make_unique<TTextBoxCommands>(host);
    }
    ~Fixture() { ReplaceCurrentGraphDocument(nullptr); }
    tfunctielijst& Doc() { return *CurrentGraphDocument; }
    ttextbox& Box(int i = 0) { return *(*Doc().TextBoxes)[static_cast<std::size_t>(i)]; }

    TAxesMapping mapping = MappingOf({-5, 5, -5, 5});
    QImage picture;
    int redraws = 0;
    TColor colourAnswer = clYellow;
    std::unique_ptr<TTextBoxCommands> commands;
};

} // namespace

TEST(TextBoxes, NewBoxPlaceAndLooks)
{
    Fixture fx;
    TDialogScript dialogs;
    dialogs.answerLines({QStringLiteral("Top")});
    fx.commands->Tekst1Click();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Geef tekst"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Tekstinvoer"));
    ASSERT_TRUE(fx.Doc().TextBoxes);
    ttextbox& box = fx.Box();
    EXPECT_EQ(fx.commands->MouseAnchor, QPoint(200, 80));
    EXPECT_EQ(fx.redraws, 1);
    // Drawn once: the anchor and its ten-thousandths.
    EXPECT_EQ(box.AnchorX, 200);
    EXPECT_EQ(box.AnchorY, 80);
    EXPECT_EQ(box.RelX, -3333);
    EXPECT_EQ(box.RelY, 2000);
    EXPECT_EQ(box.Font.Height, -13);
    // Centred on its anchor, a black frame of one pixel on white.
    const TPixelRect r = box.BoxRect;
    EXPECT_EQ((r.Left + r.Right) / 2, 200);
    EXPECT_EQ((r.Top + r.Bottom) / 2, 80);
    EXPECT_EQ(fx.picture.pixelColor(r.Left, 80), QColor(Qt::black));
    EXPECT_EQ(fx.picture.pixelColor(r.Left + 1, r.Top + 1), QColor(Qt::white));
    EXPECT_EQ(fx.picture.pixelColor(r.Left - 1, 80), QColor(Qt::white));

    // The popup's checks for a new box: centred, "Kader" unchecked, on the screen.
    fx.commands->OpenMenu(&box, QPoint(200, 80), false);
    EXPECT_TRUE(fx.commands->Midden1->isChecked());
    EXPECT_FALSE(fx.commands->Transparant1->isChecked());
    EXPECT_TRUE(fx.commands->Opscherm1->isChecked());
    fx.commands->Transparant1->trigger();
    EXPECT_TRUE(box.Transparent);
    EXPECT_TRUE(fx.commands->Transparant1->isChecked());
    EXPECT_EQ(fx.picture.pixelColor(r.Left, 80), QColor(Qt::white)); // no frame any more

    // Cancelled or empty texts make no box.
    dialogs.cancel();
    EXPECT_FALSE(fx.commands->Maaktekstbox1Click());
    dialogs.answerLines({QStringLiteral("  ")});
    EXPECT_FALSE(fx.commands->Maaktekstbox1Click());
    EXPECT_EQ(fx.Doc().TextBoxes->size(), 1u);
}

TEST(TextBoxes, PopupCommands)
{
    Fixture fx;
    TDialogScript dialogs;
    fx.commands->MouseAnchor = QPoint(300, 200);
    dialogs.answerLines({QStringLiteral("a"), QStringLiteral("b")});
    ASSERT_TRUE(fx.commands->Maaktekstbox1Click());
    ttextbox& box = fx.Box();
    fx.commands->OpenMenu(&box, QPoint(300, 200), false);

    dialogs.answerLines({QStringLiteral("nieuw")});
    fx.commands->Edittekst1->trigger();
    EXPECT_EQ(box.Lines, QStringList{QStringLiteral("nieuw")});
    EXPECT_EQ(dialogs.last().lines, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));

    fx.commands->Rechts1->trigger();
    EXPECT_EQ(box.Alignment, 2);
    fx.commands->Kleur1->trigger();
    EXPECT_EQ(box.BackColour, clYellow);
    fx.colourAnswer = clRed;
    fx.commands->Kleurrand1->trigger();
    EXPECT_EQ(box.BorderColour, clRed);

    struct {
        const char* text;
        int width;
    } widths[] = {{"3", 3}, {"-1", 3}, {"dik", 3}, {"2.5", 3}, {" 0 ", 0}};
    for (const auto& w : widths) {
        dialogs.answerText(QString::fromLatin1(w.text));
        fx.commands->Dikterand1->trigger();
        EXPECT_EQ(box.BorderWidth, w.width) << w.text;
    }
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Geef breedte rand tekstbox"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Breedte rand"));
    EXPECT_EQ(dialogs.last().value, QStringLiteral("3"));
    // Width 0: the frame is drawn in the fill colour, so none shows.
    const TPixelRect r = box.BoxRect;
    EXPECT_EQ(fx.picture.pixelColor(r.Left, (r.Top + r.Bottom) / 2), ColorFromTColor(clYellow));

    fx.commands->Verwijderen1->trigger();
    EXPECT_FALSE(fx.Doc().TextBoxes); // the last box takes the list with it
    EXPECT_FALSE(fx.commands->CurrentTextBox);
    dialogs.answerLines({QStringLiteral("weer")});
    ASSERT_TRUE(fx.commands->Maaktekstbox1Click());
    ASSERT_TRUE(fx.Doc().TextBoxes);
    auto other = ttextbox::Create();
    EXPECT_FALSE(DeleteTextBox(fx.Doc(), other.get()));
    EXPECT_EQ(fx.Doc().TextBoxes->size(), 1u);
}

TEST(TextBoxes, AnchoringSurvivesZoomAndSave)
{
    Fixture fx;
    TDialogScript dialogs;
    fx.commands->MouseAnchor = QPoint(450, 100);
    dialogs.answerLines({QStringLiteral("op assen")});
    ASSERT_TRUE(fx.commands->Maaktekstbox1Click());
    fx.commands->MouseAnchor = QPoint(60, 340);
    dialogs.answerLines({QStringLiteral("op scherm")});
    ASSERT_TRUE(fx.commands->Maaktekstbox1Click());
    ttextbox& onAxes = fx.Box(0);
    ttextbox& onScreen = fx.Box(1);

    fx.commands->OpenMenu(&onAxes, QPoint(), false);
    fx.commands->Opscherm1->trigger(); // already on the screen: nothing changes
    EXPECT_TRUE(onAxes.Relative);
    fx.commands->Opgrafiek1->trigger();
    EXPECT_FALSE(onAxes.Relative);
    EXPECT_TRUE(fx.commands->Opgrafiek1->isChecked());
    // The point under the anchor in the view -5..5: x = -5 + 450/600 * 10.
    EXPECT_NEAR(static_cast<double>(onAxes.WorldX), 2.5, 0.02);
    EXPECT_NEAR(static_cast<double>(onAxes.WorldY), 2.5, 0.03);
    const Extended wx = onAxes.WorldX, wy = onAxes.WorldY;
    fx.picture = DrawBoxes(fx.Doc(), fx.mapping);
    EXPECT_NEAR(onAxes.AnchorX, 450, 1);
    EXPECT_NEAR(onAxes.AnchorY, 100, 1);

    // Zooming in moves the box with its point; the other one keeps its place.
    const TAxesMapping zoomed = MappingOf({0, 5, 0, 5});
    const auto expectPlaces = [&](tfunctielijst& doc) {
        const ttextbox& a = *(*doc.TextBoxes)[0];
        const ttextbox& s = *(*doc.TextBoxes)[1];
        EXPECT_EQ(a.AnchorX, RoundToPixel(zoomed.XScale * wx + zoomed.XOffset));
        EXPECT_EQ(a.AnchorY, RoundToPixel(zoomed.YScale * wy + zoomed.YOffset));
        EXPECT_EQ(s.AnchorX, 60);
        EXPECT_EQ(s.AnchorY, 340);
    };
    DrawBoxes(fx.Doc(), zoomed);
    EXPECT_LT(onAxes.AnchorX, 400); // the point 2.5 stands mid-way now, no longer at 3/4
    expectPlaces(fx.Doc());

    // Saved and read again: the same places in the same view.
    std::unique_ptr<tfunctielijst> loaded = tfunctielijst::CreateFromBytes(fx.Doc().ToBytes());
    ASSERT_TRUE(loaded->TextBoxes);
    ASSERT_EQ(loaded->TextBoxes->size(), 2u);
    EXPECT_FALSE((*loaded->TextBoxes)[0]->Relative);
    EXPECT_EQ((*loaded->TextBoxes)[0]->WorldX, wx);
    EXPECT_TRUE((*loaded->TextBoxes)[1]->Relative);
    DrawBoxes(*loaded, zoomed);
    expectPlaces(*loaded);

    // Back onto the screen where it stands now; it stays there through a zoom out.
    fx.commands->OpenMenu(&onAxes, QPoint(), false);
    fx.commands->Opscherm1->trigger();
    EXPECT_TRUE(onAxes.Relative);
    const int x = onAxes.AnchorX, y = onAxes.AnchorY;
    DrawBoxes(fx.Doc(), MappingOf({-50, 50, -50, 50}));
    EXPECT_EQ(onAxes.AnchorX, x);
    EXPECT_EQ(onAxes.AnchorY, y);
    EXPECT_EQ(onScreen.AnchorX, 60);
}

TEST(TextBoxes, DraggingKeepsTheDropPlace)
{
    Fixture fx;
    TDialogScript dialogs;
    fx.commands->MouseAnchor = QPoint(100, 200);
    dialogs.answerLines({QStringLiteral("sleep")});
    ASSERT_TRUE(fx.commands->Maaktekstbox1Click());
    ttextbox& box = fx.Box();
    fx.commands->CurrentTextBox = &box;

    struct Step {
        const char* what;
        int dx, dy;
        int anchorX, anchorY;
    } steps[] = {
        {"right and down", 50, 20, 150, 220},
        {"onto the left edge", -150, 0, 0, 220},       // column 0 must not read back as pixels
        {"past the left edge", -40, -10, -40, 210},
        {"further past it", -25, 0, -65, 210},
        {"back in", 90, 0, 25, 210},
        {"past the top edge", 0, -260, 25, -50},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        fx.commands->DragBy(s.dx, s.dy);
        for (int drawing = 0; drawing < 2; ++drawing) { // a second drawing reads the stored place
            fx.picture = DrawBoxes(fx.Doc(), fx.mapping);
            EXPECT_EQ(box.AnchorX, s.anchorX);
            EXPECT_EQ(box.AnchorY, s.anchorY);
        }
        EXPECT_LT(box.RelX, 0);
    }
    // The world point followed: 25 - 100 pixels right and 50 - 200 down of the start.
    EXPECT_NEAR(static_cast<double>(box.WorldX), static_cast<double>(-75 * fx.mapping.XUnitsPerPixel), 1e-12);
    EXPECT_NEAR(static_cast<double>(box.WorldY), static_cast<double>(-250 * fx.mapping.YUnitsPerPixel), 1e-12);

    // A box left of the picture is saved at the left edge: the file has no place for more.
    fx.commands->DragBy(-100, 250);
    DrawBoxes(fx.Doc(), fx.mapping);
    EXPECT_EQ(box.AnchorX, -75);
    std::unique_ptr<tfunctielijst> loaded = tfunctielijst::CreateFromBytes(fx.Doc().ToBytes());
    DrawBoxes(*loaded, fx.mapping);
    EXPECT_EQ((*loaded->TextBoxes)[0]->AnchorX, 0);
    EXPECT_EQ((*loaded->TextBoxes)[0]->AnchorY, 200);
}

TEST(TextBoxes, DraggingOnLogarithmicAxes)
{
    ttextbox box;
    box.Relative = false;
    box.WorldX = 10;
    box.WorldY = -1; // not positive: stays on a logarithmic axis
    const TAxesMapping m = MappingOf({1, 100, 1, 100}, true, true);
    MoveTextBox(box, 30, 12, W, H, m, true, true);
    EXPECT_NEAR(static_cast<double>(std::log(box.WorldX)),
        static_cast<double>(std::log(10.0L) + 30 * m.XUnitsPerPixel), 1e-12);
    EXPECT_EQ(box.WorldY, -1);
    box.WorldY = 5;
    MoveTextBox(box, 0, 12, W, H, m, false, false); // a linear axis adds the units
    EXPECT_NEAR(static_cast<double>(box.WorldY), static_cast<double>(5 + 12 * m.YUnitsPerPixel), 1e-12);
}
