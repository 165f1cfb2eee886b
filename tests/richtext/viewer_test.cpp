/*
 * Shows documents in a real TRichViewer and checks them by pixel colours, simulated clicks and
 * keys, and the state of the table cells. The fixture builds the sample document and an exposed
 * viewer for a test and takes them down in the opposite order. Positions come from the document's
 * layout and go through ToViewport before they are used for clicks or pixels. Printing is checked
 * by drawing a page into an image and by writing a PDF.
 */
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include "formula/platform.h"
#include "richsample.h"
#include "richtext/richviewer.h"
#include "tests/support/fakedesktop.h"
#include "tests/support/pictures.h"

namespace {

// GoogleTest makes a new object for every test, so answers given in one don't reach the next.
// Tests without this fixture need another suite name, because TEST and TEST_F can't share one.
class RichViewer : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = MakeSampleDocument();
        viewer = std::make_unique<TRichViewer>();
        viewer->resize(460, 560);
        viewer->SetRichDocument(doc.get());
        viewer->show();
        // Grabs and clicks need a window that is on screen and laid out. A fatal failure in SetUp
        // makes GoogleTest skip the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer.get()));
        viewer->LayoutControls();
        table = doc->Tables().first();
    }
    void TearDown() override
    {
        viewer.reset(); // the controls go back to the document
        doc.reset();
    }
    // In document coordinates, not those of the viewport. A position without geometry of its own
    // gives a null rectangle.
    QRectF CellRect(int row, int column)
    {
        for (const TCellGeometry& g : LayoutCellGeometry(table))
            if (g.row == row && g.column == column)
                return g.rect;
        return QRectF();
    }
    // Ten units in from the left edge at half height, which is within the strip that takes
    // answers.
    QPoint InStrip(int row, int column)
    {
        const QRectF r = CellRect(row, column);
        return viewer->ToViewport(QPointF(r.left() + 10, r.center().y()));
    }
    // For images of the whole viewer, frame included, hence the added position of the viewport. A
    // grab of the viewport alone must not be read through this.
    QColor PixelAt(const QImage& image, const QPointF& docPoint)
    {
        return image.pixelColor(viewer->ToViewport(docPoint) + viewer->viewport()->pos());
    }
    std::unique_ptr<TRichDocument> doc;
    std::unique_ptr<TRichViewer> viewer;
    // Owned by the document and valid only as long as that lives.
    QTextTable* table = nullptr;
};

TEST_F(RichViewer, QuestionCellsArePaintedAndAnsweredByAClickInTheirStrip)
{
    KeepPicture(viewer->grab(), QStringLiteral("richtext_viewer_before.png"));
    // The pupil's choice shows: the second radio cell and the first tick cell.
    const QImage before = viewer->grab().toImage();
    const QRectF radio = CellRect(0, 1);
    // Eight units from the mark's corner is its centre, where a filled disc is black and a ring
    // lets the background through.
    const QPointF centre(QuestionMarkOrigin(rvcRadio, radio) + QPointF(8, 8));
    EXPECT_EQ(PixelAt(before, centre), QColor(Qt::black)) << "a chosen radio cell shows a filled disc";
    EXPECT_NE(PixelAt(before, QuestionMarkOrigin(rvcRadio, CellRect(0, 0)) + QPointF(8, 8)), QColor(Qt::black))
        << "an unchosen one a ring";

    QTest::mouseClick(viewer->viewport(), Qt::LeftButton, {}, InStrip(0, 2));
    EXPECT_TRUE(TRVTableCellData(table, 0, 2).rvselected());
    EXPECT_FALSE(TRVTableCellData(table, 0, 1).rvselected()) << "the choice moved";
    // Row 1 holds tick cells: this choice is added to the one at column 0, where a radio choice
    // would replace it.
    QTest::mouseClick(viewer->viewport(), Qt::LeftButton, {}, InStrip(1, 1));
    EXPECT_TRUE(TRVTableCellData(table, 1, 1).rvselected());
    // A press on the text of a cell is no answer.
    const QRectF text = CellRect(1, 0);
    // Sixty units in is beyond the strip. The cell was chosen already, so a click that counted as
    // an answer would have cleared it.
    QTest::mouseClick(viewer->viewport(), Qt::LeftButton, {}, viewer->ToViewport(QPointF(text.left() + 60, text.center().y())));
    EXPECT_TRUE(TRVTableCellData(table, 1, 0).rvselected());

    TRVTableItemInfo(table).MarkControlled();
    viewer->repaint();
    const QImage after = viewer->grab().toImage();
    KeepPicture(after, QStringLiteral("richtext_viewer_checked.png"));
    // Sampled just inside the lower right corner, away from mark and text. The key is column 1 in
    // row 0 and column 0 in row 1, so the choices at (0,2) and (1,1) are wrong and the one at
    // (1,0) is right.
    EXPECT_EQ(PixelAt(after, CellRect(0, 2).bottomRight() - QPointF(4, 4)), QColor(Qt::red)) << "a wrong radio choice";
    EXPECT_EQ(PixelAt(after, CellRect(1, 0).bottomRight() - QPointF(4, 4)), QColor(Qt::green));
    EXPECT_EQ(PixelAt(after, CellRect(1, 1).bottomRight() - QPointF(4, 4)), QColor(Qt::red));
    // Checked: presses change nothing.
    QTest::mouseClick(viewer->viewport(), Qt::LeftButton, {}, InStrip(1, 1));
    // The choice was made by the same click earlier, so a click that still worked would have
    // undone it.
    EXPECT_TRUE(TRVTableCellData(table, 1, 1).rvselected());
}

TEST_F(RichViewer, EditorShowsAndSetsTheAnswerKey)
{
    viewer->SetEditing(true);
    TRVTableItemInfo(table).MarkControlled();
    EXPECT_EQ(TRVTableCellData(table, 1, 1).Cell().format().background().style(), Qt::NoBrush)
        << "no right or wrong while editing";
    // While editing, a click in the strip sets the key instead of the pupil's answer, so the
    // checks below read rvchecked and not rvselected.
    QTest::mouseClick(viewer->viewport(), Qt::LeftButton, {}, InStrip(0, 0));
    EXPECT_TRUE(TRVTableCellData(table, 0, 0).rvchecked());
    EXPECT_FALSE(TRVTableCellData(table, 0, 1).rvchecked());
    EXPECT_FALSE(TRVTableCellData(table, 1, 0).rvchecked()) << "the key of the whole table was emptied";
    KeepPicture(viewer->grab(), QStringLiteral("richtext_editor.png"));
}

TEST_F(RichViewer, CaretStaysOutOfRankedChoiceCells)
{
    viewer->SetEditing(true);
    viewer->setFocus();
    // From here the down key would lead to row 2, whose cells are ranked choices, so the caret has
    // to stay in row 1.
    QTextCursor inTick = table->cellAt(1, 0).lastCursorPosition();
    viewer->setTextCursor(inTick);
    QTest::keyClick(viewer.get(), Qt::Key_Down);
    EXPECT_EQ(table->cellAt(viewer->textCursor()).row(), 1) << "the cell below is a ranked-choice cell";
    QTest::keyClick(viewer.get(), Qt::Key_Up);
    EXPECT_EQ(table->cellAt(viewer->textCursor()).row(), 0) << "the cell above is not";
    // From the last column the right arrow goes on to the next cell, unfiltered.
    viewer->setTextCursor(table->cellAt(1, 2).lastCursorPosition());
    QTest::keyClick(viewer.get(), Qt::Key_Right);
    // The same row that the down key refused.
    EXPECT_EQ(table->cellAt(viewer->textCursor()).row(), 2);
}

TEST_F(RichViewer, ControlsStandOverTheirCharacters)
{
    int shown = 0;
    for (const auto& ref : doc->Controls()) {
        ASSERT_EQ(ref.widget->parentWidget(), viewer->viewport()) << ref.className.toStdString();
        EXPECT_TRUE(ref.widget->isVisible());
        QTextCursor at(doc.get());
        at.setPosition(ref.position);
        const QRect caret = viewer->cursorRect(at);
        // A control is placed by the caret rectangle at its character; two units of difference are
        // allowed sideways.
        EXPECT_NEAR(ref.widget->x(), caret.x(), 2) << ref.className.toStdString();
        EXPECT_LE(ref.widget->geometry().bottom(), caret.bottom() + 1);
        ++shown;
    }
    EXPECT_EQ(shown, 7);
    // Scrolling carries them along.
    viewer->resize(460, 120);
    // The low window makes the document taller than the view, so there is something to scroll. The
    // starting height is read only after this new layout.
    viewer->LayoutControls();
    auto* edit = doc->Controls().first().widget;
    const int y = edit->y();
    viewer->verticalScrollBar()->setValue(30);
    viewer->LayoutControls();
    EXPECT_EQ(edit->y(), y - 30);
    // A viewer that goes leaves the controls with their document.
    viewer.reset();
    EXPECT_EQ(doc->Controls().size(), 7);
    // A widget deletes its children when it goes, so the controls must have lost their parent
    // before that.
    EXPECT_EQ(doc->Controls().first().widget->parentWidget(), nullptr);
}

TEST_F(RichViewer, LinksOpenOnlyWebAddressesThroughTheDesktop)
{
    // Has to exist before the first click, so that links are recorded here.
    TFakeDesktop desktop;
    const QTextBlock block = doc->begin().next();
    int pos = block.position() + block.text().indexOf("uitleg");
    QTextCursor at(doc.get());
    // Two characters into the word, so that the caret's centre lies well inside the link and not
    // on its edge.
    at.setPosition(pos + 2);
    const QPoint p = viewer->cursorRect(at).center();
    QTest::mouseClick(viewer->viewport(), Qt::LeftButton, {}, p);
    EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl("https://example.org/les")});

    // The scheme decides, whatever its case, and mail addresses are accepted too. An address with
    // a scheme but nothing after it is refused.
    struct TCase {
        const char* href;
        bool opened;
    } cases[] = {
        {"http://example.org/a.htm", true}, {"HTTPS://example.org", true}, {"mailto:juf@example.org", true},
        {"file:///bin/sh", false}, {"/usr/bin/xterm", false}, {"opdracht2.exe", false},
        {"javascript:alert(1)", false}, {"https:", false}, {"smb://server/share/run.bat", false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(OpenDocumentLink(c.href), c.opened) << c.href;
    // One from the click and three from the accepted cases; a refused address must not reach the
    // desktop.
    EXPECT_EQ(desktop.opened.size(), 4);
}

TEST_F(RichViewer, PrintedPagesCarryMarksAndControls)
{
    doc->setPageSize(QSizeF(500, 700));
    // The controls are widgets of the viewport and would be missing from the image unless the
    // document draws them itself.
    doc->SetDrawControls(true);
    QImage page(500, 700, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The inner block ends the painter before the page's pixels are read.
        QPainter painter(&page);
        RenderRichPage(*doc, painter, 0, true);
    }
    doc->SetDrawControls(false);
    KeepPicture(page, QStringLiteral("richtext_print_page.png"));
    const QRectF radio = CellRect(0, 1);
    // On the first page, document and page coordinates are the same, so no conversion is needed.
    EXPECT_EQ(page.pixelColor((QuestionMarkOrigin(rvcRadio, radio) + QPointF(8, 8)).toPoint()), QColor(Qt::black));
    // The combo box is drawn where it stands.
    const auto ref = doc->Controls()[1];
    QTextCursor at(doc.get());
    at.setPosition(ref.position);
    const QTextBlock b = at.block();
    const QRectF br = doc->documentLayout()->blockBoundingRect(b);
    // Counts pixels darker than 200 in a strip as wide as the combo box and 14 high. An empty spot
    // on the white page would give none.
    int dark = 0;
    for (int x = 0; x < ref.widget->width(); ++x)
        for (int y = 0; y < 14; ++y) {
            const QColor c = page.pixelColor(int(br.left()) + 80 + x, int(br.top()) + y + 4);
            dark += c.lightness() < 200;
        }
    EXPECT_GT(dark, 10);

    QTemporaryDir dir;
    const QString pdf = dir.filePath("print.pdf");
    {
        // The writer is destroyed at the end of the block, which completes the file before its
        // size is read.
        QPdfWriter writer(pdf);
        PrintRichDocument(*doc, &writer, true);
    }
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    EXPECT_TRUE(doc->pageSize().width() > 0) << "the document's layout is back";
}

} // namespace

namespace {
// Borders, grid lines and the background picture are painted by the viewer.
TEST(RichViewerPainting, BordersGridLinesAndBackground)
{
    auto doc = MakeLayoutDocument();
    QTextCursor c(doc.get());
    c.movePosition(QTextCursor::End);
    c.insertBlock();
    QTextTableFormat borderless;
    borderless.setBorder(0);
    borderless.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 80)});
    QTextTable* table = c.insertTable(1, 1, borderless);
    TRichViewer viewer;
    viewer.resize(300, 400);
    viewer.SetRichDocument(doc.get());
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));

    // Grabbed from the viewport alone, so ToViewport gives pixel positions without the frame's
    // offset. It is also taken before the grid lines are switched on.
    const QImage plain = viewer.viewport()->grab().toImage();
    EXPECT_EQ(plain.pixelColor(250, 380), QColor(250, 240, 200)) << "the tiled background shows where no text is";
    const QTextBlock bordered = doc->findBlockByNumber(4);
    ASSERT_EQ(bordered.text(), "omrand");
    const QRectF r = doc->documentLayout()->blockBoundingRect(bordered);
    // One unit below the top edge, inside the two-unit border. The left point is taken at half
    // height, clear of the top and bottom lines.
    const QPoint top = viewer.ToViewport(QPointF(r.center().x(), r.top() + 1));
    const QPoint left = viewer.ToViewport(QPointF(r.left() + 1, r.center().y()));
    EXPECT_EQ(plain.pixelColor(top), QColor(0, 0, 200)) << "top border";
    EXPECT_NE(plain.pixelColor(left), QColor(0, 0, 200)) << "no left border";

    const TCellGeometry cell = LayoutCellGeometry(table).first();
    const QPoint edge = viewer.ToViewport(QPointF(cell.rect.left(), cell.rect.center().y()));
    int grey = 0;
    viewer.SetShowGridLines(true);
    const QImage grid = viewer.viewport()->grab().toImage();
    // The line is dotted, so a single pixel might fall in a gap; seven in a column are tried and
    // one grey one is enough.
    for (int dy = -3; dy <= 3; ++dy)
        grey += grid.pixelColor(edge + QPoint(0, dy)) == QColor(160, 160, 160);
    EXPECT_GT(grey, 0) << "dotted grid line at the cell's left edge";
    // The same edge without grid lines, which shows that the grey comes from the setting and not
    // from the table.
    EXPECT_NE(plain.pixelColor(edge), QColor(160, 160, 160));
}
TEST(RichViewerPainting, PageColourShowsOverTheViewersOwn)
{
    TRichDocument doc;
    QTextCursor(&doc).insertText(QStringLiteral("tekst"));
    doc.SetPageColor(QColor(200, 230, 255));
    TRichViewer viewer;
    viewer.resize(200, 200);
    viewer.SetRichDocument(&doc);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    // Well below the single line of text, where just the page itself is painted.
    EXPECT_EQ(viewer.viewport()->grab().toImage().pixelColor(150, 150), QColor(200, 230, 255));
}

} // namespace
