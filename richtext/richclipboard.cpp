/*
 * Turns a selection into clipboard data, and puts clipboard data, files or whole documents into a
 * rich document. Both directions run through InsertFragmentFrom, which carries text from one
 * document to another and then mends the picture names and control ids, as these hold within one
 * document. Own-form and RTF bytes are first read into a scratch document and measured against the
 * limits, so that a failed read leaves the target as it was. PasteMime picks one form of the data
 * and keeps the insertion inside a single edit block.
 */
#include "richtext/richclipboard.h"

#include <map>
#include <vector>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QUrl>
#include <QWidget>

#include "richtext/embeddedcontrols.h"
#include "richtext/questioncells.h"
#include "richtext/richdocument.h"
#include "richtext/richedit.h"
#include "richtext/richstorage.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"

namespace {
const char* const kRtfTypes[] = {"text/rtf", "application/rtf", "text/richtext"};
// Kinds of pictures that are drawn by commands, which the layer cannot show.
const char* const kMetafileTypes[] = {"image/x-wmf", "image/wmf", "image/x-emf", "image/emf",
    "application/x-qt-windows-mime;value=\"Enhanced Metafile\"",
    "application/x-qt-windows-mime;value=\"MetaFilePict\""};

// Inserts frag (taken from source) at cursor of target: the pictures it shows
// join target's, and each control character gets a copy of its control.
void InsertFragmentFrom(TRichDocument& target, QTextCursor& cursor, const TRichDocument& source,
    const QTextDocumentFragment& frag)
{
    // From a name in source to the name the same picture got in target; an empty value means
    // target took it under no name. A picture whose name and bytes both match one in target is
    // shared and gets no entry. All of source's pictures are offered here, used in frag or not,
    // which is why SelectionDocument drops the unused ones afterwards.
    std::map<QString, QString> renamed;
    for (const QString& name : source.ImageNames()) {
        const QByteArray bytes = source.ImageBytes(name);
        if (target.HasImage(name)) {
            if (target.ImageBytes(name) != bytes)
                renamed[name] = target.AddImage(bytes);
        } else if (!target.AddImageNamed(name, bytes)) {
            // AddImageNamed also fails on a full store or undecodable bytes; AddImage then fails
            // too and leaves the empty name that is dealt with below.
            renamed[name] = target.AddImage(bytes);
        }
    }
    // Taken before the insertion, because insertFragment replaces the selection and moves the
    // cursor.
    const int start = cursor.selectionStart();
    cursor.insertFragment(frag);
    const int end = cursor.position();

    struct TFix {
        int position;
        QTextCharFormat format;
    };
    // Positions are gathered first and changed afterwards, since editing the text while walking
    // its blocks and fragments would upset the iterators.
    std::vector<TFix> fixes;
    // The first block may begin before start and the last may run past end, so each position is
    // checked again below; older pictures and controls of target in those paragraphs stay
    // untouched.
    for (QTextBlock b = target.findBlock(start); b.isValid() && b.position() < end; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat cf = f.charFormat();
            if (!cf.isImageFormat() && cf.objectType() != RichControlObject)
                continue;
            // Neighbouring characters with equal formats form one fragment: the same picture three
            // times in a row is a fragment of length 3 and needs three fixes.
            for (int i = 0; i < f.length(); ++i) {
                const int pos = f.position() + i;
                if (pos >= start && pos < end && f.text().at(i) == QChar::ObjectReplacementCharacter)
                    fixes.push_back({pos, cf});
            }
        }
    QTextCursor c(&target);
    int removed = 0;
    // From the end, so that a removed picture moves no later position.
    for (auto fixIt = fixes.rbegin(); fixIt != fixes.rend(); ++fixIt) {
        const TFix& fix = *fixIt;
        c.setPosition(fix.position);
        c.setPosition(fix.position + 1, QTextCursor::KeepAnchor);
        if (fix.format.isImageFormat()) {
            QTextImageFormat f = fix.format.toImageFormat();
            const auto it = renamed.find(f.name());
            if (it == renamed.end())
                continue;
            if (it->second.isEmpty()) {
                c.removeSelectedText(); // a picture target cannot take
                ++removed;
                continue;
            }
            // Only the name changes; width, height and the other properties stay as they came with
            // the fragment.
            f.setName(it->second);
            c.setCharFormat(f);
            continue;
        }
        // Ids are counted per document, so the id in the copied format is looked up in source; in
        // target the same number may belong to another control.
        const int id = fix.format.intProperty(RichProp::ControlId);
        const QWidget* original = source.ControlWidget(id);
        const TControlClass* cls = FindControlClass(source.ControlClass(id));
        // The character goes even when no copy can be made, or its old id could show a control of
        // target that has nothing to do with it.
        c.removeSelectedText();
        if (!original || !cls)
            continue;
        QWidget* copy = cls->create();
        if (!copy)
            continue;
        // The state of the control travels through the save and load of its class; the original
        // widget stays with source.
        TControlProperties props;
        cls->save(original, props);
        cls->load(copy, props);
        // The rest of the format, such as the vertical alignment, is kept; InsertControlWidget
        // puts in the id that target gives out.
        QTextCharFormat base = fix.format;
        base.clearProperty(RichProp::ControlId);
        target.InsertControlWidget(c, cls->name, copy, base);
    }
    // The cursor stands after what was inserted.
    cursor.setPosition(end - removed);
    RefreshQuestionCells(&target);
}

QTextDocumentFragment WholeDocument(const TRichDocument& doc)
{
    // QTextCursor takes no const document; the cast is harmless here as the cursor only selects
    // and copies.
    QTextCursor all(const_cast<TRichDocument*>(&doc));
    all.select(QTextCursor::Document);
    return all.selection();
}

bool IsMetafile(const QMimeData& data)
{
    for (const char* t : kMetafileTypes)
        if (data.hasFormat(QLatin1String(t)))
            return true;
    return false;
}

// The first listed type that is present decides, even if its data is empty. Callers treat an empty
// result as no RTF.
QByteArray RtfOf(const QMimeData& data)
{
    for (const char* t : kRtfTypes)
        if (data.hasFormat(QLatin1String(t)))
            return data.data(QLatin1String(t));
    return QByteArray();
}

// Whether something of that stored size and that many paragraphs may come into doc:
// a paste keeps the editor quick and the document within what its reader takes.
bool Fits(const TRichDocument& doc, qint64 bytes, qint64 paragraphs)
{
    // The size is that of doc and the addition together, while paragraphs counts the addition
    // alone: a document of 100 MB has room for 28 MB more, yet two pastes of 40000 paragraphs each
    // pass the paragraph test. Text about to be replaced still counts in doc.
    return paragraphs <= TRichLimits::MaxParagraphs
        && RichDocumentSizeEstimate(doc) + bytes <= TRichLimits::MaxDocumentBytes;
}

TPasteResult InsertDocumentBytes(TRichDocument& doc, QTextCursor& cursor, const QByteArray& bytes)
{
    TRichDocument parsed;
    TRichLoadResult result = TRichLoadResult::NotThisForm;
    if (IsRichFormBytes(bytes))
        result = LoadRichDocument(parsed, bytes);
    else if (LooksLikeRtf(bytes))
        result = LoadAnyRichDocument(parsed, bytes);
    if (result == TRichLoadResult::TooLarge)
        return TPasteResult::TooLarge;
    if (result != TRichLoadResult::Ok)
        return TPasteResult::Refused;
    // Measured on the parsed document, because the length of RTF says little about what its
    // content takes in the own form.
    if (!Fits(doc, RichDocumentSizeEstimate(parsed), parsed.blockCount()))
        return TPasteResult::TooLarge;
    InsertDocument(doc, cursor, parsed);
    return TPasteResult::Inserted;
}

// Text as a document may hold it: line breaks become paragraphs; other control
// characters and the characters that stand for objects and frames are left out
// (they would change the structure, and a saved document could not keep them).
QString CleanPastedText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u == '\r') {
            // The '\n' that follows adds the break, so "a\r\nb\rc" becomes "a\nb\nc", with no
            // empty paragraph between a and b.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                continue;
            out += QLatin1Char('\n');
        } else if (u == '\n' || u == '\t' || (u >= 0x20 && u != 0xFFFC && u != 0xFDD0 && u != 0xFDD1)) {
            out += text.at(i);
        }
    }
    return out;
}

// The document stores pictures as file bytes, so a bare bitmap is encoded first, in PNG as that
// loses nothing. PasteMime refuses an empty result.
QByteArray PngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TPasteResult InsertUrls(TRichDocument& doc, QTextCursor& cursor, const QList<QUrl>& urls)
{
    // Every file must be one the layer can show, or nothing is inserted.
    std::vector<QByteArray> files;
    qint64 total = 0;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        QFile file(url.toLocalFile());
        // The size is tested before reading, so that a huge file is not pulled into memory just to
        // be turned down.
        if (!QFileInfo(file).isFile() || file.size() > TRichLimits::MaxDocumentBytes || !file.open(QIODevice::ReadOnly))
            return TPasteResult::Refused;
        const QByteArray bytes = file.readAll();
        if (DecodeRichImage(bytes).isNull() && !IsRichFormBytes(bytes) && !LooksLikeRtf(bytes))
            return TPasteResult::Refused;
        total += bytes.size();
        files.push_back(bytes);
    }
    if (!Fits(doc, total, 0))
        return TPasteResult::TooLarge;
    // files holds local files alone, so next moves on only at those: for a file, a web address and
    // a file, the two files are files[0] and files[1].
    size_t next = 0;
    bool first = true;
    for (const QUrl& url : urls) {
        if (!first)
            cursor.insertText(QStringLiteral(" "));
        first = false;
        if (url.isLocalFile()) {
            InsertFileBytes(doc, cursor, files[next++]);
            continue;
        }
        const QString target = url.toString();
        RichEdit::InsertLink(cursor, target);
    }
    return TPasteResult::Inserted;
}
} // namespace

void InsertDocument(TRichDocument& target, QTextCursor& cursor, const TRichDocument& source)
{
    InsertFragmentFrom(target, cursor, source, WholeDocument(source));
}

std::unique_ptr<TRichDocument> SelectionDocument(const TRichDocument& doc, const QTextCursor& cursor)
{
    auto copy = std::make_unique<TRichDocument>();
    // Text without a font of its own follows the default font, so the copy needs the same one.
    copy->setDefaultFont(doc.defaultFont());
    QTextCursor at(copy.get());
    InsertFragmentFrom(*copy, at, doc, cursor.selection());
    copy->DropUnusedImages();
    return copy;
}

QMimeData* MimeForSelection(const TRichDocument& doc, const QTextCursor& cursor)
{
    if (!cursor.hasSelection())
        return nullptr;
    const std::unique_ptr<TRichDocument> part = SelectionDocument(doc, cursor);
    // The caller owns the returned object. It keeps nothing of part, which is deleted on return.
    auto* data = new QMimeData;
    data->setData(QLatin1String(RichMimeType), SaveRichDocument(*part));
    data->setData(QStringLiteral("text/rtf"), WriteRtf(*part));
    QString text = cursor.selection().toPlainText();
    // Pictures and controls would otherwise leave their placeholder characters in the plain text.
    text.remove(QChar::ObjectReplacementCharacter);
    data->setText(text);
    return data;
}

// Asks for the same kinds that PasteMime handles; a kind added to one belongs in the other as
// well.
bool CanPasteMime(const QMimeData& data)
{
    // Metafiles are taken too, so that the author hears why nothing came in.
    return data.hasFormat(QLatin1String(RichMimeType)) || !RtfOf(data).isEmpty() || data.hasUrls()
        || data.hasImage() || data.hasText() || IsMetafile(data);
}

TPasteResult InsertFileBytes(TRichDocument& doc, QTextCursor& cursor, const QByteArray& bytes)
{
    if (IsRichFormBytes(bytes) || LooksLikeRtf(bytes))
        return InsertDocumentBytes(doc, cursor, bytes);
    if (!Fits(doc, bytes.size(), 0))
        return TPasteResult::TooLarge;
    return RichEdit::InsertPicture(doc, cursor, bytes) ? TPasteResult::Inserted : TPasteResult::Refused;
}

TPasteResult PasteMime(TRichDocument& doc, QTextCursor& cursor, const QMimeData& data)
{
    // Each branch below sets result and runs on to endEditBlock; a return in between would leave
    // the edit block open.
    cursor.beginEditBlock();
    TPasteResult result = TPasteResult::Nothing;
    const QByteArray own = data.data(QLatin1String(RichMimeType));
    const QByteArray rtf = RtfOf(data);
    // The first form with data settles the outcome: when the own form cannot be read, the RTF
    // beside it is not tried.
    if (!own.isEmpty()) {
        result = InsertDocumentBytes(doc, cursor, own);
    } else if (!rtf.isEmpty()) {
        result = InsertDocumentBytes(doc, cursor, rtf);
    } else if (data.hasUrls()) {
        result = InsertUrls(doc, cursor, data.urls());
    } else if (IsMetafile(data)) {
        // Stands before the picture and text branches, so a metafile is refused even if a bitmap
        // or text comes with it.
        result = TPasteResult::Refused;
    } else if (data.hasImage()) {
        const QImage image = qvariant_cast<QImage>(data.imageData());
        const QByteArray png = image.isNull() ? QByteArray() : PngOf(image);
        if (!png.isEmpty() && !Fits(doc, png.size(), 0))
            result = TPasteResult::TooLarge;
        else
            result = !png.isEmpty() && RichEdit::InsertPicture(doc, cursor, png) ? TPasteResult::Inserted
                                                                                 : TPasteResult::Refused;
    } else if (data.hasText()) {
        const QString text = CleanPastedText(data.text());
        // Reckons as RichDocumentSizeEstimate does, with 32 bytes for each paragraph: "a\nb"
        // counts as 3 + 32 * 2 = 67 bytes and 2 paragraphs.
        if (Fits(doc, text.toUtf8().size() + 32 * (text.count(QLatin1Char('\n')) + 1), text.count(QLatin1Char('\n')) + 1)) {
            cursor.insertText(text);
            result = TPasteResult::Inserted;
        } else {
            result = TPasteResult::TooLarge;
        }
    } else if (!data.formats().isEmpty()) {
        // Some format is there but none that can be used; data without any format stays Nothing.
        result = TPasteResult::Refused;
    }
    cursor.endEditBlock();
    return result;
}
