#pragma once
// Owner-drawn grids of the definition dialogs.
//
// TDrawGrid: a grid of cells that its host paints, with fixed label rows and
// columns, a current cell, scrolling by whole cells and an in-place editor. The host
// supplies the text the editor opens with and receives every change of it; it may
// refuse to leave a cell and filter typed characters.
//
// TListGrid: a TDrawGrid over a list of records (tmylist), one record per column
// (horizontal) or per row (vertical), with records inserted and deleted from the
// keyboard and at most one pending edit, which is committed before the cursor may
// move on.
#include <functional>
#include <memory>
#include <vector>

#include <QAbstractScrollArea>
#include <QString>

class QLineEdit;

enum TGridDrawState { gdSelected = 1, gdFocused = 2, gdFixed = 4 };

class TDrawGrid : public QAbstractScrollArea {
public:
    explicit TDrawGrid(QWidget* parent = nullptr);
    ~TDrawGrid() override;

    int ColCount() const { return int(colWidths_.size()); }
    int RowCount() const { return int(rowHeights_.size()); }
    void SetColCount(int count);
    void SetRowCount(int count);
    int FixedCols() const { return fixedCols_; }
    int FixedRows() const { return fixedRows_; }
    void SetFixedCols(int count);
    void SetFixedRows(int count);
    int DefaultColWidth = 64;
    // The columns follow the grid's width: all of them in equal parts.
    void SetColumnsFillWidth(bool on);
    // The user drags a column's right border in the fixed rows to change its width.
    void SetColumnSizing(bool on);
    bool ColumnSizing() const { return colSizing_; }
    int DefaultRowHeight = 24;
    int ColWidth(int col) const { return colWidths_.at(std::size_t(col)); }
    int RowHeight(int row) const { return rowHeights_.at(std::size_t(row)); }
    void SetColWidth(int col, int width);
    void SetRowHeight(int row, int height);

    // The current cell. Moving there asks SelectCell first; false when refused.
    int Col() const { return col_; }
    int Row() const { return row_; }
    bool MoveTo(int col, int row);
    bool SetCol(int col) { return MoveTo(col, row_); }
    bool SetRow(int row) { return MoveTo(col_, row); }
    // Puts the cursor there without asking SelectCell.
    void SetCurrentCell(int col, int row);
    // The first scrolled (non-fixed) column and row shown.
    int LeftCol() const { return leftCol_; }
    int TopRow() const { return topRow_; }

    // Editing: typing in a data cell opens the in-place editor.
    bool Editing() const { return editing_; }
    void SetEditing(bool on);
    // The editor stays open on every cell the cursor moves to.
    bool AlwaysShowEditor() const { return alwaysShowEditor_; }
    void SetAlwaysShowEditor(bool on);
    bool EditorMode() const; // the editor is open
    void ShowEditor();
    void HideEditor();
    QLineEdit* InplaceEditor() const { return editor_; }

    // Cell rectangle in viewport coordinates; empty when not shown.
    QRect CellRect(int col, int row) const;
    // The cell under a viewport point; false outside every cell.
    bool MouseToCell(const QPoint& point, int& col, int& row) const;

    // Events of the host.
    std::function<void(int col, int row, const QRect& rect, int state, QPainter& painter)> OnDrawCell;
    std::function<void(int col, int row, bool& canSelect)> OnSelectCell;
    std::function<void(int col, int row, QString& text)> OnGetEditText;
    std::function<void(int col, int row, const QString& text)> OnSetEditText;
    std::function<void(QChar& key)> OnKeyPress; // set key to QChar() to drop it
    std::function<void(QMouseEvent* e)> OnMouseDown;
    std::function<void()> OnDblClick;

    // Typing a character into the grid, as the keyboard does (tests use it too).
    void TypeChar(QChar c);

protected:
    // Overridable steps of the grid's protocol; the defaults call the events above.
    virtual bool SelectCell(int col, int row);
    virtual QString GetEditText(int col, int row);
    virtual void SetEditText(int col, int row, const QString& text);
    virtual void KeyPress(QChar& key);
    // A key that is not a character; true when it was handled and must go no further.
    virtual bool KeyDown(int key, Qt::KeyboardModifiers modifiers);
    virtual void DoEnter();
    virtual void DrawCell(int col, int row, const QRect& rect, int state, QPainter& painter);
    virtual bool CanEditShow() const;

    // The grid's own movement of a key (arrows, Home, End, pages, Tab, Enter, F2, Esc).
    void DefaultKey(int key, Qt::KeyboardModifiers modifiers);
    void EnsureVisible(int col, int row);

    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateScrollBars();
    void PlaceEditor();
    void OnEditorEdited(const QString& text);
    int VisibleScrollCols() const;
    int VisibleScrollRows() const;

    std::vector<int> colWidths_;
    std::vector<int> rowHeights_;
    int fixedCols_ = 0, fixedRows_ = 0;
    int col_ = 0, row_ = 0;
    int leftCol_ = 0, topRow_ = 0;
    bool editing_ = false;
    bool alwaysShowEditor_ = false;
    bool settingEditorText_ = false;
    bool internalFocus_ = false; // focus moving between the grid and its editor
    bool fillWidth_ = false;
    bool colSizing_ = false;
    int sizingCol_ = -1;  // the column whose border is being dragged
    int sizingFrom_ = 0;  // its left edge
    // The column whose right border lies under a point of the fixed rows, or -1.
    int ColumnBorderAt(const QPoint& point) const;
    void FitColumns();
    QLineEdit* editor_ = nullptr;
};

// ---------------------------------------------------------------------------------
// A list of records that a TListGrid edits.

class TListRecord {
public:
    virtual ~TListRecord() = default;
};

class tmylist {
public:
    virtual ~tmylist() = default;

    int Count() const { return int(items_.size()); }
    TListRecord* Item(int index) const { return items_.at(std::size_t(index)).get(); }
    void Add(std::unique_ptr<TListRecord> record) { items_.push_back(std::move(record)); }
    void Insert(int index, std::unique_ptr<TListRecord> record);
    void Delete(int index);
    void Clear() { items_.clear(); }
    void Exchange(int a, int b) { std::swap(items_.at(std::size_t(a)), items_.at(std::size_t(b))); }

    virtual bool IsValid(int index) const;
    // A record for a new, empty row.
    virtual std::unique_ptr<TListRecord> NewRecord() = 0;
    // Whether a record may be inserted at index or appended after it.
    virtual bool MayInsert(int index) const;

private:
    std::vector<std::unique_ptr<TListRecord>> items_;
};

class TListGrid : public TDrawGrid {
public:
    explicit TListGrid(QWidget* parent = nullptr);

    tmylist* List() const { return list_; }
    // Binds the list (owned by the host), resynchronises, no pending text.
    void SetList(tmylist* list);
    // Records are columns (row 0 x, row 1 y, one fixed label column); otherwise rows.
    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool on);

    bool EditClean = true;
    int EditRow = -1, EditCol = -1;
    QString EditText;

    // Events of the host.
    std::function<void(int col, int row, const QString& value)> onendedit;
    std::function<void()> onrowschanged;
    std::function<void()> oninsertregel;
    std::function<void()> onverwijderregel;
    std::function<void()> onupdategrid;

    void SyncWithList();
    void InsertRecord(int position);
    void DeleteRecord(int position);
    void AddRecord();
    void CommitEdit();
    // The current column (horizontal) or row: record position + 1.
    int Position() const { return horizontal_ ? Col() : Row(); }

    // The beep of a refused insertion (tests replace it).
    std::function<void()> Beep;

protected:
    bool SelectCell(int col, int row) override;
    QString GetEditText(int col, int row) override;
    void SetEditText(int col, int row, const QString& text) override;
    void KeyPress(QChar& key) override;
    bool KeyDown(int key, Qt::KeyboardModifiers modifiers) override;
    void DoEnter() override;

private:
    bool OnLastRecord() const;
    void EndEdit(int col, int row, const QString& text);

    tmylist* list_ = nullptr;
    bool horizontal_ = true;
};
