/*
 * Saves documents in the layer's binary form, reads them back and compares both the bytes and the
 * live objects. Other tests write that form by hand with TStreamWriter, or patch and cut saved
 * bytes, to reach input that SaveRichDocument would not produce. Such input must be refused with a
 * result that says why, or lose just the part that is not allowed. Several tests load into a
 * document that already has content, to show that a good load replaces it and a refused one leaves
 * it alone.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextTable>

#include <limits>

#include "formula/stream.h"
#include "richsample.h"
#include "richtext/richmodel.h"
#include "richtext/richstorage.h"

namespace {

// The table stays owned by the document, and loading into that document again makes the pointer
// stale. A document without tables gives null, which callers have to check.
QTextTable* FirstTable(TRichDocument& doc)
{
    const QList<QTextTable*> tables = doc.Tables();
    return tables.isEmpty() ? nullptr : tables.first();
}

// Stops at the first control with this class name. The dynamic_cast gives null when the widget is
// of another type, so one null check in the caller covers both a missing control and a wrong one.
template <class W>
W* ControlOf(TRichDocument& doc, const QString& cls)
{
    for (const auto& ref : doc.Controls())
        if (ref.className == cls)
            return dynamic_cast<W*>(ref.widget);
    return nullptr;
}

TEST(RichStorage, SavedDocumentReadsBackWithEverythingAndTheSameBytes)
{
    auto doc = MakeSampleDocument();
    const QByteArray saved = SaveRichDocument(*doc);

    TRichDocument back;
    ASSERT_EQ(LoadRichDocument(back, saved), TRichLoadResult::Ok);
    // A value that the writer leaves out would be missing from both saves and still compare equal,
    // so the checks below look at the live document as well.
    EXPECT_EQ(SaveRichDocument(back), saved) << "read and saved again gives the same bytes";
    EXPECT_EQ(back.toPlainText(), doc->toPlainText());

    // Styles, link and picture.
    const QTextBlock first = back.begin();
    EXPECT_EQ(first.blockFormat().alignment(), Qt::AlignHCenter);
    const QTextCharFormat title = first.begin().fragment().charFormat();
    EXPECT_EQ(title.fontWeight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(title.fontPointSize(), 16);
    EXPECT_EQ(title.foreground().color(), QColor(0, 0, 128));
    // Both flags are needed because the checks inside the loop would pass unnoticed if no link or
    // picture turned up at all.
    bool sawLink = false, sawPicture = false;
    for (auto it = first.next().begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        sawLink |= f.isAnchor() && f.anchorHref() == "https://example.org/les" && it.fragment().text() == "de uitleg";
        if (f.isImageFormat()) {
            sawPicture = true;
            // Compared byte for byte, so the picture must be kept as it was given and not encoded
            // anew.
            EXPECT_EQ(back.ImageBytes(f.toImageFormat().name()), SamplePng(Qt::darkGreen));
            EXPECT_DOUBLE_EQ(f.toImageFormat().width(), 24);
        }
    }
    EXPECT_TRUE(sawLink);
    EXPECT_TRUE(sawPicture);

    // Controls keep their state.
    ASSERT_EQ(back.Controls().size(), 7);
    auto* edit = ControlOf<QLineEdit>(back, "TEdit");
    ASSERT_TRUE(edit);
    // QLineEdit shows a single line, yet the line break in its text has to come back unchanged.
    EXPECT_EQ(edit->text(), "12\n12,0");
    EXPECT_EQ(ControlHint(edit), "5");
    EXPECT_EQ(edit->size(), QSize(80, 22));
    auto* combo = ControlOf<TMyComboBox>(back, "TMyComboBox");
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentIndex(), 1) << "an index stored before the items selects its item";
    auto* label = ControlOf<QLabel>(back, "TLMDSimpleLabel");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "top");
    EXPECT_EQ(ControlColor(label), QColor(Qt::lightGray));
    // With QLabel's default AutoText a stored caption that looks like HTML would be shown as
    // markup.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    auto* wav = ControlOf<TWavButton>(back, "TWavButton");
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->Sound(), ControlOf<TWavButton>(*doc, "TWavButton")->Sound());
    EXPECT_TRUE(ControlOf<QCheckBox>(back, "TLMDCheckBox")->isChecked());

    // Tables: question values, merged cell with its own colour, nested table, hint.
    QTextTable* table = FirstTable(back);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rows(), 4);
    // Column 2 lies inside the merged cell, so Qt answers with that cell, which starts in column
    // 0.
    EXPECT_EQ(table->cellAt(3, 2).column(), 0) << "merged across the row";
    EXPECT_EQ(TRVTableCellData(table, 3, 0).OwnColour(), QColor(255, 255, 200));
    // Tables() counts the nested table too: one at the top level and one inside a cell.
    EXPECT_EQ(back.Tables().size(), 2);
    EXPECT_EQ(TRVTableItemInfo(table).Hint(), "vraag 1|1");
    EXPECT_EQ(TRVTableCellData(table, 0, 0).rvcelloptions(), rvcRadio);
    EXPECT_TRUE(TRVTableCellData(table, 0, 1).rvchecked());
    EXPECT_FALSE(TRVTableCellData(table, 0, 0).rvchecked());
    EXPECT_EQ(TRVTableCellData(table, 1, 2).rvcelloptions(), rvcCDefault);
    EXPECT_EQ(TRVTableCellData(table, 2, 1).rvcelloptions(), rvcmulti);
}

TEST(RichStorage, QuestionValuesAreStoredOnlyWhereTheyDifferFromTheDefault)
{
    auto doc = MakeSampleDocument();
    // The parsed tree shows which properties were really stored. In a loaded document a missing
    // value and a stored default would look the same.
    TRichTree tree;
    ASSERT_EQ(ParseRichForm(SaveRichDocument(*doc), tree), TRichLoadResult::Ok);
    // Points into the tree, which has to outlive it. The loop doesn't stop at a match, so with
    // several top-level tables the last one would be used.
    const TRichTable* table = nullptr;
    for (const auto& item : tree.root.items)
        if (item.table)
            table = item.table.get();
    ASSERT_TRUE(table);
    for (const TRichCell& cell : table->cells) {
        // The sample has its key at row 0, column 1 and at row 1, column 0. The pupil's choices
        // are on the same two cells, so one condition serves both properties.
        const bool radioKey = cell.row == 0 && cell.column == 1, tickKey = cell.row == 1 && cell.column == 0;
        EXPECT_EQ(cell.format.hasProperty(RichProp::CellChecked), radioKey || tickKey) << cell.row << cell.column;
        EXPECT_EQ(cell.format.hasProperty(RichProp::CellSelected), radioKey || tickKey) << cell.row << cell.column;
        EXPECT_FALSE(cell.format.hasProperty(RichProp::CellControlled));
        // The merged last row and the cell at row 1, column 2 are no question cells, so they must
        // carry no options at all.
        const bool ordinary = cell.row == 3 || (cell.row == 1 && cell.column == 2);
        EXPECT_EQ(cell.format.hasProperty(RichProp::CellOptions), !ordinary) << cell.row << cell.column;
    }
}

TEST(RichStorage, RightAndWrongFillsAreShownButNeverStored)
{
    auto doc = MakeSampleDocument();
    const QByteArray before = SaveRichDocument(*doc);
    TRVTableItemInfo(FirstTable(*doc)).MarkControlled();
    // Makes sure that the fill is there before saving; otherwise its absence afterwards would
    // prove nothing.
    ASSERT_EQ(TRVTableCellData(FirstTable(*doc), 1, 1).Cell().format().background().color(), QColor(Qt::green));
    TRichDocument back;
    ASSERT_EQ(LoadRichDocument(back, SaveRichDocument(*doc)), TRichLoadResult::Ok);
    // Clearing takes away the marking itself. A green that had been stored as the cell's own
    // colour would be left standing, just as the real own colour of row 3 is.
    TRVTableItemInfo(FirstTable(back)).ClearPupilAnswers();
    EXPECT_EQ(TRVTableCellData(FirstTable(back), 1, 1).Cell().format().background().style(), Qt::NoBrush);
    EXPECT_EQ(TRVTableCellData(FirstTable(back), 3, 0).OwnColour(), QColor(255, 255, 200));
    EXPECT_NE(SaveRichDocument(back), before) << "the pupil's choices were cleared";
}

// A document in the stored form with one paragraph holding one control of a class.
QByteArray DocumentWithControl(const QString& className)
{
    QByteArray out;
    // The writer appends straight to the array, so the order of the calls is the layout of the
    // document. Counts and lengths come before what they count, and a wrong one would shift
    // everything after it.
    TStreamWriter w(&out);
    w.writeBytes("PMRT", 4);
    w.writeInt32(1);
    w.writeInt32(0); // pictures
    w.writeInt32(1); // items
    w.writeByte(1);
    w.writeInt32(0); // block format
    w.writeInt32(0); // block char format
    // The first fragment is text: a kind byte 1, the length, the bytes and an empty format. The
    // second is the control: a kind byte 3, an empty format, the class name and its properties.
    w.writeInt32(2); // fragments
    w.writeByte(1);
    const QByteArray text = QByteArray("voor ");
    w.writeInt32(qint32(text.size()));
    w.writeBytes(text);
    w.writeInt32(0);
    w.writeByte(3);
    w.writeInt32(0);
    // The stored length counts UTF-8 bytes, not characters, so the name is converted before it is
    // measured.
    const QByteArray cls = className.toUtf8();
    w.writeInt32(qint32(cls.size()));
    w.writeBytes(cls);
    // One property follows, made up of its name, a type byte and its value.
    w.writeInt32(1);
    const QByteArray name("Caption"), value("gevaarlijk");
    w.writeInt32(qint32(name.size()));
    w.writeBytes(name);
    w.writeByte(4);
    w.writeInt32(qint32(value.size()));
    w.writeBytes(value);
    return out;
}

TEST(RichStorage, OnlyRegisteredControlClassesAreCreated)
{
    // Has to come before the load, because the loader creates controls only for class names that
    // are registered by then.
    RegisterLessonControlClasses();
    TRichDocument doc;
    ASSERT_EQ(LoadRichDocument(doc, DocumentWithControl("TBitBtn")), TRichLoadResult::Ok);
    ASSERT_EQ(doc.Controls().size(), 1);
    // The static_cast is unchecked; it relies on the size check above and on TBitBtn being created
    // as a QPushButton.
    EXPECT_EQ(static_cast<QPushButton*>(doc.Controls()[0].widget)->text(), "gevaarlijk");

    // An unknown class is no error: the load succeeds and leaves that one control out. The text is
    // compared exactly, so no placeholder character may stay behind either.
    for (const char* foreign : {"QProcess", "TShellButton", "QWebEngineView", ""}) {
        TRichDocument other;
        ASSERT_EQ(LoadRichDocument(other, DocumentWithControl(foreign)), TRichLoadResult::Ok) << foreign;
        EXPECT_TRUE(other.Controls().isEmpty()) << foreign;
        EXPECT_EQ(other.toPlainText(), "voor ") << "the rest of the document stays";
    }
}

TEST(RichStorage, AComboBoxWithoutAChoiceStaysWithoutOne)
{
    RegisterLessonControlClasses();
    // Both -1 and 7, which is past the two items, must end without a choice. QComboBox selects its
    // first item by itself when items are added to an empty box, so the loader has to end that
    // selection.
    for (int stored : {-1, 7}) {
        TRichDocument doc;
        QTextCursor c(&doc);
        auto* combo = static_cast<TMyComboBox*>(doc.InsertControl(c, "TMyComboBox"));
        combo->addItems({"a", "b"});
        combo->SetItemIndex(stored);
        const QByteArray once = SaveRichDocument(doc);
        TRichDocument back;
        ASSERT_EQ(LoadRichDocument(back, once), TRichLoadResult::Ok);
        EXPECT_EQ(static_cast<QComboBox*>(back.Controls()[0].widget)->currentIndex(), -1) << stored;
        // The stored index has to survive unchanged although the box shows no choice for it.
        EXPECT_EQ(SaveRichDocument(back), once) << stored;
    }
}

TEST(RichStorage, PicturesComeOnlyFromTheDocumentItself)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("outside.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(SamplePng(Qt::red));
    // Closing writes out the buffered bytes, so a complete, readable PNG exists and the null
    // results below can't come from a missing file.
    file.close();
    TRichDocument doc;
    // Tried with a file scheme and as a bare path. QTextDocument by itself can load resources from
    // local files, so the document has to keep both forms out.
    EXPECT_TRUE(doc.resource(QTextDocument::ImageResource, QUrl::fromLocalFile(path)).isNull());
    EXPECT_TRUE(doc.resource(QTextDocument::ImageResource, QUrl(path)).isNull());
    // Bytes that don't decode as a picture give an empty name. The next check has a valid picture,
    // and there it is the path in the name that is refused.
    EXPECT_TRUE(doc.AddImage(QByteArray("kein Bild")).isEmpty());
    EXPECT_FALSE(doc.AddImageNamed(QStringLiteral("../x.png"), SamplePng(Qt::red)));
}

TEST(RichStorage, DamagedDocumentsAreRefusedAndLeaveTheDocumentAsItWas)
{
    auto sample = MakeSampleDocument();
    const QByteArray saved = SaveRichDocument(*sample);
    TRichDocument doc;
    QTextCursor(&doc).insertText(QStringLiteral("blijft"));

    // Every cut of the document.
    for (qsizetype n = 0; n < saved.size(); n += (n < 200 ? 1 : 7)) {
        const TRichLoadResult r = LoadRichDocument(doc, saved.left(n));
        ASSERT_NE(r, TRichLoadResult::Ok) << n;
        ASSERT_EQ(doc.toPlainText(), "blijft") << n;
    }

    struct TCase {
        const char* what;
        QByteArray bytes;
        TRichLoadResult expected;
    };
    // Overwrites four bytes of a copy, lowest byte first: 100000, or 0x000186A0, becomes A0 86 01
    // 00. The unsigned cast makes -1 come out as four FF bytes. The version stands at offset 4,
    // after the signature, and the picture count at offset 8.
    auto patched = [&](qsizetype at, qint32 value) {
        QByteArray b = saved;
        for (int k = 0; k < 4; ++k)
            b[at + k] = char((quint32(value) >> (8 * k)) & 0xFF);
        return b;
    };
    // Nested tables beyond the limit, each in the first cell of the one before.
    auto deep = [](int depth) {
        QByteArray out;
        TStreamWriter w(&out);
        w.writeBytes("PMRT", 4);
        w.writeInt32(1);
        w.writeInt32(0);
        // A lambda can't call itself by its own auto name, hence std::function. A level above the
        // innermost writes three items: a paragraph, a table and a paragraph. The innermost writes
        // one paragraph, so the depth equals the number of tables.
        std::function<void(int)> content = [&](int level) {
            const bool table = level < depth;
            w.writeInt32(table ? 3 : 1);
            auto block = [&] {
                w.writeByte(1);
                w.writeInt32(0);
                w.writeInt32(0);
                w.writeInt32(0);
            };
            block();
            if (table) {
                w.writeByte(2);
                // One row and one column, an empty format, no merges and one cell, then that
                // cell's row, column and empty format. The recursive call supplies the cell's
                // items, beginning with their count.
                w.writeInt32(1);
                w.writeInt32(1);
                w.writeInt32(0);
                w.writeInt32(0);
                w.writeInt32(1);
                w.writeInt32(0);
                w.writeInt32(0);
                w.writeInt32(0);
                content(level + 1);
                block();
            }
        };
        content(0);
        return out;
    };
    // The two nesting cases stand on either side of the limit, so an error of one in the check
    // fails one of them.
    const TCase cases[] = {
        {"newer form", patched(4, RichFormVersion + 1), TRichLoadResult::NewerVersion},
        {"no version", patched(4, 0), TRichLoadResult::Damaged},
        {"picture count beyond the limit", patched(8, 100000), TRichLoadResult::Damaged},
        {"picture count negative", patched(8, -1), TRichLoadResult::Damaged},
        {"another program's document", QByteArray("-8 1 4\r\n0 1 0 0 0 0\r\n"), TRichLoadResult::NotThisForm},
        {"tables nested too deep", deep(TRichLimits::MaxNesting + 1), TRichLoadResult::Damaged},
        {"tables nested as deep as allowed", deep(TRichLimits::MaxNesting), TRichLoadResult::Ok},
    };
    for (const TCase& c : cases) {
        TRichDocument d;
        EXPECT_EQ(LoadRichDocument(d, c.bytes), c.expected) << c.what;
    }
}

// A document of one rows by columns table with one merge and the cells that
// exist after it, each with an empty paragraph.
QByteArray TableWithMerge(qint32 rows, qint32 columns, const qint32 (&merge)[4])
{
    QByteArray out;
    TStreamWriter w(&out);
    w.writeBytes("PMRT", 4);
    w.writeInt32(1);
    w.writeInt32(0);
    auto block = [&] {
        w.writeByte(1);
        w.writeInt32(0);
        w.writeInt32(0);
        w.writeInt32(0);
    };
    w.writeInt32(3);
    block();
    w.writeByte(2);
    w.writeInt32(rows);
    w.writeInt32(columns);
    w.writeInt32(0);
    w.writeInt32(1);
    // The merge is written unchecked, since the loader is what has to judge it.
    for (qint32 v : merge)
        w.writeInt32(v);
    std::vector<std::pair<int, int>> cells;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // The sums are made in 64 bits because the merge values may be the largest an int
            // holds. For the merge 0, 1, 1, 2 in a 2 by 3 table, the cell at row 0, column 2 is
            // covered and left out, which leaves five cells. The top-left cell of the merge stays.
            const bool inside = r >= merge[0] && c >= merge[1] && qint64(r) < qint64(merge[0]) + merge[2]
                && qint64(c) < qint64(merge[1]) + merge[3];
            if (!inside || (r == merge[0] && c == merge[1]))
                cells.emplace_back(r, c);
        }
    w.writeInt32(qint32(cells.size()));
    for (const auto& [r, c] : cells) {
        w.writeInt32(r);
        w.writeInt32(c);
        w.writeInt32(0);
        w.writeInt32(1);
        block();
    }
    block();
    return out;
}

// Stored merges are checked against the table before anything is built from them;
// values whose far corner overflows an int are refused, not wrapped round.
TEST(RichStorage, MergesOutsideTheTableAreRefusedWithoutOverflow)
{
    const qint32 big = std::numeric_limits<qint32>::max(), small = std::numeric_limits<qint32>::min();
    // In 32 bits, column 1 plus a span of 2147483647 wraps to -2147483648 and would pass a test
    // against 3 columns. The case 0, 2, 1, 2 needs no overflow: it ends at column 4 of 3. A span
    // of zero is refused as well.
    const struct {
        qint32 merge[4]; // row, column, row span, column span
        TRichLoadResult expected;
    } cases[] = {
        {{0, 1, 1, 2}, TRichLoadResult::Ok},
        {{0, 0, 2, 3}, TRichLoadResult::Ok},
        {{0, 1, 1, big}, TRichLoadResult::Damaged},
        {{1, 0, big, 1}, TRichLoadResult::Damaged},
        {{0, 0, 1, big}, TRichLoadResult::Damaged},
        {{big, big, 1, 1}, TRichLoadResult::Damaged},
        {{0, small, 1, 2}, TRichLoadResult::Damaged},
        {{small, 0, big, 1}, TRichLoadResult::Damaged},
        {{0, 0, 1, small}, TRichLoadResult::Damaged},
        {{0, 2, 1, 2}, TRichLoadResult::Damaged},
        {{0, 0, 0, 1}, TRichLoadResult::Damaged},
    };
    for (const auto& c : cases) {
        TRichDocument doc;
        EXPECT_EQ(LoadRichDocument(doc, TableWithMerge(2, 3, c.merge)), c.expected)
            << c.merge[0] << " " << c.merge[1] << " " << c.merge[2] << " " << c.merge[3];
        // Reading the spans back shows that an accepted merge was really built and not quietly
        // dropped.
        if (c.expected == TRichLoadResult::Ok) {
            QTextTable* table = FirstTable(doc);
            ASSERT_TRUE(table);
            const QTextTableCell cell = table->cellAt(c.merge[0], c.merge[1]);
            EXPECT_EQ(cell.rowSpan(), c.merge[2]);
            EXPECT_EQ(cell.columnSpan(), c.merge[3]);
        }
    }
    // The same check guards the model's own cell walk.
    std::vector<std::pair<int, int>> cells;
    // The rectangles are given by their corners, x being the column, so the extreme values reach
    // the check without any arithmetic. The first ends far beyond the three columns, the second
    // ends before it begins.
    EXPECT_FALSE(ExistingCells(2, 3, {QRect(QPoint(1, 0), QPoint(big, 0))}, cells));
    EXPECT_FALSE(ExistingCells(2, 3, {QRect(QPoint(0, 0), QPoint(small, 0))}, cells));
}

TEST(RichStorage, ListsBordersAndBackgroundRoundTrip)
{
    auto doc = MakeLayoutDocument();
    const QByteArray saved = SaveRichDocument(*doc);
    TRichDocument back;
    // The target gets another background in another mode first, so the load has to replace both.
    back.SetBackgroundPicture(back.AddImage(SamplePng(Qt::red)), RichProp::BackgroundStretched);
    ASSERT_EQ(LoadRichDocument(back, saved), TRichLoadResult::Ok);
    EXPECT_EQ(SaveRichDocument(back), saved);

    const QTextBlock eerst = back.findBlockByNumber(1), dan = eerst.next(), los = dan.next(), omrand = los.next();
    ASSERT_NE(eerst.textList(), nullptr);
    // Compares the pointers: two separate lists of the same style would look alike but number
    // their paragraphs separately.
    EXPECT_EQ(eerst.textList(), dan.textList()) << "one list of two paragraphs";
    EXPECT_EQ(eerst.textList()->format().style(), QTextListFormat::ListDecimal);
    ASSERT_NE(los.textList(), nullptr);
    EXPECT_NE(los.textList(), eerst.textList());
    EXPECT_EQ(los.textList()->format().indent(), 2);
    EXPECT_EQ(omrand.textList(), nullptr);
    EXPECT_FALSE(eerst.blockFormat().hasProperty(RichProp::ListId)) << "lists live in list objects";
    EXPECT_EQ(omrand.blockFormat().doubleProperty(RichProp::BlockBorderWidth), 2.0);
    // Equality and not a bit test, so that an extra left or right side would fail.
    EXPECT_EQ(omrand.blockFormat().intProperty(RichProp::BlockBorderSides), RichProp::BorderTop | RichProp::BorderBottom);
    EXPECT_EQ(back.BackgroundPicture(), "achter");
    EXPECT_EQ(back.BackgroundMode(), RichProp::BackgroundTiled);
    EXPECT_EQ(back.ImageBytes("achter"), doc->ImageBytes("achter"));

    // A document without them loses the background it had.
    TRichDocument plain;
    QTextCursor(&plain).insertText("gewoon");
    ASSERT_EQ(LoadRichDocument(back, SaveRichDocument(plain)), TRichLoadResult::Ok);
    EXPECT_TRUE(back.BackgroundPicture().isEmpty());
    // Drops the pictures that nothing refers to. The list is empty afterwards only if the load
    // also gave up the reference to the old background.
    back.DropUnusedImages();
    EXPECT_TRUE(back.ImageNames().isEmpty());
}

TEST(RichStorage, EmptyDocumentRoundTrips)
{
    TRichDocument doc;
    const QByteArray saved = SaveRichDocument(doc);
    TRichDocument back;
    // Gives the load something to remove; an empty target would pass even if nothing was done.
    QTextCursor(&back).insertText("weg");
    ASSERT_EQ(LoadRichDocument(back, saved), TRichLoadResult::Ok);
    EXPECT_TRUE(back.isEmpty());
    EXPECT_EQ(SaveRichDocument(back), saved);
    EXPECT_EQ(DetectRichKind(saved), TRichKind::RichForm);
    EXPECT_EQ(DetectRichKind(QByteArray()), TRichKind::Empty);
    // Spaces before the opening brace don't hide the RTF signature.
    EXPECT_EQ(DetectRichKind(QByteArray("  {\\rtf1 x}")), TRichKind::Rtf);
    EXPECT_EQ(DetectRichKind(QByteArray("<html>")), TRichKind::Unknown);
}

TEST(RichStorage, PageColourRoundTripsAndVersionOneDocumentsStillRead)
{
    auto doc = MakeSampleDocument();
    doc->SetPageColor(QColor(255, 250, 205));
    const QByteArray saved = SaveRichDocument(*doc);
    TRichDocument back;
    ASSERT_EQ(LoadRichDocument(back, saved), TRichLoadResult::Ok);
    EXPECT_EQ(back.PageColor(), QColor(255, 250, 205));
    EXPECT_EQ(SaveRichDocument(back), saved);
    // An invalid colour stands for no page colour, and it has to come back as such rather than as
    // black.
    back.SetPageColor(QColor());
    TRichDocument without;
    ASSERT_EQ(LoadRichDocument(without, SaveRichDocument(back)), TRichLoadResult::Ok);
    EXPECT_FALSE(without.PageColor().isValid());

    // A version-1 document: one paragraph "oud", no pictures, no page properties.
    QByteArray v1;
    // The version-1 bytes are written by hand because SaveRichDocument gives no choice of version.
    // They come to 41 in all and end with the empty format of the text fragment.
    TStreamWriter w(&v1);
    w.writeBytes("PMRT", 4);
    w.writeInt32(1);
    w.writeInt32(0);
    w.writeInt32(1); // items
    w.writeByte(1);
    w.writeInt32(0); // block format
    w.writeInt32(0); // block char format
    w.writeInt32(1); // fragments
    w.writeByte(1);
    const QByteArray text("oud");
    w.writeInt32(qint32(text.size()));
    w.writeBytes(text);
    w.writeInt32(0);
    TRichDocument old;
    // Set beforehand, so that reading a document without page properties has to reset the colour
    // and not merely leave it unset.
    old.SetPageColor(Qt::red);
    ASSERT_EQ(LoadRichDocument(old, v1), TRichLoadResult::Ok);
    EXPECT_EQ(old.toPlainText(), "oud");
    EXPECT_FALSE(old.PageColor().isValid());
}

} // namespace
