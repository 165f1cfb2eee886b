/*
 * Checks the text boxes of a plot: their byte record, their place on the picture, the painted
 * pixels and the search for a box under a click. Saved and Read pass a box through memory streams,
 * and Drawn paints it on a white image. Drawing also writes to the box: it sets the anchor and
 * BoxRect and rewrites RelX and RelY as relative offsets. Many tests therefore draw first and
 * inspect the box afterwards, and TextBoxAt needs boxes that have been drawn.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <limits>

#include "formula/globals.h"
#include "formula/stream.h"
#include "plotting/axes.h"
#include "plotting/textbox.h"

namespace {

QByteArray Saved(const ttextbox& box)
{
    QByteArray b;
    TStreamWriter w(&b);
    box.SaveToStream(w);
    return b;
}

// The version selects the record layout. The optional count of unread bytes lets a test prove that
// the reader stopped exactly at the end of the record; it is not set when reading throws.
std::unique_ptr<ttextbox> Read(const QByteArray& bytes, int version, qint64* left = nullptr)
{
    TStreamReader r(bytes);
    auto box = ttextbox::CreateFromStream(r, version);
    if (left)
        *left = r.remaining();
    return box;
}

QImage WhiteImage(int w, int h)
{
    // This format has no transparency, so pixel() can be compared directly with qRgb values.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Draws the box on a fresh white picture with a mapping of one pixel per unit,
// origin at the centre.
QImage Drawn(ttextbox& box, int w = 400, int h = 300, bool logX = false)
{
    QImage image = WhiteImage(w, h);
    QPainter p(&image);
    TAxesMapping m;
    m.XScale = 1;
    // Negative because picture rows count downwards: at height 300, a world y of 20 lands on row
    // 150 - 20 = 130.
    m.YScale = -1;
    m.XOffset = w / 2;
    m.YOffset = h / 2;
    box.Draw(p, w, h, m, logX, false);
    return image;
}

TEST(TextBoxRecord, RoundTripAndFontStyles)
{
    auto box = ttextbox::Create();
    box->Lines = {"eerste", "tweede regel"};
    box->Font.Name = "Courier";
    box->Font.Style = TTextFont::Bold | TTextFont::Underline;
    box->Font.Height = -16;
    box->Font.FontPitch = TTextFont::PitchFixed;
    box->Font.Colour = clRed;
    box->RelX = -5000;
    box->RelY = 2500;
    box->Transparent = true;
    box->BackColour = clYellow;
    box->WorldX = 1.25L;
    box->WorldY = -NoValue;
    box->Relative = false;
    box->Alignment = 2;
    box->BorderWidth = 3;
    box->BorderColour = clBlue;
    const QByteArray first = Saved(*box);

    qint64 left = -1;
    const auto back = Read(first, FileVersion, &left);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(back->Lines, box->Lines);
    EXPECT_EQ(back->Font, box->Font);
    // Bold and underline together give the bits 5, and the QFont below must show just these two
    // styles.
    EXPECT_EQ(back->Font.Style, 5);
    const QFont qf = back->Font.ToQFont();
    EXPECT_TRUE(qf.bold() && qf.underline() && !qf.italic() && !qf.strikeOut());
    // The stored height is negative, -16; its size without the sign becomes the pixel size.
    EXPECT_EQ(qf.pixelSize(), 16);
    EXPECT_EQ(back->WorldY, -NoValue);
    EXPECT_EQ(back->BorderColour, clBlue);
    // Comparing the bytes again also covers the fields not checked by name above.
    EXPECT_EQ(Saved(*back), first);

    // Unknown style bits and pitches are not kept.
    TTextFont odd;
    // Bit 16 is no known style and must be dropped while italic stays; the pitch 9 falls back to
    // the default.
    odd.Style = 16 | TTextFont::Italic;
    odd.FontPitch = 9;
    QByteArray b;
    TStreamWriter w(&b);
    WriteFontRecord(w, odd);
    TStreamReader r(b);
    const TTextFont read = ReadFontRecord(r);
    EXPECT_EQ(read.Style, TTextFont::Italic);
    EXPECT_EQ(read.FontPitch, TTextFont::PitchDefault);
}

TEST(TextBoxRecord, Version21HoldsOneLine)
{
    auto box = ttextbox::Create();
    QByteArray current = Saved(*box);
    // Replace the (empty) string list by one short string.
    QByteArray old;
    TStreamWriter w(&old);
    WriteShortString(w, "Top");
    // The empty list takes four bytes at the front; what follows is the same in both versions.
    old += current.mid(4);
    qint64 left = -1;
    const auto read = Read(old, 21, &left);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(read->Lines, QStringList{"Top"});
    box->Lines = {"Top"};
    EXPECT_EQ(Saved(*read), Saved(*box));
}

TEST(TextBoxRecord, ShortRecordsThrow)
{
    const QByteArray good = Saved(*ttextbox::Create());
    // Cut to nothing, cut early in the record, and cut just one byte before its end.
    for (qsizetype cut : {qsizetype(0), qsizetype(5), good.size() - 1})
        EXPECT_THROW(Read(good.left(cut), FileVersion), StreamError) << cut;
}

TEST(TextBoxDraw, AnchorsAndStoredPlace)
{
    // A negative RelX marks the relative form, in ten-thousandths of the picture: -5000 of 400
    // gives x 200, and 2500 of 300 gives y 75. A positive RelX is a pixel position, rewritten
    // after drawing: 100 of 400 becomes -2500, and 50 of 300 becomes 1667. World places are
    // converted too: x 10 lands on 210, stored as -5250. Without a logarithm x goes to the clamp
    // 16000, stored as -400000.
    struct Case {
        bool relative;
        qint32 relX, relY;
        Extended worldX, worldY;
        bool logX;
        int anchorX, anchorY;
        qint32 relXAfter, relYAfter;
    } cases[] = {
        {true, -5000, 2500, 0, 0, false, 200, 75, -5000, 2500},
        {true, 100, 50, 0, 0, false, 100, 50, -2500, 1667}, // old pixel form becomes relative
        {false, 0, 0, 10, 20, false, 210, 130, -5250, 4333},
        {false, 0, 0, -1, 0, true, 16000, 150, -400000, 5000}, // no logarithm of -1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relX);
        auto box = ttextbox::Create();
        box->Lines = {"x"};
        box->Relative = c.relative;
        box->RelX = c.relX;
        box->RelY = c.relY;
        box->WorldX = c.worldX;
        box->WorldY = c.worldY;
        // The image is not needed; drawing is what computes the anchor and rewrites the offsets.
        Drawn(*box, 400, 300, c.logX);
        EXPECT_EQ(box->AnchorX, c.anchorX);
        EXPECT_EQ(box->AnchorY, c.anchorY);
        EXPECT_EQ(box->RelX, c.relXAfter);
        EXPECT_EQ(box->RelY, c.relYAfter);
    }
}

// Offsets from a file are read into the range the placement can use: the extreme
// int32 values (whose negation overflows) land on the pixel clamp.
TEST(TextBoxRecord, ExtremeOffsetsAreReadIntoThePlacementRange)
{
    const qint32 big = std::numeric_limits<qint32>::max(), small = std::numeric_limits<qint32>::min();
    // The limit 160000000 is 16000 times 10000. At width 400 it would still give 6400000 pixels,
    // so the anchor ends on the clamp of 16000. The sign survives, so the relative and pixel forms
    // stay apart.
    const struct {
        qint32 relX, relY;
        qint32 readX, readY;
        int anchorX, anchorY;
    } cases[] = {
        {small, 2500, -160000000, 2500, 16000, 75},
        {small, small, -160000000, -160000000, 16000, -16000},
        {-5000, big, -5000, 160000000, 200, 16000},
        {big, big, 160000000, 160000000, 16000, 16000}, // the old pixel form
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.relX);
        auto box = ttextbox::Create();
        box->Lines = {"x"};
        box->RelX = c.relX;
        box->RelY = c.relY;
        // The limits are applied while reading, so the box has to pass through a saved record
        // first.
        auto back = Read(Saved(*box), FileVersion);
        EXPECT_EQ(back->RelX, c.readX);
        EXPECT_EQ(back->RelY, c.readY);
        Drawn(*back);
        EXPECT_EQ(back->AnchorX, c.anchorX);
        EXPECT_EQ(back->AnchorY, c.anchorY);
    }
}

TEST(TextBoxDraw, RectangleByAlignment)
{
    auto box = ttextbox::Create();
    box->Lines = {"ab", "langere regel"};
    const QFontMetrics fm(box->Font.ToQFont());
    // The widest line sets the width and the number of lines the height, each with 10 pixels
    // added.
    const int w = fm.horizontalAdvance("langere regel") + 10;
    const int h = 2 * fm.height() + 10;
    box->RelX = -5000;
    box->RelY = 5000; // anchor (200, 150)
    // The anchor is the bottom left corner for 0, the centre for 1 and the top right corner for 2.
    // Halves are whole numbers: a width of 95 gives 47 on each side, so 94 in all.
    const struct {
        int alignment;
        TPixelRect rect;
    } cases[] = {
        {0, {200, 150 - h, 200 + w, 150}},
        {1, {200 - w / 2, 150 - h / 2, 200 + w / 2, 150 + h / 2}},
        {2, {200 - w, 150, 200, 150 + h}},
    };
    for (const auto& c : cases) {
        box->Alignment = c.alignment;
        Drawn(*box);
        EXPECT_EQ(box->BoxRect, c.rect) << c.alignment;
    }
    // An unknown alignment leaves the rectangle as it was.
    box->Alignment = 7;
    Drawn(*box);
    // The same box is drawn throughout, so the rectangle of alignment 2 from the last round is
    // still there.
    EXPECT_EQ(box->BoxRect, cases[2].rect);
}

TEST(TextBoxDraw, FrameBackgroundAndText)
{
    auto box = ttextbox::Create();
    box->Lines = {"WWWW"};
    box->Font.Colour = clBlack;
    box->BackColour = clYellow;
    box->BorderColour = clBlue;
    box->RelX = -5000;
    box->RelY = 5000;
    QImage image = Drawn(*box);
    const TPixelRect r = box->BoxRect;
    EXPECT_EQ(image.pixel(r.Left, (r.Top + r.Bottom) / 2), qRgb(0, 0, 255));      // frame
    // Right is exclusive when painting: the frame ends at Right - 1, and column Right is still
    // white.
    EXPECT_EQ(image.pixel(r.Right - 1, r.Top), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(r.Right, r.Top), qRgb(255, 255, 255));                   // outside
    EXPECT_EQ(image.pixel(r.Left + 2, r.Top + 2), qRgb(255, 255, 0));              // background
    // Counts dark pixels strictly inside the frame. The blue of the frame has a grey value of 39
    // and would count as dark itself, whereas the yellow background, at 215, does not.
    int dark = 0;
    for (int y = r.Top + 1; y < r.Bottom - 1; ++y)
        for (int x = r.Left + 1; x < r.Right - 1; ++x)
            dark += qGray(image.pixel(x, y)) < 80;
    EXPECT_GT(dark, 10); // the text

    // Width 0: the frame takes the background colour.
    box->BorderWidth = 0;
    // The rectangle of the first drawing serves again, since the text and the place have not
    // changed.
    image = Drawn(*box);
    EXPECT_EQ(image.pixel(r.Left, (r.Top + r.Bottom) / 2), qRgb(255, 255, 0));

    // Transparent: no frame and no background.
    box->Transparent = true;
    image = Drawn(*box);
    EXPECT_EQ(image.pixel(r.Left, (r.Top + r.Bottom) / 2), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(r.Left + 2, r.Top + 2), qRgb(255, 255, 255));
}

TEST(TextBoxDraw, ZeroSizedPictureIsGuarded)
{
    auto box = ttextbox::Create();
    box->Lines = {"x"};
    // These are positive pixel offsets, which drawing would normally turn into fractions of the
    // picture size. With a size of 0 there is nothing to divide by, so they must stay as they are,
    // even when just the height is 0.
    box->RelX = 100;
    box->RelY = 50;
    QImage image = WhiteImage(10, 10);
    QPainter p(&image);
    const TAxesMapping m;
    box->Draw(p, 0, 0, m, false, false);
    box->Draw(p, 10, 0, m, false, false);
    EXPECT_EQ(box->RelX, 100);
    EXPECT_EQ(box->RelY, 50);
}

TEST(TextBoxDraw, CopyDrawsLikeItsSource)
{
    auto box = ttextbox::Create();
    box->Lines = {"kopie", "twee"};
    box->Font.Style = TTextFont::Italic;
    box->Relative = false;
    box->WorldX = -30;
    box->WorldY = 12;
    box->Alignment = 0;
    auto copy = ttextbox::CreateCopy(*box);
    // Both boxes are drawn here, which also fills the two rectangles compared next.
    EXPECT_EQ(Drawn(*copy), Drawn(*box));
    EXPECT_EQ(copy->BoxRect, box->BoxRect);
}

TEST(TextBoxHit, ClickInsideFindsTheFirstBox)
{
    TTextBoxList boxes;
    boxes.push_back(ttextbox::Create());
    boxes.push_back(ttextbox::Create());
    boxes[0]->Lines = {"eerste"};
    // On a width of 400 the anchors fall at x 100 and x 120, both on row 150, so the boxes
    // overlap.
    boxes[0]->RelX = -2500;
    boxes[0]->RelY = 5000;
    boxes[1]->Lines = {"tweede die overlapt"};
    boxes[1]->RelX = -3000;
    boxes[1]->RelY = 5000;
    QImage image = WhiteImage(400, 300);
    {
        // The painter ends with this block, so painting is finished before the image is read.
        QPainter p(&image);
        const TAxesMapping m;
        for (auto& b : boxes)
            b->Draw(p, 400, 300, m, false, false);
    }
    // The rectangles exist only after drawing, so they are fetched here and not earlier.
    const TPixelRect a = boxes[0]->BoxRect, b = boxes[1]->BoxRect;
    EXPECT_EQ(TextBoxAt(&boxes, 100, 150), boxes[0].get()); // inside both: the earlier one
    EXPECT_EQ(TextBoxAt(&boxes, a.Right, a.Top), boxes[0].get()); // an edge still hits
    // For a click the right edge is inclusive, one column beyond the last painted one; the next
    // column misses.
    EXPECT_EQ(TextBoxAt(&boxes, b.Right, 150), boxes[1].get());
    EXPECT_EQ(TextBoxAt(&boxes, b.Right + 1, 150), nullptr);
    EXPECT_EQ(TextBoxAt(&boxes, 100, b.Bottom + 1), nullptr);
    EXPECT_EQ(TextBoxAt(nullptr, 100, 150), nullptr);
    // The click found the box where it is painted.
    EXPECT_EQ(image.pixel(b.Right - 1, 150), qRgb(0, 0, 0));
}

} // namespace
