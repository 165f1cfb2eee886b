#pragma once
// A rich-text document of two pages that tell themselves apart on paper: page 1 in
// large red letters, page 2 in large blue ones with a picture of a thin green line.
#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

#include "richtext/richdocument.h"

inline QColor PageOneColour() { return QColor(220, 0, 0); }
inline QColor PageTwoColour() { return QColor(0, 0, 220); }
inline QColor ThinLineColour() { return QColor(0, 160, 0); }

inline void FillTwoPages(TRichDocument& doc, QTextCursor c)
{
    QTextCharFormat big;
    big.setFont(QFont(QStringLiteral("DejaVu Sans"), 40, QFont::Black));
    big.setForeground(PageOneColour());
    c.insertBlock();
    c.insertText(QStringLiteral("EEN EEN"), big);
    QTextBlockFormat newPage;
    newPage.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c.insertBlock(newPage);
    big.setForeground(PageTwoColour());
    c.insertText(QStringLiteral("TWEE"), big);
    c.insertBlock(QTextBlockFormat());
    QImage line(200, 40, QImage::Format_RGB32);
    line.fill(Qt::white);
    QPainter(&line).fillRect(0, 19, 200, 2, ThinLineColour());
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    line.save(&buffer, "PNG");
    const QString name = doc.AddImage(png);
    doc.InsertImage(c, name, QSizeF(400, 80));
}
