#pragma once
// The value tables of the graph window: the vertical table (one row per x, one
// column per graph) beside the graph and the horizontal one (one row per graph, one
// column per x) below it. Both start at the first tick of the x axis, step with
// buttons (held buttons repeat), keys and clicks on the x header, and take a start
// and step from the start-values dialog. The numbers come from the shared
// value-table routines; this file decides where a table starts, how it zooms and
// steps, and draws the cells.
#include <functional>

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTableWidget>

#include "formula/extended.h"
#include "graphwindow/sidewindows.h"
#include "plotting/autorepeat.h"
#include "plotting/valuetable.h"

class QTimer;
class QToolButton;
class t_assen;
class tfunctie;
class tfunctielijst;

// ---- Start values and stepping, without a window ----

// Where a table over the axes' x range starts: at the first tick the axes make for a
// picture of width x height, with a step from the tick distance d (1 for 1 <= d < 6,
// 0.1 for 0.1 < d < 1, else d). Without two ticks the step is 1 (from the first tick,
// or the left bound without any). The axes' own tick lists are left alone.
TValueTableStart DefaultTableStart(const t_assen& axes, int width, int height);
// Start to Decimals and Step to StepDecimals decimals, as the texts "%.*f" read back.
void RoundTableStart(TValueTableStart& t);
// A click on x header row (or column) r, from 1 for the first x: ten times finer
// steps that keep the clicked x, or (coarser) a step of one digit ten times as large
// with the start on a multiple of it. Stops at 1e-10 and at 1e10; false when nothing
// changed.
bool ZoomTableAtHeader(TValueTableStart& t, int r, bool finer);
// The step a key asks for, in steps (Page Up -10 or Page Down +10; the arrow keys
// -1 / +1 only at the first or last row); 0 for none.
int TableKeySteps(int key, bool atFirst, bool atLast, bool vertical, int pageSteps = 10);

// The horizontal table's shape: how many grid columns fit (label column included) and
// how wide each value column is, for the cell texts per x (over all rows) in a form
// `formWidth` wide with a label column `labelWidth` wide.
struct THorizontalColumns {
    int ColumnCount = 1;
    int ValueWidth = 70;
};
THorizontalColumns HorizontalTableColumns(const tcellmat& cells, int dataRows, int labelWidth, int formWidth,
    const std::function<int(const QString&)>& textWidth);

// Header texts of graph columns (vertical) and rows (horizontal).
QString GraphColumnName(const tfunctie& f, int member);
// "a = 2" per parameter, with the value the graph uses.
QStringList GraphParameterTexts(const tfunctie& f, int member);
// A parameter line that is too wide: its name's first four characters and "..= ".
QString FitParameterLine(const QString& name, const QString& value, int width,
    const std::function<int(const QString&)>& textWidth);
// The text shortened from the end until it fits `width` (empty when nothing fits).
QString ShortenToFit(const QString& text, int width, const std::function<int(const QString&)>& textWidth);

// ---- Widgets ----

// A grid whose cells the owner draws, with the presses, keys and hovers the tables
// answer. Row 0 and column 0 are headers the owner paints like the other cells.
class TTableGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit TTableGrid(QWidget* parent = nullptr);

    std::function<void(QPainter&, const QRect&, int row, int column, bool selected)> DrawCell;
    // True when the press was handled (no selection follows).
    std::function<bool(Qt::MouseButton, Qt::KeyboardModifiers, int row, int column)> CellPressed;
    // True when the key was consumed.
    std::function<bool(int key, int row, int column)> KeyPressed;
    std::function<void(int row, int column)> Hovered;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// Floats a docked side window beside `owner`, or docks a floating one into `site`.
// Returns true when the window now floats.
bool FloatOrDock(QWidget* window, QWidget* site, QWidget* owner);
// Runs `toggle` when `panel` is double-clicked (the side windows' way to float and dock).
void OnDoubleClick(QWidget* panel, std::function<void()> toggle);

// What both tables share.
class TValueTableForm : public TGraphValueTable {
    Q_OBJECT
public:
    explicit TValueTableForm(bool vertical, QWidget* parent = nullptr);

    TValueTableStart StartRecord; // Start NoValue: the next preparation takes the default
    TValueTable Table;
    TTableGrid* DrawGrid1 = nullptr;
    QWidget* ToolPanel = nullptr;
    QToolButton* SpeedButton9 = nullptr;  // start values
    QToolButton* SpeedButton10 = nullptr; // back to the default start
    QToolButton* SpeedButton7 = nullptr;  // step back
    QToolButton* SpeedButton11 = nullptr; // step forward
    QToolButton* SpeedButton1 = nullptr;  // "Sluiten"
    TAutoRepeat* Repeat = nullptr;

    void startwaarden();
    virtual void preparetabel() = 0;
    // The start-values dialog; on OK the table takes the record.
    void waardentabel();
    void SpeedButton10Click();
    void Step(int direction);
    // The graph window redraws: the table is computed again, from the default start
    // with resetStart.
    void Refill(bool resetStart) override;
    // Closes the form; it is deleted later, so references to it turn null.
    void CloseTable();

signals:
    void Closed();

protected:
    // The table computed and formatted from the start record (the default start when
    // it has none) for `rows` rows; false, and an empty grid, when there is nothing to
    // show. Without a document it is false and nothing changes.
    bool ComputeFromStart(int rows);
    void closeEvent(QCloseEvent* event) override;
    bool vertical_;
    bool closing_ = false;
};

class TtabelForm : public TValueTableForm {
    Q_OBJECT
public:
    explicit TtabelForm(QWidget* parent = nullptr);
    // With resize the form takes its preferred width.
    void preparetabel(bool resize);
    void preparetabel() override { preparetabel(false); }
    int PreferredWidth() const override { return preferredWidth_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void drawCell(QPainter& p, const QRect& r, int row, int column, bool selected);
    int preferredWidth_ = 155;
};

class Thorztabelform : public TValueTableForm {
    Q_OBJECT
public:
    explicit Thorztabelform(QWidget* parent = nullptr);
    // Before docking: from the default start, and the height its graphs need.
    void prepareform();
    void preparetabel() override;
    int PreferredHeight() const;
    int PreferredWidth() const override { return width(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void drawCell(QPainter& p, const QRect& r, int row, int column, bool selected);
    int visibleGridWidth() const;
};

// Fills the graph window's factories for its two value tables: each table is linked
// to the window, which hides the table's panel when the table closes.
void RegisterValueTables();
