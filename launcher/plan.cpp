/*
 * Builds new plans and does the in-memory work on the item tree: deep copies, layout and
 * program-use walks, and the link to a tree widget. Almost every operation is a plan method that
 * starts at the root or at the widget's top nodes and hands over to a recursive item method. The
 * widget's nodes hold bare pointers to the items, so items must outlive the nodes that show them.
 * Expansion, top and selection states are kept in the items themselves, which lets them survive a
 * rebuild of the widget: save first, rebuild, then restore.
 */
#include "launcher/plan.h"

#include <cmath>

#include <QTreeWidget>
#include <QTreeWidgetItem>

#include "formula/dialogs.h"
#include "launcher/guidesettings.h"

tstartplanning* CurrentPlan = nullptr;
// Holds the written version until a plan is read. ReadPlanImage then sets it as soon as it has the
// version word, before judging it, so a refused file changes it too.
qint32 PlanFileVersion = PlanWriteVersion;

namespace {
constexpr int kScreenDpi = 96;
// AddChildrenToTree stores the item pointer under this role in column 0 and ItemOfNode casts it
// back unchecked. Nothing else may be stored there.
constexpr int kItemRole = Qt::UserRole;

// Gives null for a null node and for a node without item data, so callers can pass the result of
// itemAt or currentItem straight in and test only the item.
tstarter* ItemOfNode(QTreeWidgetItem* node)
{
    return node ? static_cast<tstarter*>(node->data(0, kItemRole).value<void*>()) : nullptr;
}

// A difference means that the node and its item have drifted apart, for instance after a rename on
// one side only. It is merely reported; the calling walk goes on with the item.
void WarnMismatch(QTreeWidgetItem* node, const tstarter& item)
{
    if (node->text(0) != item.Name)
        ShowMessageDialog(QStringLiteral("Something rotten"), QString(), mtCustom, {mbOK});
}
} // namespace

// A point is 96/72 pixel, so 12 points give height -16 and 10 points give 13.33, rounded to -13.
// The minus sign marks a character height.
TPlanFont TPlanFont::FromPoints(const QString& name, int points, qint32 style)
{
    TPlanFont f;
    f.name = name;
    f.style = style;
    f.height = -static_cast<qint32>(std::lround(points * double(kScreenDpi) / 72.0));
    return f;
}

// Undoes the rounding of FromPoints for usual sizes: height -13 gives 9.75, which rounds back to
// 10.
int TPlanFont::Points() const
{
    // A positive height includes the internal leading; the points follow the
    // character height either way closely enough for display.
    return static_cast<int>(std::lround(std::abs(height) * 72.0 / kScreenDpi));
}

QFont TPlanFont::ToQFont() const
{
    QFont f(name);
    // Qt accepts only pixel sizes above zero, and a default TPlanFont has height 0, hence the
    // minimum of 1.
    f.setPixelSize(std::max(1, std::abs(height)));
    f.setBold(style & fsBold);
    f.setItalic(style & fsItalic);
    f.setUnderline(style & fsUnderline);
    f.setStrikeOut(style & fsStrikeOut);
    if (pitch == 2)
        f.setFixedPitch(true);
    return f;
}

tstarter::tstarter(const tstartplanning* plan)
{
    // The same three plan values, in the same order, that ReadPlanImage passes to SetItemLayout
    // for old files. Without a plan the header's 105, 301 and 49 stay.
    if (plan) {
        ItemLayout1 = plan->SpacerWidth;
        ItemLayout2 = plan->TextColumnWidth;
        ItemLayout3 = plan->LayoutSpare4;
    }
}

// Deleting a child deletes its own children in turn, so deleting one item frees the whole branch.
// Take an item out of its parent's Children before deleting it alone, or it is freed twice.
tstarter::~tstarter()
{
    qDeleteAll(Children);
}

// The caller owns the result. Fields are copied one by one because the class forbids copying, so a
// field added to tstarter must be added here too or copies silently get its default. The page is
// duplicated, not shared; the three tree-state bytes are left at 0.
tstarter* tstarter::CreateCopy(const tstarter& s, bool withChildren)
{
    auto* c = new tstarter;
    c->Name = s.Name;
    if (s.Page)
        c->Page = std::make_unique<tRVF>(*s.Page);
    c->PageIsRtf = s.PageIsRtf;
    c->GraphingPart = s.GraphingPart;
    c->StatisticsPart = s.StatisticsPart;
    c->Kind = s.Kind;
    c->ReservedInts = s.ReservedInts;
    c->StatisticsFile = s.StatisticsFile;
    c->StatisticsIniFile = s.StatisticsIniFile;
    c->GraphingFile = s.GraphingFile;
    c->GraphingIniFile = s.GraphingIniFile;
    c->ExtraProgram = s.ExtraProgram;
    c->StatisticsOnTopFile1 = s.StatisticsOnTopFile1;
    c->StatisticsOnTopFile2 = s.StatisticsOnTopFile2;
    c->GraphingOnTopFile1 = s.GraphingOnTopFile1;
    c->GraphingOnTopFile2 = s.GraphingOnTopFile2;
    c->MindMapOnTopFile = s.MindMapOnTopFile;
    c->MapOnTopFile = s.MapOnTopFile;
    c->LessonsOnTopFile = s.LessonsOnTopFile;
    c->StatisticsLessonsFile = s.StatisticsLessonsFile;
    c->GraphingLessonsFile = s.GraphingLessonsFile;
    c->MindMapFile = s.MindMapFile;
    c->MapFile = s.MapFile;
    c->LessonsFile = s.LessonsFile;
    c->PlanFile = s.PlanFile;
    c->MapNumber = s.MapNumber;
    c->MapShowMode = s.MapShowMode;
    c->MapLevel = s.MapLevel;
    c->ExtraProgramFile = s.ExtraProgramFile;
    c->AssociationFile = s.AssociationFile;
    c->MediaFile = s.MediaFile;
    c->ShowOnTopText = s.ShowOnTopText;
    c->HasPage = s.HasPage;
    c->OnTopLeft = s.OnTopLeft;
    c->OnTopWidth = s.OnTopWidth;
    c->OnTopTop = s.OnTopTop;
    c->OnTopHeight = s.OnTopHeight;
    c->StatisticsParameterFile = s.StatisticsParameterFile;
    c->GraphingParameterFile = s.GraphingParameterFile;
    c->ItemLayout1 = s.ItemLayout1;
    c->ItemLayout2 = s.ItemLayout2;
    c->ItemLayout3 = s.ItemLayout3;
    c->ReservedStrings = s.ReservedStrings;
    c->ReservedInt = s.ReservedInt;
    c->AlgebrakitNode = s.AlgebrakitNode;
    c->Math4AllNode = s.Math4AllNode;
    c->AlgebrakitMode = s.AlgebrakitMode;
    c->MathunitedNode = s.MathunitedNode;
    c->UseStatistics = s.UseStatistics;
    c->ReservedBytes = s.ReservedBytes;
    if (withChildren)
        for (const tstarter* child : s.Children)
            c->Children.append(CreateCopy(*child, true));
    return c;
}

// The item itself gets no node, only what is below it. With a null node the children become
// top-level nodes of view.
void tstarter::AddChildrenToTree(QTreeWidget* view, QTreeWidgetItem* node) const
{
    for (tstarter* child : Children) {
        auto* n = node ? new QTreeWidgetItem(node) : new QTreeWidgetItem(view);
        n->setText(0, child->Name);
        n->setData(0, kItemRole, QVariant::fromValue<void*>(child));
        child->AddChildrenToTree(view, n);
    }
}

// For when the items are owned elsewhere or are about to be: afterwards the destructor no longer
// reaches them, so the caller must already hold every pointer it needs.
void tstarter::ClearChildLists()
{
    for (tstarter* child : Children)
        child->ClearChildLists();
    // Must follow the loop, since an emptied list gives no way down to the lower items.
    Children.clear();
}

void tstarter::SetItemLayout(qint32 a, qint32 b, qint32 c)
{
    ItemLayout1 = a;
    ItemLayout2 = b;
    ItemLayout3 = c;
    for (tstarter* child : Children)
        child->SetItemLayout(a, b, c);
}

// Only ever sets flags to true, so results add up over the branch. The caller clears them first,
// as the plan's method of the same name does.
void tstarter::GetProgramUse(bool& usesStatistics, bool& usesGraphing, bool& usesGraphingPartAbove2000) const
{
    if (Kind == pkStatistics)
        usesStatistics = true;
    if (Kind == pkGraphing) {
        usesGraphing = true;
        // Part 2000 itself does not count, 2001 does; the part number is ignored for items of
        // another kind.
        if (GraphingPart > 2000)
            usesGraphingPartAbove2000 = true;
    }
    for (const tstarter* child : Children)
        child->GetProgramUse(usesStatistics, usesGraphing, usesGraphingPartAbove2000);
}

void tstarter::SaveNodeState(QTreeWidgetItem* node, QTreeWidget* view)
{
    WarnMismatch(node, *this);
    Expanded = node->isExpanded() ? 1 : 0;
    // Clears marks left by an earlier save. SaveTreeState sets the new ones after the whole walk,
    // so at most one item carries each mark.
    IsTopNode = 0;
    IsSelectedNode = 0;
    for (int i = 0; i < node->childCount(); ++i)
        if (tstarter* item = ItemOfNode(node->child(i)))
            item->SaveNodeState(node->child(i), view);
}

void tstarter::RestoreNodeState(QTreeWidgetItem* node, QTreeWidget* view)
{
    WarnMismatch(node, *this);
    node->setExpanded(Expanded != 0);
    if (IsTopNode)
        view->scrollToItem(node, QAbstractItemView::PositionAtTop);
    if (IsSelectedNode)
        view->setCurrentItem(node);
    for (int i = 0; i < node->childCount(); ++i)
        if (tstarter* item = ItemOfNode(node->child(i)))
            item->RestoreNodeState(node->child(i), view);
}

tstartplanning::~tstartplanning() = default;

// The member defaults are in place before this body runs, so the items made here can already read
// the layout widths from this plan.
tstartplanning::tstartplanning()
{
    Root = std::make_unique<tstarter>(this);
    Root->Name = QStringLiteral("Eerste opdracht");
    auto* first = new tstarter(this);
    first->Name = QStringLiteral("Item 1");
    first->HasPage = 0;
    Root->Children.append(first);
    HeaderLine1 = QStringLiteral("Kavendo");
    HeaderLine2 = QStringLiteral("tussentitel");
    HeaderLine3 = QStringLiteral("Subtitel");
    ContentsSubtitle = QStringLiteral("Subtitel");
    ContentsTitle = QStringLiteral("KOP Hoofdtitel");
    ExtraProgramCaption = QStringLiteral("Extra programma");
    AdvicePage = QStringLiteral("Studieadviezen_wiskunde.htm");
    const QString sans = QStringLiteral("MS Sans Serif");
    HeaderLine1Font = TPlanFont::FromPoints(sans, 23, fsBold);
    HeaderLine2Font = TPlanFont::FromPoints(sans, 8);
    HeaderLine3Font = TPlanFont::FromPoints(sans, 12);
    ContentsSubtitleFont = TPlanFont::FromPoints(sans, 10);
    ContentsTitleFont = TPlanFont::FromPoints(sans, 12, fsBold);
    ItemsFont = TPlanFont::FromPoints(QStringLiteral("Arial"), 12);
    PageHeaderFont = TPlanFont::FromPoints(sans, 12, fsBold);
    // Rights has no default in the header; without this line a new plan would hold undefined
    // bytes.
    Rights.fill(1);
    // Guide must hold its settings before a plan is made, because the choice is taken over once,
    // here.
    RelativePaths = Guide.SavePathsRelative ? 1 : 0;
}

void tstartplanning::GetProgramUse(bool& usesStatistics, bool& usesGraphing, bool& usesGraphingPartAbove2000) const
{
    usesStatistics = usesGraphing = usesGraphingPartAbove2000 = false;
    Root->GetProgramUse(usesStatistics, usesGraphing, usesGraphingPartAbove2000);
}

void tstartplanning::SaveTreeState(QTreeWidget* view)
{
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        if (tstarter* item = ItemOfNode(view->topLevelItem(i)))
            item->SaveNodeState(view->topLevelItem(i), view);
    // The point (0, 0) is the upper left corner of the visible area, so this finds the node
    // scrolled to the top, not the first node of the tree. An empty view gives null.
    if (tstarter* top = ItemOfNode(view->itemAt(0, 0)))
        top->IsTopNode = 1;
    if (tstarter* selected = ItemOfNode(view->currentItem()))
        selected->IsSelectedNode = 1;
}

// The nodes must again point to the items that were saved; the state is looked up through those
// pointers, not by name or position.
void tstartplanning::RestoreTreeState(QTreeWidget* view)
{
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        if (tstarter* item = ItemOfNode(view->topLevelItem(i)))
            item->RestoreNodeState(view->topLevelItem(i), view);
}
