#pragma once
// A numbered sheet of text and paragraph styles. Documents hold formats, not style
// numbers: a style is applied by copying its format, and renaming a font has to reach
// the document's character formats too.
#include <QColor>
#include <QList>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>

class TRichDocument;
class QTextCursor;

struct TRichTextStyle {
    QString Name;
    QTextCharFormat Format;
};

struct TRichParaStyle {
    QString Name;
    QTextBlockFormat Format;
};

class TRichStyleSheet {
public:
    // Normal text, heading, subheading, keywords and two link styles; one normal
    // paragraph style.
    TRichStyleSheet();

    QList<TRichTextStyle> TextStyles;
    QList<TRichParaStyle> ParaStyles;

    // The format of text style n (style 0 for a number outside the sheet).
    QTextCharFormat TextFormat(int n) const;
    QTextBlockFormat ParaFormat(int n) const;
    // Adds a paragraph at the end of doc with text in text style n.
    void AppendParagraph(TRichDocument& doc, const QString& text, int textStyle, int paraStyle = 0) const;
};

// Sets the font name of every text style of the sheet and of every character format in
// doc (when given); nothing for an empty name.
void SetFontNameOfStyles(TRichStyleSheet& sheet, const QString& name, TRichDocument* doc = nullptr);
// The document's page colour; viewers show it over their own background.
void SetViewColor(TRichDocument& doc, const QColor& colour);
