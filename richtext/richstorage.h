#pragma once
// The layer's own storage form of a document: lossless for everything the layer
// holds (paragraph and character formats, links, pictures with their bytes,
// tables with merged cells and question-cell values, embedded controls with their
// state), so that a document read and saved again gives the same bytes.
//
// Layout (little-endian): the 4 bytes "PMRT", int32 form version, the pictures
// (int32 count; name, int32 n, n bytes), then the root content. A content is an
// int32 item count and items (byte 1 paragraph, 2 table); a paragraph is its two
// formats and its fragments (byte 1 text, 2 picture, 3 control); a table is rows,
// columns, format, merges and its cells, each a format and a content. A format is
// an int32 count of (int16 tag, byte kind, value); unknown tags are skipped.
// Strings are int32 byte counts of UTF-8.
//
// Documents saved by other rich-text programs in their own binary forms cannot
// be read: the reader recognises only this form (and RTF, rtfreader.h).
#include <QByteArray>
#include <QString>

#include "richtext/richmodel.h"

class TRichDocument;

// Version 2 adds the page colour to the document's properties; version 1 is still read.
inline constexpr qint32 RichFormVersion = 2;

enum class TRichLoadResult {
    Ok,
    NotThisForm,  // not the layer's form (for example another program's document)
    NewerVersion, // a later form version
    Damaged,      // truncated, inconsistent or beyond the limits
    TooLarge,     // more paragraphs than an import may bring (TRichLimits::MaxParagraphs)
};

bool IsRichFormBytes(const QByteArray& bytes);

// Said when a document is too large for its readers to take back, so it is not saved.
inline const QString TooLargeToSaveMessage =
    QStringLiteral("Het document is te groot om te bewaren: een bestand van meer dan 128 MB kan niet meer worden gelezen.");

QByteArray SaveRichDocument(const TRichDocument& doc);

// Parses without touching any document; on failure tree is left empty.
TRichLoadResult ParseRichForm(const QByteArray& bytes, TRichTree& tree);
// Parses and, on success, replaces the content of doc; on failure doc keeps what
// it held.
TRichLoadResult LoadRichDocument(TRichDocument& doc, const QByteArray& bytes, const TRichLoadHooks* hooks = nullptr);

// The document kinds the layer reads, told from their first bytes.
enum class TRichKind { Empty, RichForm, Rtf, Unknown };
TRichKind DetectRichKind(const QByteArray& bytes);
// Either form (own or RTF, by its bytes); an empty text gives an empty document.
// Unknown bytes give NotThisForm and leave doc as it was.
TRichLoadResult LoadAnyRichDocument(TRichDocument& doc, const QByteArray& bytes, const TRichLoadHooks* hooks = nullptr);

// The Dutch text shown in place of a document neither form can read.
extern const char* const UnreadableDocumentText;
