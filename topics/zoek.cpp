/*
 * Runs the exercise in which a pupil sees a graph and types the formula that belongs to it. The
 * choice panel sets Chosen, startzoeken has geeffunctie copy it into Working, and plotbuttonClick
 * compares the typed formula with Working, stores the attempt and passes the result to Game;
 * startnieuweopgave clears the attempts for the next round. View is what drawing, comparing and
 * the hint table work from. HintStart holds the first x and the step of the hint table, with
 * NoValue meaning that they still have to be worked out. With SingleGraph set, the same window
 * merely plots what is typed, without scores.
 */
#include "topics/zoek.h"

#include <QAbstractItemDelegate>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "formula/dialogs.h"
#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/painting.h"
#include "formula/profile.h"
#include "plotting/autorepeat.h"
#include "plotting/axisdialogs.h"
#include "plotting/compilefun.h"
#include "plotting/filechooser.h"
#include "plotting/keypad.h"
#include "plotting/listgrid.h"
#include "plotting/plotfunction.h"
#include "plotting/plotview.h"
#include "plotting/tablestart.h"
#include "shell/documents.h"
#include "shell/programstate.h"
#include "shell/registry.h"
#include "topics/def4.h"

namespace {

const QString DoneText = QStringLiteral("Dit voorschrift is al gedaan");

// The hint table: Page keys and the arrows at its ends move the table.
class THintGrid : public TDrawGrid {
public:
    using TDrawGrid::TDrawGrid;
    std::function<bool(int key)> KeyHook; // true: the key is swallowed

protected:
    bool KeyDown(int key, Qt::KeyboardModifiers modifiers) override
    {
        // The hook comes before the grid's own handling. When it returns false the key still
        // reaches TDrawGrid, which HintKeyDown relies on for the arrow keys.
        if (KeyHook && KeyHook(key))
            return true;
        return TDrawGrid::KeyDown(key, modifiers);
    }
};

// Each attempt drawn as its formula.
class TAttemptDelegate : public QStyledItemDelegate {
public:
    // One hidden Tformule draws and measures every row in turn, so it keeps nothing between calls:
    // both paint and sizeHint load the function of their row first.
    TAttemptDelegate(TZoekform* form, Tformule* renderer) : QStyledItemDelegate(form), form_(form), formule3_(renderer) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        p->fillRect(option.rect, selected ? QColor(0, 255, 255) : QColor(Qt::white));
        if (const tfunctie* f = At(index)) {
            // The renderer gets a copy, because the attempt itself stays owned by the form's
            // Attempts and may still be in use by the graph.
            formule3_->SetFunction(tfunctie::CreateCopy(*f));
            formule3_->Color = selected ? clAqua : clWhite;
            formule3_->RenderBitmap(clBlack, -1);
            p->drawImage(option.rect.topLeft(), formule3_->Bitmap());
        }
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        if (const tfunctie* f = At(index)) {
            formule3_->SetFunction(tfunctie::CreateCopy(*f));
            return QSize(formule3_->GetFormulaWidth() + 4, formule3_->GetFormulaHeight() + 2);
        }
        // A row without an attempt still needs some size.
        return QSize(10, 10);
    }

private:
    const tfunctie* At(const QModelIndex& index) const
    {
        // An invalid index has row -1, which becomes a huge number as size_t, so the one
        // comparison below rejects both negative rows and rows past the end.
        const auto row = static_cast<size_t>(index.row());
        return row < form_->Attempts.size() ? form_->Attempts[row].get() : nullptr;
    }
    TZoekform* form_;
    Tformule* formule3_;
};

// Shows an image that belongs to someone else. The pointer is read again at each repaint, so the
// owner may replace the image's contents but must keep the object itself alive.
class TBannerBox : public QWidget {
public:
    using QWidget::QWidget;
    const QImage* Picture = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (Picture)
            QPainter(this).drawImage(0, 0, *Picture);
    }
};

QToolButton* SmallButton(QWidget* parent, TTableGlyph picture, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setIcon(TableGlyph(picture));
    b->setToolTip(hint);
    b->setFixedSize(25, 25);
    return b;
}

} // namespace

TZoekform::TZoekform(QWidget* parent) : TTopicForm(HelpContextFind, parent)
{
    setWindowTitle(QStringLiteral("Voorschriften zoeken"));
    SpeedButton15 = AddToolButton(QStringLiteral("Openen bestand"), QStringLiteral("Openen bestand"),
        [this] { SpeedButton15Click(); });
    SpeedButton5 = AddToolButton(QStringLiteral("Elkaar formules opgeven"), QStringLiteral("Elkaar formules opgeven"),
        [this] { SpeedButton5Click(); }, true);
    SpeedButton10 = AddToolButton(QStringLiteral("Lijst van formules en tabellen"),
        QStringLiteral("Lijst van formules en tabellen"), [this] {
            // The choice is written to the profile at once, and the constructor reads it back for
            // the next window.
            Panel2->setVisible(SpeedButton10->isChecked());
            if (CurrentProfile)
                CurrentProfile->toonzoek = SpeedButton10->isChecked();
        }, true);

    auto* central = new QWidget(this);
    setCentralWidget(central);

    // The graph with its scroll bars and the choice panel over it.
    auto* graph = new QWidget(central);
    PaintBox1 = new TPlotView(graph);
    PaintBox1->setMinimumSize(300, 200);
    PaintBox1->OnResize = [this] { tekenf(); };
    ScrollBar1 = new QScrollBar(Qt::Vertical, graph);
    ScrollBar3 = new QScrollBar(Qt::Horizontal, graph);
    for (QScrollBar* s : {ScrollBar1, ScrollBar3}) {
        // Zero is the middle of the range and stands for the unscrolled view; geeffunctie puts
        // both bars back there for a new exercise.
        s->setRange(-100, 100);
        s->setVisible(false);
        connect(s, &QScrollBar::valueChanged, this, [this] { ScrollBarChange(); });
    }
    auto* graphGrid = new QGridLayout(graph);
    graphGrid->setContentsMargins(0, 0, 0, 0);
    graphGrid->setSpacing(0);
    graphGrid->addWidget(PaintBox1, 0, 0);
    graphGrid->addWidget(ScrollBar1, 0, 1);
    graphGrid->addWidget(ScrollBar3, 1, 0);

    // The panel is a child of the plot view but in no layout, so it floats over the graph. That is
    // why prepareform, startnieuweopgave and resizeEvent centre it by hand.
    Panel7 = new QWidget(PaintBox1);
    Panel7->setAutoFillBackground(true);
    auto* choice = new QGridLayout(Panel7);
    Label2 = new QLabel(QStringLiteral("Kies een opdracht"), Panel7);
    ComboBox1 = new QComboBox(Panel7);
    SpinEdit1 = new QSpinBox(Panel7);
    // A placeholder range until zetmax knows how many exercises the category has. It is set before
    // the signal is connected, so it does not call checkfunctie.
    SpinEdit1->setRange(1, 1);
    Label6 = new QLabel(Panel7);
    Label1 = new QLabel(Panel7);
    BitBtn5 = new QPushButton(QStringLiteral("Start "), Panel7);
    choice->addWidget(Label2, 0, 0, 1, 3);
    choice->addWidget(ComboBox1, 1, 0, 1, 3);
    choice->addWidget(SpinEdit1, 2, 0);
    choice->addWidget(Label6, 2, 1);
    choice->addWidget(BitBtn5, 2, 2);
    choice->addWidget(Label1, 3, 0, 1, 3);
    Panel7->adjustSize();
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { zetmax(); });
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this] { checkfunctie(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] {
        startzoeken();
        // startzoeken has set HintStart to NoValue, and the repaint makes the cell painter work
        // out new start values for this exercise.
        if (DrawGrid2)
            DrawGrid2->update();
    });

    // The formula, keypad, buttons and banner.
    GroupBox1 = new QGroupBox(QStringLiteral("Voorschrift "), central);
    GroupBox1->setMinimumHeight(70);
    Formule1 = new Tformule(GroupBox1);
    QFont formulaFont(QStringLiteral("Arial"));
    formulaFont.setPixelSize(17);
    Formule1->setFont(formulaFont);
    Formule1->SetFunction(tfunctie::CreateFromText(QString(), Formule1));
    Formule1->Oncorrect = [this](Tformule&) { Formule1correct(); };
    // plotbuttonClick sets this flag so that the same formula is not plotted twice in a row; an
    // edit lifts the block again.
    Formule1->OnChange = [this](Tformule&) { PlotWaitsForEdit = false; };
    Formule1->setEnabled(false);
    Formule1->hide(); // no formula to type before an exercise starts
    auto* groupRow = new QHBoxLayout(GroupBox1);
    groupRow->addWidget(Formule1, 1);

    Keypad = new TKeypad(central);
    Keypad->Target = Formule1;
    Keypad->AddKeys(ExerciseKeys(true));
    SpeedButton32 = Keypad->Key(QStringLiteral("SpeedButton32"));
    SpeedButton9 = Keypad->Key(QStringLiteral("SpeedButton9"));
    SpeedButton1 = Keypad->Key(QStringLiteral("SpeedButton1"));
    Keypad->AfterPress = [this](TKeyButton& key) {
        // This key starts the formula afresh, and that has to happen before the check below, which
        // otherwise would judge the old text.
        if (&key == SpeedButton1)
            speedbutton1Click();
        Formule1correct();
    };
    plotbutton = new QPushButton(QStringLiteral("Plot"), central);
    nieuwepoging = new QPushButton(QStringLiteral("Nieuwe Poging"), central);
    volgendebutton = new QPushButton(QStringLiteral("Volgende"), central);
    SpeedButton16 = new QToolButton(central);
    SpeedButton16->setText(QStringLiteral("Wis pogingen"));
    for (QPushButton* b : {plotbutton, nieuwepoging, volgendebutton})
        b->setEnabled(false);
    SpeedButton16->setEnabled(false);
    connect(plotbutton, &QPushButton::clicked, this, [this] { plotbuttonClick(); });
    connect(nieuwepoging, &QPushButton::clicked, this, [this] { nieuwepogingClick(); });
    connect(volgendebutton, &QPushButton::clicked, this, [this] { volgendebuttonClick(); });
    connect(SpeedButton16, &QToolButton::clicked, this, [this] { SpeedButton16Click(); });
    auto* banner = new TBannerBox(central);
    // The address of the member stays the same when DrawBanner assigns a new image to it, so the
    // box needs no update of its pointer.
    banner->Picture = &BannerBitmap;
    banner->setFixedSize(134, 30);
    PaintBox2 = banner;
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(plotbutton);
    buttons->addWidget(nieuwepoging);
    buttons->addWidget(volgendebutton);
    buttons->addWidget(SpeedButton16);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Keypad);
    bottom->addLayout(buttons);
    bottom->addWidget(PaintBox2, 0, Qt::AlignTop);
    bottom->addStretch(1);

    // The side panel.
    Panel2 = new QWidget(central);
    Panel2->setFixedWidth(230);
    PageControl1 = new QTabWidget(Panel2);
    auto* sideColumn = new QVBoxLayout(Panel2);
    sideColumn->setContentsMargins(0, 0, 0, 0);
    sideColumn->addWidget(PageControl1);
    ListBox1 = new QListView(PageControl1);
    ListModel = new QStandardItemModel(ListBox1);
    ListBox1->setModel(ListModel);
    auto* formule3 = new Tformule(this);
    formule3->setVisible(false);
    formule3->setFont(formulaFont);
    ListBox1->setItemDelegate(new TAttemptDelegate(this, formule3));
    PageControl1->addTab(ListBox1, QStringLiteral("Pogingen"));

    auto* tabel = new QWidget(PageControl1);
    auto* hint = new THintGrid(tabel);
    DrawGrid2 = hint;
    DrawGrid2->SetColCount(2);
    // Row 0 is the header, so HintRowsMinusOne is also the number of the last data row.
    DrawGrid2->SetRowCount(HintRowsMinusOne + 1);
    DrawGrid2->SetFixedCols(1);
    DrawGrid2->SetFixedRows(1);
    DrawGrid2->DefaultRowHeight = 18;
    for (int r = 0; r <= HintRowsMinusOne; ++r)
        DrawGrid2->SetRowHeight(r, 18);
    hint->KeyHook = [this](int key) { return HintKeyDown(key); };
    DrawGrid2->OnDrawCell = [this](int col, int row, const QRect& rect, int state, QPainter& p) {
        if (!Working)
            return;
        // The start values are worked out lazily, at the first cell painted after a reset. Code
        // that wants a fresh table therefore only sets NoValue and asks for a repaint.
        if (HintStart.Start == NoValue || HintStart.Step == NoValue) {
            bepaalstartwaarden();
            preparetabel();
        }
        QString text;
        // Row 1 shows Start itself. With Start 2 and Step 0.5, row 3 gives 2 + 2 * 0.5 = 3.
        const Extended x = HintStart.Start + (row - 1) * HintStart.Step;
        if (row > 0 && col > 0 && !(state & 1))
            p.fillRect(rect, Qt::white);
        if (col == 0)
            text = row == 0 ? Working->Axes->HorzName : HintXText(x);
        else
            text = row == 0 ? Working->Axes->VertName : HintValueText(*Working->Formula, x);
        p.drawText(rect.adjusted(0, 0, -5, 0), Qt::AlignRight | Qt::AlignTop, text);
    };
    DrawGrid2->OnMouseDown = [this](QMouseEvent* e) {
        int col = 0, row = 0;
        // Only the x column reacts to the mouse; a click on a function value or outside the cells
        // does nothing.
        if (!DrawGrid2->MouseToCell(e->position().toPoint(), col, row) || col != 0)
            return;
        // Ctrl with the left button counts as a right click, so both directions of HintTableZoom
        // can be reached with one button.
        const bool right = e->button() == Qt::RightButton
            || (e->button() == Qt::LeftButton && (e->modifiers() & Qt::ControlModifier));
        HintMouseDown(row, right);
    };
    SpeedButton6 = SmallButton(tabel, TTableGlyph::Start, QStringLiteral("Startwaarden tabel"));
    SpeedButton7 = SmallButton(tabel, TTableGlyph::Reset, QStringLiteral("Origineel"));
    SpeedButton13 = SmallButton(tabel, TTableGlyph::Back, QStringLiteral("Terug"));
    SpeedButton8 = SmallButton(tabel, TTableGlyph::Forward, QStringLiteral("Verder"));
    connect(SpeedButton6, &QToolButton::clicked, this, [this] { SpeedButton6Click(); });
    connect(SpeedButton7, &QToolButton::clicked, this, [this] { SpeedButton7Click(); });
    Timer2 = new TAutoRepeat(this);
    Timer2->Bind(SpeedButton13, SpeedButton8, [this](int direction) { HintStep(direction); });
    auto* tabelButtons = new QHBoxLayout;
    for (QToolButton* b : {SpeedButton6, SpeedButton7, SpeedButton13, SpeedButton8})
        tabelButtons->addWidget(b);
    tabelButtons->addStretch(1);
    // The table is as wide as its columns and as high as its rows, centred on the page.
    DrawGrid2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DrawGrid2->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* tabelColumn = new QVBoxLayout(tabel);
    tabelColumn->addWidget(DrawGrid2, 0, Qt::AlignHCenter);
    tabelColumn->addLayout(tabelButtons);
    tabelColumn->addStretch(1);
    PageControl1->addTab(tabel, QStringLiteral("Tabel"));
    SizeHintGrid();

    // The score grid lies on a page of its own, so that showing it shows it only there.
    auto* scores = new QWidget(PageControl1);
    DrawGrid1 = new TDrawGrid(scores);
    auto* scoresColumn = new QVBoxLayout(scores);
    scoresColumn->setContentsMargins(0, 0, 0, 0);
    scoresColumn->addWidget(DrawGrid1);
    DrawGrid1->SetColCount(3);
    DrawGrid1->SetRowCount(1);
    DrawGrid1->SetFixedRows(1);
    DrawGrid1->SetColWidth(0, 140);
    DrawGrid1->SetColWidth(1, 35);
    DrawGrid1->SetColWidth(2, 25);
    DrawGrid1->OnDrawCell = [this](int col, int row, const QRect& rect, int, QPainter& p) {
        if (row == 0) {
            p.fillRect(rect, palette().button());
            if (col == 0)
                p.drawText(rect.adjusted(5, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Soort"));
            else if (col == 1)
                p.drawText(rect, Qt::AlignCenter, QStringLiteral("nr"));
            return;
        }
        // Row 0 is the header, handled above, so score i stands on row i + 1.
        const auto i = static_cast<size_t>(row - 1);
        if (i >= Game.Scores.size())
            return;
        const tscore& s = Game.Scores[i];
        p.fillRect(rect, Qt::white);
        if (col == 0) {
            // An ordinary score has the index in ComboBox1 as its Kind, so its name is looked up
            // there; the two constants stand outside that list and have their own texts.
            const QString kind = s.Kind == tscore::KindSkipped ? QStringLiteral("Overslaan")
                : s.Kind == tscore::KindSetByPupil         ? QStringLiteral("Elkaar voorschriften opgeven")
                                                           : ComboBox1->itemText(s.Kind);
            p.drawText(rect.adjusted(5, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, kind);
        } else if (col == 1) {
            p.drawText(rect.adjusted(0, 0, -5, 0), Qt::AlignRight | Qt::AlignVCenter, QString::number(s.Number));
        } else {
            p.fillRect(rect, s.Found ? QColor(0, 128, 0) : QColor(255, 0, 0));
        }
    };
    DrawGrid1->OnMouseDown = [this](QMouseEvent*) { ShowHelp(); };
    DrawGrid1->setVisible(false);
    PageControl1->addTab(scores, QStringLiteral("Scores"));

    auto* left = new QVBoxLayout;
    left->addWidget(graph, 1);
    left->addWidget(GroupBox1);
    left->addLayout(bottom);
    auto* row = new QHBoxLayout(central);
    row->addLayout(left, 1);
    row->addWidget(Panel2);

    // Creation state.
    const bool toonzoek = CurrentProfile ? CurrentProfile->toonzoek : true;
    SpeedButton10->setChecked(toonzoek);
    Panel2->setVisible(toonzoek);
    HintStart.Start = HintStart.Step = NoValue;
    Timer1 = new QTimer(this);
    // Ten times a second the timer redraws the banner, and each redraw moves the text one step.
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();
    resize(800, 600);
}

TZoekform::~TZoekform() = default;

// The item data is a bare pointer into the exercise list from which FillCategories filled the box.
// It is valid only as long as that list exists, so the box must be refilled before a list is
// freed.
tzoeklijst::TExercises* TZoekform::Category() const
{
    if (ComboBox1->currentIndex() < 0)
        return nullptr;
    return static_cast<tzoeklijst::TExercises*>(ComboBox1->currentData().value<void*>());
}

// The box keeps pointers into the list, so the list has to outlive the items. Signals of the box
// are blocked, hence zetmax does not run by itself: the caller must see that it is called
// afterwards, directly or through prepareform.
void TZoekform::FillCategories(tzoeklijst& list, bool nonEmptyOnly)
{
    const QSignalBlocker block(ComboBox1);
    ComboBox1->clear();
    for (int i = 0; i < list.Count(); ++i) {
        if (nonEmptyOnly && list.Exercises(i).empty())
            continue;
        ComboBox1->addItem(nonEmptyOnly ? QStringLiteral(" ") + list.Name(i) : list.Name(i),
            QVariant::fromValue(static_cast<void*>(&list.Exercises(i))));
    }
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    // The spin box is not blocked: if its number changes here, checkfunctie runs at once and
    // already sees the new categories.
    SpinEdit1->setValue(1);
}

void TZoekform::prepareform()
{
    PrepareFrame();
    const int yis = CurrentProfile ? CurrentProfile->yis : 0;
    // The key for the name of the vertical axis is there only when the profile has yis equal to 2.
    SpeedButton9->setVisible(yis == 2);
    PageControl1->setCurrentIndex(0);
    setWindowTitle(QStringLiteral("Voorschriften zoeken  ") + ExerciseListFileName);
    Game.SetAttemptLimit(CurrentProfile ? CurrentProfile->aantalpogingen : 30);
    zetmax();
    Formule1->setKanchange(true);
    ShowToolButton(SpeedButton15, !SingleGraph);
    // The opener must have set Working and SingleGraph before this call. There is no start button
    // in this mode, so the formula field is opened and the function loaded right here.
    if (SingleGraph) {
        Panel7->setVisible(false);
        Formule1->setEnabled(true);
        plotbutton->setText(QStringLiteral("Toon grafiek"));
        geeffunctie();
        HintStart.Start = HintStart.Step = NoValue;
    }
    // Centres the panel near the top: 500 wide with a panel of 200 gives x = 150. In a view
    // narrower than the panel the left edge stays at 0.
    Panel7->move(qMax(0, (PaintBox1->width() - Panel7->width()) / 2), 20);
    tekenf();
}

void TZoekform::maakunvisible()
{
    for (QWidget* w : std::initializer_list<QWidget*>{SpeedButton15, BitBtnClipboard, SpeedButton5, SpeedButton10,
             Keypad, SpeedButton16, BitBtnHelp})
        ShowToolButton(w, false);
    FitToolbar();
}

void TZoekform::zetmax()
{
    if (SingleGraph)
        return;
    tzoeklijst::TExercises* category = Category();
    const int count = category ? static_cast<int>(category->size()) : 0;
    // No category or an empty one: nothing can be started.
    BitBtn5->setEnabled(count > 0);
    SpinEdit1->setEnabled(count > 0);
    // The maximum never drops below 1, the minimum of the box, so an empty category still leaves a
    // valid range.
    SpinEdit1->setMaximum(std::max(count, 1));
    Label6->setText(QStringLiteral("van  ") + QString::number(count));
    // Lowering the maximum only signals when the number itself changes, so the choice is looked up
    // again explicitly: the same number in another category is another exercise.
    checkfunctie();
}

// Keeps Chosen in step with the category and the number. Chosen does not own the exercise; it
// points into the list and is null when there is nothing to choose.
void TZoekform::checkfunctie()
{
    tzoeklijst::TExercises* category = Category();
    Chosen = nullptr;
    Label1->clear();
    if (!category || category->empty())
        return;
    // Numbers on screen start at 1 and the list at 0: number 3 is entry 2. The clamp keeps the
    // index inside the category even if the box holds a larger number.
    const int n = std::clamp(SpinEdit1->value(), 1, static_cast<int>(category->size()));
    Chosen = (*category)[static_cast<size_t>(n - 1)].get();
    Label1->setText(Chosen->Done ? DoneText : QString());
}

void TZoekform::startzoeken()
{
    // In set mode the exercise does not come from the list: maaknieuwezoekfunctie has already put
    // it in Working, so neither Chosen nor the warning about a finished exercise matters.
    const bool setMode = SpeedButton5->isChecked();
    if (!setMode && !Chosen)
        return;
    // Any answer other than Yes, closing the dialog included, leaves the choice panel as it was.
    if (!setMode && Label1->text() == DoneText
        && ShowMessageDialog(DoneText + QStringLiteral("\nToch doorgaan"), QString(), mtWarning, {mbYes, mbNo}) != mrYes)
        return;
    Game.StartExercise();
    PlotWaitsForEdit = false;
    nieuwepoging->setEnabled(false);
    HintStart.Start = HintStart.Step = NoValue;
    // This must come before tekenf, because it sets the exercise, the view and the scroll bars
    // that the drawing uses.
    geeffunctie();
    Formule1->setEnabled(true);
    // Hiding the panel does more than uncover the graph: while it is visible, Formule1correct
    // keeps the Plot button off and plotbuttonClick returns without doing anything.
    Panel7->setVisible(false);
    tekenf();
    Formule1->setVisible(true);
    Formule1->setFocus();
    SpeedButton16->setEnabled(false);
    volgendebutton->setEnabled(true);
}

void TZoekform::geeffunctie()
{
    if (!SingleGraph && !SpeedButton5->isChecked()) {
        // Listed points to the entry in the list and goes to Game with an attempt, while Working
        // is a private copy that the window may change. In set mode and for a single graph the
        // caller has already filled Working.
        Listed = Chosen;
        Working = Chosen ? tzoekfunctie::CreateCopy(*Chosen) : nullptr;
    }
    if (!Working)
        return;
    const t_assen& a = *Working->Axes;
    View = TZoekView{a.XMin, a.XMax, a.YMin, a.YMax};
    if (a.SquareView)
        maakvierkant();
    // Saved after the square correction, so that scrolling starts from the view the pupil actually
    // sees first.
    StartView = View;
    for (QScrollBar* s : {ScrollBar1, ScrollBar3}) {
        // Without the blocker, returning a bar to 0 would call ScrollBarChange and draw a picture
        // before the rest of the exercise is ready.
        const QSignalBlocker block(s);
        s->setValue(0);
        s->setVisible(a.ShowScrollBars);
    }
    Keypad->SetCaption(*SpeedButton32, a.HorzName);
    Keypad->SetCaption(*SpeedButton9, a.VertName);
    maakstrepen();
    Formule1->setVisible(true);
    // A single graph shows the formula itself for editing; in an exercise that would give the
    // answer away, so the field starts afresh.
    if (SingleGraph)
        Formule1->SetFunction(tfunctie::CreateCopy(*Working->Formula));
    else
        SetFreshFormula(*Formule1, a.VertName, 3);
    HintStart.Start = HintStart.Step = NoValue;
}

// Changes the y range so that a unit is as long vertically as horizontally; the x range and the
// middle of the y range stay. Take x from -5 to 5 on 600 by 360 pixels with ratio 1: a unit is 60
// pixels, d = 0.5 * 360 / 60 = 3, and y runs from m - 3 to m + 3.
void TZoekform::maakvierkant()
{
    const Extended m = (View.YMin + View.YMax) / 2;
    const Extended ratio = physicalDpiX() > 0 && physicalDpiY() > 0
        ? static_cast<Extended>(logicalDpiX()) / logicalDpiY() : 1;
    const Extended d = ratio / 2 * PaintBox1->height() / (PaintBox1->width() / (View.XMax - View.XMin));
    View.YMin = m - d;
    View.YMax = m + d;
}

void TZoekform::maakstrepen()
{
    if (!Working)
        return;
    bool lx = false, ly = false;
    // The ticks depend on both the view and the size in pixels, so they are computed again for
    // each drawing; the two flags that come back are not needed here.
    Working->Axes->ComputeTicks(PaintBox1->width(), PaintBox1->height(), View.XMin, View.XMax, View.YMin, View.YMax,
        false, false, lx, ly);
}

// Draws the whole picture on the base layer. It is called after a change of size, view, exercise
// or attempts, and builds the picture from scratch each time.
void TZoekform::tekenf()
{
    PaintBox1->ResizeLayers();
    QImage& bmp = PaintBox1->Base;
    QPainter p(&bmp);
    const int w = bmp.width(), h = bmp.height();
    const int axesPen = CurrentProfile ? CurrentProfile->dikteassen : 1;
    const int graphPen = CurrentProfile ? CurrentProfile->diktegrafiek : 1;
    p.setPen(QPen(Qt::black, axesPen));
    if (Working) {
        maakstrepen();
        // The axes go first: this call fills Mapping and Placement, and the plots below need them
        // for their scale and margins. showpoints uses the same Mapping later.
        Working->Axes->Draw(w, h, p, View.XMin, View.XMax, View.YMin, View.YMax, false, false, Mapping, Placement);
        p.setPen(QPen(Qt::black, graphPen));
        if (!SingleGraph)
            for (const tfunctie* a : DrawnAttempts)
                PlotFunction(*a, w, h, Placement.LeftMargin, Placement.BottomMargin, p, View.XMin, View.XMax,
                    View.YMin, View.YMax, Mapping, false, false, clMaroon, View.XMin, View.XMax);
        // The wanted graph is drawn last, in green, so that it lies on top of the maroon attempts
        // where they coincide.
        PlotFunction(*Working->Formula, w, h, Placement.LeftMargin, Placement.BottomMargin, p, View.XMin, View.XMax,
            View.YMin, View.YMax, Mapping, false, false, clGreen, View.XMin, View.XMax);
    } else {
        // Before the first exercise there are only empty axes, made for this one drawing, with a
        // fixed view that also replaces the one in the form.
        View = TZoekView{-5, 5, -3, 3};
        auto axes = t_assen::Create();
        bool lx = false, ly = false;
        axes->ComputeTicks(w, h, View.XMin, View.XMax, View.YMin, View.YMax, false, false, lx, ly);
        axes->Draw(w, h, p, View.XMin, View.XMax, View.YMin, View.YMax, false, false, Mapping, Placement);
    }
    // The painter has to let go of the image before the base layer is shown.
    p.end();
    PaintBox1->ShowBase();
}

void TZoekform::plotbuttonClick()
{
    if (!Working)
        return;
    const bool require = CurrentProfile && CurrentProfile->yverplicht;
    if (SingleGraph) {
        // The typed formula replaces the function of the window's own copy, so the exercise of the
        // caller does not change.
        Working->Formula = tfunctie::CreateCopy(Formule1->EditedFunction());
        CompileFunction(*Working->Formula, *Working->Axes, require);
        tekenf();
        return;
    }
    if (Panel7->isVisible())
        return;
    plotbutton->setEnabled(false);
    // Together with the disabled button this holds until the formula is edited or
    // nieuwepogingClick clears it; otherwise the next check by Formule1correct would switch Plot
    // on again.
    PlotWaitsForEdit = true;
    auto attempt = tfunctie::CreateCopy(Formule1->EditedFunction());
    CompileFunction(*attempt, *Working->Axes, require);
    // The comparison works with the current View, so scrolling changes what it is based on.
    const bool correct = AttemptCorrect(CountMisses(*Working->Formula, *attempt, View));
    const bool setMode = SpeedButton5->isChecked();
    if (!correct)
        Formule1->setEnabled(true);
    // The bare pointer must be taken before the move, after which attempt is null. It stays good,
    // since moving a unique_ptr does not move the function itself.
    DrawnAttempts.push_back(attempt.get());
    Attempts.push_back(std::move(attempt));
    // The item is empty because the delegate finds the formula by row number in Attempts. So both
    // must grow together, and Attempts first: otherwise the delegate would measure the new row
    // without a formula.
    ListModel->appendRow(new QStandardItem);
    tekenf();
    // For a set exercise the score carries the running SetCount as its number, for a listed one
    // the number in the spin box.
    Game.RecordAttempt(correct, Listed, *Working, setMode ? tscore::KindSetByPupil : ComboBox1->currentIndex(),
        setMode ? SetCount : SpinEdit1->value());
    if (correct) {
        nieuwepoging->setEnabled(false);
        // After a wrong attempt that also finishes the game, a new attempt is not offered and
        // Volgende is the way on.
        Formule1->setEnabled(false);
    } else if (!Game.Finished) {
        nieuwepoging->setEnabled(true);
    }
    AddScoreRows();
    SpeedButton16->setEnabled(true);
    volgendebutton->setEnabled(true);
    DrawBanner();
}

void TZoekform::AddScoreRows()
{
    // One row more than there are scores, for the header: 4 scores take 5 rows.
    DrawGrid1->SetRowCount(static_cast<int>(Game.Scores.size()) + 1);
    DrawGrid1->setVisible(true);
    DrawGrid1->update();
}

void TZoekform::nieuwepogingClick()
{
    Formule1->setEnabled(true);
    SpeedButton16->setEnabled(true);
    // With the flag cleared, the formula may be plotted again even if the pupil has not edited it.
    PlotWaitsForEdit = false;
    plotbutton->setEnabled(true);
    Game.Banner = bsPlaying;
    DrawBanner();
    nieuwepoging->setEnabled(false);
    Formule1->setFocus();
}

// Leaving an unfinished exercise asks first and is recorded as a skip, so it appears among the
// scores. A finished one goes on without a question.
void TZoekform::volgendebuttonClick()
{
    if (!Game.Finished) {
        if (ShowMessageDialog(QStringLiteral("Oplossing niet gevonden. Wil je een nieuwe opgave?"), QString(),
                mtWarning, {mbYes, mbNo, mbCancel})
            != mrYes)
            return;
        Game.RecordSkip(SpeedButton5->isChecked() ? SetCount : SpinEdit1->value());
        AddScoreRows();
    }
    startnieuweopgave();
}

void TZoekform::startnieuweopgave()
{
    // DrawnAttempts points into Attempts, so the two are emptied together; a pointer left behind
    // would be followed at the next tekenf. The list model goes with them because its rows match
    // Attempts.
    DrawnAttempts.clear();
    Attempts.clear();
    ListModel->clear();
    Formule1->setEnabled(false);
    PageControl1->setCurrentIndex(0);
    Game.Reset();
    DrawBanner();
    nieuwepoging->setEnabled(false);
    if (SpeedButton5->isChecked()) {
        maaknieuwezoekfunctie();
    } else {
        Panel7->move(qMax(0, (PaintBox1->width() - Panel7->width()) / 2), 20);
        Panel7->setVisible(true);
        // Moves on by one, from 7 to 8 of 12 for example, and stays at 12 after the last.
        if (SpinEdit1->value() < SpinEdit1->maximum())
            SpinEdit1->setValue(SpinEdit1->value() + 1);
        // At the last number the spin box does not change and sends no signal, so this call
        // refreshes Chosen and the text about a finished exercise.
        checkfunctie();
        tekenf();
    }
    volgendebutton->setEnabled(false);
}

void TZoekform::SpeedButton5Click()
{
    if (!SpeedButton5->isChecked())
        return;
    // Working is the model from which the dialog takes axes and names. Before any exercise has
    // started, the chosen one serves for that, with its own formula replaced.
    if (!Working) {
        if (!Chosen)
            return;
        Working = tzoekfunctie::CreateCopy(*Chosen);
        Working->Formula = tfunctie::CreateFromText(QString());
    }
    // With a finished game volgendebuttonClick asks nothing and goes straight on to a new
    // exercise, as the other branch does.
    if (Game.Finished)
        volgendebuttonClick();
    else
        startnieuweopgave();
    Listed = nullptr;
}

// Lets one pupil enter a formula for another to find. The dialog works on a copy, so cancelling
// leaves Working as it was.
void TZoekform::maaknieuwezoekfunctie()
{
    auto dlg = std::make_unique<Tdefform4>(this);
    dlg->Exercise = tzoekfunctie::CreateCopy(*Working);
    dlg->BitBtn3->setVisible(false);
    dlg->HelpBtn->setVisible(false);
    dlg->SetNames(Working->Axes->HorzName, Working->Axes->VertName);
    dlg->SpeedButton1Click();
    dlg->setWindowTitle(QStringLiteral("Voorschrift opgeven die een ander moet zoeken"));
    if (dlg->ShowModal() != mrOk) {
        // The button must be off before the next call: startnieuweopgave looks at it and would
        // otherwise open this dialog again, without end.
        SpeedButton5->setChecked(false);
        startnieuweopgave();
        return;
    }
    ++SetCount;
    // The dialog gives up its exercise here, and startzoeken then finds it in Working. Listed is
    // null because it belongs to no list.
    Working = std::move(dlg->Exercise);
    Listed = nullptr;
    startzoeken();
}

void TZoekform::SpeedButton15Click()
{
    const bool wasVisible = Formule1->isVisible();
    // The formula is hidden while the dialog is open. A cancelled or failed opening restores it;
    // after a successful one it stays hidden until startzoeken shows it.
    Formule1->setVisible(false);
    TFileDialogRequest request;
    request.Filter = QStringLiteral("Zoek het voorschrift(*.src)|*.src");
    request.DefaultExtension = QStringLiteral("SRC");
    request.MustExist = true;
    const TFileDialogReply reply = RunFileDialog(request, this);
    const QString path = reply.Accepted ? reply.FileName : QString();
    if (path.isEmpty()) {
        Formule1->setVisible(wasVisible);
        return;
    }
    // Read into a new list; the old one stays until the new one is in use.
    bool ok = false;
    auto list = tzoeklijst::CreateFromFile(path, &ok);
    if (!ok) {
        ShowMessageDialog(QStringLiteral("Het bestand %1 kan niet worden gelezen.").arg(path), QString(), mtWarning,
            {mbOK});
        Formule1->setVisible(wasVisible);
        return;
    }
    // The order matters: the box first gets pointers into the new list, then the pointers into the
    // old one are dropped, and only then does the assignment to ExerciseList free the old list.
    // zetmax sets Chosen again afterwards.
    FillCategories(*list, false);
    Chosen = nullptr;
    Listed = nullptr;
    ExerciseList = std::move(list);
    ExerciseListFileName = path;
    zetmax();
    Panel7->setVisible(true);
    setWindowTitle(QStringLiteral("Voorschriften zoeken  ") + path);
}

void TZoekform::SpeedButton16Click()
{
    if (!DrawnAttempts.empty()) {
        // Only the graph is wiped. Attempts keeps the functions, so the list in the side panel
        // still shows them and the scores stand.
        DrawnAttempts.clear();
        tekenf();
    }
    SpeedButton16->setEnabled(false);
}

void TZoekform::speedbutton1Click()
{
    if (Working)
        SetFreshFormula(*Formule1, Working->Axes->VertName, 2);
    PlotWaitsForEdit = false;
}

void TZoekform::Formule1correct()
{
    if (!Working)
        return;
    Formule1->Correct = ParseFormula(Formule1->EditedFunction(), Working->Axes->HorzName, QString(), QString(),
        Working->Axes->VertName, false, CurrentProfile && CurrentProfile->yverplicht, true, false);
    // A single graph needs only a correct formula. In an exercise the choice panel must also be
    // gone and the formula changed since the last plot, or a new attempt begun.
    plotbutton->setEnabled(Formule1->Correct && (SingleGraph || (!Panel7->isVisible() && !PlotWaitsForEdit)));
}

QString TZoekform::BannerText() const
{
    switch (Game.Banner) {
    case bsCorrect: return QStringLiteral("Goed!!!");
    case bsWrong: return QStringLiteral("Fout!!!");
    default: return QString();
    }
}

void TZoekform::DrawBanner()
{
    // At least 1 by 1 pixel, since a painter cannot work on an empty image.
    BannerBitmap = QImage(PaintBox2->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    const QColor back = Game.Banner == bsCorrect ? QColor(0, 255, 0)
        : Game.Banner == bsWrong                 ? QColor(255, 0, 0)
                                                 : QColor(255, 255, 174);
    BannerBitmap.fill(back);
    QPainter p(&BannerBitmap);
    QFont f = font();
    f.setPointSize(10);
    p.setFont(f);
    p.setPen(Qt::black);
    const QString text = BannerText();
    const QFontMetrics fm(f);
    // Banner keeps the position between calls and needs the size of the text to move it within the
    // box.
    Banner.Step(BannerBitmap.width(), BannerBitmap.height(), fm.horizontalAdvance(text), fm.height());
    // drawText takes the baseline, while Banner.Y is the top of the text, hence the added ascent.
    if (!text.isEmpty())
        p.drawText(Banner.X, Banner.Y + fm.ascent(), text);
    p.end();
    PaintBox2->update();
}

void TZoekform::Timer1Timer() { DrawBanner(); }

void TZoekform::ScrollBarChange()
{
    // Always computed from StartView and never from the current View, so shifts do not pile up and
    // the position of the bars alone decides the view.
    View = ScrolledView(StartView, ScrollBar3->value(), ScrollBar1->value());
    tekenf();
}

void TZoekform::bepaalstartwaarden()
{
    if (!Working)
        return;
    HintTableStartFromTicks(Working->Axes->HorzTicks, View.XMin, HintStart);
}

// Fits decimals and column widths to the values now in the table, and must be called after each
// change of HintStart.
void TZoekform::preparetabel()
{
    if (!Working)
        return;
    if (HintStart.Step == NoValue)
        bepaalstartwaarden();
    const THintTableLayout l = HintTableLayout(*Working->Formula, HintStart, HintRowsMinusOne);
    HintDecimals = l.Decimals;
    const QFontMetrics fm(DrawGrid2->font());
    auto width = [&](Extended v) { return fm.horizontalAdvance(QString::number(double(v), 'f', HintDecimals)); };
    // At least a quarter of the page: with 230 pixels that is 57, plus 15 makes 72. The value five
    // steps on is measured too, as it may take more digits than the first.
    const int col0 = std::max({PageControl1->width() / 4, width(HintStart.Start),
                         width(HintStart.Start + 5 * HintStart.Step)}) + 15;
    int col1 = DrawGrid2->ColWidth(1);
    if (l.AnyDefined)
        col1 = std::max(col1, std::max(width(l.Largest), width(l.Smallest)) + 15); // grows to fit, never creeps
    DrawGrid2->SetColWidth(0, col0);
    // The limit of 400 pixels keeps very large values from making the column endless.
    DrawGrid2->SetColWidth(1, std::min(col1, 400));
    // Cells may start the table while they are painted: the grid is resized afterwards.
    QMetaObject::invokeMethod(this, [this] { SizeHintGrid(); }, Qt::QueuedConnection);
    DrawGrid2->update();
}

void TZoekform::SizeHintGrid()
{
    // The extra pixel for each column and row is for the grid lines; the frame counts twice in the
    // height, for top and bottom.
    int width = 10, height = 2 * DrawGrid2->frameWidth();
    for (int c = 0; c < DrawGrid2->ColCount(); ++c)
        width += DrawGrid2->ColWidth(c) + 1;
    for (int r = 0; r < DrawGrid2->RowCount(); ++r)
        height += DrawGrid2->RowHeight(r) + 1;
    // The side panel has a fixed width; the page takes it less the tab frame.
    const QMargins margins = DrawGrid2->parentWidget()->layout()->contentsMargins();
    // With a panel of 230 and margins of 9 on both sides, 230 - 18 - 6 = 206 pixels are left. A
    // table of 250 is then cut to 206 and made higher by its scroll bar.
    const int room = Panel2->width() - margins.left() - margins.right() - 6;
    // Too wide for the page: the horizontal scroll bar takes the room below the rows.
    if (room > 0 && width > room) {
        width = room;
        height += DrawGrid2->horizontalScrollBar()->sizeHint().height();
    }
    DrawGrid2->setFixedSize(width, height);
}

// Marks the point of a table row on the graph. The row counts from 0 for the first data row, one
// less than the row in the grid.
void TZoekform::showpoints(int row)
{
    if (!Working)
        return;
    // Showing the base layer again removes the previous mark, so there is at most one. It comes
    // before the test, so a row without a point on the graph leaves no old mark behind.
    PaintBox1->ShowBase();
    QPoint pixel;
    if (!HintMarkPixel(*Working->Formula, HintStart, row, Mapping, pixel))
        return;
    QPainter p(&PaintBox1->Screen);
    p.setPen(QPen(Qt::blue));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(pixel, 5, 5);
    p.end();
    PaintBox1->update();
}

void TZoekform::HintStep(int direction)
{
    if (!Working || HintStart.Step == NoValue)
        return;
    // The direction is multiplied by the step: from 0 with step 0.5, direction -1 starts the table
    // at -0.5.
    HintStart.Start += direction * HintStart.Step;
    preparetabel();
}

void TZoekform::HintMouseDown(int row, bool right)
{
    // The header has no x value to zoom on.
    if (!Working || row < 1)
        return;
    HintTableZoom(HintStart, row, right);
    preparetabel();
}

// Moves the table under the selected row. Without a known step there is nothing to add, so the key
// is left to the grid.
bool TZoekform::HintKeyDown(int key)
{
    if (!Working || HintStart.Step == NoValue)
        return false;
    const int row = DrawGrid2->Row();
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // A page is five steps: from 0 with step 1, Page Down starts the table at 5. The key is
        // swallowed, so the selection stays on its row while the values change.
        HintStart.Start += (key == Qt::Key_PageUp ? -5 : 5) * HintStart.Step;
        preparetabel();
        showpoints(row - 1);
        return true;
    case Qt::Key_Up:
        // Only on the first data row does the arrow shift the table; elsewhere the grid just moves
        // its selection. False is returned in both cases, so the grid always sees the arrow.
        if (row == 1) {
            HintStart.Start -= HintStart.Step;
            preparetabel();
            showpoints(row - 1);
        }
        return false;
    case Qt::Key_Down:
        if (row == DrawGrid2->RowCount() - 1) {
            HintStart.Start += HintStart.Step;
            preparetabel();
            showpoints(row - 1);
        }
        return false;
    default: return false;
    }
}

void TZoekform::SpeedButton6Click()
{
    Twaardenform dlg(this);
    dlg.setWindowTitle(QStringLiteral("Startwaarden tabel"));
    // The dialog works on a copy of the start values, so cancelling changes nothing.
    dlg.StartRecord = HintStart;
    dlg.dozetten();
    if (RunStartDialog(dlg)) {
        HintStart = dlg.StartRecord;
        preparetabel();
    }
}

void TZoekform::SpeedButton7Click()
{
    // No values are computed here: the repaint finds NoValue and derives them again from the ticks
    // and the current view.
    HintStart.Start = HintStart.Step = NoValue;
    DrawGrid2->update();
}

QImage TZoekform::ClipboardPicture() const
{
    return PaintBox1->Picture(false);
}

QImage TZoekform::PrintPicture() const
{
    // Prints the window's whole contents, with formula, buttons and side panel, whereas the
    // clipboard gets the plot view's picture.
    return Framed(centralWidget()->grab().toImage());
}

void TZoekform::resizeEvent(QResizeEvent* event)
{
    TTopicForm::resizeEvent(event);
    if (Panel7)
        Panel7->move(qMax(0, (PaintBox1->width() - Panel7->width()) / 2), 20);
}

void TZoekform::closeEvent(QCloseEvent* event)
{
    // A hidden choice panel means that an exercise is under way. Only No lets the window close:
    // Yes starts a new exercise in it, and Cancel just keeps it open.
    if (!SingleGraph && !Panel7->isVisible()) {
        const int answer = ShowMessageDialog(QStringLiteral("Wil je een nieuwe opgave?"), QString(), mtInformation,
            {mbYes, mbNo, mbCancel});
        if (answer != mrNo) {
            if (answer == mrYes)
                startnieuweopgave();
            event->ignore();
            return;
        }
    }
    TTopicForm::closeEvent(event);
    // The base class may still refuse to close, and then the banner has to go on moving.
    if (event->isAccepted())
        Timer1->stop();
}

void OpenFindFormulaTopic()
{
    auto* window = new TZoekform();
    // The list is kept outside the window, so it is built once and a file opened earlier is still
    // in use at the next opening.
    if (!ExerciseList)
        ExerciseList = tzoeklijst::CreateDefault(window->Formule1);
    // The categories must be filled before prepareform, whose zetmax reads the current one for the
    // number of exercises.
    window->FillCategories(*ExerciseList, true);
    window->prepareform();
    window->ShowModal(true);
}

namespace {
const TTopicRegistration registration(tcFindFormula, [](TTopicCode) { OpenFindFormulaTopic(); });

const bool previewRegistered = [] {
    // Shows one exercise as a plain graph for another window. Working and SingleGraph have to be
    // set before prepareform, which chooses its path by them; the exercise list is not needed.
    ExercisePreviewOpener() = [](QWidget* owner, const tzoekfunctie& exercise) {
        auto* window = new TZoekform(owner);
        window->Working = tzoekfunctie::CreateCopy(exercise);
        window->SingleGraph = true;
        window->prepareform();
        // After the preparation, which names the exercise file in the caption.
        window->setWindowTitle(QStringLiteral("Toon de grafiek van de functie"));
        window->maakunvisible();
        window->ShowModal(true);
    };
    return true;
}();
} // namespace
