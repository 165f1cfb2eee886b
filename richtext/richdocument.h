#pragma once
// A rich-text document of lessons, assignments and lesson-plan pages: paragraphs
// with text styles, links, pictures, tables whose cells may ask a question, and
// live controls (edit fields, combo boxes, labels, buttons) embedded in the text.
//
// The text itself is a QTextDocument; what it cannot hold on its own lives here:
// - pictures are kept with the bytes they came in, by name; the document never
//   loads a resource from anywhere else (no file, no network);
// - embedded controls are widgets owned by the document; an object character in
//   the text refers to each, and the viewer that shows the document places the
//   widgets over their characters;
// - the question properties of table cells are format properties (questioncells.h).
//
// Storage: richstorage.h (the layer's own lossless form) and rtfreader.h (RTF).
#include <map>

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <QTextFormat>

class QPainter;
class QTextCursor;
class QTextFrame;
class QTextTable;
class QWidget;
class TControlObjectHandler;

// Format properties of the layer.
namespace RichProp {
enum : int {
    CellOptions = QTextFormat::UserProperty + 0x5100, // int, trvcelloptions; absent: ordinary cell
    CellChecked,                                      // bool, absent: false (the answer key)
    CellSelected,                                     // bool, absent: false (the pupil's choice)
    CellControlled,                                   // bool, absent: false (checked, shown right or wrong)
    CellStateFill,                                    // bool: the cell's background is a right/wrong fill, not its own colour
    ControlId = QTextFormat::UserProperty + 0x5200,   // int: the embedded control an object character stands for
    TableHint,                                        // QString: the table's hint text
    // Paragraph borders (drawn by the viewer around the paragraph).
    BlockBorderWidth = QTextFormat::UserProperty + 0x5300, // double, pixels; absent: no border
    BlockBorderBrush,                                 // QBrush, the border's colour
    BlockBorderSides,                                 // int, TBorderSide bits; absent: all four
    // A paragraph's list, as stored (the document holds QTextList objects instead).
    ListStyle,                                        // int, QTextListFormat::Style
    ListIndent,                                       // int
    ListId,                                           // int: paragraphs with one id share a list
    // Of the root frame: the page's background picture.
    BackgroundImage = QTextFormat::UserProperty + 0x5400, // QString, a picture of the document
    BackgroundMode,                                   // int, TBackgroundMode
    PageColor,                                        // QBrush: the page colour; absent: the viewer's own
};
enum TBorderSide : int { BorderLeft = 1, BorderTop = 2, BorderRight = 4, BorderBottom = 8, BorderAll = 15 };
enum TBackgroundMode : int { BackgroundNone = 0, BackgroundTiled = 1, BackgroundStretched = 2, BackgroundCentred = 3 };
}

// Object type of the character that stands for an embedded control.
inline constexpr int RichControlObject = QTextFormat::UserObject + 1;

// Limits of what a document may hold; readers refuse more.
struct TRichLimits {
    static constexpr int MaxNesting = 8;              // tables inside table cells
    static constexpr int MaxTableRows = 2000;
    static constexpr int MaxTableColumns = 64;
    static constexpr int MaxTableCells = 20000;
    static constexpr int MaxControls = 2000;
    static constexpr int MaxImages = 512;
    static constexpr qint64 MaxImageBytes = 32LL * 1024 * 1024;
    static constexpr int MaxImagePixels = 8192;       // width and height of a picture's bitmap
    static constexpr qint64 MaxDocumentBytes = 128LL * 1024 * 1024;
    static constexpr qint64 MaxTextRunBytes = 16LL * 1024 * 1024; // one stored run of text
    // What one paste or one RTF import may bring: more would take the editor minutes.
    static constexpr int MaxParagraphs = 50000;
};

class TRichDocument;
// The size the document's own form would take, nearly: its pictures and its text
// (the formats add little). What is pasted or inserted must keep this within
// MaxDocumentBytes, so that whatever is saved can be read again.
qint64 RichDocumentSizeEstimate(const TRichDocument& doc);

class TRichDocument : public QTextDocument {
    Q_OBJECT
public:
    explicit TRichDocument(QObject* parent = nullptr);
    ~TRichDocument() override;

    // Empties the text and drops every picture and control.
    void ClearAll();

    // Reading mode: the document is shown by a viewer or a read-only editor;
    // question cells then show and take the pupil's choice. Editing mode: they
    // show and take the answer key. The viewer that shows the document sets it.
    bool ReadingMode() const { return m_readingMode; }
    void SetReadingMode(bool reading);

    // Pictures ------------------------------------------------------------
    // Adds a picture from its file bytes (PNG, JPEG, BMP, GIF, ...); returns its
    // name, or an empty name when the bytes are no picture within the limits.
    QString AddImage(const QByteArray& bytes, const QString& preferredName = QString());
    // Adds a picture under exactly this name (the storage reader); false when the
    // name is taken or the bytes are no picture within the limits.
    bool AddImageNamed(const QString& name, const QByteArray& bytes);
    bool HasImage(const QString& name) const { return m_images.count(name) != 0; }
    QByteArray ImageBytes(const QString& name) const;
    QStringList ImageNames() const; // sorted
    // Inserts the picture at the cursor; size 0 means its natural size.
    void InsertImage(QTextCursor& cursor, const QString& name, const QSizeF& size = QSizeF());
    // Drops pictures that no character of the text refers to any more (the
    // background picture stays).
    void DropUnusedImages();
    // The page's background picture (one of the document's pictures) and how it
    // fills the page; an empty name or BackgroundNone removes it.
    void SetBackgroundPicture(const QString& name, int mode);
    QString BackgroundPicture() const;
    int BackgroundMode() const; // RichProp::TBackgroundMode
    // The page colour viewers show over their own; an invalid colour removes it.
    void SetPageColor(const QColor& colour);
    QColor PageColor() const; // invalid when the document has none

    // Embedded controls -----------------------------------------------------
    // Creates a control of a registered class (embeddedcontrols.h) and inserts it
    // at the cursor; null when the class is not registered.
    QWidget* InsertControl(QTextCursor& cursor, const QString& className);
    // Inserts a widget made elsewhere; the document takes it over (it is deleted
    // when className is not registered, and null returned).
    // base: the character format of the object character (for example its
    // vertical alignment).
    QWidget* InsertControlWidget(QTextCursor& cursor, const QString& className, QWidget* widget,
        const QTextCharFormat& base = QTextCharFormat());

    struct TControlRef {
        int id = 0;
        int position = 0; // of its object character
        QString className;
        QWidget* widget = nullptr;
    };
    // The controls in document order; a control whose character was copied is
    // listed at its first character only.
    QList<TControlRef> Controls() const;
    QWidget* ControlWidget(int id) const;
    QString ControlClass(int id) const;
    int ControlIdOf(const QWidget* widget) const; // 0 when not a control of this document
    int ControlPosition(const QWidget* widget) const; // -1 when it is not in the text
    // Controls whose characters are gone are deleted.
    void DropUnusedControls();

    // Other items ------------------------------------------------------------
    // A horizontal line across the text, as a paragraph of its own.
    void InsertBreakLine(QTextCursor& cursor);
    // Every table, nested ones included, in document order.
    QList<QTextTable*> Tables() const;

    // Painting of control characters outside the viewer (printing and pictures):
    // the controls are then drawn into the text.
    void SetDrawControls(bool draw) { m_drawControls = draw; }
    bool DrawControls() const { return m_drawControls; }

    // Makes sure the object handler is registered with the current layout (a
    // viewer may give the document a new one).
    void RegisterHandlers();

signals:
    void ReadingModeChanged(bool reading);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Pictures come only from the document's own store.
    QVariant loadResource(int type, const QUrl& name) override;

private:
    friend class TControlObjectHandler;
    struct TControlEntry {
        QString className;
        QPointer<QWidget> widget;
    };
    std::map<int, TControlEntry> m_controls;
    std::map<QString, QByteArray> m_images;
    int m_nextControlId = 1;
    bool m_readingMode = true;
    bool m_drawControls = false;
    TControlObjectHandler* m_handler = nullptr;
};

// Reads picture bytes into an image within the limits; a null image otherwise.
QImage DecodeRichImage(const QByteArray& bytes);
