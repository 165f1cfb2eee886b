/*
 * Feeds RTF bytes to LoadRtfDocument and compares the resulting TRichDocument with expected text,
 * formats, tables and pictures. A fixture file covers well-formed input, short strings built in
 * place cover malformed input, and a document built with cursors goes through WriteRtf and back.
 * The lookup helpers find a run by its text, so the checks don't depend on character positions. A
 * loaded document is also saved in the layer's own form and read again, to show that nothing from
 * the RTF is lost there.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTest>
#include <QTextBlock>
#include <QTextTable>

#include "richtext/richdocument.h"
#include "richtext/richstorage.h"
#include "richtext/richviewer.h"
#include "richtext/rtfreader.h"
#include "tests/support/pictures.h"

namespace {

// The path is joined at compile time, so PLOTMIRA_TEST_DATA has to be a string literal. A file
// that can't be opened records a failure but doesn't stop the test: readAll then gives an empty
// array, and the caller's own load check has to end it.
QByteArray Fixture(const char* name)
{
    QFile file(QStringLiteral(PLOTMIRA_TEST_DATA "/rtf/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Walks the paragraphs in document order, table cells included, and returns the format of the
// first fragment that contains the text. A fragment is a run of one format, so text that crosses a
// change of format is not found. Then a failure is recorded and a default format returned, which
// lets the checks after it still run.
QTextCharFormat FormatOfText(TRichDocument& doc, const QString& text)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(text))
                return it.fragment().charFormat();
    ADD_FAILURE() << "no text " << text.toStdString();
    return QTextCharFormat();
}

// The format of the fragment whose whole text is `text`.
QTextCharFormat FormatOfFragment(TRichDocument& doc, const QString& text)
{
    // Short texts need the whole-fragment match: "f" is also contained in "Bekijk de grafiek van
    // ", and the substring search would stop at that upright run before reaching the italic
    // letter.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text() == text)
                return it.fragment().charFormat();
    ADD_FAILURE() << "no fragment " << text.toStdString();
    return QTextCharFormat();
}

TEST(RtfReader, AssignmentWithATableReadsTextStylesLinksTableAndPicture)
{
    TRichDocument doc;
    ASSERT_TRUE(LoadRtfDocument(doc, Fixture("opdracht_tabel.rtf")));
    const QString text = doc.toPlainText();
    EXPECT_TRUE(text.startsWith("Opdracht 3: lijnen\n")) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("Caf\u00e9 \u221ax en onderstreept."))) << text.toStdString();
    EXPECT_FALSE(text.contains("geneste")) << "an unknown destination is skipped";
    EXPECT_FALSE(text.contains("Juf")) << "document information is not text";
    EXPECT_FALSE(text.contains("Normal")) << "style names are not text";
    // toPlainText turns the line separator U+2028 into a newline, so only the raw text can tell a
    // line break within a paragraph from the end of one.
    EXPECT_TRUE(doc.toRawText().contains(QString::fromUtf8("\u00b7\tLaatste regel\u2028met een regelovergang.")));

    const QTextBlock title = doc.begin();
    EXPECT_EQ(title.blockFormat().alignment(), Qt::AlignHCenter);
    const QTextCharFormat heading = FormatOfText(doc, "Opdracht 3");
    EXPECT_EQ(heading.fontWeight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(heading.fontPointSize(), 16);
    EXPECT_EQ(heading.foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(heading.fontFamilies().toStringList(), QStringList{"Arial"});
    // The italic has to begin and end with this single letter; the runs on both sides of it are
    // checked for upright text.
    EXPECT_TRUE(FormatOfFragment(doc, "f").fontItalic());
    EXPECT_FALSE(FormatOfText(doc, "Bekijk de grafiek van ").fontItalic());
    EXPECT_FALSE(FormatOfText(doc, "(x) = 2x + 1").fontItalic());
    EXPECT_TRUE(FormatOfText(doc, "onderstreept").fontUnderline());
    EXPECT_DOUBLE_EQ(FormatOfText(doc, "Bekijk").fontPointSize(), 10);

    const QTextCharFormat link = FormatOfText(doc, "de uitleg");
    EXPECT_TRUE(link.isAnchor());
    EXPECT_EQ(link.anchorHref(), "https://example.org/uitleg.htm");
    EXPECT_FALSE(FormatOfText(doc, " op internet").isAnchor());
    // toPlainText replaces characters one for one, so an index into it is also a valid document
    // position for findBlock.
    const QTextBlock indented = doc.findBlock(doc.toPlainText().indexOf("Lees ook"));
    EXPECT_DOUBLE_EQ(indented.blockFormat().leftMargin(), 48);
    EXPECT_DOUBLE_EQ(indented.blockFormat().textIndent(), -24);

    ASSERT_EQ(doc.Tables().size(), 1);
    QTextTable* table = doc.Tables().first();
    EXPECT_EQ(table->rows(), 4);
    EXPECT_EQ(table->columns(), 3);
    EXPECT_EQ(table->cellAt(1, 2).rowSpan(), 2) << "vertically merged";
    // Qt answers for a covered position with the merged cell itself, whose row is that of its
    // top-left corner: asking for row 2 gives row 1.
    EXPECT_EQ(table->cellAt(2, 2).row(), 1);
    EXPECT_EQ(table->cellAt(3, 0).columnSpan(), 2) << "horizontally merged";
    EXPECT_EQ(table->cellAt(0, 2).format().background().color(), QColor(255, 255, 200));
    // Selects from the first to the last cursor position of the cell, so the text can't run on
    // into the next cell.
    auto cellText = [&](int r, int c) {
        QTextCursor cursor = table->cellAt(r, c).firstCursorPosition();
        cursor.setPosition(table->cellAt(r, c).lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return cursor.selectedText();
    };
    EXPECT_EQ(cellText(0, 1), "y");
    EXPECT_EQ(cellText(2, 1), "3");
    EXPECT_EQ(cellText(1, 2), "samen");
    EXPECT_EQ(cellText(3, 0), "twee cellen breed");
    EXPECT_EQ(FormatOfText(doc, "twee cellen").foreground().color(), QColor(255, 0, 0));
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 3);
    // RTF measures in twips, 1440 to the inch; at 96 pixels to the inch that is 15 to a pixel, so
    // a column of 2000 becomes 133.33. The 48 and -24 of the indented paragraph correspond to 720
    // and -360 on the same scale.
    EXPECT_NEAR(widths[0].rawValue(), 2000 / 15.0, 0.01);
    EXPECT_EQ(table->format().border(), 1);

    ASSERT_EQ(doc.ImageNames().size(), 1) << "the picture's stand-in for old readers is skipped";
    // An inline picture takes up one object replacement character in the text, which is how its
    // fragment is found.
    const QTextCharFormat picture = FormatOfText(doc, QString(QChar::ObjectReplacementCharacter));
    ASSERT_TRUE(picture.isImageFormat());
    EXPECT_DOUBLE_EQ(picture.toImageFormat().width(), 32);
    EXPECT_DOUBLE_EQ(picture.toImageFormat().height(), 24);

    // What RTF gave is kept exactly by the layer's own form.
    const QByteArray saved = SaveRichDocument(doc);
    TRichDocument back;
    ASSERT_EQ(LoadRichDocument(back, saved), TRichLoadResult::Ok);
    // Equal bytes show that the second save lost nothing against the first; the text comparison
    // below ties the result to the document read from RTF.
    EXPECT_EQ(SaveRichDocument(back), saved);
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());

    // Declared after the document it shows, so it is destroyed before it.
    TRichViewer viewer;
    viewer.resize(520, 420);
    viewer.SetRichDocument(&doc);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    KeepPicture(viewer.grab(), QStringLiteral("richtext_rtf_assignment.png"));
}

// Damage inside a document still counts as a successful load. Each case names a piece of text that
// has to survive, and the tables that come out must stay within the limits.
TEST(RtfReader, UnknownAndDamagedInputIsSkippedNeverFatal)
{
    // The last word stands after all the closing braces, so it only shows up when the reader keeps
    // counting groups while it skips those nested too deep.
    const QByteArray deep = "{\\rtf1 " + QByteArray(100000, '{') + "diep" + QByteArray(100000, '}') + " ondiep}";
    // One row with 200 right cell edges at 100, 200 and so on up to 20000, followed by a text for
    // each of the 200 cells.
    QByteArray wide = "{\\rtf1\\trowd ";
    for (int i = 1; i <= 200; ++i)
        wide += "\\cellx" + QByteArray::number(i * 100);
    for (int i = 1; i <= 200; ++i)
        wide += "\\intbl c\\cell ";
    wide += "\\row}";
    // Each of the 3000 rows repeats its own definition.
    QByteArray tall = "{\\rtf1 ";
    for (int i = 0; i < 3000; ++i)
        tall += "\\trowd\\cellx1000\\intbl r\\cell\\row ";
    tall += "}";
    struct TCase {
        const char* what;
        QByteArray bytes;
        const char* contains;
    } cases[] = {
        {"groups nested beyond the limit", deep, " ondiep"},
        {"unbalanced closing braces", "{\\rtf1 a}}}} b", "a"},
        {"unclosed groups", "{\\rtf1 {{{\\b vet", "vet"},
        {"binary data longer than the text", "{\\rtf1 a\\bin999999999 zzz}", "a"},
        {"absurd numbers", "{\\rtf1\\fs99999999999999\\cf-5\\u-99999999? x\\li-999999999 y}", "x"},
        {"unknown control words and symbols", "{\\rtf1 \\zork12 \\| \\: a\\*\\b b}", "a"},
        {"cell without a row", "{\\rtf1 \\intbl losse cel\\cell na}", "losse cel"},
        {"row without cells", "{\\rtf1 \\trowd\\cellx100\\row tekst}", "tekst"},
        {"broken picture", "{\\rtf1 {\\pict\\pngblip 89504e47zz0d0a}na}", "na"},
        {"picture of a foreign kind", "{\\rtf1 {\\pict\\emfblip 0100000058}ok}", "ok"},
        {"dib picture too short", "{\\rtf1 {\\pict\\dibitmap0 28000000}ok}", "ok"},
        {"more columns than a table may hold", wide, "c"},
        {"more rows than a table may hold", tall, "r"},
        {"a field without result", "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK}}rest}", "rest"},
    };
    // A new document for each case, so no text from an earlier one can satisfy the check.
    for (const TCase& c : cases) {
        TRichDocument doc;
        ASSERT_TRUE(LoadRtfDocument(doc, c.bytes)) << c.what;
        EXPECT_TRUE(doc.toPlainText().contains(QString::fromLatin1(c.contains))) << c.what;
        for (QTextTable* t : doc.Tables()) {
            EXPECT_LE(t->columns(), TRichLimits::MaxTableColumns) << c.what;
            EXPECT_LE(t->rows(), TRichLimits::MaxTableRows) << c.what;
        }
    }
    // Not RTF at all: refused, the document keeps what it had.
    TRichDocument doc;
    QTextCursor(&doc).insertText("blijft");
    EXPECT_FALSE(LoadRtfDocument(doc, "<html>geen rtf</html>"));
    EXPECT_EQ(doc.toPlainText(), "blijft");
    EXPECT_EQ(LoadAnyRichDocument(doc, "\x01\x02 onbekend"), TRichLoadResult::NotThisForm);

    // Every cut of the fixture reads without harm.
    const QByteArray fixture = Fixture("opdracht_tabel.rtf");
    // Starts at five bytes, the length of the opening "{\rtf", because a shorter piece would not
    // be recognised as RTF. The cuts then fall at 5, 16, 27 and so on, and the failing length is
    // printed.
    for (qsizetype n = 5; n < fixture.size(); n += 11) {
        TRichDocument cut;
        ASSERT_TRUE(LoadRtfDocument(cut, fixture.left(n))) << n;
    }
}

} // namespace

#include "richsample.h"
#include "richtext/rtfwriter.h"

namespace {
// Fonts, colours, a merged table with cell colours, a link and a PNG survive an
// RTF write and read; question values stay behind (RTF has no place for them).
TEST(RtfWriter, WrittenDocumentReadsBack)
{
    TRichDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat title;
    title.setFontFamilies({QStringLiteral("Courier New")});
    title.setFontPointSize(16);
    title.setFontWeight(QFont::Bold);
    title.setForeground(QColor(0, 0, 128));
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centre);
    // The braces and the backslash are RTF syntax and the accented letters lie outside ASCII, so
    // the writer has to escape them for this text to come back unchanged.
    c.insertText(QStringLiteral("Opdracht één {x}\\"), title);
    // Without explicit formats the new paragraph would take over the centring and the title's
    // characters.
    c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(QStringLiteral("https://voorbeeld.nl/les?a=1"));
    c.insertText(QStringLiteral("de les"), link);
    // The empty format ends the link; text inserted without one would continue the anchor.
    c.insertText(QStringLiteral(" en π"), QTextCharFormat());
    // Stored as 6 by 4 pixels but shown at 24 by 16. The decoded picture is expected to be 6 by 4
    // again, so scaling must stay out of the pixel data.
    doc.InsertImage(c, doc.AddImage(SamplePng(QColor(10, 200, 30), 6, 4)), QSizeF(24, 16));
    c.insertBlock();
    QTextTable* table = InsertQuestionTable(c);
    // Covers rows 1 and 2 of columns 1 and 2, the lower right of the 3 by 3 table, and leaves the
    // first row and column as single cells.
    table->mergeCells(1, 1, 2, 2);
    TRVTableCellData(table, 1, 0).SetOwnColour(QColor(255, 255, 0));

    const QByteArray rtf = WriteRtf(doc);
    TRichDocument back;
    // On failure the first 400 bytes of the RTF are printed, enough to see its header.
    ASSERT_TRUE(LoadRtfDocument(back, rtf)) << rtf.left(400).toStdString();

    const QTextCharFormat t = FormatOfText(back, QStringLiteral("Opdracht één {x}\\"));
    // value(0) gives an empty string for an empty list, so a lost font fails the comparison
    // instead of reading past the end.
    EXPECT_EQ(t.fontFamilies().toStringList().value(0), "Courier New");
    EXPECT_EQ(t.fontPointSize(), 16);
    EXPECT_EQ(t.fontWeight(), QFont::Bold);
    EXPECT_EQ(t.foreground().color(), QColor(0, 0, 128));
    // The mask drops vertical alignment flags, which may be set beside the horizontal one.
    EXPECT_EQ(back.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextCharFormat l = FormatOfText(back, QStringLiteral("de les"));
    EXPECT_TRUE(l.isAnchor());
    EXPECT_EQ(l.anchorHref(), "https://voorbeeld.nl/les?a=1");
    EXPECT_TRUE(back.toPlainText().contains(QStringLiteral("en π")));

    ASSERT_EQ(back.ImageNames().size(), 1);
    const QImage picture = DecodeRichImage(back.ImageBytes(back.ImageNames().first()));
    EXPECT_EQ(picture.size(), QSize(6, 4));
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(10, 200, 30));

    ASSERT_EQ(back.Tables().size(), 1);
    QTextTable* t2 = back.Tables().first();
    EXPECT_EQ(std::pair(t2->rows(), t2->columns()), std::pair(3, 3));
    const QTextTableCell merged = t2->cellAt(1, 1);
    EXPECT_EQ(std::pair(merged.rowSpan(), merged.columnSpan()), std::pair(2, 2));
    EXPECT_EQ(t2->cellAt(1, 0).format().background().color(), QColor(255, 255, 0));
    // This cell lies left of the merged area and the next one above it; their texts show that the
    // merge did not shift its neighbours.
    EXPECT_EQ(t2->cellAt(2, 0).firstCursorPosition().block().text(), "eerst");
    EXPECT_EQ(t2->cellAt(0, 2).firstCursorPosition().block().text(), "negen");
    EXPECT_EQ(TRVTableCellData(t2, 0, 1).rvcelloptions(), rvcCDefault) << "RTF drops the question values";
}
} // namespace
