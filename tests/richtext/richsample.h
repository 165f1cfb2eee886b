/*
 * Builds documents in memory through a QTextCursor, always in reading order, so each insertion
 * continues where the last one ended. The sample document passes one cursor through text,
 * pictures, controls and the question table; as inserting a table leaves the cursor inside it,
 * MoveAfter has to bring it out before more text follows. The question table is also used alone,
 * by tests that address its cells by row and column, so moving a kind or an answer changes what
 * they expect. The document builders return a unique_ptr, so the caller owns the result.
 */
#pragma once
// Small documents for the rich-text tests: text in several styles, a link, a
// picture, a table with merged and question cells, a nested table and one
// control of every lesson class.
#include <memory>

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTextCursor>
#include <QTextList>
#include <QTextTable>

#include "formula/smallcontrols.h"
#include "richtext/embeddedcontrols.h"
#include "richtext/questioncells.h"
#include "richtext/richdocument.h"

// Returns an encoded PNG file and not raw pixels. The buffer writes into bytes, and must be open
// for writing before the image can be saved to it.
inline QByteArray SamplePng(const QColor& colour, int w = 12, int h = 8)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A table of question cells: row 0 three radio cells (the key on the second),
// row 1 two tick cells (the first in the key) and an ordinary cell, row 2 three
// ranked-choice cells.
inline QTextTable* InsertQuestionTable(QTextCursor& cursor)
{
    QTextTableFormat tf;
    tf.setCellPadding(2);
    tf.setBorder(1);
    tf.setCellSpacing(0);
    tf.setBorderCollapse(true);
    // Three fixed widths of 120, one for each column, so the columns do not follow the length of
    // their texts.
    tf.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 120), QTextLength(QTextLength::FixedLength, 120),
        QTextLength(QTextLength::FixedLength, 120)});
    QTextTable* table = cursor.insertTable(3, 3, tf);
    // Indexed by row, then column. Two of the texts contain < and >, which have to be escaped when
    // the document is written as HTML.
    const char* texts[3][3] = {{"zeven", "acht", "negen"}, {"x > 0", "x < 0", "gewoon"}, {"eerst", "dan", "laatst"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            table->cellAt(r, c).firstCursorPosition().insertText(QString::fromUtf8(texts[r][c]));
    for (int c = 0; c < 3; ++c) {
        TRVTableCellData(table, 0, c).SetCellOptions(rvcRadio);
        TRVTableCellData(table, 2, c).SetCellOptions(rvcmulti);
    }
    TRVTableCellData(table, 1, 0).SetCellOptions(rvcCheck);
    TRVTableCellData(table, 1, 1).SetCellOptions(rvcCheck);
    // Checked marks the key and selected the choice made. Both are set on the same cells, so the
    // radio row and the tick cells are answered correctly.
    TRVTableCellData(table, 0, 1).SetChecked(true);
    TRVTableCellData(table, 0, 1).SetSelected(true);
    TRVTableCellData(table, 1, 0).SetChecked(true);
    TRVTableCellData(table, 1, 0).SetSelected(true);
    return table;
}

// Gives the cursor a new position, whatever it pointed to before. It starts from the end of the
// last cell, so the next block is the one behind the table, even when that cell holds a nested
// table.
inline void MoveAfter(QTextCursor& cursor, QTextTable* table)
{
    cursor = table->lastCursorPosition();
    cursor.movePosition(QTextCursor::NextBlock);
}

inline std::unique_ptr<TRichDocument> MakeSampleDocument()
{
    // Done before the InsertControl calls below, which name the class of their control by a
    // string.
    RegisterLessonControlClasses();
    auto doc = std::make_unique<TRichDocument>();
    QTextCursor c(doc.get());
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centre);
    QTextCharFormat title;
    title.setFontPointSize(16);
    title.setFontWeight(QFont::Bold);
    title.setForeground(QColor(0, 0, 128));
    c.insertText(QStringLiteral("Opdracht één"), title);
    // An explicit empty format ends the centring; insertBlock() without one would copy the format
    // of the title's paragraph.
    c.insertBlock(QTextBlockFormat());
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("Liberation Sans")});
    c.insertText(QStringLiteral("Lees "), plain);
    // Copied from plain, so the link differs from the text around it only in the anchor and the
    // underline.
    QTextCharFormat link = plain;
    link.setAnchor(true);
    link.setAnchorHref(QStringLiteral("https://example.org/les"));
    link.setFontUnderline(true);
    c.insertText(QStringLiteral("de uitleg"), link);
    QTextCharFormat italic = plain;
    italic.setFontItalic(true);
    c.insertText(QStringLiteral(" en kijk\tnaar x²"), italic);
    const QString picture = doc->AddImage(SamplePng(Qt::darkGreen));
    // The size is given apart from the pixels: the 12 by 8 picture is shown at 24 by 16, twice its
    // own size.
    doc->InsertImage(c, picture, QSizeF(24, 16));

    c.insertBlock();
    c.insertText(QStringLiteral("Antwoord: "));
    // The cast is not checked at run time, so the class name and the type in the cast must be
    // changed together, here and in the calls below.
    auto* edit = static_cast<QLineEdit*>(doc->InsertControl(c, QStringLiteral("TEdit")));
    edit->setText(QStringLiteral("12\n12,0"));
    SetControlHint(edit, QStringLiteral("5"));
    edit->resize(80, 22);
    c.insertText(QStringLiteral(" kies "));
    auto* combo = static_cast<TMyComboBox*>(doc->InsertControl(c, QStringLiteral("TMyComboBox")));
    combo->addItems({QStringLiteral("stijgt"), QStringLiteral("daalt"), QStringLiteral("constant")});
    combo->SetItemIndex(1);
    combo->resize(90, 22);
    c.insertText(QStringLiteral(" en "));
    auto* label = static_cast<QLabel*>(doc->InsertControl(c, QStringLiteral("TLMDSimpleLabel")));
    label->setText(QStringLiteral("top"));
    label->resize(100, 30);
    SetControlColor(label, QColor(Qt::lightGray));
    c.insertBlock();
    auto* wav = static_cast<TWavButton*>(doc->InsertControl(c, QStringLiteral("TWavButton")));
    wav->setText(QStringLiteral("Luister"));
    wav->resize(70, 26);
    // The length of 16 is needed because the text contains zero bytes: without it the array would
    // end after 5 bytes. With the 28 bytes added, the sound is 44 bytes long.
    wav->SetSound(QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16) + QByteArray(28, '\x01'));
    c.insertText(QStringLiteral(" "));
    auto* check = static_cast<QCheckBox*>(doc->InsertControl(c, QStringLiteral("TLMDCheckBox")));
    check->setText(QStringLiteral("klaar"));
    check->setChecked(true);
    // Comes after the text is set, as the size is worked out from it.
    check->adjustSize();
    c.insertText(QStringLiteral(" "));
    doc->InsertControl(c, QStringLiteral("TLMDRadioButton"));
    doc->InsertControl(c, QStringLiteral("TBitBtn"));

    c.insertBlock();
    QTextTable* table = InsertQuestionTable(c);
    // A merged cell with its own colour and a table inside it, below the questions.
    table->appendRows(1);
    // The appended row is row 3; one row by three columns from column 0 makes it a single cell.
    // The three rows of questions keep their places.
    table->mergeCells(3, 0, 1, 3);
    TRVTableCellData(table, 3, 0).SetOwnColour(QColor(255, 255, 200));
    QTextCursor inner = table->cellAt(3, 0).firstCursorPosition();
    inner.insertText(QStringLiteral("binnen:"));
    // The cursor is behind "binnen:", so the nested table follows that text within the merged
    // cell. Its first cell stays empty.
    QTextTable* nested = inner.insertTable(1, 2);
    nested->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("b"));
    TRVTableItemInfo(table).SetHint(QStringLiteral("vraag 1|1"));
    // Without this the closing text would end up inside the table.
    MoveAfter(c, table);
    c.insertText(QStringLiteral("Einde."));
    return doc;
}

// Two lists (a numbered one of two paragraphs, then a bulleted one), a paragraph
// with a border on two sides, and a tiled background picture.
inline std::unique_ptr<TRichDocument> MakeLayoutDocument()
{
    auto doc = std::make_unique<TRichDocument>();
    QTextCursor c(doc.get());
    c.insertText(QStringLiteral("Stappen"));
    QTextListFormat numbered;
    numbered.setStyle(QTextListFormat::ListDecimal);
    numbered.setIndent(1);
    c.insertBlock();
    // Makes the current, still empty paragraph the first item of a new list.
    QTextList* list = c.createList(numbered);
    c.insertText(QStringLiteral("eerst"));
    // A plain insertBlock() copies the paragraph format, membership of the list included, so "dan"
    // becomes item 2.
    c.insertBlock();
    c.insertText(QStringLiteral("dan"));
    // The empty format takes the new paragraph out of the numbered list, so that the bullets start
    // a list of their own.
    c.insertBlock(QTextBlockFormat());
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    bullets.setIndent(2);
    c.createList(bullets);
    c.insertText(QStringLiteral("los"));
    (void)list;
    c.insertBlock(QTextBlockFormat());
    QTextBlockFormat bordered;
    // The border is kept in properties of the block format: a width, a brush and flags for the
    // sides. Here only top and bottom are set.
    bordered.setProperty(RichProp::BlockBorderWidth, 2.0);
    bordered.setProperty(RichProp::BlockBorderBrush, QBrush(QColor(0, 0, 200)));
    bordered.setProperty(RichProp::BlockBorderSides, RichProp::BorderTop | RichProp::BorderBottom);
    c.setBlockFormat(bordered);
    c.insertText(QStringLiteral("omrand"));
    doc->SetBackgroundPicture(doc->AddImage(SamplePng(QColor(250, 240, 200), 16, 16), QStringLiteral("achter")),
        RichProp::BackgroundTiled);
    return doc;
}
