/*
 * Keeps the pictures and live widgets of a rich document beside its text and ties them to it
 * through character and frame formats. A picture is found by the name in its format, a control by
 * an id that leads to its entry in m_controls. The layout asks the object handler for the size of
 * a control's character, and the event filter has that character laid out again when the widget is
 * resized. Deleting text leaves pictures and widgets in their maps until DropUnusedImages and
 * DropUnusedControls compare the maps with the text.
 */
#include "richtext/richdocument.h"

#include <set>

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <QEvent>
#include <QWidget>

#include "richtext/embeddedcontrols.h"

// Sizes the object character of a control as its widget and, while the document
// is printed or drawn into a picture, draws the widget there.
class TControlObjectHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    // As a child of the document the handler is deleted along with it, so m_doc needs no guard.
    explicit TControlObjectHandler(TRichDocument* doc) : QObject(doc), m_doc(doc) {}

    // The character takes up just the room of its widget. An unknown id or a widget that is
    // already deleted gives an empty size.
    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& format) override
    {
        const QWidget* w = m_doc->ControlWidget(format.intProperty(RichProp::ControlId));
        return w ? QSizeF(w->size()) : QSizeF(0, 0);
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int, const QTextFormat& format) override
    {
        if (!m_doc->DrawControls())
            return; // on the screen the widget itself stands there
        QWidget* w = m_doc->ControlWidget(format.intProperty(RichProp::ControlId));
        if (!w)
            return;
        const QPixmap picture = w->grab();
        // The source rectangle is in the pixmap's own pixels: on a screen with scale 2, a 100 x 50
        // widget gives a 200 x 100 pixmap, and all of it is fitted into rect.
        painter->drawPixmap(rect, picture, QRectF(picture.rect()));
    }

private:
    TRichDocument* m_doc;
};

QImage DecodeRichImage(const QByteArray& bytes)
{
    // Empty bytes and files over 32 MB stop here, before any reader is set up.
    if (bytes.isEmpty() || bytes.size() > TRichLimits::MaxImageBytes)
        return QImage();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    // The limit is in megabytes: 4 bytes for each of 8192 x 8192 pixels makes 256. Qt keeps this
    // setting for the whole process, so it applies to other image readers too.
    reader.setAllocationLimit(int(4LL * TRichLimits::MaxImagePixels * TRichLimits::MaxImagePixels / (1024 * 1024)));
    // Read from the header before decoding, since a small file can announce an enormous bitmap.
    const QSize size = reader.size();
    // A picture that does not tell its size first is not decoded at all.
    if (!size.isValid() || size.width() > TRichLimits::MaxImagePixels || size.height() > TRichLimits::MaxImagePixels)
        return QImage();
    QImage image;
    if (!reader.read(&image))
        return QImage();
    return image;
}

TRichDocument::TRichDocument(QObject* parent)
    : QTextDocument(parent)
{
    m_handler = new TControlObjectHandler(this);
    // No undo history is kept until undo is switched on for the document.
    setUndoRedoEnabled(false);
    RegisterHandlers();
}

// A widget may already have been deleted by someone else; its QPointer is then null and the delete
// does nothing.
TRichDocument::~TRichDocument()
{
    for (auto& [id, entry] : m_controls)
        delete entry.widget.data();
}

void TRichDocument::RegisterHandlers()
{
    documentLayout()->registerHandler(RichControlObject, m_handler);
}

void TRichDocument::ClearAll()
{
    // The text goes first, so that no character refers to a widget that is being deleted.
    // m_nextControlId runs on, and ids from before are not given out again.
    clear();
    for (auto& [id, entry] : m_controls)
        delete entry.widget.data();
    m_controls.clear();
    m_images.clear();
}

void TRichDocument::SetReadingMode(bool reading)
{
    // The signal is sent on a real change only, so setting the same mode twice causes no second
    // refresh.
    if (m_readingMode == reading)
        return;
    m_readingMode = reading;
    emit ReadingModeChanged(reading);
}

QString TRichDocument::AddImage(const QByteArray& bytes, const QString& preferredName)
{
    if (!preferredName.isEmpty() && AddImageNamed(preferredName, bytes))
        return preferredName;
    // Starts past the number of pictures, as lower names are mostly taken: with image1 and image3
    // stored, it tries image3, finds it taken and settles on image4.
    for (int n = int(m_images.size()) + 1;; ++n) {
        const QString name = QStringLiteral("image%1").arg(n);
        if (HasImage(name))
            continue;
        // The name is free and well formed here, so a failure comes from the bytes or a full
        // store, and another number would not help.
        return AddImageNamed(name, bytes) ? name : QString();
    }
}

bool TRichDocument::AddImageNamed(const QString& name, const QByteArray& bytes)
{
    if (name.isEmpty() || name.size() > 64 || HasImage(name) || int(m_images.size()) >= TRichLimits::MaxImages)
        return false;
    // The name is also used as a URL, and loadResource looks the picture up by that URL's text.
    // ASCII letters, digits and these three signs come through QUrl unchanged.
    for (QChar c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_') && c != QLatin1Char('-')
            && c != QLatin1Char('.'))
            return false;
    const QImage image = DecodeRichImage(bytes);
    if (image.isNull())
        return false;
    // The original bytes are kept for saving, while the decoded image goes to the text layout. As
    // undecodable bytes were turned away above, what m_images holds can be decoded.
    m_images[name] = bytes;
    addResource(QTextDocument::ImageResource, QUrl(name), image);
    return true;
}

QByteArray TRichDocument::ImageBytes(const QString& name) const
{
    const auto it = m_images.find(name);
    return it == m_images.end() ? QByteArray() : it->second;
}

QStringList TRichDocument::ImageNames() const
{
    QStringList names;
    for (const auto& [name, bytes] : m_images)
        names << name;
    return names;
}

void TRichDocument::InsertImage(QTextCursor& cursor, const QString& name, const QSizeF& size)
{
    if (!HasImage(name))
        return;
    QTextImageFormat f;
    f.setName(name);
    // Each side is set on its own; zero or less leaves it out of the format.
    if (size.width() > 0)
        f.setWidth(size.width());
    if (size.height() > 0)
        f.setHeight(size.height());
    // Without putting the old format back, text typed next would carry on with the picture's
    // format.
    const QTextCharFormat previous = cursor.charFormat();
    cursor.insertImage(f);
    cursor.setCharFormat(previous);
}

void TRichDocument::DropUnusedImages()
{
    std::set<QString> used;
    for (QTextBlock b = begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat())
                used.insert(f.toImageFormat().name());
        }
    // The background is named in the root frame's format and not by a character, so the walk above
    // cannot find it.
    used.insert(BackgroundPicture());
    for (auto it = m_images.begin(); it != m_images.end();)
        it = used.count(it->first) ? std::next(it) : m_images.erase(it);
}

void TRichDocument::SetBackgroundPicture(const QString& name, int mode)
{
    QTextFrameFormat f = rootFrame()->frameFormat();
    // Name and mode are set or cleared together. Only modes 1 to 3 with a stored picture count;
    // mode 0 or 4 removes the background.
    if (name.isEmpty() || !HasImage(name) || mode <= RichProp::BackgroundNone || mode > RichProp::BackgroundCentred) {
        f.clearProperty(RichProp::BackgroundImage);
        f.clearProperty(RichProp::BackgroundMode);
    } else {
        f.setProperty(RichProp::BackgroundImage, name);
        f.setProperty(RichProp::BackgroundMode, mode);
    }
    // frameFormat gave a copy, so the change takes effect only when it is set back.
    rootFrame()->setFrameFormat(f);
}

void TRichDocument::SetPageColor(const QColor& colour)
{
    QTextFrameFormat f = rootFrame()->frameFormat();
    if (colour.isValid())
        f.setProperty(RichProp::PageColor, QBrush(colour));
    else
        f.clearProperty(RichProp::PageColor);
    rootFrame()->setFrameFormat(f);
}

QColor TRichDocument::PageColor() const
{
    const QTextFrameFormat f = rootFrame()->frameFormat();
    return f.hasProperty(RichProp::PageColor) ? f.brushProperty(RichProp::PageColor).color() : QColor();
}

QString TRichDocument::BackgroundPicture() const
{
    const QString name = rootFrame()->frameFormat().stringProperty(RichProp::BackgroundImage);
    // The frame may name a picture the document does not hold; that counts as no background, and
    // BackgroundMode then says BackgroundNone.
    return HasImage(name) ? name : QString();
}

int TRichDocument::BackgroundMode() const
{
    return BackgroundPicture().isEmpty() ? RichProp::BackgroundNone
                                         : rootFrame()->frameFormat().intProperty(RichProp::BackgroundMode);
}

// InsertControlWidget installs this on each control. The event is passed on afterwards, so the
// widget still handles its own resize.
bool TRichDocument::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        // The character of a control that changed its size is laid out again.
        const int pos = ControlPosition(qobject_cast<QWidget*>(watched));
        // The position is -1 while the control's character is not in the text.
        if (pos >= 0)
            markContentsDirty(pos, 1);
    }
    return QTextDocument::eventFilter(watched, event);
}

QVariant TRichDocument::loadResource(int type, const QUrl& name)
{
    if (type == QTextDocument::ImageResource) {
        const auto it = m_images.find(name.toString());
        if (it != m_images.end()) {
            const QImage image = DecodeRichImage(it->second);
            // Stored as a resource so that the next request needs no decoding.
            addResource(type, name, image);
            return image;
        }
    }
    return QVariant();
}

QWidget* TRichDocument::InsertControl(QTextCursor& cursor, const QString& className)
{
    const TControlClass* c = FindControlClass(className);
    if (!c)
        return nullptr;
    return InsertControlWidget(cursor, className, c->create());
}

QWidget* TRichDocument::InsertControlWidget(
    QTextCursor& cursor, const QString& className, QWidget* widget, const QTextCharFormat& base)
{
    if (!widget)
        return nullptr;
    // The count includes controls whose characters were deleted, until DropUnusedControls runs. A
    // widget turned away is deleted, so the caller must not use its pointer after a null result.
    if (!FindControlClass(className) || int(m_controls.size()) >= TRichLimits::MaxControls) {
        delete widget;
        return nullptr;
    }
    const int id = m_nextControlId++;
    widget->hide();
    if (!widget->testAttribute(Qt::WA_Resized))
        widget->resize(widget->sizeHint()); // a widget never sized has a window's default size
    widget->installEventFilter(this);
    // The entry must exist before the character goes in, because the layout may ask the handler
    // for the widget's size during the insertion.
    m_controls[id] = {className, widget};
    QTextCharFormat f = base;
    f.setObjectType(RichControlObject);
    f.setProperty(RichProp::ControlId, id);
    // Put back below, or the text typed next would take over the object type and id of this
    // control.
    const QTextCharFormat previous = cursor.charFormat();
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), f);
    cursor.setCharFormat(previous);
    return widget;
}

QList<TRichDocument::TControlRef> TRichDocument::Controls() const
{
    QList<TControlRef> list;
    std::set<int> seen;
    for (QTextBlock b = begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            // The id is part of the format, so two different controls do not share a fragment,
            // while copies of one character side by side may.
            const QTextFragment frag = it.fragment();
            const QTextCharFormat f = frag.charFormat();
            if (f.objectType() != RichControlObject)
                continue;
            const int id = f.intProperty(RichProp::ControlId);
            const auto entry = m_controls.find(id);
            // An id already seen belongs to a copied character, and a null widget was deleted
            // elsewhere; both are passed over.
            if (entry == m_controls.end() || !entry->second.widget || !seen.insert(id).second)
                continue;
            list.append({id, frag.position(), entry->second.className, entry->second.widget.data()});
        }
    return list;
}

QWidget* TRichDocument::ControlWidget(int id) const
{
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second.widget.data();
}

QString TRichDocument::ControlClass(int id) const
{
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? QString() : it->second.className;
}

int TRichDocument::ControlIdOf(const QWidget* widget) const
{
    if (!widget)
        return 0;
    for (const auto& [id, entry] : m_controls)
        if (entry.widget == widget)
            return id;
    // Ids start at 1, so 0 is free to mean none.
    return 0;
}

// Goes through the whole text on each call. An unknown widget has id 0, which matches no control,
// and so gives -1.
int TRichDocument::ControlPosition(const QWidget* widget) const
{
    const int id = ControlIdOf(widget);
    for (const TControlRef& ref : Controls())
        if (ref.id == id)
            return ref.position;
    return -1;
}

void TRichDocument::DropUnusedControls()
{
    std::set<int> used;
    // Controls leaves out entries whose widget is gone, so those are cleared away here as well.
    for (const TControlRef& ref : Controls())
        used.insert(ref.id);
    for (auto it = m_controls.begin(); it != m_controls.end();) {
        if (used.count(it->first)) {
            ++it;
        } else {
            delete it->second.widget.data();
            it = m_controls.erase(it);
        }
    }
}

void TRichDocument::InsertBreakLine(QTextCursor& cursor)
{
    // An empty paragraph becomes the line itself; otherwise the paragraph is split first. With the
    // cursor between "ab" and "c" the result is "ab", the line, and "c".
    if (!cursor.block().text().isEmpty())
        cursor.insertBlock();
    QTextBlockFormat line = cursor.blockFormat();
    line.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth, QTextLength(QTextLength::PercentageLength, 100));
    cursor.setBlockFormat(line);
    // The paragraph below keeps the other settings but not the ruler, or each new paragraph typed
    // there would draw a line too.
    QTextBlockFormat after = line;
    after.clearProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
    cursor.insertBlock(after);
}

namespace {
void CollectTables(QTextFrame* frame, QList<QTextTable*>& out)
{
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child))
            out.append(table);
        // A table is a frame as well, so this reaches the tables in its cells; the outer one is
        // listed before them.
        CollectTables(child, out);
    }
}
} // namespace

QList<QTextTable*> TRichDocument::Tables() const
{
    QList<QTextTable*> tables;
    CollectTables(rootFrame(), tables);
    return tables;
}

#include "richdocument.moc"

// A picture of 1000 bytes with the text "ab\ncd" gives 1000 + 5 + 2 * 32 = 1069. Stored pictures
// count even when the text no longer shows them.
qint64 RichDocumentSizeEstimate(const TRichDocument& doc)
{
    qint64 size = 0;
    for (const QString& name : doc.ImageNames())
        size += doc.ImageBytes(name).size();
    // Every block carries its formats; a few dozen bytes each.
    return size + doc.toPlainText().toUtf8().size() + qint64(doc.blockCount()) * 32;
}
