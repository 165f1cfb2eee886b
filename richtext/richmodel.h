#pragma once
// A document as its readers parse it, before any of it reaches a TRichDocument:
// readers fill this plain tree (and may fail without leaving anything behind);
// BuildRichDocument then turns a complete tree into the document in one go.
#include <functional>
#include <memory>
#include <vector>

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QTextFormat>

#include "richtext/embeddedcontrols.h"

class QTextTable;
class QWidget;
class TRichDocument;

struct TRichFragment {
    enum Kind : quint8 { Text = 1, Image = 2, Control = 3 };
    Kind kind = Text;
    QString text;           // Text: without block or frame separators
    QTextCharFormat format; // Image: a QTextImageFormat whose name is one of the document's pictures
    QString controlClass;   // Control
    TControlProperties controlProperties;
};

struct TRichBlock {
    QTextBlockFormat blockFormat;
    QTextCharFormat blockCharFormat;
    std::vector<TRichFragment> fragments;
};

struct TRichTable;

// The content of the document or of a cell: blocks, with a table between two
// blocks where there is one. It begins and ends with a block, and no two tables
// follow each other.
struct TRichFrame {
    struct TItem {
        std::unique_ptr<TRichBlock> block; // exactly one of the two
        std::unique_ptr<TRichTable> table;
    };
    std::vector<TItem> items;

    TRichFrame() = default;
    TRichFrame(TRichFrame&&) noexcept = default;
    TRichFrame& operator=(TRichFrame&&) noexcept = default;
    TRichFrame(const TRichFrame&) = delete;
    TRichFrame& operator=(const TRichFrame&) = delete;

    TRichBlock& AddBlock();
    TRichTable& AddTable();
    // Adds an empty block where the rule above asks for one.
    void Normalise();
};

struct TRichCell {
    int row = 0, column = 0;
    QTextTableCellFormat format;
    TRichFrame content;
};

struct TRichTable {
    int rows = 0, columns = 0;
    QTextTableFormat format;
    std::vector<QRect> merges;    // x column, y row, width column span, height row span
    std::vector<TRichCell> cells; // the cells that exist after merging, row by row
};

struct TRichTree {
    std::vector<std::pair<QString, QByteArray>> images; // name, picture bytes
    TRichFrame root;
    // The page: its background picture (RichProp::BackgroundImage, BackgroundMode).
    QTextFrameFormat pageFormat;
};

struct TRichLoadHooks {
    // Every embedded control, in document order, as it is created.
    std::function<void(QWidget* control, const QString& className, int itemNo)> controlLoaded;
    // Every table, once it and its cells are in the document.
    std::function<void(QTextTable* table)> tableInserted;
};

// True when a merge of rowSpan by columnSpan cells from (row, column) lies inside a
// rows by columns table; computed in 64 bits, so stored values cannot overflow.
bool MergeFits(qint64 rows, qint64 columns, qint64 row, qint64 column, qint64 rowSpan, qint64 columnSpan);

// The positions of a rows by columns table that exist after the merges, row by
// row; false when a merge leaves the table or overlaps another.
bool ExistingCells(int rows, int columns, const std::vector<QRect>& merges, std::vector<std::pair<int, int>>& cells);

// Replaces the content of doc with tree. Pictures the tree does not hold and
// control classes that are not registered are left out.
void BuildRichDocument(TRichDocument& doc, const TRichTree& tree, const TRichLoadHooks* hooks = nullptr);
