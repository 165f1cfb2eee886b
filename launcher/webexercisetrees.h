#pragma once
// The choice trees of the three web-exercise services: fixed tables of courses, topics
// and exercises, one tree node per row in row order, so the row index a plan stores is
// also the node's index in its tree. The player finds a row's identifiers through the
// lookup, the item editor shows the trees.
#include <functional>
#include <span>
#include <vector>

#include <QColor>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

class QLabel;

// One row: Level 1 is a top row, deeper rows follow their parent directly.
struct talgebra {
    int Level;
    const char* Title;      // UTF-8
    const char* Identifier; // UTF-8, may be empty
};

std::span<const talgebra> AlgebrakitTable();
std::span<const talgebra> Math4AllTable();
std::span<const talgebra> MathunitedTable();

enum class TWebService { Algebrakit, Math4All, Mathunited };
std::span<const talgebra> WebExerciseTable(TWebService service);

// The data of a tree node: a copy of its row, its parent row (-1 for a top row) and its
// own row index.
struct talgebraobj {
    int Level = 0;
    QString Title, Identifier;
    int ParentIndex = -1;
    int Index = -1;
};

// Every row of the service's table as a node object, in row order.
const std::vector<talgebraobj>& WebExerciseNodes(TWebService service);
// The row and its ancestors, top row first; empty for an index outside the table.
std::vector<const talgebraobj*> WebExerciseChain(TWebService service, int index);
// The breadcrumb as the label shows it: a blank, then the ancestors (at most two for
// Algebrakit, three for the others) each followed by " >", then the title; empty for
// an index outside the table.
QString WebExerciseBreadcrumb(TWebService service, int index);

// The colours a node is drawn in: highlight when drawn selected with the focus on the
// tree, black on silver for the selected node while the focus is elsewhere, else black
// on white.
struct TNodeColours {
    QColor text, background;
};
TNodeColours WebTreeNodeColours(bool selected, bool treeHasFocus, const QPalette& palette);

// A read-only tree of one service with its breadcrumb label.
class TWebExerciseTree : public QTreeWidget {
public:
    TWebExerciseTree(TWebService service, QLabel* breadcrumb, QWidget* parent = nullptr);

    // Collapses the tree and empties the breadcrumb; a row index of 0 or more selects
    // its node and sets the breadcrumb. Never calls the change handler.
    void SelectStoredNode(int index);
    // Called with the row index when the author picks a node.
    void SetChangeHandler(std::function<void(int)> handler) { changed_ = std::move(handler); }
    TWebService Service() const { return service_; }
    QTreeWidgetItem* NodeOfRow(int index) const;

private:
    void onCurrentChanged(QTreeWidgetItem* current);

    TWebService service_;
    QLabel* breadcrumb_;
    std::vector<QTreeWidgetItem*> nodes_;
    std::function<void(int)> changed_;
    bool selecting_ = false;
};
