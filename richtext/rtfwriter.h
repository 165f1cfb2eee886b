#pragma once
// A writer of RTF for the clipboard and for saving documents as RTF: text (as
// \u escapes beyond ASCII), fonts, colours, paragraph formatting, tables with
// merged cells, cell colours and vertical alignment, links (HYPERLINK fields)
// and pictures (PNG and JPEG; other pictures are written as PNG). What RTF has
// no place for is left out: embedded controls, the question values of cells,
// lists' numbering (their paragraphs stay), the background picture.
// rtfreader.h reads what it writes.
#include <QByteArray>

class TRichDocument;
class QTextCursor;

QByteArray WriteRtf(const TRichDocument& doc);
