#pragma once
// Question cells: table cells that ask something of the pupil. A question cell
// shows a mark in a 25-pixel strip at its left edge (radio mark, tick box or
// ranked-choice disc). The author clicks the mark to put the cell in the answer
// key (editing mode), the pupil clicks it to answer (reading mode); once the
// answers have been checked the cells show green or red.
//
// The four values live in the cell's format (RichProp::Cell*), each only when it
// differs from its default, so a table of ordinary cells carries none of them.
#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <QTextTableCell>

class QPainter;
class QTextDocument;
class QTextTable;

enum trvcelloptions : quint8 { rvcRadio = 0, rvcCheck = 1, rvcCDefault = 2, rvcmulti = 3 };

inline constexpr int QuestionMarkStrip = 25; // pixels at the left of a question cell
inline constexpr QRgb QuestionRightColour = 0xFF00FF00; // lime
inline constexpr QRgb QuestionWrongColour = 0xFFFF0000; // red

// One cell of a table, by its position (the top-left of a merged cell).
class TRVTableCellData {
public:
    TRVTableCellData() = default;
    TRVTableCellData(QTextTable* table, int row, int column);

    bool IsValid() const;
    QTextTable* Table() const { return m_table; }
    QTextTableCell Cell() const;
    int Row() const { return m_row; }
    int Column() const { return m_column; }

    trvcelloptions rvcelloptions() const;
    bool rvchecked() const;
    bool rvselected() const;
    bool RVcontrolled() const;
    bool IsQuestionCell() const { return rvcelloptions() != rvcCDefault; }

    // Each change refreshes the cell's strip and its right/wrong fill.
    void SetCellOptions(trvcelloptions kind);
    void SetChecked(bool value);
    void SetSelected(bool value);
    void SetControlled(bool value);

    // The cell's own background colour (invalid: none); a right/wrong fill is not one.
    QColor OwnColour() const;
    void SetOwnColour(const QColor& colour);

    // Applies the strip offset and the right/wrong fill that the cell's values and
    // the document's mode call for.
    void Refresh() const;

private:
    void setFlag(int property, bool value);
    QTextTable* m_table = nullptr;
    int m_row = -1, m_column = -1;
};

// The question-cell operations of one table. Cells are visited row by row and,
// within a row, column by column; positions covered by a merged cell are skipped.
class TRVTableItemInfo {
public:
    explicit TRVTableItemInfo(QTextTable* table) : m_table(table) {}
    QTextTable* Table() const { return m_table; }

    QList<TRVTableCellData> Cells() const;
    TRVTableCellData CellAt(int row, int column) const; // invalid for a covered position

    // Pupil's choices and checked marks cleared.
    void ClearPupilAnswers();
    // Every cell checked: the cells then show right or wrong.
    void MarkControlled();
    // Every tick cell is one answer, all radio cells together are one answer;
    // returns whether the table counts as answered (no radio cells, or one chosen).
    bool CheckAnswers(int& rightCount, int& wrongCount) const;
    void ClearRadioSelection();
    void ClearAnswerKey();
    void EnsureOneRadioSelected();
    bool IsNotRankedChoiceCell(int row, int column) const;
    bool HasQuestionCells() const;

    // A press with the left or right button on a cell; x is the distance from the
    // cell's left edge. Returns whether the press was consumed (the caller then
    // neither selects the cell nor moves the caret) and whether to repaint.
    struct TPress {
        bool consumed = false;
        bool repaint = false;
    };
    TPress MouseDownOnCell(int row, int column, qreal x, bool editingMode) const;

    // The table's hint text (the name and flags of a question table are kept there).
    QString Hint() const;
    void SetHint(const QString& hint);

    // Strip offsets and fills of every cell, after a load or a change of mode.
    void Refresh() const;

private:
    QTextTable* m_table;
};

// Geometry of a table's cells as laid out, in document coordinates.
struct TCellGeometry {
    QTextTable* table = nullptr;
    int row = 0, column = 0;
    QRectF rect;
};
QList<TCellGeometry> LayoutCellGeometry(QTextTable* table);
// The cell at a document point, with its rectangle; table null when none.
TCellGeometry CellGeometryAt(QTextDocument* doc, const QPointF& point);

// Paints the marks of every question cell that meets clip (document coordinates),
// the flag chosen by the mode: the answer key in editing mode, the pupil's choice
// in reading mode.
void PaintQuestionMarks(QPainter& painter, QTextDocument* doc, bool readingMode, const QRectF& clip);
// Top-left of the mark of a cell laid out at rect (document coordinates).
QPointF QuestionMarkOrigin(trvcelloptions kind, const QRectF& rect);
// The 16 by 16 mark of a cell kind with its flag on or off.
void DrawQuestionMark(QPainter& painter, const QPointF& topLeft, trvcelloptions kind, bool on);

// Refresh of every table of a document.
void RefreshQuestionCells(QTextDocument* doc);
