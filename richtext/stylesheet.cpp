/*
 * Builds a sheet of default styles, looks them up by number, and applies them to a document by
 * copying their formats. Because a paragraph keeps only the copied format, a font change has to go
 * over the sheet and the document separately, which SetFontNameOfStyles does in one call.
 */
#include "richtext/stylesheet.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>

#include "richtext/richdocument.h"

namespace {

TRichTextStyle MakeStyle(const char* name, bool bold, bool italic, bool underline, QColor colour)
{
    TRichTextStyle s;
    s.Name = QString::fromLatin1(name);
    s.Format.setFontFamilies({QStringLiteral("Arial")});
    s.Format.setFontPointSize(10);
    s.Format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    s.Format.setFontItalic(italic);
    s.Format.setFontUnderline(underline);
    s.Format.setForeground(colour);
    return s;
}

} // namespace

TRichStyleSheet::TRichStyleSheet()
{
    TextStyles << MakeStyle("Normal text", false, false, false, Qt::black)
               << MakeStyle("Heading", true, false, false, Qt::blue)
               << MakeStyle("Subheading", true, false, false, QColor(0, 0, 128))
               << MakeStyle("Keywords", true, true, false, QColor(128, 0, 0))
               << MakeStyle("Jump 1", false, false, true, Qt::darkGreen)
               << MakeStyle("Jump 2", false, false, true, Qt::darkGreen);
    ParaStyles << TRichParaStyle{QStringLiteral("Paragraph Style"), QTextBlockFormat()};
}

QTextCharFormat TRichStyleSheet::TextFormat(int n) const
{
    // A number outside the sheet falls back to style 0: with the six text styles of the
    // constructor, both -1 and 6 give "Normal text". The lists are public and may be emptied, so
    // the next line still checks before indexing.
    if (n < 0 || n >= TextStyles.size())
        n = 0;
    return TextStyles.isEmpty() ? QTextCharFormat() : TextStyles[n].Format;
}

QTextBlockFormat TRichStyleSheet::ParaFormat(int n) const
{
    if (n < 0 || n >= ParaStyles.size())
        n = 0;
    return ParaStyles.isEmpty() ? QTextBlockFormat() : ParaStyles[n].Format;
}

void TRichStyleSheet::AppendParagraph(TRichDocument& doc, const QString& text, int textStyle, int paraStyle) const
{
    QTextCursor c(&doc);
    c.movePosition(QTextCursor::End);
    // An empty document already has its first paragraph.
    if (!doc.isEmpty() || c.block().previous().isValid())
        c.insertBlock(ParaFormat(paraStyle), TextFormat(textStyle));
    else {
        // Inserting a block here would leave an empty paragraph above the text, so the existing
        // one takes the formats instead.
        c.setBlockFormat(ParaFormat(paraStyle));
        c.setBlockCharFormat(TextFormat(textStyle));
    }
    c.insertText(text, TextFormat(textStyle));
}

void SetFontNameOfStyles(TRichStyleSheet& sheet, const QString& name, TRichDocument* doc)
{
    if (name.isEmpty())
        return;
    for (TRichTextStyle& s : sheet.TextStyles)
        s.Format.setFontFamilies({name});
    if (!doc)
        return;
    // Only the family is set in this format, so merging it leaves sizes, weights and colours in
    // the document as they were.
    QTextCharFormat font;
    font.setFontFamilies({name});
    QTextCursor all(doc);
    all.select(QTextCursor::Document);
    all.mergeCharFormat(font);
    // Empty paragraphs keep a block character format of their own.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        QTextCursor c(b);
        c.mergeBlockCharFormat(font);
    }
}

void SetViewColor(TRichDocument& doc, const QColor& colour)
{
    doc.SetPageColor(colour);
}
