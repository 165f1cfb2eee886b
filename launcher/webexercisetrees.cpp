/*
 * Turns the fixed row tables of the three services into node objects once, and builds the trees
 * and breadcrumb texts from them. A row's position is the key throughout: it indexes the table,
 * the node list and the tree's own item list, and each item carries it as user data. A pick by the
 * author runs through onCurrentChanged to the breadcrumb and then the handler, while
 * SelectStoredNode takes the same signals but silences them with selecting_.
 */
#include "launcher/webexercisetrees.h"

#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Finds each parent in one pass by remembering the latest row of every level. With levels 1, 2, 3,
// 2 the last row reads lastOfLevel[0], so its parent is row 0 and not row 2. Level must be at
// least 1, because Level - 1 is used as an index.
std::vector<talgebraobj> MakeNodes(std::span<const talgebra> rows)
{
    std::vector<talgebraobj> nodes;
    nodes.reserve(rows.size());
    std::vector<int> lastOfLevel; // the most recent row of every level
    for (int i = 0; i < int(rows.size()); ++i) {
        const talgebra& row = rows[i];
        talgebraobj o;
        o.Level = row.Level;
        o.Title = QString::fromUtf8(row.Title);
        o.Identifier = QString::fromUtf8(row.Identifier);
        o.Index = i;
        if (row.Level > 1 && int(lastOfLevel.size()) >= row.Level - 1)
            o.ParentIndex = lastOfLevel[row.Level - 2];
        // Shrinking forgets the deeper levels of the branch just left, so a later row cannot be
        // hung under them.
        lastOfLevel.resize(row.Level);
        lastOfLevel[row.Level - 1] = i;
        nodes.push_back(std::move(o));
    }
    return nodes;
}

class NodeDelegate : public QStyledItemDelegate {
public:
    explicit NodeDelegate(QTreeWidget* tree) : QStyledItemDelegate(tree), tree_(tree) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        const bool selected = o.state & QStyle::State_Selected;
        const TNodeColours c = WebTreeNodeColours(selected, tree_->hasFocus(), o.palette);
        painter->fillRect(o.rect, c.background);
        // With the flag cleared the style draws no highlight of its own and takes the plain text
        // colour, which is set here for all palette groups at once.
        o.state &= ~QStyle::State_Selected;
        o.palette.setColor(QPalette::Text, c.text);
        o.backgroundBrush = c.background;
        QStyledItemDelegate::paint(painter, o, index);
    }

private:
    QTreeWidget* tree_;
};

} // namespace

std::span<const talgebra> WebExerciseTable(TWebService service)
{
    switch (service) {
    case TWebService::Algebrakit:
        return AlgebrakitTable();
    case TWebService::Math4All:
        return Math4AllTable();
    case TWebService::Mathunited:
        return MathunitedTable();
    }
    return {};
}

const std::vector<talgebraobj>& WebExerciseNodes(TWebService service)
{
    // All three lists are built on the first call, whichever service is asked for. They never
    // change afterwards, so the pointers WebExerciseChain hands out stay valid.
    static const std::vector<talgebraobj> algebrakit = MakeNodes(AlgebrakitTable());
    static const std::vector<talgebraobj> math4all = MakeNodes(Math4AllTable());
    static const std::vector<talgebraobj> mathunited = MakeNodes(MathunitedTable());
    switch (service) {
    case TWebService::Algebrakit:
        return algebrakit;
    case TWebService::Math4All:
        return math4all;
    case TWebService::Mathunited:
        break;
    }
    return mathunited;
}

std::vector<const talgebraobj*> WebExerciseChain(TWebService service, int index)
{
    const auto& nodes = WebExerciseNodes(service);
    std::vector<const talgebraobj*> chain;
    if (index < 0 || index >= int(nodes.size()))
        return chain;
    // A parent always has a lower index than its child, so the walk ends at -1. Inserting at the
    // front puts the top row first.
    for (int i = index; i >= 0; i = nodes[i].ParentIndex)
        chain.insert(chain.begin(), &nodes[i]);
    return chain;
}

QString WebExerciseBreadcrumb(TWebService service, int index)
{
    const auto chain = WebExerciseChain(service, index);
    if (chain.empty())
        return QString();
    const int maxAncestors = service == TWebService::Algebrakit ? 2 : 3;
    QString text = chain.back()->Title;
    // Works from the nearest ancestor outwards, so the top rows are dropped when the chain is too
    // long. For Algebrakit a chain A, B, C, D gives " B >C >D"; the other services give " A >B >C
    // >D".
    for (int k = int(chain.size()) - 2, n = 0; k >= 0 && n < maxAncestors; --k, ++n)
        text = chain[k]->Title + QLatin1String(" >") + text;
    return QLatin1Char(' ') + text;
}

TNodeColours WebTreeNodeColours(bool selected, bool treeHasFocus, const QPalette& palette)
{
    if (selected && treeHasFocus)
        return {palette.color(QPalette::Active, QPalette::HighlightedText),
            palette.color(QPalette::Active, QPalette::Highlight)};
    if (selected)
        return {Qt::black, QColor(0xC0, 0xC0, 0xC0)};
    return {Qt::black, Qt::white};
}

TWebExerciseTree::TWebExerciseTree(TWebService service, QLabel* breadcrumb, QWidget* parent)
    : QTreeWidget(parent), service_(service), breadcrumb_(breadcrumb)
{
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new NodeDelegate(this));
    const auto& objects = WebExerciseNodes(service);
    nodes_.reserve(objects.size());
    for (const talgebraobj& o : objects) {
        // The parent's item already exists, since rows come after their parent. The tree owns the
        // items; nodes_ only points to them, in row order.
        QTreeWidgetItem* node = o.ParentIndex < 0 ? new QTreeWidgetItem(this)
                                                  : new QTreeWidgetItem(nodes_[o.ParentIndex]);
        node->setText(0, o.Title);
        node->setData(0, Qt::UserRole, o.Index);
        nodes_.push_back(node);
    }
    connect(this, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem* current, QTreeWidgetItem*) { onCurrentChanged(current); });
}

QTreeWidgetItem* TWebExerciseTree::NodeOfRow(int index) const
{
    return index >= 0 && index < int(nodes_.size()) ? nodes_[index] : nullptr;
}

void TWebExerciseTree::SelectStoredNode(int index)
{
    // Both setCurrentItem calls below emit currentItemChanged, and this flag keeps them from
    // reaching the handler.
    selecting_ = true;
    collapseAll();
    clearSelection();
    // Without a current item, a later click on the node that was current before counts as a change
    // again.
    setCurrentItem(nullptr);
    if (breadcrumb_)
        breadcrumb_->clear();
    if (QTreeWidgetItem* node = NodeOfRow(index)) {
        setCurrentItem(node);
        node->setSelected(true);
        // Scrolling to the node also opens its ancestors, which collapseAll has just closed.
        scrollToItem(node);
        if (breadcrumb_)
            breadcrumb_->setText(WebExerciseBreadcrumb(service_, index));
    }
    selecting_ = false;
}

void TWebExerciseTree::onCurrentChanged(QTreeWidgetItem* current)
{
    if (selecting_ || !current)
        return;
    const int index = current->data(0, Qt::UserRole).toInt();
    if (breadcrumb_)
        breadcrumb_->setText(WebExerciseBreadcrumb(service_, index));
    if (changed_)
        changed_(index);
}
