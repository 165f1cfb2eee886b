#pragma once
// A reader of the RTF that assignment documents use: text in the document's code
// page and \u escapes, fonts, colours, paragraph and character styles, paragraph
// formatting, tables (cell widths, horizontal and vertical merges, cell colours),
// links (HYPERLINK fields) and simple pictures (PNG, JPEG, device-independent
// bitmaps). Anything else is skipped: a construct the reader does not know never
// stops it. Group depth, table sizes, pictures and the input size are bounded.
#include <QByteArray>

#include "richtext/richmodel.h"
#include "richtext/richstorage.h"

class TRichDocument;

// The bytes begin (after blanks) with "{\rtf".
bool LooksLikeRtf(const QByteArray& bytes);

// False when the bytes are no RTF or exceed the limits; tree is then empty.
bool ParseRtf(const QByteArray& bytes, TRichTree& tree);
// As ParseRtf, telling why: NotThisForm, Damaged (beyond the size limits) or TooLarge
// (more than TRichLimits::MaxParagraphs paragraphs).
TRichLoadResult ReadRtf(const QByteArray& bytes, TRichTree& tree);

// Parses and, on success, replaces the content of doc (doc keeps what it had otherwise).
bool LoadRtfDocument(TRichDocument& doc, const QByteArray& bytes, const TRichLoadHooks* hooks = nullptr);

inline constexpr int RtfMaxGroupDepth = 300;
