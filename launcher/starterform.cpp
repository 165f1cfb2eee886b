/*
 * Builds the lesson-plan window and runs it in two modes: an authoring page that edits items and a
 * player page that starts them. Both pages show one tree model over the root of CurrentPlan, the
 * top of the plan stack in plans_; a nested plan is pushed on that stack and popped again when it
 * is left. On a change of item the afsluiten methods first write the controls back to the item
 * being left, and the toon methods then fill them from the new one. prepform carries the plan's
 * texts, colours and sizes to the widgets, and planningbewaren gathers sizes and positions back
 * before saving. FillingControls and rebuilding_ keep signals raised by such refreshes from being
 * taken for edits.
 */
#include "launcher/starterform.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTextCursor>
#include <QToolTip>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

#include "formula/dialogs.h"
#include "formula/fontchoice.h"
#include "formula/textcodec.h"
#include "formula/download.h"
#include "formula/helppages.h"
#include "formula/platform.h"
#include "launcher/aboutbox.h"
#include "launcher/analogclock.h"
#include "launcher/commandline.h"
#include "launcher/fileedit.h"
#include "launcher/itemeditor.h"
#include "launcher/rightsform.h"
#include "launcher/treeedit.h"
#include "launcher/guidesettings.h"
#include "launcher/pageeditor.h"
#include "launcher/parttables.h"
#include "launcher/planfields.h"
#include "launcher/designcommands.h"
#include "launcher/plantoolsmenu.h"
#include "launcher/plantree.h"
#include "launcher/playerpage.h"
#include "launcher/programpaths.h"
#include "launcher/rvactions.h"
#include "launcher/shortcut.h"
#include "launcher/starterlogic.h"
#include "richtext/richdocument.h"
#include "richtext/richeditor.h"
#include "richtext/richstorage.h"
#include "richtext/richviewer.h"

// Stays false until FirstActivation takes the mode from the start plan. It decides whether
// dropping a plan asks about changes, which logbook action is saved, and whether the bottom plan
// may close the window.
bool AuthoringMode = false;

namespace {
// These are positions in Notebook1 and Notebook5, so they hold because the constructor adds the
// authoring page before the player and the default page before the start page. Adding a page in
// front of them shifts the numbers.
constexpr int kAuthoringPage = 0, kPlayerPage = 1;
constexpr int kDefaultPage = 0, kStartPage = 1;
// Also the height of the clock pane, which toonklok and ResizeHandler lay along the right edge of
// the header. A picture of 111 with a margin of 8 above and below takes 127 of these 129 pixels.
constexpr int kHeaderHeight = 129;
constexpr int kClockWidth = 150;
constexpr int kPictureWidth = 188, kPictureHeight = 111, kPictureMargin = 8;

// The start page's picture, drawn for this program: a sheet of squared paper with a
// parabola and a sine wave on it.
QPixmap MakeStartPicture()
{
    // A new QPixmap has undefined contents; the gradient below covers the whole rectangle before
    // anything else is drawn.
    QPixmap pm(800, 450);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 450);
    sky.setColorAt(0, QColor(225, 238, 255));
    sky.setColorAt(1, QColor(255, 250, 235));
    p.fillRect(pm.rect(), sky);
    p.setPen(QPen(QColor(190, 205, 230), 1));
    for (int x = 0; x <= 800; x += 25)
        p.drawLine(x, 0, x, 450);
    for (int y = 0; y <= 450; y += 25)
        p.drawLine(0, y, 800, y);
    p.setPen(QPen(QColor(60, 60, 90), 2));
    p.drawLine(40, 300, 760, 300);
    p.drawLine(400, 30, 400, 430);
    QPainterPath parabola, wave;
    for (int x = 0; x <= 720; x += 4) {
        // The curve is 720 pixels wide at 120 pixels a unit, so u runs from -3 to 3 and u = 0
        // falls at x = 400, on the vertical axis. There the parabola is at y = 100; at both ends
        // it is at 100 + 22 * 9 = 298, just above the horizontal axis at 300.
        const double u = (x - 360) / 120.0;
        const QPointF a(40 + x, 300 - 200 + 22 * u * u);
        const QPointF b(40 + x, 300 - 60 * std::sin(u * 1.7));
        // A QPainterPath starts at the origin, so the first point has to be a moveTo; a lineTo
        // would draw a stroke from the top left corner.
        if (x == 0) {
            parabola.moveTo(a);
            wave.moveTo(b);
        } else {
            parabola.lineTo(a);
            wave.lineTo(b);
        }
    }
    p.setPen(QPen(QColor(200, 40, 40), 4));
    p.drawPath(parabola);
    p.setPen(QPen(QColor(30, 120, 60), 4));
    p.drawPath(wave);
    return pm;
}

// Hands its painting to a function of the owner, so the start page is drawn by TstarterForm
// without a widget class that knows the form. The function must not be empty, as calling an empty
// std::function throws, and whatever it captures must outlive the widget.
class TStartPageBox : public QWidget {
public:
    TStartPageBox(std::function<void(QPainter&)> paint, QWidget* parent) : QWidget(parent), paint_(std::move(paint)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        paint_(p);
    }

private:
    std::function<void(QPainter&)> paint_;
};

// A bitmap that is present and not empty wins over the JPEG, even when it then fails to load.
// Callers take a null pixmap as "no picture": toonkop hides the label and ResizeHandler fills the
// background with blue.
QPixmap PictureOf(const std::optional<QByteArray>& bmp, const tjpegplaatje* jpeg)
{
    QPixmap pm;
    if (bmp && !bmp->isEmpty())
        pm.loadFromData(*bmp, "BMP");
    else if (jpeg && !jpeg->Bytes.isEmpty())
        pm.loadFromData(jpeg->Bytes, "JPG");
    return pm;
}

// Plain widgets fill themselves with the Window role and item views with Base, so both are set and
// one call serves panels, labels and trees. Without autoFillBackground a plain child widget would
// let its parent show through.
void SetBackground(QWidget* w, const QColor& colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    pal.setColor(QPalette::Base, colour);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// Starts from the widget's present palette, so a background given by SetBackground survives and
// the two may be called in either order. Labels draw with WindowText and trees with Text, hence
// both roles.
void ApplyFont(QWidget* w, const TPlanFont& font)
{
    w->setFont(font.ToQFont());
    QPalette pal = w->palette();
    const QColor c = ColorFromTColor(font.color, Qt::black);
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Text, c);
    w->setPalette(pal);
}

// A frameless scroll area that asks for its content's full size and gives way to a
// low window by scrolling (a plain QScrollArea asks for a small fixed size).
class TFittingScrollArea : public QScrollArea {
public:
    explicit TFittingScrollArea(QWidget* parent) : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
    }
    // Until a content widget is set the plain scroll area's own hint is used. Afterwards the hint
    // follows the content, which is what TItemAndPageColumn reads as the height the item editor
    // asks for.
    QSize sizeHint() const override
    {
        return widget() ? widget()->sizeHint().grownBy(contentsMargins()) : QScrollArea::sizeHint();
    }
    // The 60 pixels are the floor TItemAndPageColumn::Place keeps for the item editor. Without
    // this small minimum the column could not shrink on a low window.
    QSize minimumSizeHint() const override { return {0, 60}; }
};

// The item editor above the page editor: the item editor takes the height it asks
// for as long as the page editor keeps its minimum; below that it scrolls.
class TItemAndPageColumn : public QWidget {
public:
    using QWidget::QWidget;
    // Plain child widgets, set by BuildAuthoringPage once both exist. Until then the size hints
    // fall back on QWidget and Place does nothing.
    QWidget* Top = nullptr;
    QWidget* Bottom = nullptr;
    QSize sizeHint() const override
    {
        if (!Top || !Bottom)
            return QWidget::sizeHint();
        const QSize t = Top->sizeHint(), b = Bottom->sizeHint();
        return {std::max(t.width(), b.width()), t.height() + b.height()};
    }
    QSize minimumSizeHint() const override
    {
        if (!Top || !Bottom)
            return QWidget::minimumSizeHint();
        const QSize t = Top->minimumSizeHint(), b = Bottom->minimumSizeHint();
        return {std::max(t.width(), b.width()), t.height() + b.height()};
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        Place();
    }
    bool event(QEvent* e) override
    {
        // The column has no layout object, so it has to answer the children's changed size hints
        // itself: it divides the height anew and then tells the layout around it that its own hint
        // may have changed.
        if (e->type() == QEvent::LayoutRequest) {
            Place();
            updateGeometry();
        }
        return QWidget::event(e);
    }

private:
    void Place()
    {
        if (!Top || !Bottom)
            return;
        // With a height of 700, a bottom minimum of 300 and an item editor asking 250, room is 400
        // and the editor gets its 250. At a height of 500 room is 200, so it gets 200 and scrolls.
        // At 320 room is 20, the minimum of 60 wins and the page editor is left with 260.
        const int room = height() - Bottom->minimumSizeHint().height();
        const int top = std::max(Top->minimumSizeHint().height(), std::min(Top->sizeHint().height(), room));
        Top->setGeometry(0, 0, width(), top);
        Bottom->setGeometry(0, top, width(), std::max(0, height() - top));
    }
};

QPushButton* ToolButton(const QString& caption, QWidget* parent, QLayout* layout)
{
    auto* b = new QPushButton(caption, parent);
    b->setMinimumHeight(36);
    layout->addWidget(b);
    return b;
}
} // namespace

TstarterForm::TstarterForm(const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), arguments_(arguments)
{
    setWindowTitle(QStringLiteral("Kavendo"));
    scrollBarWidth_ = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    HelpFile = LauncherFolder() + QStringLiteral("kavendo.hlp");
    // The stack starts with an empty plan, so CurrentPlan can be used by the methods called
    // further on in the constructor and by handlers that run before a file is opened.
    plans_.push_back(std::make_unique<tstartplanning>());
    CurrentPlan = plans_.back().get();
    EditorDocument = std::make_unique<TRichDocument>();
    ViewerDocument = std::make_unique<TRichDocument>();
    PlanTree = new TPlanTreeModel(this);
    PlanTree->SetEditable(true);
    connect(PlanTree, &TPlanTreeModel::ItemRenamed, this, [this](tstarter*) { SetModified(); });
    // An item leaving the tree is no longer the one being edited or copied.
    connect(PlanTree, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex& parent, int first, int last) {
        // The signal comes before the rows go, so ItemOf still finds them. Removing a row takes
        // its whole subtree along; the inner loop therefore climbs from the edited item through
        // its parents, and a removed ancestor also clears editedItem_. Otherwise afsluitenstarter
        // would later write the editor's contents into an item that has left the tree.
        for (int r = first; r <= last; ++r) {
            const tstarter* gone = PlanTree->ItemOf(PlanTree->index(r, 0, parent));
            for (const tstarter* i = editedItem_; i; i = PlanTree->ParentOf(i))
                if (i == gone)
                    editedItem_ = nullptr;
        }
    });

    Notebook5 = new QStackedWidget(this);
    setCentralWidget(Notebook5);
    auto* defaultPage = new QWidget(Notebook5);
    auto* startPage = new QWidget(Notebook5);
    Notebook5->addWidget(defaultPage);
    Notebook5->addWidget(startPage);
    auto* startLayout = new QVBoxLayout(startPage);
    startLayout->setContentsMargins(0, 0, 0, 0);
    PaintBox9 = new TStartPageBox([this](QPainter& p) { PaintStartPage(p); }, startPage);
    startLayout->addWidget(PaintBox9);
    // Not shown itself: the label holds the drawn picture until FirstActivation copies it to
    // StartPicture for PaintStartPage.
    Image4 = new QLabel(startPage);
    Image4->setPixmap(MakeStartPicture());
    Image4->hide();

    auto* pageLayout = new QVBoxLayout(defaultPage);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    BuildHeader(defaultPage);
    pageLayout->addWidget(Panel6);
    Notebook1 = new QStackedWidget(defaultPage);
    pageLayout->addWidget(Notebook1, 1);
    TabSet1 = new QTabBar(defaultPage);
    TabSet1->addTab(QStringLiteral("Maakomgeving"));
    TabSet1->addTab(QStringLiteral("Testomgeving en Lay-out"));
    TabSet1->setShape(QTabBar::RoundedSouth);
    pageLayout->addWidget(TabSet1);

    BuildAuthoringPage();
    // The player gets the address of BackgroundBitmap, so a picture that ResizeHandler assigns to
    // that member is reached through the same pointer without being handed over again.
    Player = new TPlayerPage(&BackgroundBitmap, Notebook1);
    Notebook1->addWidget(Player);
    // Both trees look at the same model, yet each view has its own current row and expanded rows.
    // The model has to be set before the selection signals are connected below, because setModel
    // gives the view a new selection model.
    Player->TreeView2->setModel(PlanTree);
    Player->TreeView2->setHeaderHidden(true);
    Player->TreeView2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Player->TreeView2->setMouseTracking(true);
    // Mouse moves arrive at the viewport and key presses at the tree, so eventFilter watches both.
    // Mouse tracking makes the moves come without a pressed button, as the hand cursor and the
    // tips need.
    Player->TreeView2->viewport()->installEventFilter(this);
    Player->TreeView2->installEventFilter(this);
    Player->TreeView2->setContextMenuPolicy(Qt::CustomContextMenu);
    Player->Richedit5->SetRichDocument(ViewerDocument.get());
    connect(Player->TreeView2->selectionModel(), &QItemSelectionModel::currentChanged, this,
        &TstarterForm::PlayerCurrentChanged);
    connect(Player->TreeView2, &QTreeView::doubleClicked, this, [this] { StartSelectedItem(); });
    connect(Player->TreeView2, &QTreeView::clicked, this, [this] { FitTreeFooter(); });
    connect(Player->TreeView2, &QTreeView::expanded, this, [this] { FitTreeFooter(); });
    connect(Player->TreeView2, &QTreeView::collapsed, this, [this] { FitTreeFooter(); });
    // Installed after Player is made, because eventFilter reads Player->TreeView2 for events that
    // are not a resize of this panel.
    Panel7->installEventFilter(this);

    // Connected after the tabs were added: adding the first tab makes it current, and that signal
    // would otherwise run ShowAuthoringPage in the middle of construction. From here on, changing
    // the tab is what switches the pages.
    connect(TabSet1, &QTabBar::currentChanged, this, [this](int tab) {
        if (tab == 0)
            ShowAuthoringPage();
        else
            ShowPlayerPage();
    });

    // Creation, in the order the window has always done it.
    BackgroundBitmap = QPixmap(1, 1);
    BackgroundBitmap.fill(Qt::blue);
    // Raised while the boxes are filled, so that ItemControlChanged ignores their signals.
    // toonstarter lowers it once the controls show a real item.
    FillingControls = true;
    Notebook1->setCurrentIndex(kAuthoringPage);
    Notebook5->setCurrentIndex(kDefaultPage);
    FillPartBoxes();
    BuildMenus();
    // The popups are hung on the player's widgets as well as on the header and the author's tree,
    // so this has to follow the building of both pages. The helpers after it receive the form when
    // its menu actions exist.
    BuildPopups();
    ConnectPlanTools(*this);
    ConnectTreeEditing(*this);
    ConnectRights(*this);
    Design = new TDesignCommands(*this);
    MergeAction->setVisible(false);
    PlayerLogbookAction->setVisible(false);
    BewaarAction->setVisible(false);
    BewaarAlsAction->setVisible(false);
    vultreeview(TreeView1);
    resize(1000, 700);
}

TstarterForm::~TstarterForm()
{
    // Members are destroyed before the base class deletes the child widgets. The editors and the
    // tree model are children, while the documents and plans belong to members, so the children
    // let go of them here; otherwise they would hold pointers to freed objects while being
    // destroyed. The copied item is owned by the form and not by a plan.
    editor->SetRichDocument(nullptr);
    Player->Richedit5->SetRichDocument(nullptr);
    PlanTree->SetRoot(nullptr);
    delete CopiedItem;
    CurrentPlan = nullptr;
}

// The pictures, title lines and clock pane are placed by hand and not by a layout, since they may
// overlap: toonkop, toonklok and ResizeHandler set their positions. The pictures start hidden
// because GeometryOf reads the hidden state as "not there".
void TstarterForm::BuildHeader(QWidget* page)
{
    Panel6 = new QWidget(page);
    Panel6->setFixedHeight(kHeaderHeight);
    auto* l = new QVBoxLayout(Panel6);
    l->setContentsMargins(0, 0, 0, 0);
    Panel7 = new QWidget(Panel6);
    l->addWidget(Panel7);
    Image1 = new QLabel(Panel7);
    Image2 = new QLabel(Panel7);
    Image3 = new QLabel(Panel7);
    for (QLabel* i : {Image1, Image2, Image3}) {
        i->setScaledContents(true);
        i->hide();
    }
    Image1->setGeometry(kPictureMargin, kPictureMargin, kPictureWidth, kPictureHeight);
    Image3->resize(kPictureWidth, kPictureHeight);
    Label18 = new QLabel(Panel7);
    Label19 = new QLabel(Panel7);
    Label20 = new QLabel(Panel7);
    Notebook3 = new QStackedWidget(Panel7);
    LMDClock1 = new TAnalogClock(Notebook3);
    Notebook3->addWidget(LMDClock1);
    for (QWidget* w : std::initializer_list<QWidget*>{Panel6, Panel7, Image1, Image2, Image3, Label18, Label19, Label20, LMDClock1})
        w->setContextMenuPolicy(Qt::CustomContextMenu);
}

void TstarterForm::BuildAuthoringPage()
{
    auto* page = new QWidget(Notebook1);
    Notebook1->addWidget(page);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);

    Panel1 = new QWidget(page);
    Panel1->setFixedWidth(92);
    auto* buttons = new QVBoxLayout(Panel1);
    buttons->setContentsMargins(2, 2, 2, 2);
    NewItemButton = ToolButton(QStringLiteral("Nieuw \nitem"), Panel1, buttons);
    NewSubItemButton = ToolButton(QStringLiteral("Nieuw \nsub item"), Panel1, buttons);
    DeleteItemButton = ToolButton(QStringLiteral("Item\nVerwijderen"), Panel1, buttons);
    UpButton = ToolButton(QStringLiteral("↑"), Panel1, buttons);
    DownButton = ToolButton(QStringLiteral("↓"), Panel1, buttons);
    LeftButton = ToolButton(QStringLiteral("←"), Panel1, buttons);
    RightButton = ToolButton(QStringLiteral("→"), Panel1, buttons);
    CollapseButton = ToolButton(QStringLiteral("Collapse"), Panel1, buttons);
    ExpandButton = ToolButton(QStringLiteral("Expand"), Panel1, buttons);
    OnTopEditorButton = ToolButton(QStringLiteral("Ontop RVF\nTekstverwerker"), Panel1, buttons);
    TestFilesButton = ToolButton(QStringLiteral("Test files"), Panel1, buttons);
    TitlesButton = ToolButton(QStringLiteral("Titels\nVormgeving"), Panel1, buttons);
    buttons->addStretch(1);
    // The column is as wide as its widest caption needs ("Tekstverwerker"), never cut.
    int widest = 0;
    // A widest button of 110 gives 110 + 2 + 2 = 114 pixels; one of 80 gives 84, and the column
    // stays at 92.
    for (const QPushButton* b : Panel1->findChildren<QPushButton*>())
        widest = std::max(widest, b->sizeHint().width());
    Panel1->setFixedWidth(std::max(92, widest + buttons->contentsMargins().left() + buttons->contentsMargins().right()));
    // On a low screen the button column scrolls rather than pushing the window taller.
    auto* buttonScroll = new TFittingScrollArea(page);
    buttonScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    buttonScroll->setWidget(Panel1);
    // Room for the vertical bar is added outside the buttons. With the horizontal bar switched
    // off, a bar inside the column's width would cut the captions.
    buttonScroll->setFixedWidth(Panel1->width() + buttonScroll->verticalScrollBar()->sizeHint().width());
    row->addWidget(buttonScroll);

    Panel4 = new QWidget(page);
    auto* treeColumn = new QVBoxLayout(Panel4);
    treeColumn->setContentsMargins(0, 0, 0, 0);
    treeColumn->setSpacing(0);
    Label21 = new QLabel(Panel4);
    Label1 = new QLabel(Panel4);
    Label21->setContextMenuPolicy(Qt::CustomContextMenu);
    Label1->setContextMenuPolicy(Qt::CustomContextMenu);
    TreeView1 = new QTreeView(Panel4);
    TreeView1->setModel(PlanTree);
    TreeView1->setHeaderHidden(true);
    // Renaming goes by the edit key here and is switched off in the player's tree; the renamed
    // item comes back through ItemRenamed, which marks the plan as modified.
    TreeView1->setEditTriggers(QAbstractItemView::EditKeyPressed);
    TreeView1->setDragEnabled(true);
    TreeView1->setDragDropMode(QAbstractItemView::DragOnly);
    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    treeColumn->addWidget(Label21);
    treeColumn->addWidget(Label1);
    treeColumn->addWidget(TreeView1, 1);
    row->addWidget(Panel4);
    connect(TreeView1->selectionModel(), &QItemSelectionModel::currentChanged, this,
        &TstarterForm::AuthoringCurrentChanged);

    auto* editorColumn = new TItemAndPageColumn(page);
    Panel5 = editorColumn;
    auto* itemScroll = new TFittingScrollArea(Panel5);
    Panel8 = new QWidget(itemScroll);
    auto* itemEditor = new QVBoxLayout(Panel8);
    itemEditor->setContentsMargins(2, 2, 2, 2);
    // The kind choice stacked beside the on-top group, so the editor fits an 800-wide screen.
    auto* kindRow = new QHBoxLayout;
    auto* kindColumn = new QVBoxLayout;
    kindColumn->addWidget(new QLabel(QStringLiteral("Programmakeuze"), Panel8));
    ComboBox4 = new QComboBox(Panel8);
    kindColumn->addWidget(ComboBox4);
    kindColumn->addStretch(1);
    kindRow->addLayout(kindColumn, 1);
    OnTopGroup = new QGroupBox(QStringLiteral("Positie ontop tekst"), Panel8);
    kindRow->addWidget(OnTopGroup);
    itemEditor->addLayout(kindRow);
    Notebook2 = new QStackedWidget(Panel8);
    // One page for each kind number from 0 to 13, as toonstarter uses item->Kind as the page
    // index. The pages and their layouts must exist before the controls below are added by kind.
    for (int i = 0; i < 14; ++i) {
        auto* p = new QWidget(Notebook2);
        new QVBoxLayout(p);
        Notebook2->addWidget(p);
    }
    itemEditor->addWidget(Notebook2);
    ComboBox2 = new QComboBox(Notebook2->widget(pkStatistics));
    Notebook2->widget(pkStatistics)->layout()->addWidget(ComboBox2);
    SurveyCheckBox = new QCheckBox(QStringLiteral("FENNOW"), Notebook2->widget(pkStatistics));
    Notebook2->widget(pkStatistics)->layout()->addWidget(SurveyCheckBox);
    ComboBox1 = new QComboBox(Notebook2->widget(pkGraphing));
    Notebook2->widget(pkGraphing)->layout()->addWidget(ComboBox1);
    SpinEdit1 = new QSpinBox(Notebook2->widget(pkMap));
    SpinEdit1->setRange(-1, 100000);
    ComboBox3 = new QComboBox(Notebook2->widget(pkMap));
    // The row number itself is stored in the item's MapLevel, so the order counts: "Default" is 0
    // and "Land" is 5. Inserting an entry in between would give stored levels another meaning.
    ComboBox3->addItems({QStringLiteral("Default"), QStringLiteral("Wijk"), QStringLiteral("Gemeente"),
        QStringLiteral("Corop"), QStringLiteral("Provincie"), QStringLiteral("Land")});
    Notebook2->widget(pkMap)->layout()->addWidget(SpinEdit1);
    Notebook2->widget(pkMap)->layout()->addWidget(ComboBox3);
    RadioGroup1 = new QGroupBox(Notebook2->widget(pkAlgebrakit));
    RadioGroup1Buttons = new QButtonGroup(RadioGroup1);
    auto* radios = new QVBoxLayout(RadioGroup1);
    int id = 0;
    for (const char* caption : {"Trainer", "Tester", "CAS"}) {
        auto* b = new QRadioButton(QString::fromUtf8(caption), RadioGroup1);
        // The ids become Trainer 0, Tester 1 and CAS 2; idClicked passes them on and they are
        // stored as AlgebrakitMode.
        RadioGroup1Buttons->addButton(b, id++);
        radios->addWidget(b);
    }
    Notebook2->widget(pkAlgebrakit)->layout()->addWidget(RadioGroup1);
    itemScroll->setWidget(Panel8);

    Panel9 = new QWidget(Panel5);
    auto* pageColumn = new QVBoxLayout(Panel9);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    editor = new TRichEditor(Panel9);
    editor->SetEditing(true);
    editor->SetLinksNeedControlKey(true);
    editor->SetRichDocument(EditorDocument.get());
    pageColumn->addWidget(editor, 1);
    PageEditor = new TPageEditor(editor, pageColumn, Panel9);
    editorColumn->Top = itemScroll;
    editorColumn->Bottom = Panel9;
    row->addWidget(Panel5, 1);

    // The change handlers of the item editor that belong to the window.
    connect(RadioGroup1Buttons, &QButtonGroup::idClicked, this,
        [this](int index) { ItemControlChanged([index](tstarter& i) { i.AlgebrakitMode = index; }); });
    // A spin box reports changes made by code as well as by the user, and so do the combo box and
    // check box below. Filling them from an item would mark the plan as modified if
    // ItemControlChanged did not look at FillingControls.
    connect(SpinEdit1, &QSpinBox::valueChanged, this,
        [this](int value) { ItemControlChanged([value](tstarter& i) { i.MapNumber = value; }); });
    connect(ComboBox3, &QComboBox::currentIndexChanged, this,
        [this](int index) { ItemControlChanged([index](tstarter& i) { i.MapLevel = index; }); });
    connect(SurveyCheckBox, &QCheckBox::toggled, this,
        [this](bool on) { ItemControlChanged([on](tstarter& i) { i.UseStatistics = on ? 0 : 1; }); });
    ItemEditor = new TItemEditor(*this);
}

// The single way in for the window's own item controls: it drops the change while controls are
// being filled or when the author's tree has no current item. Otherwise the plan is marked and the
// change is applied to the selected item at once, without waiting for afsluitenstarter.
void TstarterForm::ItemControlChanged(const std::function<void(tstarter&)>& change)
{
    tstarter* item = SelectedItem();
    if (FillingControls || !item)
        return;
    SetModified();
    change(*item);
}

// The part number travels as the row's user data, so what is stored does not depend on a row's
// place in the list.
void TstarterForm::FillPartBoxes()
{
    for (const TPartRow& r : GraphingParts())
        ComboBox1->addItem(PartCaption(r), r.number);
    for (const TPartRow& r : StatisticsParts())
        ComboBox2->addItem(PartCaption(r), r.number);
    for (const TPartRow& r : ProgramKindRows())
        ComboBox4->addItem(PartCaption(r), r.number);
    // The map kind is not offered; "Einde" keeps its row number and is stored as the end.
    ComboBox4->removeItem(MapKindRow);
}

// Creates the actions for both modes and connects those the window handles itself. The bar is not
// installed here: FirstActivation does that, or hides it, once the settings are read. There are
// two "Opties" menus, one for the player and one for authoring, and FirstActivation leaves one of
// them in view.
void TstarterForm::BuildMenus()
{
    MainMenu1 = new QMenuBar(this);
    auto add = [](QMenu* menu, const char* caption) { return menu->addAction(QString::fromUtf8(caption)); };
    FileMenu = MainMenu1->addMenu(QStringLiteral("Bestand"));
    NieuwAction = add(FileMenu, "Nieuw");
    OpenAction = add(FileMenu, "Open");
    BewaarAction = add(FileMenu, "Bewaar");
    BewaarAlsAction = add(FileMenu, "Bewaar als");
    SluitenAction = add(FileMenu, "Sluiten");
    MergeAction = add(FileMenu, "Merge");

    PlayerOptionsMenu = MainMenu1->addMenu(QStringLiteral("Opties"));
    PlayerProgramPlaceAction = add(PlayerOptionsMenu, "Plek basis programma's ");
    PlayerLogbookAction = add(PlayerOptionsMenu, "Logboek");
    PlayerLogbookAction->setCheckable(true);
    PlayerTestAction = add(PlayerOptionsMenu, "Test");
    PlayerUpdateAction = add(PlayerOptionsMenu, "Controleer updates");
    PlayerShortcutAction = add(PlayerOptionsMenu, "Snelkoppeling maken");
    PlayerOverviewAction = add(PlayerOptionsMenu, "Overzicht maken");
    // A menu is taken out of the bar through its menuAction; this one comes back in
    // FirstActivation when the plan is only played.
    PlayerOptionsMenu->menuAction()->setVisible(false);

    DesignMenu = MainMenu1->addMenu(QStringLiteral("Vormgeving"));
    TitlesDesignAction = add(DesignMenu, "Titels en vormgeving");
    ResetPositionsAction = add(DesignMenu, "Reset posities");
    PathsMenu = MainMenu1->addMenu(QStringLiteral("Paden"));
    BaseSoftwareAction = add(PathsMenu, "Plek Basissoftware");
    RelativePathsAction = add(PathsMenu, "Relatieve paden");
    AdaptPathsAction = add(PathsMenu, "Paden aanpassen");
    CheckMenu = MainMenu1->addMenu(QStringLiteral("Controle"));
    TestFilesAction = add(CheckMenu, "Test files");
    RightsMenu = MainMenu1->addMenu(QStringLiteral("Beperkingen"));
    RightsAction = add(RightsMenu, "Beperking mogelijkheden");
    RightsActiveAction = add(RightsMenu, "Beperkingen actief");
    RightsMenu->menuAction()->setVisible(false);

    OptionsMenu = MainMenu1->addMenu(QStringLiteral("Opties"));
    LogbookAction = add(OptionsMenu, "Logboek");
    LogbookAction->setCheckable(true);
    LogbookAction->setVisible(false);
    RvfEditorAction = add(OptionsMenu, "RVF Tekstverwerker");
    UpdateAction = add(OptionsMenu, "Update");
    ShortcutAction = add(OptionsMenu, "Snelkoppeling maken");
    ZipAction = add(OptionsMenu, "Zipbestand maken");
    ReadOnlyAction = add(OptionsMenu, "Zet bestanden Read-only");
    NotReadOnlyAction = add(OptionsMenu, "Zet bestanden niet read only");
    CopyFromPlanAction = add(OptionsMenu, "Kopieer vanaf andere brivanto");
    CodesAction = add(OptionsMenu, "Lijst codes");
    CodesAction->setVisible(false);
    OverviewAction = add(OptionsMenu, "Overzicht maken");
    UpdateAddressAction = add(OptionsMenu, "Update adres");
    FontBackgroundAction = add(OptionsMenu, "Aanpassen font en achtergrond");
    MenuLauncherAction = add(OptionsMenu, "Menu brivanto tonen");
    InfoOnTopAction = add(OptionsMenu, "Info bij ontop teksten");
    CommentAction = add(OptionsMenu, "Commentaar");

    HelpMenu = MainMenu1->addMenu(QStringLiteral("Help"));
    HelpAction = add(HelpMenu, "Help");
    InfoAction = add(HelpMenu, "Info");

    connect(NieuwAction, &QAction::triggered, this, &TstarterForm::NieuwClick);
    connect(OpenAction, &QAction::triggered, this, &TstarterForm::OpenClick);
    connect(BewaarAction, &QAction::triggered, this, &TstarterForm::BewaarClick);
    connect(BewaarAlsAction, &QAction::triggered, this, &TstarterForm::BewaarAlsClick);
    connect(SluitenAction, &QAction::triggered, this, &QWidget::close);
    connect(ResetPositionsAction, &QAction::triggered, this, &TstarterForm::ResetPositions);
    connect(MenuLauncherAction, &QAction::triggered, this, &TstarterForm::MenuLauncherShownClick);
    connect(InfoOnTopAction, &QAction::triggered, this, &TstarterForm::InfoOnTopClick);
    connect(HelpAction, &QAction::triggered, this, &TstarterForm::HelpClick);
    connect(InfoAction, &QAction::triggered, this, &TstarterForm::InfoClick);
    // Both entries open the same dialog and differ in its title, taken from the action that was
    // chosen. The page being edited is first written to its item. The registration function reads
    // the folders from the environment when the dialog calls it, not when the menus are built.
    for (QAction* a : {PlayerProgramPlaceAction, BaseSoftwareAction})
        connect(a, &QAction::triggered, this, [this, a] {
            afsluitenstarter();
            TForm3 dialog(this);
            dialog.registerAssociations = [] {
                CreateAssociations(QCoreApplication::applicationFilePath(), TDesktopFolders::FromEnvironment());
            };
            RunProgramPathsDialog(dialog, a->text());
        });
}

// Returns true when a colour was chosen, and writes to colour in no other case. The chooseColour
// hook, when set, takes the place of the dialog; the dialog reports a cancel as an invalid colour.
// Marking the plan is left to the caller.
bool TstarterForm::AskColour(TColor& colour)
{
    QColor c = ColorFromTColor(colour, Qt::white);
    const bool ok = chooseColour ? chooseColour(c) : [&] {
        const QColor chosen = QColorDialog::getColor(c, this);
        if (chosen.isValid())
            c = chosen;
        return chosen.isValid();
    }();
    if (ok)
        colour = TColorFromColor(c);
    return ok;
}

// Works on copies and writes to font at the very end, so a cancel leaves the stored font whole.
// Like AskColour it leaves marking the plan to the caller.
bool TstarterForm::AskFont(TPlanFont& font)
{
    // The plan's fonts mostly name a family this system lacks: the dialog shows its
    // stand-in, and what the teacher leaves as it was stays as stored.
    const QFont stored = font.ToQFont();
    const QFont shown = FontShownInDialog(stored);
    QFont chosen = shown;
    if (!(chooseFont ? chooseFont(chosen) : RunFontDialog(chosen, this)))
        return false;
    const QFont merged = FontChosenInDialog(stored, shown, chosen);
    TPlanFont result = font;
    if (merged.family() != stored.family())
        result.name = merged.family();
    if (merged.pointSizeF() > 0) // the stored font has a pixel height: only a new size has points
        result.height = TPlanFont::FromPoints(result.name, qRound(merged.pointSizeF())).height;
    // Sets or clears one flag and leaves the other style bits alone: bold and italic with bold
    // switched off becomes italic.
    const auto bit = [&](bool on, qint32 flag) { result.style = on ? result.style | flag : result.style & ~flag; };
    bit(merged.bold(), fsBold);
    bit(merged.italic(), fsItalic);
    bit(merged.underline(), fsUnderline);
    bit(merged.strikeOut(), fsStrikeOut);
    font = result;
    return true;
}

// Marks the plan itself, unlike AskFont and AskColour, and does so when the text really differs;
// confirming the same name leaves the plan unmodified.
void TstarterForm::AskText(const QString& caption, QString& text)
{
    QString value = text;
    if (InputQueryDialog(caption, QStringLiteral("Geef naam"), value) && value != text) {
        text = value;
        SetModified();
    }
}

void TstarterForm::BuildPopups()
{
    PopupMenu1 = new QMenu(this);
    EditItemAction = PopupMenu1->addAction(QStringLiteral("Edit"));
    ItemsFontAction = PopupMenu1->addAction(QStringLiteral("Font itemlijst"));
    ItemsColourAction = PopupMenu1->addAction(QStringLiteral("Kleur itemlijst"));
    PopupMenu1->addSeparator();
    CopyItemAction = PopupMenu1->addAction(QStringLiteral("Copy"));
    PasteItemAction = PopupMenu1->addAction(QStringLiteral("Paste"));
    // Whether there is something to paste is looked up each time the menu opens, so copying an
    // item need not touch the action.
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { PasteItemAction->setEnabled(CopiedItem != nullptr); });
    connect(ItemsFontAction, &QAction::triggered, this, [this] {
        if (AskFont(CurrentPlan->ItemsFont)) {
            SetModified();
            prepform();
        }
    });
    connect(ItemsColourAction, &QAction::triggered, this, [this] {
        if (AskColour(CurrentPlan->ItemsColor)) {
            SetModified();
            prepform();
        }
    });

    PopupMenu2 = new QMenu(this);
    ContentsColourAction = PopupMenu2->addAction(QStringLiteral("Achtergrondkleur"));
    connect(ContentsColourAction, &QAction::triggered, this, [this] {
        if (AskColour(CurrentPlan->ContentsTitleColor)) {
            SetModified();
            prepform();
        }
    });
    // The entries keep a pointer to a field of the plan class, not to a field of one plan.
    // CurrentPlan is looked up when the entry is chosen, so the menus stay valid when plans are
    // opened, nested or replaced.
    auto textEntry = [this](QMenu* menu, const QString& caption, QString tstartplanning::*field) {
        QAction* a = menu->addAction(caption);
        connect(a, &QAction::triggered, this, [this, caption, field] {
            AskText(caption, CurrentPlan->*field);
            prepform();
        });
        return a;
    };
    auto fontEntry = [this](QMenu* menu, const QString& caption, TPlanFont tstartplanning::*field) {
        QAction* a = menu->addAction(caption);
        connect(a, &QAction::triggered, this, [this, field] {
            if (AskFont(CurrentPlan->*field)) {
                SetModified();
                prepform();
            }
        });
        return a;
    };
    ContentsTitleTextAction = textEntry(PopupMenu2, QStringLiteral("Tekst titel"), &tstartplanning::ContentsTitle);
    ContentsSubtitleTextAction = textEntry(PopupMenu2, QStringLiteral("Tekst subtitel"), &tstartplanning::ContentsSubtitle);
    ContentsTitleFontAction = fontEntry(PopupMenu2, QStringLiteral("Font titel"), &tstartplanning::ContentsTitleFont);
    ContentsSubtitleFontAction =
        fontEntry(PopupMenu2, QStringLiteral("Font subtitel"), &tstartplanning::ContentsSubtitleFont);

    PopupMenu3 = new QMenu(this);
    HeaderColourAction = PopupMenu3->addAction(QStringLiteral("Kleur kop"));
    connect(HeaderColourAction, &QAction::triggered, this, [this] {
        if (AskColour(CurrentPlan->HeaderColor)) {
            SetModified();
            prepform();
        }
    });
    // The header pictures are chosen in the picture dialog.
    LeftPictureAction = PopupMenu3->addAction(QStringLiteral("Beeld Links"));
    MiddlePictureAction = PopupMenu3->addAction(QStringLiteral("Beeld Midden"));
    RightPictureAction = PopupMenu3->addAction(QStringLiteral("Beeld Rechts"));
    ClockMenu = PopupMenu3->addMenu(QStringLiteral("Klok"));
    ShowClockAction = ClockMenu->addAction(QStringLiteral("Toon klok"));
    ShowClockAction->setCheckable(true);
    // triggered comes from the user alone; setChecked in prepareform does not raise it. With
    // toggled, merely showing another plan would mark it as modified. The same holds for the
    // centring entry below.
    connect(ShowClockAction, &QAction::triggered, this, [this](bool on) {
        CurrentPlan->ShowClock = on ? 1 : 0;
        SetModified();
        toonklok();
    });
    // A hand colour touches nothing but the clock, so toonklok is enough here where the other
    // colour entries run prepform.
    auto handEntry = [this](const QString& caption, TColor tstartplanning::*field) {
        QAction* a = ClockMenu->addAction(caption);
        connect(a, &QAction::triggered, this, [this, field] {
            if (AskColour(CurrentPlan->*field)) {
                SetModified();
                toonklok();
            }
        });
        return a;
    };
    HourHandAction = handEntry(QStringLiteral("Kleur urenwijzer"), &tstartplanning::ClockHourColor);
    MinuteHandAction = handEntry(QStringLiteral("Kleur minutenwijzer"), &tstartplanning::ClockMinuteColor);
    SecondHandAction = handEntry(QStringLiteral("kleur secondenwijzer"), &tstartplanning::ClockSecondColor);
    HeaderLineTextActions[0] = textEntry(PopupMenu3, QStringLiteral("Tekst eerste regel"), &tstartplanning::HeaderLine1);
    HeaderLineTextActions[1] = textEntry(PopupMenu3, QStringLiteral("Tekst tweede regel"), &tstartplanning::HeaderLine2);
    HeaderLineTextActions[2] = textEntry(PopupMenu3, QStringLiteral("Tekst derde regel"), &tstartplanning::HeaderLine3);
    HeaderLineFontActions[0] = fontEntry(PopupMenu3, QStringLiteral("Font eerste regel"), &tstartplanning::HeaderLine1Font);
    HeaderLineFontActions[1] = fontEntry(PopupMenu3, QStringLiteral("Font tweede regel"), &tstartplanning::HeaderLine2Font);
    HeaderLineFontActions[2] = fontEntry(PopupMenu3, QStringLiteral("Font derde regel"), &tstartplanning::HeaderLine3Font);
    CenterTitlesAction = PopupMenu3->addAction(QStringLiteral("Teksten centreren"));
    CenterTitlesAction->setCheckable(true);
    connect(CenterTitlesAction, &QAction::triggered, this, [this](bool on) {
        CurrentPlan->CenterTitles = on ? 1 : 0;
        SetModified();
        prepform();
    });

    PopupMenu5 = new QMenu(this);
    BackgroundPictureAction = PopupMenu5->addAction(QStringLiteral("Achtergrond bitmap"));

    // popup returns at once and does not wait for a choice; the entries act through their own
    // connections. One menu can be hung on several widgets this way, each giving its own position.
    auto popupOn = [this](QWidget* w, QMenu* menu) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
            [w, menu](const QPoint& p) { menu->popup(w->mapToGlobal(p)); });
    };
    popupOn(TreeView1, PopupMenu1);
    popupOn(Player->TreeView2, PopupMenu1);
    for (QWidget* w : std::initializer_list<QWidget*>{Label21, Label1, Player->Label35, Player->Label36})
        popupOn(w, PopupMenu2);
    for (QWidget* w : std::initializer_list<QWidget*>{Panel7, Image1, Image2, Image3, Label18, Label19, Label20, LMDClock1})
        popupOn(w, PopupMenu3);
    for (QWidget* w : std::initializer_list<QWidget*>{Player->PaintBox1, Player->PaintBox2, Player->PaintBox4,
             Player->PaintBox5, Player->PaintBox6, Player->PaintBox8, Player->PaintBox10})
        popupOn(w, PopupMenu5);
}

// ---------------------------------------------------------------- start-up

void TstarterForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The first activation waits for the window to be shown, and activated_ keeps later shows,
    // such as after minimising, from opening the start plan again.
    if (!activated_)
        FirstActivation();
}

void TstarterForm::FirstActivation()
{
    if (activated_)
        return;
    // Set before the work begins, so that a show event arriving during it cannot start a second
    // activation.
    activated_ = true;
    // The settings come first: the menu bar depends on ShowLauncherMenu and the choice of the
    // start plan on AuthoringWord.
    LoadGuideSettings();
    EditorDocument->setModified(false);
    AuthoringMode = false;
    if (Guide.ShowLauncherMenu)
        setMenuBar(MainMenu1);
    else
        MainMenu1->hide();
    PreparePageEditor();

    TStartPlan start = OpenStartPlan(arguments_, Guide.AuthoringWord, LauncherFolder());
    AuthoringMode = start.authoring;
    // Without a plan from the arguments the empty one made by the constructor stays in use.
    if (start.plan)
        UseNewPlan(std::move(start.plan));
    if (start.startPage) {
        StartPicture = Image4->pixmap();
        Notebook5->setCurrentIndex(kStartPage);
    }

    if (AuthoringMode) {
        // Saving is offered to an author alone; the constructor hid both entries and the player
        // branch leaves them hidden.
        BewaarAction->setVisible(true);
        BewaarAlsAction->setVisible(true);
        vultreeview(TreeView1);
        prepareform();
        afsluitenstarter();
        if (TabSet1->currentIndex() != 0)
            TabSet1->setCurrentIndex(0);
    } else {
        // The player has no tabs to choose from, but the tab bar stays the switch behind the page.
        // Notebook1 is set first, so that selections made while the tree is filled are treated as
        // the player's.
        TabSet1->hide();
        Notebook1->setCurrentIndex(kPlayerPage);
        vultreeview(TreeView1);
        RebuildPlayerTree();
        prepareform();
        NieuwAction->setVisible(false);
        afsluitenstarter();
        // A tab bar sends no signal when the index stays the same, so in that case the page has to
        // be shown by a direct call.
        if (TabSet1->currentIndex() != 1)
            TabSet1->setCurrentIndex(1); // runs ShowPlayerPage
        else
            ShowPlayerPage();
        Player->SetSplittersVisible(false);
        for (QMenu* m : {OptionsMenu, PathsMenu, DesignMenu, CheckMenu})
            m->menuAction()->setVisible(false);
        BaseSoftwareAction->setVisible(false);
        PlayerOptionsMenu->menuAction()->setVisible(true);
        PlayerLogbookAction->setChecked(true);
    }
    // Repeated because hiding the tabs and menus can change the sizes that the background and
    // header positions were computed from.
    prepareform();
    if (LauncherScreenWidth() == 800)
        HideToolsForNarrowScreen();
}

void TstarterForm::PreparePageEditor()
{
    // Once, after the editing actions exist: bars, hooks and an empty page.
    PageEditor->rvfactiveren(TrvActionsResource::Instance(), ColorFromTColor(CurrentPlan->ItemsColor, Qt::white));
    EditorDocument->setModified(false);
}

void TstarterForm::HideToolsForNarrowScreen()
{
    PageEditor->HideButtonsForScreenWidth(800);
}

// ---------------------------------------------------------------- plan stack

void TstarterForm::UseNewPlan(std::unique_ptr<tstartplanning> plan)
{
    // Everything that points into the old plans is let go before they are freed: the edited item,
    // the item with the tip and the model's root. The whole stack goes, nested plans included.
    // CurrentPlan is not valid between clear and its new value, so nothing that reads it may be
    // put in between, and the caller still has to fill the tree.
    editedItem_ = nullptr;
    hintedItem_ = nullptr;
    PlanTree->SetRoot(nullptr);
    plans_.clear();
    plans_.push_back(std::move(plan));
    CurrentPlan = plans_.back().get();
    CurrentPlan->PreviousPlan = nullptr;
}

// Swaps the top plan and keeps the rest of the stack. The link to the plan below is read first,
// because assigning to plans_.back() frees the old plan that holds it.
void TstarterForm::ReplaceShownPlan(std::unique_ptr<tstartplanning> plan)
{
    tstartplanning* previous = CurrentPlan->PreviousPlan;
    editedItem_ = nullptr;
    hintedItem_ = nullptr;
    PlanTree->SetRoot(nullptr);
    plans_.back() = std::move(plan);
    CurrentPlan = plans_.back().get();
    CurrentPlan->PreviousPlan = previous;
}

void TstarterForm::ShowUpdatedPlan(std::unique_ptr<tstartplanning> plan)
{
    ReplaceShownPlan(std::move(plan));
    prepform();
    RebuildPlayerTree();
    LogbookAction->setChecked(CurrentPlan->KeepLogbook);
    PlayerLogbookAction->setChecked(CurrentPlan->KeepLogbook);
    AfterPlanOpened();
}

// Needs at least two plans on the stack; LeavePlan and ReturnToPreviousPlan check PreviousPlan
// before they call it. The tree is left without a root, so the caller follows with vultreeview.
void TstarterForm::PopPlan()
{
    editedItem_ = nullptr;
    hintedItem_ = nullptr;
    PlanTree->SetRoot(nullptr);
    plans_.pop_back();
    CurrentPlan = plans_.back().get();
}

// A nested plan must be left before another can be opened, or the stack under it would be
// replaced. An author also loses the tabs and the title design for that time. As everything is
// derived from PreviousPlan, it can be called after any change of the stack.
void TstarterForm::SetNestedControls()
{
    const bool nested = CurrentPlan->PreviousPlan != nullptr;
    OpenAction->setEnabled(!nested);
    if (AuthoringMode) {
        TabSet1->setEnabled(!nested);
        TitlesDesignAction->setEnabled(!nested);
    }
}

void TstarterForm::SetModified()
{
    CurrentPlan->Modified = 1;
}

// True means the current plan may go. A player is not asked. For an author the open page is first
// written to its item, as that may be what sets Modified. "No" drops the changes, cancelling stops
// the caller, and "Yes" counts when the save succeeded and Modified has been cleared.
bool TstarterForm::ConfirmDropPlan()
{
    if (!AuthoringMode)
        return true;
    afsluitenstarter();
    if (!CurrentPlan->Modified)
        return true;
    const int answer = ShowMessageDialog(QStringLiteral("Het lesplan is gewijzigd. Wijzigingen bewaren?"), QString(),
        mtConfirmation, {mbYes, mbNo, mbCancel});
    if (answer == mrNo)
        return true;
    if (answer == mrYes)
        return BewaarClick() && !CurrentPlan->Modified;
    return false;
}

// ---------------------------------------------------------------- lifecycle

void TstarterForm::vultreeview(QTreeView* view)
{
    // The model shows the items' own child lists: filling a view is a reset and the
    // plan's recorded tree state given to it.
    if (PlanTree->Root() != CurrentPlan->Root.get())
        PlanTree->SetRoot(CurrentPlan->Root.get());
    // Runs even when the root did not change, since the state belongs to the view and not to the
    // model. The root is set again just for another plan because a model reset loses the current
    // row and expanded rows of both trees.
    RestoreTreeState(*CurrentPlan, view);
}

// An item without a page gives an empty document. After a failed load the document is cleared once
// more, so no half-read text stays above the message.
void TstarterForm::LoadPage(TRichDocument& doc, const tstarter& item)
{
    doc.ClearAll();
    if (item.Page && !item.Page->Bytes.isEmpty()
        && LoadAnyRichDocument(doc, item.Page->Bytes) != TRichLoadResult::Ok) {
        doc.ClearAll();
        QTextCursor(&doc).insertText(QString::fromUtf8(UnreadableDocumentText));
    }
    // Without this, afsluitenstarter would take the freshly loaded text for an edit. For an
    // unreadable page it would then save the message over the bytes the item still holds.
    doc.setModified(false);
}

// Writes to editedItem_ and not to the tree's current item: when the selection moves, the tree
// already points at the next one while the editor still holds the last. It does nothing when the
// player page is in front or no item is being edited, so commands can call it freely before they
// start.
void TstarterForm::afsluitenstarter()
{
    tstarter* item = editedItem_;
    if (Notebook1->currentIndex() != kAuthoringPage || !item)
        return;
    // An untouched page keeps its stored bytes, whatever their format. An edited one is written
    // anew and no longer counts as RTF, and one that was emptied is removed with HasPage at 0, so
    // the player shows no comment for it.
    if (EditorDocument->isModified()) {
        SetModified();
        const bool empty = EditorDocument->isEmpty();
        item->HasPage = empty ? 0 : 1;
        if (!empty) {
            item->Page = std::make_unique<tRVF>();
            item->Page->Bytes = SaveRichDocument(*EditorDocument);
            item->PageIsRtf = 0;
        } else {
            item->Page.reset();
        }
        EditorDocument->setModified(false);
    }
    const int row = ComboBox4->currentIndex();
    // The row is -1 when the item has a kind the box does not offer; the item then keeps its kind.
    // The last row is stored as pkEnd by its position, the others through their data.
    if (row >= 0) {
        const qint32 kind = row == ComboBox4->count() - 1 ? qint32(pkEnd) : ComboBox4->itemData(row).toInt();
        if (kind != item->Kind) {
            item->Kind = kind;
            SetModified();
        }
    }
}

// The place where editedItem_ gets an item; the controls filled here are the ones afsluitenstarter
// later writes back to it. FillingControls covers the whole filling, so the signals of the
// controls change neither the item nor the plan.
void TstarterForm::toonstarter()
{
    FillingControls = true;
    editedItem_ = SelectedItem();
    if (tstarter* item = editedItem_) {
        // The reverse of the choice in afsluitenstarter. A kind that is not in the box leaves row
        // at -1, which clears the box and so preserves the kind.
        int row = -1;
        if (item->Kind == pkEnd)
            row = ComboBox4->count() - 1;
        else
            for (int r = 0; r < ComboBox4->count() - 1; ++r)
                if (ComboBox4->itemData(r).toInt() == item->Kind)
                    row = r;
        ComboBox4->setCurrentIndex(row);
        // The end kind has the last page. Other kinds are kept within the stack: with 14 pages a
        // kind of 20 shows page 13 and one of -1 shows page 0.
        Notebook2->setCurrentIndex(item->Kind == pkEnd ? Notebook2->count() - 1
                                                       : std::clamp(int(item->Kind), 0, Notebook2->count() - 1));
        LoadPage(*EditorDocument, *item);
        ItemEditor->FillControls(*item);
    } else {
        EditorDocument->ClearAll();
        EditorDocument->setModified(false);
    }
    FillingControls = false;
}

// The old item is stored before the new one is loaded, since both use the same editor and
// controls. While rebuilding_ is set the selection moves because a tree state is being restored,
// and those moves must not load or store items.
void TstarterForm::AuthoringCurrentChanged(const QModelIndex& current, const QModelIndex&)
{
    if (rebuilding_)
        return;
    afsluitenstarter();
    if (Notebook1->currentIndex() == kAuthoringPage && current.isValid())
        toonstarter();
}

tstarter* TstarterForm::SelectedItem() const
{
    return PlanTree->ItemOf(TreeView1->currentIndex());
}

tstarter* TstarterForm::SelectedPlayerItem() const
{
    return PlanTree->ItemOf(Player->TreeView2->currentIndex());
}

// Moves both trees, so that they agree when the tab changes. The tree out of sight does not load
// anything, as the handlers look at which page of Notebook1 is in front.
void TstarterForm::SelectItem(tstarter* item)
{
    const QModelIndex i = PlanTree->IndexOf(item);
    if (i.isValid()) {
        TreeView1->setCurrentIndex(i);
        Player->TreeView2->setCurrentIndex(i);
    }
}

void TstarterForm::NieuwClick()
{
    afsluitenstarter();
    if (!ConfirmDropPlan())
        return;
    Notebook5->setCurrentIndex(kDefaultPage);
    // The switch is made while the old plan is still whole, because a tab change runs
    // ShowAuthoringPage, which works on CurrentPlan and the items of both trees.
    if (AuthoringMode && TabSet1->currentIndex() != 0)
        TabSet1->setCurrentIndex(0);
    UseNewPlan(std::make_unique<tstartplanning>());
    OpenAction->setEnabled(true);
    SetNestedControls();
    vultreeview(TreeView1);
    prepareform();
}

void TstarterForm::OpenClick()
{
    afsluitenstarter();
    if (!ConfirmDropPlan())
        return;
    // The chooseOpenFile hook, when set, replaces the file dialog; an empty path from either means
    // cancelled.
    const QString path = chooseOpenFile ? chooseOpenFile()
                                        : AskOpenFileName(this, QString(), QString(),
                                              QStringLiteral("Brivantobestand(*.BRV)|*.BRV"));
    if (path.isEmpty())
        return;
    OpenPlanFile(path);
}

bool TstarterForm::OpenPlanFile(const QString& path)
{
    if (AuthoringMode && TabSet1->currentIndex() != 0)
        TabSet1->setCurrentIndex(0);
    bool readable = false;
    // The file is read completely before UseNewPlan frees the old plans. A plan object can come
    // back from a file that was not readable, hence the separate flag.
    auto plan = tstartplanning::CreateFromFile(path, &readable);
    if (!plan || !readable)
        return false; // the reader has said why; the current plan stays
    Player->CommentVisible = false;
    UseNewPlan(std::move(plan));
    Notebook5->setCurrentIndex(kDefaultPage);
    FindMissingPrograms(*CurrentPlan);
    AfterPlanOpened();
    return true;
}

void TstarterForm::AfterPlanOpened()
{
    SetNestedControls();
    vultreeview(TreeView1);
    TitlesDesignAction->setEnabled(true);
    prepareform();
    if (PlanTree->rowCount() > 0)
        TreeView1->setCurrentIndex(PlanTree->index(0, 0));
    if (AuthoringMode) {
        // Called directly as well: making the first row current sends no signal when it already
        // was.
        toonstarter();
    } else {
        RebuildPlayerTree();
        if (PlanTree->rowCount() > 0)
            Player->TreeView2->setCurrentIndex(PlanTree->index(0, 0));
        if (Notebook1->currentIndex() == kPlayerPage)
            toonstarter2();
    }
    paintagain();
}

bool TstarterForm::BewaarClick()
{
    // A plan fetched from the web has its address in FullPath and no file to write back to, so
    // plain saving asks for a name, as it does for a new plan.
    if (CurrentPlan->FullPath.isEmpty() || CurrentPlan->FromUrl)
        return BewaarAlsClick();
    return planningbewaren();
}

bool TstarterForm::BewaarAlsClick()
{
    QString proposed = CurrentPlan->FullPath;
    if (CurrentPlan->FromUrl)
        ExtractUrlFileName(CurrentPlan->FullPath, proposed);
    const QString path = chooseSaveFile ? chooseSaveFile(proposed)
                                        : AskSaveFileName(this, QString(), proposed,
                                              QStringLiteral("Brivantobestand(*.brv)|*.brv"));
    if (path.isEmpty())
        return false;
    QString chosen = path;
    // "les" becomes "les.brv", while "les.oud" stays as typed because it already has a suffix.
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".brv");
    CurrentPlan->FileName = chosen;
    CurrentPlan->FullPath = QFileInfo(chosen).absoluteFilePath();
    return planningbewaren();
}

bool TstarterForm::planningbewaren()
{
    // First of all the page in the editor goes to its item; otherwise the file would be written
    // without the latest edits.
    afsluitenstarter();
    tstartplanning& plan = *CurrentPlan;
    if (plan.RelativePaths) {
        // A std::function because the lambda calls itself for the children. It starts at the top
        // items, so Root itself is not handed to MakePathsRelative.
        std::function<void(tstarter&)> relative = [&](tstarter& item) {
            MakePathsRelative(item, plan, true, true, true);
            for (tstarter* child : item.Children)
                relative(*child);
        };
        for (tstarter* top : plan.Root->Children)
            relative(*top);
    }
    // Emptied before writing, so the saved file carries no log entries; whether a log is kept is
    // stored further on in KeepLogbook.
    plan.Logbook.Bytes.clear();
    plan.LogbookFlag = 0;
    // Rights are numbered from 1: right 9 (the panel sizes) and right 2 (the title layout).
    if (plan.Rights[8]) {
        // The player holds the working sizes, which prepform copied from the plan; this is the way
        // back. Without the right the plan keeps its stored sizes.
        plan.TreeWidth = Player->TreeWidth;
        plan.LeftStripWidth = Player->LeftStrip;
        plan.BelowCommentHeight = Player->BelowComment;
        plan.TextColumnWidth = Player->TextColumnWidth;
        plan.SpacerWidth = Player->SpacerWidth;
        plan.BottomStripHeight = Player->BottomStrip;
        plan.TopStripHeight = Player->TopStrip;
    }
    if (plan.Rights[1]) {
        // Taken from where the labels stand now, so with centred titles the centred positions are
        // stored.
        plan.HeaderLine1Left = Label18->x();
        plan.HeaderLine1Top = Label18->y();
        plan.HeaderLine2Left = Label19->x();
        plan.HeaderLine2Top = Label19->y();
        plan.HeaderLine3Left = Label20->x();
        plan.HeaderLine3Top = Label20->y();
    }
    plan.KeepLogbook = (AuthoringMode ? LogbookAction : PlayerLogbookAction)->isChecked() ? 1 : 0;
    // The plan file keeps its one code page: the teacher hears of a "?" before it is made.
    if (const QStringList lost = plan.TextsNotStorable(); !lost.isEmpty()) {
        // Names the first text that would be damaged and shows it after a round trip through the
        // code page, just as it would be read back. Anything but "Yes" returns before the file is
        // touched.
        const QString text = QStringLiteral("De tekst \"%1\" kan niet worden bewaard in het lesplan en wordt \"%2\".\r"
                                            "Toch bewaren?")
                                 .arg(lost.first(), FromWin1252(ToWin1252(lost.first())));
        if (ShowMessageDialog(text, QString(), mtWarning, {mbYes, mbNo}) != mrYes)
            return false;
    }
    if (!plan.SaveToFile()) {
        ShowMessageDialog(QStringLiteral("Het bestand %1 kan niet worden bewaard.").arg(plan.FullPath), QString(),
            mtError, {mbOK});
        return false;
    }
    // From now on the plan has a file of its own, so the next plain save writes there without
    // asking. prepform then brings the window title up to date with the name.
    plan.FromUrl = 0;
    prepform();
    return true;
}

void TstarterForm::OpenNestedPlan(tstarter* item)
{
    if (!item)
        return;
    tstartplanning* saved = CurrentPlan;
    // Remembered in the plan that stays below, so that prepareform can select the same item when
    // the nested plan is left.
    saved->LaunchedItem = SelectedPlayerItem();
    afsluitenstarter();
    if (AuthoringMode) {
        TabSet1->setEnabled(false);
        TitlesDesignAction->setEnabled(false);
    }
    // The path is resolved against the plan that holds the item, so this must happen before the
    // nested plan becomes CurrentPlan.
    QString path = ResolveFilePath(item->PlanFile, ItemContextOf(saved));
    std::unique_ptr<tstartplanning> plan;
    QString address = path;
    // An address that does not answer falls through to the file test, fails there too, and ends in
    // the beep below.
    if (IsUrl(address) && UrlExists(address))
        plan = tstartplanning::CreateFromUrl(address);
    else if (QFileInfo(path).isFile()) {
        bool readable = false;
        plan = tstartplanning::CreateFromFile(path, &readable);
        if (!readable) // the reader has said why
            plan.reset();
    }
    if (!plan) {
        Platform().Beep();
        // The plan below stays reachable: a failed nested plan does not cut the stack.
        SetNestedControls();
        return;
    }
    editedItem_ = nullptr;
    hintedItem_ = nullptr;
    PlanTree->SetRoot(nullptr);
    // A plain pointer into the same stack. It stays good when plans_ grows, because the plans are
    // held by unique_ptr and do not move themselves, and plans are popped from the top.
    plan->PreviousPlan = saved;
    plans_.push_back(std::move(plan));
    CurrentPlan = plans_.back().get();
    SetNestedControls();
    vultreeview(TreeView1);
    RebuildPlayerTree();
    LogbookAction->setChecked(CurrentPlan->KeepLogbook);
    PlayerLogbookAction->setChecked(CurrentPlan->KeepLogbook);
    prepareform();
    if (PlanTree->rowCount() > 0)
        Player->TreeView2->setCurrentIndex(PlanTree->index(0, 0));
}

void TstarterForm::LeavePlan()
{
    // At the bottom of the stack there is nothing to return to: a player closes the window, while
    // an author testing an end item is told what would happen and keeps working.
    if (!CurrentPlan->PreviousPlan) {
        if (AuthoringMode)
            ShowMessageDialog(QStringLiteral("Het programma zou nu stoppen"), QString(), mtWarning, {mbOK});
        else
            close();
        return;
    }
    if (!ConfirmDropPlan())
        return;
    PopPlan();
    SetNestedControls();
    vultreeview(TreeView1);
    RebuildPlayerTree();
    // toonstarter2 returns early when the tree has no current item, so without this the page of
    // the plan just left could stay in view.
    ViewerDocument->ClearAll();
    toonstarter2();
    prepform();
    LogbookAction->setChecked(CurrentPlan->KeepLogbook);
    PlayerLogbookAction->setChecked(CurrentPlan->KeepLogbook);
    FitTreeFooter();
}

// True means the close request has been dealt with and the window must stay, also when the author
// cancelled. False means that no plan lies below and closing may go on.
bool TstarterForm::ReturnToPreviousPlan()
{
    if (!CurrentPlan->PreviousPlan)
        return false;
    if (!ConfirmDropPlan())
        return true; // cancelled: stay on the nested plan
    PopPlan();
    SetNestedControls();
    vultreeview(TreeView1);
    RebuildPlayerTree();
    prepareform();
    return true;
}

// Each close leaves one plan: with two plans nested on the first it takes three closes to end the
// program. The last plan is still subject to the question about changes.
void TstarterForm::closeEvent(QCloseEvent* event)
{
    if (ReturnToPreviousPlan()) {
        event->ignore();
        return;
    }
    if (!ConfirmDropPlan()) {
        event->ignore();
        return;
    }
    event->accept();
}

// ---------------------------------------------------------------- display

void TstarterForm::prepareform()
{
    ResizeHandler();
    ShowClockAction->setChecked(CurrentPlan->ShowClock);
    prepform();
    // The item a nested plan was started from comes first, then the topmost row in view, then the
    // first row of the tree. The second keeps the scroll position roughly where it was, and an
    // empty tree selects nothing.
    QModelIndex select;
    if (CurrentPlan->LaunchedItem)
        select = PlanTree->IndexOf(CurrentPlan->LaunchedItem);
    if (!select.isValid()) {
        select = TreeView1->indexAt(QPoint(1, 1));
        if (!select.isValid() && PlanTree->rowCount() > 0)
            select = PlanTree->index(0, 0);
    }
    if (select.isValid())
        TreeView1->setCurrentIndex(select);
    paintagain();
    // The item is shown by a direct call because selecting the row that is already current sends
    // no signal.
    if (Notebook1->currentIndex() != kAuthoringPage)
        toonstarter2();
    else
        toonstarter();
}

// Brings the plan's fields to the widgets of both pages, whichever is in front, so a change made
// on one is seen on the other. It changes no plan field, so it can follow any change of text, font
// or colour.
void TstarterForm::prepform()
{
    tstartplanning& plan = *CurrentPlan;
    Label18->setText(plan.HeaderLine1);
    Label19->setText(plan.HeaderLine2);
    Label20->setText(plan.HeaderLine3);
    Label21->setText(plan.ContentsTitle);
    Player->Label35->setText(plan.ContentsTitle);
    Label1->setText(plan.ContentsSubtitle);
    Player->Label36->setText(plan.ContentsSubtitle);
    ApplyFont(Label18, plan.HeaderLine1Font);
    ApplyFont(Label19, plan.HeaderLine2Font);
    ApplyFont(Label20, plan.HeaderLine3Font);
    // The title lines have no layout to size them. This must follow the new text and font and come
    // before toonkop, which centres each line by its width.
    for (QLabel* l : {Label18, Label19, Label20})
        l->adjustSize();

    const QColor header = ColorFromTColor(plan.HeaderColor, Qt::cyan);
    SetBackground(Panel7, header);
    SetBackground(Panel6, header);
    LMDClock1->SetFaceColour(header);
    const QColor items = ColorFromTColor(plan.ItemsColor, Qt::white);
    SetBackground(TreeView1, items);
    SetBackground(Player->TreeView2, items);
    Player->Richedit5->SetPageColour(items);
    editor->SetPageColour(items);
    if (PageEditor->Bars())
        TrvActionsResource::Instance().DefaultColor = items; // new pages get the plan's colour
    const QColor titles = ColorFromTColor(plan.ContentsTitleColor, Qt::white);
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Player->Label36, Label21, Player->Label35,
             Player->Label11, Player->Panel3, Player->Panel13})
        SetBackground(w, titles);

    // The player gets working copies, which may then change without touching the plan;
    // planningbewaren copies them back when the rights allow it.
    Player->LeftStrip = plan.LeftStripWidth;
    Player->BelowComment = plan.BelowCommentHeight;
    Player->TopStrip = plan.TopStripHeight;
    Player->BottomStrip = plan.BottomStripHeight;
    Player->TreeWidth = plan.TreeWidth;
    // A stored width below 40, say 10, still gives the author's tree 40 pixels, while the player
    // receives the stored value as it is.
    Panel4->setFixedWidth(std::max(40, plan.TreeWidth));

    ApplyFont(Label1, plan.ContentsSubtitleFont);
    ApplyFont(Player->Label36, plan.ContentsSubtitleFont);
    ApplyFont(Player->Label11, plan.PageHeaderFont);
    ApplyFont(Label21, plan.ContentsTitleFont);
    ApplyFont(Player->Label35, plan.ContentsTitleFont);
    ApplyFont(TreeView1, plan.ItemsFont);
    ApplyFont(Player->TreeView2, plan.ItemsFont);
    Player->Relayout();

    LogbookAction->setChecked(plan.KeepLogbook);
    PlayerLogbookAction->setChecked(plan.KeepLogbook);
    CenterTitlesAction->setChecked(plan.CenterTitles);
    const QString caption = PlanCaption(plan);
    setWindowTitle(caption);
    InfoFilePrefix = InfoPrefixOf(caption);
    // The clock goes first, because whether it is shown decides how much room toonkop has for the
    // pictures and the title lines.
    toonklok();
    toonkop();
    EditorDocument->setModified(false);
    ResizeHandler();
}

namespace {
// Collects plain numbers for the placing rules, which then need no widgets. isHidden is used and
// not isVisible, as the latter is false for everything until the window itself is shown. A hidden
// left picture counts as width 0, but the other widths are given as they are and have to be read
// along with their flags.
THeaderGeometry GeometryOf(QWidget* panel, QLabel* left, QLabel* middle, QLabel* right, QWidget* clock)
{
    THeaderGeometry g;
    g.panelWidth = panel->width();
    g.leftVisible = !left->isHidden();
    g.leftWidth = g.leftVisible ? left->width() : 0;
    g.middleVisible = !middle->isHidden();
    g.middleLeft = middle->x();
    g.middleWidth = middle->width();
    g.rightVisible = !right->isHidden();
    g.rightWidth = right->width();
    g.clockVisible = !clock->isHidden();
    g.clockWidth = clock->width();
    return g;
}
} // namespace

void TstarterForm::toonklok()
{
    tstartplanning& plan = *CurrentPlan;
    LMDClock1->SetFaceColour(ColorFromTColor(plan.HeaderColor, Qt::cyan));
    Notebook3->setVisible(plan.ShowClock != 0);
    LMDClock1->SetHandColours(ColorFromTColor(plan.ClockHourColor), ColorFromTColor(plan.ClockMinuteColor),
        ColorFromTColor(plan.ClockSecondColor));
    // In a header 1000 wide the pane starts at 850. The right picture is moved after this, since
    // its place depends on whether the clock is shown.
    Notebook3->setGeometry(Panel7->width() - kClockWidth, 0, kClockWidth, kHeaderHeight);
    if (!Image3->isHidden())
        Image3->move(RightPictureLeft(GeometryOf(Panel7, Image1, Image2, Image3, Notebook3)), kPictureMargin);
}

// The order matters: the pictures are shown or hidden first, then the right one is placed, and the
// centre for the titles is computed last from what is really there.
void TstarterForm::toonkop()
{
    tstartplanning& plan = *CurrentPlan;
    auto show = [](QLabel* image, const QPixmap& pm) {
        image->setPixmap(pm);
        if (pm.isNull())
            image->clear();
        image->setVisible(!pm.isNull());
    };
    show(Image1, PictureOf(plan.LeftPictureBmp, plan.LeftPictureJpeg.get()));
    show(Image3, PictureOf(plan.RightPictureBmp, plan.RightPictureJpeg.get()));
    PlaceMiddlePicture();
    show(Image2, PictureOf(plan.MiddlePictureBmp, plan.MiddlePictureJpeg.get()));
    if (!Image3->isHidden())
        Image3->move(RightPictureLeft(GeometryOf(Panel7, Image1, Image2, Image3, Notebook3)), kPictureMargin);

    const int tops[3] = {plan.HeaderLine1Top, plan.HeaderLine2Top, plan.HeaderLine3Top};
    const int lefts[3] = {plan.HeaderLine1Left, plan.HeaderLine2Left, plan.HeaderLine3Left};
    QLabel* lines[3] = {Label18, Label19, Label20};
    const int x = ShowTitleCentre(GeometryOf(Panel7, Image1, Image2, Image3, Notebook3));
    for (int i = 0; i < 3; ++i)
        lines[i]->move(plan.CenterTitles ? x - lines[i]->width() / 2 : lefts[i], tops[i]);
    // The pictures share the panel with the title lines, and the middle one lies right under them;
    // raising the labels keeps the text on top.
    for (QLabel* l : lines)
        l->raise();
}

void TstarterForm::PlaceMiddlePicture()
{
    // The middle picture fills the header left of the clock, under the left and right
    // pictures; the title rules centre the lines on it accordingly.
    const int clock = Notebook3->isHidden() ? 0 : kClockWidth;
    // A panel of 1000 with the clock shown gives the picture 850 pixels. The width is kept at 1 or
    // more for a panel narrower than the clock.
    Image2->setGeometry(0, 0, std::max(1, Panel7->width() - clock), Panel7->height());
    Image2->lower();
}

// update merely schedules a repaint and Qt merges repeated requests, so the many callers may run
// this several times in one action.
void TstarterForm::paintagain()
{
    for (QWidget* w : std::initializer_list<QWidget*>{Player->PaintBox1, Player->PaintBox2, Player->PaintBox4,
             Player->PaintBox5, Player->PaintBox6, Player->PaintBox8, Player->PaintBox10, Player->TreeView2,
             LMDClock1, Image1, Panel7, Panel6, Player->Label35, Player->Label36})
        w->update();
}

void TstarterForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    ResizeHandler();
}

bool TstarterForm::eventFilter(QObject* watched, QEvent* event)
{
    // The header can change size without the window doing so, so its own resize is watched besides
    // resizeEvent.
    if (watched == Panel7 && event->type() == QEvent::Resize) {
        ResizeHandler();
    } else if (watched == Player->TreeView2->viewport() && event->type() == QEvent::MouseMove) {
        TreeMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
    } else if (watched == Player->TreeView2 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The main Enter key and the one on the keypad are separate codes. Returning true ends the
        // key press here, so the tree does not act on it as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            StartSelectedItem();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TstarterForm::ResizeHandler()
{
    // The window can be asked to lay itself out before the constructor has made the player and the
    // header contents.
    if (!Player)
        return;
    tstartplanning& plan = *CurrentPlan;
    // Sizes are kept at 1 or more, because a pixmap of zero width or height is null and cannot be
    // painted on. The width is that of the window and the height that of the pages, without header
    // and tabs.
    const QSize size(std::max(1, width()), std::max(1, Notebook1->height()));
    QPixmap picture = PictureOf(plan.BackgroundBmp, plan.BackgroundJpeg.get());
    BackgroundBitmap = QPixmap(size);
    if (picture.isNull()) {
        BackgroundBitmap.fill(Qt::blue);
    } else {
        QPainter p(&BackgroundBitmap);
        // The picture is stretched over the whole area; its proportions are not kept.
        p.drawPixmap(BackgroundBitmap.rect(), picture);
    }
    // Clock, right picture, middle picture, and then the measurements for the titles: each step
    // reads the positions set before it, so g must not be taken earlier.
    Notebook3->setGeometry(Panel7->width() - kClockWidth, 0, kClockWidth, kHeaderHeight);
    Image3->move(RightPictureLeft(GeometryOf(Panel7, Image1, Image2, Image3, Notebook3)), kPictureMargin);
    PlaceMiddlePicture();
    const THeaderGeometry g = GeometryOf(Panel7, Image1, Image2, Image3, Notebook3);
    if (plan.CenterTitles) {
        const int x = ResizeTitleCentre(g);
        // Just the horizontal place follows the width of the header; each line keeps its height.
        for (QLabel* l : {Label18, Label19, Label20})
            l->move(x - l->width() / 2, l->y());
    }
    FitTreeFooter();
    paintagain();
}

// Gives the same arguments to StartPageLayout as PaintStartPage does; the two must stay equal for
// this to report the size that is painted.
int TstarterForm::StartPageNameSize() const
{
    return StartPageLayout(StartPicture.width(), StartPicture.height(), PaintBox9->width(), PaintBox9->height(),
        centralWidget()->width())
        .fontSize;
}

void TstarterForm::PaintStartPage(QPainter& p)
{
    // StartPicture is filled when the program starts on the start page; before that there is
    // nothing to lay out.
    if (StartPicture.isNull())
        return;
    const TStartPageLayout layout = StartPageLayout(StartPicture.width(), StartPicture.height(), PaintBox9->width(),
        PaintBox9->height(), centralWidget()->width());
    p.drawPixmap(layout.picture, StartPicture);
    QFont f = font();
    f.setBold(true);
    f.setPointSize(std::max(1, layout.fontSize));
    p.setFont(f);
    p.setPen(ColorFromTColor(0x00A00000));
    const QFontMetrics fm(f);
    const QString name = QStringLiteral("Kavendo");
    const int textWidth = fm.horizontalAdvance(name);
    // The name stands with its lower edge 60 pixels above the bottom of the picture: for a picture
    // from 50 with height 400 and a font height of 40, top is 350. drawText wants the baseline,
    // hence the added ascent.
    const int top = layout.picture.top() + layout.picture.height() - fm.height() - 60;
    p.drawText(QPoint((centralWidget()->width() - textWidth) / 2, top + fm.ascent()), name);
}

void TstarterForm::ResetPositions()
{
    // Needed before the values change: prepareform at the end loads the page of the current item
    // again, and text still in the editor would be lost.
    afsluitenstarter();
    tstartplanning& plan = *CurrentPlan;
    SetModified();
    plan.LayoutSpare1 = 79;
    plan.BelowCommentHeight = 51;
    plan.LayoutSpare4 = 49;
    plan.LayoutSpare2 = 79;
    plan.LeftStripWidth = 91;
    plan.LayoutSpare3 = 105;
    plan.TextColumnWidth = 301;
    plan.SpacerWidth = 105;
    plan.BottomStripHeight = 40;
    plan.TopStripHeight = 40;
    plan.TreeWidth = 320;
    plan.HeaderLine1Left = 201;
    plan.HeaderLine1Top = 11;
    plan.HeaderLine2Left = 201;
    plan.HeaderLine2Top = 41;
    plan.HeaderLine3Left = 201;
    plan.HeaderLine3Top = 74;
    // toonstarter2 takes the widths of the item over those of the plan, so the selected item is
    // reset too; otherwise its old widths would return at once. Other items keep theirs.
    if (tstarter* item = SelectedPlayerItem())
        item->SetItemLayout(plan.SpacerWidth, plan.TextColumnWidth, plan.LayoutSpare4);
    prepareform();
}

// ---------------------------------------------------------------- player

void TstarterForm::RebuildPlayerTree()
{
    // The recorded state goes to the author's tree, is read back from there and is then given to
    // the player's tree, so both end up alike. rebuilding_ silences the selection handlers and
    // toonstarter2 meanwhile, so the caller shows the item afterwards; switching off updates
    // avoids painting the steps in between.
    Player->TreeView2->setUpdatesEnabled(false);
    rebuilding_ = true;
    vultreeview(TreeView1);
    SaveTreeState(*CurrentPlan, TreeView1);
    RestoreTreeState(*CurrentPlan, Player->TreeView2);
    Player->TreeView2->setUpdatesEnabled(true);
    rebuilding_ = false;
}

void TstarterForm::PlayerCurrentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // The player's tree follows the author's selection while it is out of sight; only
    // the shown player reacts (it would block the item editor's controls otherwise).
    if (rebuilding_ || Notebook1->currentIndex() != kPlayerPage)
        return;
    // The widths in the player still belong to the item being left, so they are stored there
    // before toonstarter2 replaces them with those of the new one.
    if (tstarter* left = PlanTree->ItemOf(previous))
        afsluitenstarter2(left);
    Q_UNUSED(current);
    toonstarter2();
}

void TstarterForm::toonstarter2()
{
    if (rebuilding_)
        return;
    // Only while the player shows its item: left set, it would drop every later edit
    // of the item editor.
    const QScopedValueRollback<bool> filling(FillingControls, true);
    const QModelIndex index = Player->TreeView2->currentIndex();
    if (!index.isValid())
        return;
    FitTreeFooter();
    tstartplanning& plan = *CurrentPlan;
    if (tstarter* item = PlanTree->ItemOf(index)) {
        // Each item has its own column widths. They are also copied to the plan, which keeps the
        // last ones shown; afsluitenstarter2 is the way back, with the same numbering of the three
        // fields.
        Player->TextColumnWidth = item->ItemLayout2;
        Player->SpacerWidth = item->ItemLayout1;
        plan.LayoutSpare4 = item->ItemLayout3;
        plan.TextColumnWidth = item->ItemLayout2;
        plan.SpacerWidth = item->ItemLayout1;
        Player->Label11->setText(item->Name);
        Player->CommentVisible = item->HasPage != 0;
        Player->CommentHeight = -1;
        Player->Relayout();
        if (Player->CommentVisible && item->Page) {
            LoadPage(*ViewerDocument, *item);
            // The page has to be laid out at its final width before its height can be measured,
            // which is why the player is laid out once before and once after.
            Player->Richedit5->LayoutControls();
            const int h = Player->Richedit5->DocumentHeight() + 15;
            const int title = Player->Label11->height();
            const int room = Player->TreeColumnRoom();
            // With a title of 30 and a page of 215, 245 pixels are used if the room is 500. A page
            // of 615 would need 645, so the comment then gets the height of Panel10 less the
            // title: 570 of 600.
            Player->CommentHeight = title + h < room ? title + h : Player->Panel10->height() - title;
            Player->Relayout();
        } else {
            ViewerDocument->ClearAll();
        }
    } else {
        Player->TextColumnWidth = plan.TextColumnWidth;
        Player->SpacerWidth = plan.SpacerWidth;
        Player->Relayout();
    }
}

// Without an item it stores to the one selected in the player. PlayerCurrentChanged passes the
// item being left, because the selection has moved on by then.
void TstarterForm::afsluitenstarter2(tstarter* item)
{
    if (!item)
        item = SelectedPlayerItem();
    if (!item)
        return;
    tstartplanning& plan = *CurrentPlan;
    item->ItemLayout1 = Player->SpacerWidth;
    plan.SpacerWidth = Player->SpacerWidth;
    item->ItemLayout3 = plan.LayoutSpare4;
    item->ItemLayout2 = Player->TextColumnWidth;
    plan.TextColumnWidth = Player->TextColumnWidth;
}

// Gives the footer the height that the tree's rows leave over. It is called when rows are opened
// or closed and on a resize, as each of these moves the last row.
void TstarterForm::FitTreeFooter()
{
    QTreeView* tree = Player->TreeView2;
    const int rows = PlanTree->rowCount();
    int bottom = 0;
    if (rows > 0) {
        QModelIndex last = PlanTree->index(rows - 1, 0);
        // The lowest row on screen is found by going from the last top item to its last child for
        // as long as the items are expanded; a closed item ends the search even when it has
        // children.
        while (PlanTree->rowCount(last) > 0 && tree->isExpanded(last))
            last = PlanTree->index(PlanTree->rowCount(last) - 1, 0, last);
        bottom = tree->visualRect(last).bottom() + 1;
    }
    // With a panel of 600, rows ending at 200, titles of 30 and 20 and the fixed 30, the footer
    // gets 320. When the rows take more than there is, the result is negative and the footer
    // becomes 0.
    const int freeHeight = Player->Panel10->height() - bottom - Player->Label35->height() - Player->Label36->height() - 30;
    Player->FooterHeight = freeHeight > 0 ? freeHeight : 0;
    Player->Relayout();
}

void TstarterForm::TreeMouseMove(const QPoint& point)
{
    QTreeView* tree = Player->TreeView2;
    const QModelIndex index = tree->indexAt(point);
    const tstarter* item = PlanTree->ItemOf(index);
    const QRect text = index.isValid() ? tree->visualRect(index) : QRect();
    // The hand promises that a double click does something, so the item needs a kind and the
    // pointer must be right of where its text starts. While PaintBox5 is hidden a strip at the
    // right edge is left out: a tree of 320 with a scroll bar of 17 stops at 288.
    const bool hand = item && item->Kind != pkNone && point.x() > text.left()
        && (!Player->PaintBox5->isHidden() || point.x() < tree->width() - scrollBarWidth_ - 15);
    if (hand)
        tree->viewport()->setCursor(Qt::PointingHandCursor);
    else
        tree->viewport()->unsetCursor();
    // The tip changes when the pointer reaches another item, not at each move. hintedItem_ is
    // compared and not read, but it is cleared when plans change, as a new item could have the
    // address of an old one.
    if (item != hintedItem_) {
        QToolTip::hideText();
        hintedItem_ = item;
        if (item && text.contains(point))
            tree->setToolTip(hand ? QStringLiteral("Dubbelklikken om item te starten")
                                  : QStringLiteral("Dit item geeft informatie"));
        else
            tree->setToolTip(QString());
    }
}

// Has three outcomes: an address; an empty string with baseMissing set, for which the caller names
// the service in a message; or an empty string without it, meaning there is nothing to open.
QString TstarterForm::WebAddressOf(const tstarter& item, bool& baseMissing, QString& service) const
{
    baseMissing = false;
    QString base;
    switch (item.Kind) {
    case pkMath4All:
        service = QStringLiteral("Math4All");
        base = Guide.Math4AllBase;
        break;
    case pkAlgebrakit:
        service = QStringLiteral("Algebrakit");
        base = Guide.AlgebrakitBase;
        break;
    case pkMathunited:
        service = QStringLiteral("Mathunited");
        base = Guide.MathunitedBase;
        break;
    default:
        return QString();
    }
    // Tested before the base address, so an item without a node opens nothing and gives no message
    // about a missing setting.
    if (item.Kind == pkMath4All && item.Math4AllNode < 0)
        return QString();
    if (base.isEmpty()) {
        baseMissing = true;
        return QString();
    }
    switch (item.Kind) {
    case pkMath4All:
        return Math4AllAddress(item.Math4AllNode, base);
    case pkAlgebrakit:
        return AlgebrakitAddress(item.AlgebrakitNode, base);
    default:
        return MathunitedAddress(item.MathunitedNode, base);
    }
}

void TstarterForm::StartSelectedItem()
{
    tstarter* item = SelectedPlayerItem();
    if (!item) {
        Player->update();
        return;
    }
    // The column widths and the expanded rows are recorded before anything starts, because a
    // nested plan takes over the tree and the player's sizes.
    afsluitenstarter2(item);
    SaveTreeState(*CurrentPlan, Player->TreeView2);
    const TItemContext context = ItemContextOf(CurrentPlan);
    switch (item->Kind) {
    case pkStatistics:
    case pkGraphing:
    case pkExtraProgram:
    case pkMindMap:
    case pkLessons:
    case pkMap:
        StartItemProgram(*item, context);
        break;
    case pkAssociation:
    case pkPictureSound: {
        const QString file = ResolveFilePath(item->Kind == pkAssociation ? item->AssociationFile : item->MediaFile, context);
        // A local path goes through fromLocalFile; read as a plain address, a "#" or "%" in a file
        // name would get a special meaning.
        if (!file.isEmpty())
            Platform().OpenUrl(IsHttpAddress(file) ? QUrl(file) : QUrl::fromLocalFile(file));
        break;
    }
    case pkPlan:
        OpenNestedPlan(item);
        break;
    case pkMath4All:
    case pkAlgebrakit:
    case pkMathunited: {
        bool missing = false;
        QString service;
        const QString address = WebAddressOf(*item, missing, service);
        if (missing)
            ShowMessageDialog(QStringLiteral("Het webadres van %1 is niet ingesteld.").arg(service), QString(),
                mtInformation, {mbOK});
        else if (!address.isEmpty())
            Platform().OpenUrl(QUrl(address));
        break;
    }
    case pkEnd:
        LeavePlan();
        // Returns at once and does not repaint: LeavePlan may have popped the plan that item
        // belongs to, or have closed the window.
        return;
    default:
        break;
    }
    paintagain();
}

// ---------------------------------------------------------------- tabs

void TstarterForm::ShowAuthoringPage()
{
    // The player's widths are stored first, while its selection still stands for the item that was
    // shown.
    afsluitenstarter2();
    Notebook1->setCurrentIndex(kAuthoringPage);
    TreeView1->setUpdatesEnabled(false);
    // Copying the tree state moves the author's selection. Left unmuted, that would store and load
    // items halfway; toonstarter at the end loads the resulting one once.
    rebuilding_ = true;
    TransferTreeState(*CurrentPlan, Player->TreeView2, TreeView1);
    rebuilding_ = false;
    TreeView1->setUpdatesEnabled(true);
    Player->TreeWidth = std::max(Player->TreeWidth, 0);
    // A tree width changed in the player carries over to the author's page, again with 40 as the
    // least.
    Panel4->setFixedWidth(std::max(40, Player->TreeWidth));
    toonstarter();
}

void TstarterForm::ShowPlayerPage()
{
    // Must come before the page changes: afsluitenstarter does nothing once the authoring page is
    // no longer in front, and the last edits would not reach the player.
    afsluitenstarter();
    Notebook1->setCurrentIndex(kPlayerPage);
    RebuildPlayerTree();
    toonstarter2();
}

// ---------------------------------------------------------------- menu commands

namespace {
// Takes one of the settings by reference, so the answer is already in place when the settings are
// saved. Cancelling changes nothing and saves nothing.
void AskSwitch(const QString& question, bool& value)
{
    const int answer = ShowMessageDialog(question, QString(), mtInformation, {mbYes, mbNo, mbCancel});
    if (answer == mrCancel)
        return;
    value = answer == mrYes;
    SaveGuideSettings();
}
} // namespace

void TstarterForm::MenuLauncherShownClick()
{
    // The setting is read in FirstActivation, so the answer is stored here without changing the
    // menu of the open window.
    AskSwitch(QStringLiteral("Menu kavendo tonen"), Guide.ShowLauncherMenu);
}

void TstarterForm::InfoOnTopClick()
{
    AskSwitch(QStringLiteral("Info ontop teksten tonen"), Guide.ShowInfoFile);
}

void TstarterForm::HelpClick()
{
    afsluitenstarter();
    const QString address = HelpBase();
    // When the page cannot be opened the message shows its address, so the user can still go there
    // by hand.
    if (!Platform().OpenUrl(QUrl(address)))
        ShowMessageDialog(QStringLiteral("De help kan niet worden geopend: %1").arg(address), QString(), mtWarning, {mbOK});
}

void TstarterForm::InfoClick()
{
    afsluitenstarter();
    TAboutBox box(this);
    // The showModal hook, when set, receives the box in place of exec, which would block until the
    // user closes it.
    if (showModal)
        showModal(box);
    else
        box.exec();
}
