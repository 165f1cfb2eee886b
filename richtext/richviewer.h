#pragma once
// The viewer and editor of rich-text documents. It shows a TRichDocument (not
// owned), places the document's embedded controls over their characters, paints
// the marks of question cells and answers presses on them, keeps the caret out of
// ranked-choice cells, and opens links.
//
// Modes: a viewer (read-only, the default) shows and takes the pupil's choices in
// question cells; an editor (SetEditing(true)) shows and takes the answer key.
//
// Hooks for those who build on the viewer: MouseDownOnCell runs before the
// viewer's own handling of a press on a table cell, PaintCell after the document
// has been drawn (cell backgrounds included) for every cell in view, and
// AllowCaretMove filters arrow-key moves from one cell into its neighbour. The
// defaults carry the question-cell behaviour.
#include <vector>

#include <QPointer>
#include <QTextEdit>

#include "richtext/questioncells.h"

class QPagedPaintDevice;
class QPrinter;
class TRichDocument;

// Opens a link of a document through the desktop's handler of web addresses.
// Only http, https and mailto addresses are opened; anything else (files,
// programs, scripts, relative names) is refused and false returned.
bool OpenDocumentLink(const QString& href);

class TRichViewer : public QTextEdit {
    Q_OBJECT
public:
    explicit TRichViewer(QWidget* parent = nullptr);
    ~TRichViewer() override;

    void SetRichDocument(TRichDocument* doc);
    TRichDocument* RichDocument() const { return m_doc; }

    void SetEditing(bool editing);
    bool IsEditing() const { return !isReadOnly(); }

    // Whether a plain click follows a link (viewers) or only a click with Ctrl
    // held (editors; also the read-only answer editor of lessons).
    void SetLinksNeedControlKey(bool needed) { m_linksNeedControl = needed; }
    // Whether an activated link is opened (OpenDocumentLink) besides being signalled.
    void SetOpenLinks(bool open) { m_openLinks = open; }

    // The page colour behind the text.
    void SetPageColour(const QColor& colour);
    // Dotted lines around the cells of tables, for editing tables without borders.
    void SetShowGridLines(bool show);
    bool ShowGridLines() const { return m_gridLines; }

    // Places every control of the document over its character now (it also
    // happens by itself after every change of the layout).
    void LayoutControls();
    // The document's height as laid out for the viewer's width.
    int DocumentHeight();

    // Document coordinates of a point of the viewport, and back.
    QPointF ToDocument(const QPoint& viewportPoint) const;
    QPoint ToViewport(const QPointF& documentPoint) const;

signals:
    void LinkActivated(const QString& href);
    // A press on a question cell changed it.
    void QuestionCellPressed(QTextTable* table, int row, int column);

protected:
    virtual bool MouseDownOnCell(const TCellGeometry& cell, QMouseEvent* event);
    virtual void PaintCell(QPainter& painter, const TCellGeometry& cell);
    virtual bool AllowCaretMove(QTextTable* table, int fromRow, int fromColumn, int toRow, int toColumn);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ScheduleLayout();
    void Detach();
    QString m_pressedAnchor;
    TRichDocument* m_doc = nullptr;
    QList<QPointer<QWidget>> m_hosted;
    bool m_layoutPending = false;
    bool m_linksNeedControl = false;
    bool m_openLinks = true;
    bool m_gridLines = false;
};

// The borders of paragraphs that have one (RichProp::BlockBorder*), in document
// coordinates, for the paragraphs that meet clip.
void PaintParagraphBorders(QPainter& painter, QTextDocument* doc, const QRectF& clip);
// The document's background picture over area (the page in view, in the
// painter's coordinates); offset: where the document's origin lies in them.
void PaintBackgroundPicture(QPainter& painter, TRichDocument& doc, const QRectF& area, const QPointF& offset);

// The pages a print draws, in order, counted from 0: those of the printer's page
// range ("van 2 tot 3"), each as many times as its copies ask when the printer does
// not make the copies itself, collated or page by page. Without a printer: all.
using TRichPrintPlan = std::vector<int>;
TRichPrintPlan RichPrintPlan(int pageCount, const QPrinter* printer);

// Prints the document on a paged device (a printer or a PDF writer), page by
// page, with its question marks and its controls; reading says which flag the
// marks show; a printer's page range and copies are honoured. The document's own
// page size is restored afterwards.
void PrintRichDocument(TRichDocument& doc, QPagedPaintDevice* device, bool reading);

// One page of the document as printing draws it, onto painter at the origin, in
// document units (screen pixels); the document must already be laid out for
// pages of that size (QTextDocument::setPageSize) and draw its controls.
void RenderRichPage(TRichDocument& doc, QPainter& painter, int pageIndex, bool reading);
