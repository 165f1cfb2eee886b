/*
 * Builds and runs the graph window: its panels, toolbar, menus, dockable list window and value
 * tables around one paint box. OpenGraphWindow creates the window, lets dosettings apply the
 * profile and prepareform choose a document, and then shows it. The shared state is
 * CurrentGraphDocument plus the active function or curve: setbuttons copies document settings into
 * the menu ticks, zetbuttons enables commands by what the document holds, and updategrafieken
 * recalculates and repaints. Side windows come from replaceable factories and are held in pointers
 * that may be null, so their uses are preceded by a test.
 */
#include "graphwindow/tekengrafiek.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "formula/dialogs.h"
#include "formula/globals.h"
#include "formula/numbertext.h"
#include "formula/profile.h"
#include "graphwindow/animation.h"
#include "graphwindow/graphglobals.h"
#include "graphwindow/paintbox.h"
#include "graphwindow/sidewindows.h"
#include "graphwindow/textboxes.h"
#include "graphwindow/toolbaricons.h"
#include "plotting/functielijst.h"
#include "plotting/runcontrol.h"
#include "plotting/valuetable.h"
#include "shell/analysistopic.h"
#include "shell/programstate.h"

namespace {

const QString WindowCaption = QStringLiteral("Grafieken tekenen");

const tinstelobject& Profile()
{
    // A default profile for the time that none is loaded; CurrentProfile is looked up again on
    // each call, so a later change is seen.
    static const tinstelobject builtIn;
    return CurrentProfile ? *CurrentProfile : builtIn;
}

QPointer<Ttekengrafiekform>& OpenWindow()
{
    // QPointer becomes null when the window is destroyed, so CurrentGraphWindow then returns null
    // instead of a stale address.
    static QPointer<Ttekengrafiekform> window;
    return window;
}

void ShowInDockSite(QWidget* site, QWidget* window)
{
    // A window that already sits in the site is left alone; one that floats or belongs elsewhere
    // is moved in. The site must have a layout, which BuildPanels gives to the three side panels.
    // setParent hides a widget, hence the explicit show at the end.
    if (window->parentWidget() != site || window->isWindow()) {
        window->setParent(site, Qt::Widget);
        site->layout()->addWidget(window);
    }
    site->show();
    window->show();
}

} // namespace

TGraphSideWindowFactories& GraphSideWindowFactories()
{
    // Created at the first call, so it can be filled in from anywhere regardless of initialization
    // order. An entry may stay empty: this window tests each one before calling it.
    static TGraphSideWindowFactories factories;
    return factories;
}

Ttekengrafiekform* CurrentGraphWindow()
{
    return OpenWindow().data();
}

// ---- the paint box ----

TGraphPaintBox::TGraphPaintBox(Ttekengrafiekform* form, QWidget* parent)
    : QWidget(parent)
    , form_(form)
{
    setObjectName(QStringLiteral("PaintBox1"));
    // Qt does not erase the background for this widget, so PaintBox1Paint has to cover the whole
    // area itself; pixels it skips would keep old or undefined contents.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, move events would arrive only while a button is held down.
    setMouseTracking(true);
    setAutoFillBackground(false);
}

void TGraphPaintBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    form_->PaintBox1Paint(painter);
}

void TGraphPaintBox::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    form_->PaintBox1MouseDown(event->button(), event->modifiers(), p.x(), p.y());
}

void TGraphPaintBox::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // A move event has no single button that caused it, so the set of buttons held down is passed
    // here, where press and release pass the one that changed.
    form_->PaintBox1MouseMove(event->buttons(), p.x(), p.y());
}

void TGraphPaintBox::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    form_->PaintBox1MouseUp(event->button(), p.x(), p.y());
}

// ---- creation ----

Ttekengrafiekform::Ttekengrafiekform(QWidget* parent)
    : TshoweditForm(parent)
{
    setObjectName(QStringLiteral("tekengrafiekform"));
    // The space bar pauses and resumes an animation, whatever widget has the focus.
    new TKeyPreview(this, [this](QKeyEvent* event) {
        // Returns false for other keys, and for the space bar while no animation runs, leaving
        // those to the widget that has the focus.
        if (event->key() != Qt::Key_Space || !AnimationRunning)
            return false;
        AnimationSpacePressed();
        return true;
    });
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    setFont(font);
    // The order counts: the toolbar buttons are children of Panel4, which BuildPanels makes, and
    // the lines further down change buttons and actions that BuildToolbar and BuildMenus must have
    // created.
    BuildPanels();
    BuildToolbar();
    BuildMenus();
    Timer1 = new QTimer(this);
    Timer1->setInterval(50);
    BuildAnimationAndTextBoxes();

    // FormCreate.
    move(x(), 0);
    if (DockTopicForms)
        OKBtn->hide();
    ClearValueTableStarts();
    setWindowTitle(CaptionPrefix + WindowCaption);
    // From here on texts and visibility set by BuildToolbar and BuildMenus are replaced, such as
    // the logarithmic axis items that BuildMenus hides. Run earlier, these lines would meet null
    // pointers.
    Vierkantbutton->setToolTip(QStringLiteral("Orthonormaal"));
    Vierkant1->setText(QStringLiteral("Orthonormaal"));
    NieuweFormule1->setText(QStringLiteral("Nieuw voorschrift"));
    SpeedButton3->setText(QStringLiteral("voorschrift"));
    SpeedButton3->setToolTip(QStringLiteral("Nieuw voorschrift"));
    Fitten1->setText(QStringLiteral("Regressie"));
    LogSeparator->setVisible(true);
    xaslogaritmisch1->setVisible(true);
    yaslogaritmisch1->setVisible(true);
    Randomplot1->setVisible(false);
    Binaryplot1->setVisible(false);

    View = {-5, 5, -5, 5};
    // The scroll base starts equal to the view, in step with both scroll bars at 0, the middle of
    // their range of -100 to 100.
    ScrollBase = View;
    ScrollBar1->setValue(0);
    ScrollBar3->setValue(0);
    // Label and marker sizes follow the font height, in whole pixels. For h = 15 the label height
    // is 30, its offset 30 / 6 = 5, the dot radius 90 / 24 = 3 and the marker radius 120 / 30 = 4.
    const int h = QFontMetrics(PaintBox1->font()).height();
    LabelHeight = 2 * h;
    LabelOffset = (2 * h) / 6;
    DotRadius = (6 * h) / 24;
    MarkerRadius = (8 * h) / 30;
    ListMarkerSave = QImage(11, 11, QImage::Format_RGB32);
    CurveMarkerSave = QImage(11, 11, QImage::Format_RGB32);
    // Registered before the last wiring step, so CurrentGraphWindow already returns this window
    // during that call.
    OpenWindow() = this;
    WireTraceZoomAndSliders();
}

Ttekengrafiekform::~Ttekengrafiekform()
{
    // The side windows were created with a pointer to this form, so they go while its members
    // still exist and not later, when the base class removes its children. A pointer that is
    // already null makes delete do nothing.
    delete VerticalTableWindow.data();
    delete HorizontalTableWindow.data();
    delete ListWindow.data();
    delete CurveTableWindow.data();
}

// The client area is a column with the toolbar on top and Splitter3 below it. Splitter3 stacks
// horzPanel above grafPanel, and grafPanel puts tabelPanel, the graph and Panel1 side by side. The
// three side panels start hidden and each gets a layout, because ShowInDockSite adds windows to
// that layout.
void Ttekengrafiekform::BuildPanels()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("ClientArea"));
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* toolbarFrame = new QFrame(central);
    toolbarFrame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel3 = toolbarFrame;
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedHeight(32);
    Panel4 = new QWidget(Panel3);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto* toolbarRow = new QHBoxLayout(Panel3);
    toolbarRow->setContentsMargins(0, 0, 0, 0);
    toolbarRow->addWidget(Panel4, 1);
    column->addWidget(Panel3);

    Splitter3 = new QSplitter(Qt::Vertical, central);
    Splitter3->setObjectName(QStringLiteral("Splitter3"));
    Splitter3->setHandleWidth(3);
    Splitter3->setChildrenCollapsible(false);
    horzPanel = new QWidget(Splitter3);
    horzPanel->setObjectName(QStringLiteral("horzPanel"));
    (new QVBoxLayout(horzPanel))->setContentsMargins(0, 0, 0, 0);
    horzPanel->resize(horzPanel->width(), 119);
    horzPanel->hide();
    grafPanel = new QSplitter(Qt::Horizontal, Splitter3);
    grafPanel->setObjectName(QStringLiteral("grafPanel"));
    grafPanel->setHandleWidth(2);
    grafPanel->setChildrenCollapsible(false);
    // A QSplitter takes in a widget as soon as it is created as its child. Adding it again moves
    // it to the end, so the order of these calls fixes the order on screen.
    Splitter3->addWidget(horzPanel);
    Splitter3->addWidget(grafPanel);
    // Extra height goes to the graph area, while horzPanel keeps its own height.
    Splitter3->setStretchFactor(1, 1);
    column->addWidget(Splitter3, 1);

    tabelPanel = new QWidget(grafPanel);
    tabelPanel->setObjectName(QStringLiteral("tabelPanel"));
    (new QVBoxLayout(tabelPanel))->setContentsMargins(0, 0, 0, 0);
    tabelPanel->resize(168, tabelPanel->height());
    tabelPanel->hide();

    Panel2 = new QWidget(grafPanel);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setAutoFillBackground(true);
    QPalette white = Panel2->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel2->setPalette(white);
    auto* graphGrid = new QGridLayout(Panel2);
    graphGrid->setContentsMargins(0, 0, 0, 0);
    graphGrid->setSpacing(0);
    PaintBox1 = new TGraphPaintBox(this, Panel2);
    PaintBox1->setMinimumSize(50, 50);
    ScrollBar1 = new QScrollBar(Qt::Horizontal, Panel2);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    ScrollBar1->setRange(-100, 100);
    ScrollBar1->setPageStep(0);
    ScrollBar1->setFixedHeight(14);
    ScrollBar1->hide();
    ScrollBar3 = new QScrollBar(Qt::Vertical, Panel2);
    ScrollBar3->setObjectName(QStringLiteral("ScrollBar3"));
    ScrollBar3->setRange(-100, 100);
    ScrollBar3->setPageStep(0);
    ScrollBar3->setFixedWidth(17);
    ScrollBar3->hide();
    graphGrid->addWidget(PaintBox1, 0, 0);
    graphGrid->addWidget(ScrollBar3, 0, 1);
    graphGrid->addWidget(ScrollBar1, 1, 0);
    // Sits under the graph across both columns and takes no room as long as it is empty.
    SliderLayout = new QVBoxLayout();
    SliderLayout->setContentsMargins(0, 0, 0, 0);
    SliderLayout->setSpacing(0);
    graphGrid->addLayout(SliderLayout, 2, 0, 1, 2);
    graphGrid->setRowStretch(0, 1);
    graphGrid->setColumnStretch(0, 1);

    Panel1 = new QWidget(grafPanel);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    (new QVBoxLayout(Panel1))->setContentsMargins(0, 0, 0, 0);
    Panel1->resize(201, Panel1->height());
    Panel1->hide();
    // This order gives the indices 0 for the table, 1 for the graph and 2 for the list. The
    // stretch factors below and the size calculation in Verttabel1Click depend on it.
    grafPanel->addWidget(tabelPanel);
    grafPanel->addWidget(Panel2);
    grafPanel->addWidget(Panel1);
    grafPanel->setStretchFactor(0, 0);
    grafPanel->setStretchFactor(1, 1);
    grafPanel->setStretchFactor(2, 0);

    setCentralWidget(central);
}

// Creates one button and files it in Buttons under its enum value. ArrangeToolbar uses every entry
// without a null test, so BuildToolbar has to make a button for each value. A null handler leaves
// the click unconnected.
QToolButton* Ttekengrafiekform::MakeButton(TToolbarButton which, const QString& hint,
    void (Ttekengrafiekform::*click)())
{
    auto* button = new QToolButton(Panel4);
    button->setToolTip(hint);
    button->setAutoRaise(false);
    // Clicking a toolbar button leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(ToolbarIcon(which));
    button->setIconSize(QSize(20, 20));
    // Only the size is lasting: no layout manages these buttons, and ArrangeToolbar moves them to
    // their places later.
    button->setGeometry(0, 2, 26, 26);
    if (click)
        connect(button, &QToolButton::clicked, this, click);
    Buttons[static_cast<std::size_t>(which)] = button;
    return button;
}

void Ttekengrafiekform::BuildToolbar()
{
    using F = Ttekengrafiekform;
    SpeedButton2 = MakeButton(tbClear, QStringLiteral("Alles verwijderen"), &F::Allesverwijderen1Click);
    SpeedButton13 = MakeButton(tbOpen, QStringLiteral("Openen bestand"), &F::Openen1Click);
    SpeedButton15 = MakeButton(tbSave, QStringLiteral("Bewaar bestand"), &F::Opslaab1Click);
    BitBtn3 = MakeButton(tbClipboard, QStringLiteral("Klembord"), &F::BitBtn3Click);
    BitBtn4 = MakeButton(tbPrinter, QStringLiteral("Printer"), &F::BitBtn4Click);
    SpeedButton3 = MakeButton(tbFormula, QStringLiteral("Nieuw voorschrift"), &F::SpeedButton3Click);
    SpeedButton14 = MakeButton(tbTable, QStringLiteral("Nieuwe tabel"), &F::SpeedButton14Click);
    SpeedButton8 = MakeButton(tbCurve, QStringLiteral("Nieuwe kromme"), &F::SpeedButton8Click);
    SpeedButton5 = MakeButton(tbAxes, QStringLiteral("Assen instellen"), &F::SpeedButton5Click);
    Vierkantbutton = MakeButton(tbSquare, QStringLiteral("Vierkant"), &F::Vierkant1Click);
    Speedzoomuit21 = MakeButton(tbZoomIn, QStringLiteral("Inzoomen"), nullptr);
    Speeduitzoomen1 = MakeButton(tbZoomOut, QStringLiteral("Uitzoomen"), nullptr);
    sleepbutton = MakeButton(tbDrag, QStringLiteral("Slepen grafiek"), nullptr);
    SpeedButton1 = MakeButton(tbOriginal, QStringLiteral("Origineel"), nullptr);
    SpeedButton4 = MakeButton(tbAnimation, QStringLiteral("Animatie"), nullptr);
    SpeedButton10 = MakeButton(tbIncrease, QStringLiteral("Toenamen diagram"), &F::SpeedButton10Click);
    tracebutton = MakeButton(tbTrace, QStringLiteral("Trace functie"), nullptr);
    SpeedButton7 = MakeButton(tbTraceCurve, QStringLiteral("Trace kromme"), nullptr);
    SpeedButton9 = MakeButton(tbTraceCurveTable, QStringLiteral("Tabel bij trace kromme"), nullptr);
    SpeedButton12 = MakeButton(tbValues, QStringLiteral("Uitkomst en helling"), &F::SpeedButton12Click);
    SpeedButton6 = MakeButton(tbList, QStringLiteral("Lijst van formules en tabellen"), &F::SpeedButton6Click);
    editorbutton = MakeButton(tbEditor, QStringLiteral("Opdracht"), nullptr);
    BitBtn1 = MakeButton(tbHelp, QStringLiteral("Help"), &F::BitBtn1Click);
    OKBtn = MakeButton(tbClose, QStringLiteral("Sluiten"), &F::OKBtnClick);

    QFont bold = font();
    bold.setBold(true);
    // These three show a caption instead of their icon. Their widths are fixed here because
    // ArrangeToolbar takes each button's own width when it divides the row.
    for (auto [button, caption, width] : {std::tuple{SpeedButton3, "voorschrift", 100},
             std::tuple{SpeedButton14, "tabel", 75}, std::tuple{SpeedButton8, "kromme", 75}}) {
        button->setText(QString::fromLatin1(caption));
        button->setFont(bold);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->resize(width, 26);
    }
    OKBtn->resize(27, 26);

    // Toggles: each stays down until clicked again; drag and trace raise each other.
    for (QToolButton* t : {sleepbutton, SpeedButton4, SpeedButton10, tracebutton, SpeedButton7, SpeedButton9,
             SpeedButton6, editorbutton})
        t->setCheckable(true);
    // The drag, trace, zoom and slider buttons are connected by WireTraceZoomAndSliders.
    SpeedButton9->setEnabled(false);
}

void Ttekengrafiekform::BuildMenus()
{
    QMenuBar* bar = menuBar();
    // The triggered signal carries a bool, which the handlers without parameters simply drop. The
    // created action is returned so that it can be kept in a member and ticked, disabled or hidden
    // later.
    auto item = [this](QMenu* menu, const QString& caption, auto handler) {
        QAction* a = menu->addAction(caption);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    // No QActionGroup joins the alternatives of a menu, so a click flips just the clicked item.
    // The ticks are made exclusive again through CheckOne, for instance when setbuttons copies the
    // document's settings.
    auto check = [](QAction* a, bool on = false) {
        a->setCheckable(true);
        a->setChecked(on);
        return a;
    };

    Bestand1 = bar->addMenu(QStringLiteral("&Bestand"));
    Nieuw1 = item(Bestand1, QStringLiteral("&Nieuw"), [this] { Allesverwijderen1Click(); });
    Openen1 = item(Bestand1, QStringLiteral("&Openen"), [this] { Openen1Click(); });
    Opslaan1 = item(Bestand1, QStringLiteral("&Opslaan"), [this] { Opslaab1Click(); });
    OpslaanAls1 = item(Bestand1, QStringLiteral("Opslaan &Als"), [this] { OpslaanAls1Click(); });
    Opslaanbitmap1 = item(Bestand1, QStringLiteral("Exporteren Afbeelding"), [this] { Opslaanbitmap1Click(); });
    Bestand1->addSeparator();
    InstellenPrinter1 = item(Bestand1, QStringLiteral("&Instellen Printer"), [this] { InstellenPrinter1Click(); });
    Bestand1->addSeparator();
    Einde1 = item(Bestand1, QStringLiteral("&Hoofdmenu"), [this] { OKBtnClick(); });

    Invoer1 = bar->addMenu(QStringLiteral("&Invoer"));
    NieuweFormule1 = item(Invoer1, QStringLiteral("Nieuwe &Formule"), [this] { NieuweFormule1Click(); });
    NieuweTabel1 = item(Invoer1, QStringLiteral("Nieuwe &Tabel"), [this] { SpeedButton14Click(); });
    NieuweKromme1 = item(Invoer1, QStringLiteral("Nieuwe &Kromme"), [this] { SpeedButton8Click(); });
    Somgrafiek1 = item(Invoer1, QStringLiteral("&Somgrafiek"), [this] { Somgrafiek1Click(0); });
    Verschilgrafiek1 = item(Invoer1, QStringLiteral("&Verschilgrafiek"), [this] { Somgrafiek1Click(1); });
    Wijzigen1 = item(Invoer1, QStringLiteral("&Wijzigen"), [this] { Wijzigen1Click(); });
    Invoer1->addSeparator();
    Allesverwijderen1 = item(Invoer1, QStringLiteral("Alles &verwijderen"), [this] { Allesverwijderen1Click(); });

    Assen1 = bar->addMenu(QStringLiteral("&Assen"));
    Assen2 = item(Assen1, QStringLiteral("Assen instellen"), [this] { SpeedButton5Click(); });
    Namenassen1 = item(Assen1, QStringLiteral("Namen assen"), [this] { Namenassen1Click(); });
    Vierkant1 = item(Assen1, QStringLiteral("Vierkant"), [this] { Vierkant1Click(); });
    LogSeparator = Assen1->addSeparator();
    LogSeparator->setVisible(false);
    xaslogaritmisch1 = check(item(Assen1, QStringLiteral("&x-as logaritmisch"), [this] { ToggleLogAxis(true); }));
    yaslogaritmisch1 = check(item(Assen1, QStringLiteral("&y-as logaritmisch"), [this] { ToggleLogAxis(false); }));
    xaslogaritmisch1->setVisible(false);
    yaslogaritmisch1->setVisible(false);
    Assen1->addSeparator();
    Groterletters1 = item(Assen1, QStringLiteral("Grotere letters"), [this] { ChangeLetterSize(true); });
    Kleinereletters1 = item(Assen1, QStringLiteral("Kleinere letters"), [this] { ChangeLetterSize(false); });
    Lijndikte1 = item(Assen1, QStringLiteral("Lijndikte"), [this] { Lijndikte1Click(); });
    Assen1->addSeparator();
    Rooster1 = Assen1->addMenu(QStringLiteral("Rooster"));
    Geen1 = check(item(Rooster1, QStringLiteral("Geen"), [this] { SetGridStyle(0); }));
    Stippen1 = check(item(Rooster1, QStringLiteral("Stippen"), [this] { SetGridStyle(1); }), true);
    Lijnen1 = check(item(Rooster1, QStringLiteral("Lijnen"), [this] { SetGridStyle(2); }));

    Tabellen1 = bar->addMenu(QStringLiteral("&Tabellen"));
    horizonTabel = item(Tabellen1, QStringLiteral("&Horizontale tabel"), [this] { horizonTabelClick(); });
    Verttabel1 = item(Tabellen1, QStringLiteral("&Verticale tabel"), [this] { Verttabel1Click(); });
    Tabellen1->addSeparator();
    Omzetten1 = item(Tabellen1, QStringLiteral("Omzetten"), [this] { Omzetten1Click(1); });
    Fitten1 = item(Tabellen1, QStringLiteral("Fitten"), [this] { Omzetten1Click(2); });
    Tabellen1->addSeparator();
    Tabelimporteren1 = item(Tabellen1, QStringLiteral("Tabel importeren"), [this] { Tabelimporteren1Click(); });

    Beeld1 = bar->addMenu(QStringLiteral("&Beeld"));
    Grafiek1 = Beeld1->addAction(QStringLiteral("&Grafiek"));
    Grafiek1->setEnabled(false);
    Schuifbalken1 = check(Beeld1->addAction(QStringLiteral("&Schuifbalken")));
    Teksttoevoegen1 = Beeld1->addAction(QStringLiteral("Tekst toevoegen"));
    Beeld1->addSeparator();
    Tekenmode1 = Beeld1->addMenu(QStringLiteral("Tekenmode"));
    Lijnplot1 = check(item(Tekenmode1, QStringLiteral("Lijnplot"), [this] { SetPlotStyle(0); }), true);
    Puntplot1 = check(item(Tekenmode1, QStringLiteral("Puntplot"), [this] { SetPlotStyle(1); }));
    Randomplot1 = check(item(Tekenmode1, QStringLiteral("Randomplot"), [this] { SetPlotStyle(2); }));
    Binaryplot1 = check(item(Tekenmode1, QStringLiteral("Binaryplot"), [this] { SetPlotStyle(3); }));
    Aantalpunten1 = Beeld1->addMenu(QStringLiteral("Aantal berekende punten"));
    Eenpaarpunten1 = check(item(Aantalpunten1, QStringLiteral("Een paar punten"), [this] { SetPointDensity(0); }));
    Normaal1 = check(item(Aantalpunten1, QStringLiteral("Normaal"), [this] { SetPointDensity(1); }), true);
    Veelpunten1 = check(item(Aantalpunten1, QStringLiteral("Veel punten"), [this] { SetPointDensity(2); }));
    Animatie1 = Beeld1->addMenu(QStringLiteral("Animatie"));
    Zeerlangzaam1 = check(Animatie1->addAction(QStringLiteral("Zeer langzaam")));
    Langzaam1 = check(Animatie1->addAction(QStringLiteral("Langzaam")));
    Normaal2 = check(Animatie1->addAction(QStringLiteral("Normaal")), true);
    Animatie1->addSeparator();
    Eenfunctie2 = check(Animatie1->addAction(QStringLiteral("Eén functie")));
    Tegelijk2 = check(Animatie1->addAction(QStringLiteral("Tegelijk")), true);
    Lijndiktegrafiek1 = item(Beeld1, QStringLiteral("Lijndikte grafiek"), [this] { Lijndiktegrafiek1Click(); });
    Beeld1->addSeparator();
    Trace1 = Beeld1->addMenu(QStringLiteral("&Trace"));
    Trace1->menuAction()->setCheckable(true);
    // The lambda captures the form and reads Continue1 when the item is chosen, by which time this
    // assignment has been completed. Capturing the action itself would copy a pointer that is
    // still null.
    Continue1 = check(item(Trace1, QStringLiteral("&Continue"), [this] { Continue1Click(Continue1); }), true);
    Stapjes1 = check(item(Trace1, QStringLiteral("&Stapjes"), [this] { Continue1Click(Stapjes1); }));
    Trace1->addSeparator();
    Eenfunctie1 = check(item(Trace1, QStringLiteral("&Eén functie"), [this] { Eenfunctie1Click(Eenfunctie1); }), true);
    Tegelijk1 = check(item(Trace1, QStringLiteral("&Tegelijk"), [this] { Eenfunctie1Click(Tegelijk1); }));
    Veeldecimalen1 = check(item(Beeld1, QStringLiteral("Veel decimalen"), [this] { Veeldecimalen1Click(); }));

    Extra1 = bar->addMenu(QStringLiteral("&Extra"));
    Toename1 = item(Extra1, QStringLiteral("Toenamen"), [this] { Toename1Click(); });
    Helling1 = item(Extra1, QStringLiteral("Hellingen"), [this] { Helling1Click(); });
    Integreren1 = item(Extra1, QStringLiteral("Oppervlakten"), [this] { Integreren1Click(); });

    Help2 = bar->addMenu(QStringLiteral("?"));
    Help1 = item(Help2, QStringLiteral("Help"), [this] { BitBtn1Click(); });
    Info1 = item(Help2, QStringLiteral("Info"), [this] { Info1Click(); });
}

// Ticks one item of a group and unticks the others; with a null pointer all of them are unticked.
// setChecked does not emit triggered, so the menu handlers do not run and the document is left
// unchanged.
void Ttekengrafiekform::CheckOne(std::initializer_list<QAction*> items, QAction* checked)
{
    for (QAction* a : items)
        a->setChecked(a == checked);
}

// ---- preparation ----

void Ttekengrafiekform::setvisible(const TButtonSet& buttons)
{
    for (int b = 0; b < ToolbarButtonCount; ++b) {
        // A button without a positive bit number is not governed by the set and keeps the
        // visibility it has.
        const int bit = ToolbarBit(static_cast<TToolbarButton>(b));
        if (bit > 0)
            Buttons[static_cast<std::size_t>(b)]->setVisible(buttons.test(static_cast<std::size_t>(bit)));
    }
    // Comes after the loop because the editor button needs more than its bit: there must be an
    // assignment as well.
    editorbutton->setVisible(buttons.test(20) && AssignmentExists());
}

// Collects visibility and width of every button, lets the free function of the same name divide
// them over rows, and then moves the buttons and adapts the panel's height. It has to run again
// after buttons are hidden, shown or resized.
void Ttekengrafiekform::ArrangeToolbar()
{
    TToolbarSlots places;
    for (int b = 0; b < ToolbarButtonCount; ++b) {
        QToolButton* button = Buttons[static_cast<std::size_t>(b)];
        // isHidden tells whether the button itself was hidden. isVisible would be false for all of
        // them as long as the window is not on screen, and dosettings calls this before that.
        places[static_cast<std::size_t>(b)].Visible = !button->isHidden();
        places[static_cast<std::size_t>(b)].Width = button->width();
    }
    // The toolbar's frame takes its border off the window's width.
    const auto* frame = qobject_cast<QFrame*>(Panel3);
    // With a frame width of 1, a window of 800 leaves 798 for the buttons. The lower bound of 1
    // keeps the width positive for a very narrow window.
    const int available = std::max(1, width() - 2 * (frame ? frame->frameWidth() : 0));
    // The leading colons are needed, since the member function hides the free one. It fills in
    // Left and Row of the slots and returns the number of rows.
    const int rows = ::ArrangeToolbar(places, available);
    for (int b = 0; b < ToolbarButtonCount; ++b) {
        QToolButton* button = Buttons[static_cast<std::size_t>(b)];
        const TToolbarSlot& slot = places[static_cast<std::size_t>(b)];
        button->move(slot.Left, 2 + slot.Row * ToolbarRowHeight);
    }
    // One row gives the plain height of 32 and each further row adds ToolbarRowHeight.
    Panel3->setFixedHeight(32 + (rows - 1) * ToolbarRowHeight);
}

void Ttekengrafiekform::resizeEvent(QResizeEvent* event)
{
    TshoweditForm::resizeEvent(event);
    // The division into rows depends on the width alone, so a change of height needs no new
    // arrangement.
    if (event->size().width() != event->oldSize().width())
        ArrangeToolbar();
}

// Applies the profile to toolbar and menus. setvisible comes first and the profile then only hides
// toolbar buttons; the other way round, setvisible could bring a forbidden button back.
// ArrangeToolbar closes the method because it leaves out the buttons hidden by then.
void Ttekengrafiekform::dosettings()
{
    const tinstelobject& p = Profile();
    setvisible(ToolbarButtonSet);
    if (!p.krommen) {
        SpeedButton8->hide();
        SpeedButton7->hide();
        SpeedButton9->hide();
    }
    if (!p.printen)
        BitBtn4->hide();
    if (!p.bewaren_bestanden)
        SpeedButton15->hide();
    if (!p.traceaan)
        tracebutton->hide();
    Trace1->menuAction()->setVisible(p.traceaan);
    Opslaan1->setVisible(p.bewaren_bestanden);
    OpslaanAls1->setVisible(p.bewaren_bestanden);
    CheckOne({Continue1, Stapjes1}, p.trace ? Continue1 : Stapjes1);
    Tabellen1->menuAction()->setVisible(p.horztabel || p.verttabel);
    horizonTabel->setVisible(p.horztabel);
    Verttabel1->setVisible(p.verttabel);
    NieuweKromme1->setVisible(p.krommen);
    Tabelimporteren1->setVisible(p.importeren);
    Omzetten1->setVisible(p.tabellen_omzetten);
    Fitten1->setVisible(p.tabellen_fitten);
    Somgrafiek1->setVisible(p.som);
    Verschilgrafiek1->setVisible(p.verschil);
    Schuifbalken1->setVisible(p.schuifbalk);
    Tekenmode1->menuAction()->setVisible(p.tekenmode);
    Aantalpunten1->menuAction()->setVisible(p.aantalpunten);
    Veeldecimalen1->setVisible(p.veeldecimalen);
    if (!p.menu_toename)
        Toename1->setVisible(false);
    if (!p.toenamendiagram)
        SpeedButton10->hide();
    ArrangeToolbar();
}

// Makes the window ready for showing: chooses a document if there is none, sets the menu ticks
// from it, picks the active item, places the list window and draws. The document must be in place
// first, as the steps after it use it without a test.
void Ttekengrafiekform::prepareform()
{
    SetEditorButton(editorbutton);
    editorbutton->setVisible(ToolbarButtonSet.test(20) && AssignmentExists());
    SpeedButton3->resize(100, 26);
    // A document that is already open is kept. Otherwise the working list of the analysis is
    // taken, then the file named in the profile if it exists, and finally an empty document with
    // the profile's axes.
    if (!CurrentGraphDocument) {
        if (const tfunctielijst* work = AnalysisWorkingDocument().List.get()) {
            // The window works on a copy, so changes made here do not reach the analysis list
            // itself.
            SetDocument(tfunctielijst::CreateCopy(*work));
        } else if (!Profile().bestand.isEmpty() && QFileInfo::exists(Profile().bestand)) {
            SetDocument(tfunctielijst::CreateFromFile(Profile().bestand));
        } else {
            NewDocumentFromProfile();
        }
    }
    // Its formulas compiled against its axes and callable by name.
    CurrentGraphDocument->RegisterFunctionNames();
    setbuttons();
    // A document without axes counts as style 1, dots; a value other than 0 or 1 ticks the lines
    // item.
    const int grid = CurrentGraphDocument->Axes ? CurrentGraphDocument->Axes->GridStyle : 1;
    CheckOne({Geen1, Stippen1, Lijnen1}, grid == 0 ? Geen1 : grid == 1 ? Stippen1 : Lijnen1);
    AnimationRunning = false;
    origineel();
    setbuttons();
    // The value -2 asks for the first visible item.
    maakactievefunctie(-2);
    IncreaseDiagramFunction = nullptr;
    zetbuttons();
    zetlijst(*CurrentGraphDocument);
    updategrafieken(true);
    setbuttons();
    // The offset of the window's own origin within its outer frame: an origin at y = 131 with the
    // frame's top at 100 gives 31.
    const QPoint client = mapToGlobal(QPoint(0, 0));
    WindowFrameTop = client.y() - frameGeometry().top();
    WindowFrameLeft = client.x() - frameGeometry().left();
    geefcaption();
}

void Ttekengrafiekform::NewDocumentFromProfile()
{
    const tinstelobject& p = Profile();
    std::unique_ptr<tfunctielijst> document = tfunctielijst::Create();
    // The axes are used without a test, so Create must deliver a document that has them.
    t_assen& axes = *document->Axes;
    axes.HorzName = p.xaxis;
    axes.VertName = p.yaxis;
    axes.HorzUnit = p.eenheidx.left(MaxUnitLength);
    axes.VertUnit = p.eenheidy.left(MaxUnitLength);
    Extended value = 0;
    QString message;
    // Text and value are changed together, and only when the text can be converted. An empty or
    // unreadable limit leaves the default of the new document, and each limit is judged by itself;
    // the message is not shown.
    if (!p.from.isEmpty() && TextToValue(p.from, value, message)) {
        axes.XMinText = p.from;
        axes.XMin = value;
    }
    if (!p.to.isEmpty() && TextToValue(p.to, value, message)) {
        axes.XMaxText = p.to;
        axes.XMax = value;
    }
    SetDocument(std::move(document));
}

void Ttekengrafiekform::SetDocument(std::unique_ptr<tfunctielijst> document)
{
    // Nothing may keep pointing into the document that goes.
    ForgetGraphDocumentReferences();
    TraceFunction = LastTraceFunction = nullptr;
    // The assignment destroys the previous document and its items, which is why the clearing comes
    // before it. The active item has to be chosen again afterwards, as prepareform does through
    // maakactievefunctie.
    CurrentGraphDocument = std::move(document);
}

// Copies settings from the document to the menu ticks, never the other way. A density or plot
// style outside the known values matches no item and leaves the whole group unticked.
void Ttekengrafiekform::setbuttons()
{
    tfunctielijst* doc = CurrentGraphDocument.get();
    if (!doc)
        return;
    const int density = doc->PointDensity;
    CheckOne({Eenpaarpunten1, Normaal1, Veelpunten1},
        density == 0 ? Eenpaarpunten1 : density == 1 ? Normaal1 : density == 2 ? Veelpunten1 : nullptr);
    const int style = doc->PlotStyle;
    CheckOne({Lijnplot1, Puntplot1, Randomplot1, Binaryplot1},
        style == 0 ? Lijnplot1 : style == 1 ? Puntplot1 : style == 2 ? Randomplot1 : style == 3 ? Binaryplot1 : nullptr);
    CheckOne({Eenfunctie1, Tegelijk1}, doc->TraceTogether ? Tegelijk1 : Eenfunctie1);
    CheckOne({Eenfunctie2, Tegelijk2}, doc->AnimateOneFunction ? Eenfunctie2 : Tegelijk2);
    const int speed = doc->AnimationSpeed;
    // A higher number means slower: 15 and up ticks very slow, 3 to 14 slow, and 2 or less normal,
    // so a document with 10 shows as slow.
    CheckOne({Zeerlangzaam1, Langzaam1, Normaal2},
        speed >= 15 ? Zeerlangzaam1 : speed > 2 ? Langzaam1 : Normaal2);
    if (doc->Axes) {
        xaslogaritmisch1->setChecked(doc->Axes->LogX);
        yaslogaritmisch1->setChecked(doc->Axes->LogY);
    }
}

// Enables commands by what the document contains, where setbuttons deals with the ticks. A sum or
// difference needs two graphs, a value table one, and converting or fitting at least one table.
void Ttekengrafiekform::zetbuttons()
{
    tfunctielijst* doc = CurrentGraphDocument.get();
    if (!doc)
        return;
    const int graphs = doc->CountGraphs();
    Wijzigen1->setEnabled(doc->Count() > 0);
    horizonTabel->setEnabled(graphs > 0);
    Verttabel1->setEnabled(graphs > 0);
    Somgrafiek1->setEnabled(graphs > 1);
    Verschilgrafiek1->setEnabled(graphs > 1);
    SpeedButton10->setEnabled(ActiveFunction && ActiveFunction->Visible);
    // A disabled button cannot be clicked up again, so its pressed state is taken away here.
    if (!SpeedButton10->isEnabled())
        SpeedButton10->setChecked(false);
    tracebutton->setEnabled(doc->HasVisibleFunction());
    Omzetten1->setEnabled(doc->TableCount() > 0);
    Fitten1->setEnabled(Omzetten1->isEnabled());
    Opslaanbitmap1->setEnabled(true);
    for (QToolButton* b : {SpeedButton5, Vierkantbutton, Speedzoomuit21, Speeduitzoomen1, sleepbutton, SpeedButton1})
        b->setEnabled(true);
}

void Ttekengrafiekform::geefcaption()
{
    const tfunctielijst* doc = CurrentGraphDocument.get();
    if (doc && !doc->FileName.isEmpty())
        setWindowTitle(CaptionPrefix + WindowCaption + QStringLiteral(" | ") + doc->FileName);
    else
        setWindowTitle(CaptionPrefix + WindowCaption);
}

// Makes the item at this index the active one. The index -2 means the first visible item, or item
// 0 when none is visible: with two hidden items followed by a visible one it becomes 2. Another
// index outside the list, or any index in an empty list, leaves nothing active.
void Ttekengrafiekform::maakactievefunctie(int index)
{
    tfunctielijst* doc = CurrentGraphDocument.get();
    if (doc && index == -2) {
        index = 0;
        for (int i = 0; i < doc->Count(); ++i)
            if (doc->Item(i).Visible()) {
                index = i;
                break;
            }
    }
    if (!doc || index < 0 || index >= doc->Count()) {
        ActiveFunction = nullptr;
        ActiveCurve = nullptr;
        ActiveItemIndex = -1;
        return;
    }
    ActiveItemIndex = index;
    // An item that is not a function is treated as a curve, so at most one of ActiveFunction and
    // ActiveCurve is set. A curve also becomes CurveToTrace, and that choice remains when a
    // function is activated later.
    if (tfunctie* f = doc->Function(index)) {
        ActiveFunction = f;
        ActiveCurve = nullptr;
        if (ListWindow)
            ListWindow->TakeItemSettings(false);
    } else {
        ActiveCurve = doc->Curve(index);
        CurveToTrace = ActiveCurve;
        ActiveFunction = nullptr;
        if (ListWindow)
            ListWindow->TakeItemSettings(true);
    }
}

// The common path after a change in the document: buttons, optional reset of the view, sliders,
// graphs, repaint and value tables. Pass true to return to the original view as well.
void Ttekengrafiekform::updategrafieken(bool resetView)
{
    zetbuttons();
    if (CurrentGraphDocument && CurrentGraphDocument->Count() == 0) {
        // In an empty list these could only point at items that are gone, so they are cleared
        // before the drawing steps.
        ActiveFunction = nullptr;
        ActiveCurve = nullptr;
        CurveToTrace = nullptr;
    }
    if (resetView)
        origineel();
    vulschuiven();
    tekenfuncties();
    // An update requested during painting would schedule the next paint, which would ask for
    // another one, and so on without end.
    if (!painting_)
        PaintBox1->update();
    TracedFunction = nullptr;
    RefillValueTables();
}

void Ttekengrafiekform::RefillValueTables()
{
    if (VerticalTableWindow)
        VerticalTableWindow->Refill(false);
    if (HorizontalTableWindow) {
        HorizontalTableWindow->Refill(false);
        HorizontalTableWindow->update();
    }
}

// ---- the list window and the value tables ----

void Ttekengrafiekform::updatelijst(bool create)
{
    // With create false an existing list window is refreshed but none is made. An empty document
    // closes the list and hides its panel, whatever create says.
    tfunctielijst* doc = CurrentGraphDocument.get();
    if (doc && doc->Count() > 0) {
        if (!ListWindow && create && GraphSideWindowFactories().List)
            ListWindow = GraphSideWindowFactories().List(this);
        if (ListWindow) {
            Panel1->show();
            ShowInDockSite(Panel1, ListWindow);
            ListWindow->opversen();
            ListWindow->update();
        }
        // The button follows the actual result, as the factory may be absent or return nothing.
        SpeedButton6->setChecked(ListWindow != nullptr);
    } else {
        FreeListWindow();
        SpeedButton6->setChecked(false);
        Panel1->hide();
    }
}

// Restores the list window in the state the document stored: closed, docked in Panel1, or floating
// at its saved bounds.
void Ttekengrafiekform::zetlijst(tfunctielijst& document)
{
    if (!document.ListShown) {
        FreeListWindow();
        Panel1->hide();
    } else if (document.ListDocked) {
        updatelijst(true);
    } else {
        if (!ListWindow && GraphSideWindowFactories().List)
            ListWindow = GraphSideWindowFactories().List(this);
        if (ListWindow) {
            const TListBounds& b = document.ListBounds;
            // As a tool window of this form it floats but still belongs to it. setParent hides the
            // window, so the bounds are set after it and show follows once the contents are
            // chosen.
            ListWindow->setParent(this, Qt::Tool);
            ListWindow->setGeometry(b.Left, b.Top, b.Width, b.Height);
            if (document.TablePanelShown)
                ListWindow->ShowTable(true);
            ListWindow->show();
            ListWindow->opversen();
            if (document.Count() > 0)
                Panel1->hide();
        }
    }
    SpeedButton6->setChecked(ListWindow != nullptr);
}

void Ttekengrafiekform::zettabel()
{
    // Hands the document's table setting and active row, and the form's own start and step values,
    // to the list window. Without a list window or a document nothing happens.
    tfunctielijst* doc = CurrentGraphDocument.get();
    if (!ListWindow || !doc)
        return;
    ListWindow->ShowTable(doc->TablePanelShown);
    ListWindow->opversen();
    ListWindow->SetSelectedRow(doc->ActiveItem);
    ListWindow->SetTableStartStep(ListTableStart, ListTableStep);
    ListWindow->RefillTable();
}

void Ttekengrafiekform::showpoints(Extended x, Extended y)
{
    // The list window's table marks its row on the graph (with the trace).
    if (!ListWindow || !grafPanel->isVisible())
        return;
    toonpunten(x, y);
}

void Ttekengrafiekform::SpeedButton6Click()
{
    tfunctielijst* doc = CurrentGraphDocument.get();
    if (!doc || doc->Count() == 0) {
        // The click has already pressed the button down, so it is released again when there is
        // nothing to list.
        SpeedButton6->setChecked(false);
        ShowMessageDialog(QStringLiteral("Er zijn geen voorschriften voor de lijst"), QString(), mtInformation, {mbOK});
        return;
    }
    tracesuit();
    // A checkable button changes state before clicked is emitted, so unchecked here means that the
    // user wants the list closed. In the other cases the list is created or refreshed.
    if (!SpeedButton6->isChecked() && ListWindow) {
        if (!ListWindow->isWindow())
            Panel1->hide();
        FreeListWindow();
        SpeedButton6->setChecked(false);
    } else {
        updatelijst(true);
    }
}

void Ttekengrafiekform::FreeListWindow()
{
    // The list may be the caller (its own commands end here): it goes later, and
    // nothing refers to it from now on.
    if (!ListWindow)
        return;
    QWidget* list = ListWindow;
    // Cleared before hide is called, so code that hiding sets off already finds no list window.
    ListWindow = nullptr;
    list->hide();
    list->deleteLater();
}

// The table is deleted once control is back in the event loop, so it may itself be the caller. The
// caller's pointer is passed by reference and cleared at once, so a new table can be made right
// away.
void Ttekengrafiekform::FreeSideTable(QPointer<TGraphValueTable>& table, QWidget* panel)
{
    if (table)
        table->deleteLater();
    table = nullptr;
    panel->hide();
}

// Shows the vertical table next to the graph. The horizontal one is released first, so these two
// commands never leave both open. A table that already exists is shown again without touching the
// panel sizes.
void Ttekengrafiekform::Verttabel1Click()
{
    tracesuit();
    FreeSideTable(HorizontalTableWindow, horzPanel);
    if (!VerticalTableWindow && GraphSideWindowFactories().VerticalTable) {
        tabelPanel->show();
        VerticalTableWindow = GraphSideWindowFactories().VerticalTable(this);
        if (VerticalTableWindow) {
            ShowInDockSite(tabelPanel, VerticalTableWindow);
            QList<int> sizes = grafPanel->sizes();
            const int preferred = VerticalTableWindow->PreferredWidth();
            // The graph gets what the table column gives up or pays what it needs, and the list
            // column keeps its width. With sizes 168 and 600 and a preferred width of 120 the
            // graph becomes 648. The lower bound of 50 is the minimum width of the paint box.
            sizes[1] = std::max(50, sizes[1] + sizes[0] - preferred);
            sizes[0] = preferred;
            grafPanel->setSizes(sizes);
        }
    }
    // The panel was shown before the table was made, so it is hidden again if no table came out of
    // it.
    if (VerticalTableWindow)
        VerticalTableWindow->show();
    else
        tabelPanel->hide();
}

// The counterpart of Verttabel1Click for the panel above the graph; here the splitter sizes are
// left as they are.
void Ttekengrafiekform::horizonTabelClick()
{
    tracesuit();
    FreeSideTable(VerticalTableWindow, tabelPanel);
    if (!HorizontalTableWindow && GraphSideWindowFactories().HorizontalTable) {
        horzPanel->show();
        HorizontalTableWindow = GraphSideWindowFactories().HorizontalTable(this);
        if (HorizontalTableWindow)
            ShowInDockSite(horzPanel, HorizontalTableWindow);
    }
    if (HorizontalTableWindow)
        HorizontalTableWindow->show();
    else
        horzPanel->hide();
}

void Ttekengrafiekform::Panel1DockDrop()
{
    // Stored in the document, where zetlijst and FormShow read it to decide between a docked and a
    // floating list.
    if (CurrentGraphDocument)
        CurrentGraphDocument->ListDocked = true;
}

void Ttekengrafiekform::Panel1UnDock()
{
    Panel1->hide();
    if (ListWindow)
        ListRelayoutPending = true;
}

void Ttekengrafiekform::tabelPanelUnDock()
{
    tabelPanel->hide();
}

void Ttekengrafiekform::OKBtnClick()
{
    // Ends in closeEvent like any other way of closing, so the side tables are released there for
    // all of them.
    close();
}

// ---- show, close, keys ----

void Ttekengrafiekform::FormShow()
{
    TshoweditForm::FormShow();
    tfunctielijst* doc = CurrentGraphDocument.get();
    // prepareform may have made a floating list before the form was on screen. It is replaced by a
    // new one with the bounds and table setting from the document; a docked list is left alone.
    if (ListWindow && doc && !doc->ListDocked && GraphSideWindowFactories().List) {
        FreeListWindow();
        ListWindow = GraphSideWindowFactories().List(this);
        if (ListWindow) {
            const TListBounds& b = doc->ListBounds;
            ListWindow->setParent(this, Qt::Tool);
            ListWindow->setGeometry(b.Left, b.Top, b.Width, b.Height);
            if (doc->TablePanelShown)
                ListWindow->ShowTable(true);
            ListWindow->show();
            ListWindow->opversen();
        }
    }
}

void Ttekengrafiekform::closeEvent(QCloseEvent* event)
{
    // The base class decides first. If it refuses, the window stays open and must keep its value
    // tables.
    TshoweditForm::closeEvent(event);
    if (!event->isAccepted())
        return;
    FreeSideTable(VerticalTableWindow, tabelPanel);
    FreeSideTable(HorizontalTableWindow, horzPanel);
}

// ---- opening from the dispatcher ----

void OpenGraphWindow()
{
    auto* window = new Ttekengrafiekform();
    // dosettings and prepareform both have to run before the window is shown: the first fits
    // toolbar and menus to the profile, the second supplies the document that drawing relies on.
    window->dosettings();
    window->prepareform();
    window->ShowModal(true);
}
