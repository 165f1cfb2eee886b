/*
 * Lets the teacher edit one profile of the settings list in a window of tabs. The tab builders
 * make the controls and enter each in a binding table; WatchChanges, vulobjects and haalobjects
 * then walk that table to notice, show and read back values. Activate copies the whole list when
 * the window is shown, and the edits go straight into ProfileList. Closing either drops that copy
 * (KeepList) or puts it back (RestoreList), so profile pointers must be renewed each time the list
 * is exchanged.
 */
#include "shell/settingseditor.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "formula/dialogs.h"
#include "formula/filenamedialog.h"
#include "formula/globals.h"
#include "formula/numberedit.h"
#include "formula/numbertext.h"
#include "plotting/loadmessages.h"
#include "plotting/profilelist.h"
#include "shell/password.h"
#include "shell/services.h"

using P = tinstelobject;

// Which control shows which profile field. One table serves filling, reading back
// and watching for changes, so the three cannot drift apart.
struct Tsettingsform::TBindings {
    // The bindings only point to the controls, which belong to their Qt parents. The second part
    // is a member pointer, so the same table works for whichever profile is being edited.
    struct Text { QLineEdit* edit; QString P::*field; };
    struct Check { QCheckBox* box; bool P::*field; };
    struct Choice { QButtonGroup* group; int P::*field; };       // the field is the item index
    struct Either { QButtonGroup* group; bool P::*field; int trueId; }; // the field says "item trueId"
    struct Spin { QSpinBox* spin; int P::*field; };
    struct Combo { QComboBox* combo; QString P::*field; };
    // Each grid column stands for one array field and each row for an element of it: row 2 of
    // column 1 shows the third entry of columns[1].
    struct Grid { QTableWidget* grid; std::array<P::Names P::*, 4> columns; };
    // The caption is the name NumberFieldsValid puts into its warning.
    struct Number { tnumberedit* edit; double P::*field; QString caption; };

    std::vector<Text> texts;
    std::vector<Check> checks;
    std::vector<Choice> choices;
    std::vector<Either> eithers;
    std::vector<Spin> spins;
    std::vector<Combo> combos;
    std::vector<Grid> grids;
    std::vector<Number> numbers;
    // A second way to reach boxes that are also in checks; filling and reading back do not use it.
    QHash<QString, QCheckBox*> switches; // by ini key
};

namespace {
// While this is empty, Choose() shows the real dialogs.
TFileChooser& Chooser()
{
    static TFileChooser chooser;
    return chooser;
}

// Shows the real dialog for a choice and returns the chosen path, or an empty string when it is
// cancelled. Folders go to Qt's ready-made folder dialog; the filter and suffix apply to files
// only.
QString ChooseWithDialog(QWidget* parent, const TFileChoice& choice)
{
    if (choice.kind == TFileChoiceKind::Folder)
        return QFileDialog::getExistingDirectory(parent, choice.title, choice.start);
    TFileNameDialog dialog(parent, choice.title);
    const bool saving = choice.kind == TFileChoiceKind::SaveSettings;
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving may name a file that does not exist yet; opening may not.
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(choice.filter);
    dialog.setDefaultSuffix(choice.defaultSuffix);
    if (!choice.start.isEmpty()) {
        const QFileInfo start(choice.start);
        // A start that is no existing folder is split into folder and file name, whether or not
        // the file exists: "/data/klas.ini" opens "/data" with "klas.ini" filled in.
        if (start.isDir()) {
            dialog.setDirectory(start.absoluteFilePath());
        } else {
            dialog.setDirectory(start.absolutePath());
            dialog.selectFile(start.fileName());
        }
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// A read-only note for the teacher at the top of a tab.
QLabel* Explanation(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setFrameShape(QFrame::StyledPanel);
    label->setMargin(6);
    // Makes the label paint its own background; otherwise the Window colour set below would not
    // show.
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, QColor(255, 252, 230));
    pal.setColor(QPalette::WindowText, QColor(60, 60, 60));
    label->setPalette(pal);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// A caption at the left of its field in a grid row.
void AddLabelledRow(QGridLayout* grid, int row, const QString& caption, QWidget* field)
{
    // The grid must already be set on a widget, because the label takes its parent from there.
    grid->addWidget(new QLabel(caption, grid->parentWidget()), row, 0);
    grid->addWidget(field, row, 1);
}

// Adds a tab that starts with its explanation. The caller gets the page as the parent for its
// controls and, through the reference, the layout in which to place them below the explanation.
QWidget* NewPage(QTabWidget* tabs, const QString& caption, const QString& explanation, QVBoxLayout*& layout)
{
    auto* page = new QWidget(tabs);
    layout = new QVBoxLayout(page);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    layout->addWidget(Explanation(explanation, page));
    tabs->addTab(page, caption);
    return page;
}

// Gives each button its place in captions as its id. Choice bindings store that id in the profile,
// so changing the order of the captions changes the meaning of values already saved.
QButtonGroup* RadioGroup(QGroupBox* box, const QStringList& captions, bool horizontal = false)
{
    auto* group = new QButtonGroup(box);
    // The two layout classes need a common type for the conditional expression, hence the cast of
    // one of them.
    QBoxLayout* layout = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(box)) : new QVBoxLayout(box);
    for (int i = 0; i < captions.size(); ++i) {
        auto* button = new QRadioButton(captions[i], box);
        group->addButton(button, i);
        layout->addWidget(button);
    }
    layout->addStretch(1);
    return group;
}

// The range limits what is shown and typed. A stored value beyond it is shown clamped, and
// haalobjects takes care not to write that clamped value back by itself.
QSpinBox* NewSpin(QWidget* parent, int minimum, int maximum)
{
    auto* spin = new QSpinBox(parent);
    spin->setRange(minimum, maximum);
    spin->setMinimumWidth(70);
    return spin;
}

// The two ways of drawing an increase diagram, as small pictures beside their buttons.
QPixmap IncreasePicture(bool lampposts)
{
    QPixmap pixmap(96, 60);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The height of the zero line, with y growing downwards: a height of 18 ends at 38 - 18 = 20,
    // above the line, and -12 ends at 50, below it. The five columns start at x = 12, 28, 44, 60
    // and 76, within the 96 pixels.
    const int base = 38;
    painter.setPen(QPen(QColor(90, 90, 90), 1));
    painter.drawLine(4, base, 92, base);
    const int heights[5] = {18, 26, 12, -12, 7};
    const QColor colour(30, 90, 200);
    for (int i = 0; i < 5; ++i) {
        const int x = 12 + i * 16;
        const int top = base - heights[i];
        if (lampposts) {
            painter.setPen(QPen(colour, 2));
            painter.drawLine(x + 5, base, x + 5, top);
            painter.setBrush(colour);
            // The disc on top is drawn without an outline; the pen is set again for the next post.
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(QPointF(x + 5, top), 3.2, 3.2);
        } else {
            painter.setPen(QPen(colour.darker(130), 1));
            painter.setBrush(colour.lighter(150));
            // Orders the corners for bars of either sign: the height -12 gives a rectangle from 38
            // down to 50 instead of one turned upside down.
            painter.drawRect(QRect(QPoint(x, std::min(top, base)), QPoint(x + 10, std::max(top, base))));
        }
    }
    return pixmap;
}

// The grid of example names; a cell still being edited gives its text when the
// profile is read back.
class TExampleGrid : public QTableWidget {
public:
    TExampleGrid(int rows, int columns, QWidget* parent) : QTableWidget(rows, columns, parent) {}
    void CommitOpenEditor()
    {
        // state(), commitData() and closeEditor() are protected in Qt's item view, which is why
        // the grid needs a class of its own.
        if (state() != EditingState)
            return;
        // The view creates its cell editors as direct children of the viewport, so no deeper
        // search is needed.
        for (QLineEdit* editor : viewport()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
            if (!editor->isHidden()) {
                // Commit before closing: closing by itself does not put the typed text into the
                // item.
                commitData(editor);
                closeEditor(editor, QAbstractItemDelegate::NoHint);
            }
    }
};

void Wipe(QString& text)
{
    // The same two steps as for the password dialog's texts: blanks over the characters, then
    // empty.
    text.fill(QChar(u' '));
    text.clear();
}
} // namespace

TFileChooser SetSettingsFileChooser(TFileChooser chooser)
{
    // The old chooser goes back to the caller, who can install it again. Installing an empty one
    // brings the real dialogs back.
    TFileChooser previous = std::move(Chooser());
    Chooser() = std::move(chooser);
    return previous;
}

// --- construction -----------------------------------------------------------------

Tsettingsform::Tsettingsform(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_bind(std::make_unique<TBindings>())
{
    setWindowTitle(QStringLiteral("Instellingen"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 8);

    MainMenu = new QMenuBar(this);
    QMenu* file = MainMenu->addMenu(QStringLiteral("&Bestand"));
    NewItem = file->addAction(QStringLiteral("&Nieuw"));
    NewItem->setEnabled(false); // there is nothing to make new: the list always has a profile
    OpenItem = file->addAction(QStringLiteral("&Open"), this, &Tsettingsform::OpenClick);
    SaveItem = file->addAction(QStringLiteral("&Opslaan"), this, [this] { SaveClick(); });
    SaveAsItem = file->addAction(QStringLiteral("opslaan &Als"), this, [this] { SaveAsClick(); });
    file->addSeparator();
    MainMenuItem = file->addAction(QStringLiteral("Hoofdmenu"), this, &Tsettingsform::MainMenuClick);
    QMenu* password = MainMenu->addMenu(QStringLiteral("Wachtwoord"));
    ChangePasswordItem = password->addAction(QStringLiteral("Wijzigen"), this, &Tsettingsform::ChangePasswordClick);
    // Set through the layout, the menu bar takes its place above the tabs and the layout reserves
    // the height for it.
    layout->setMenuBar(MainMenu);

    PageControl1 = new QTabWidget(this);
    layout->addWidget(PageControl1, 1);
    // The order of these calls is the order of the tabs. They must all run before WatchChanges,
    // which connects only the controls already in the binding table.
    BuildFilesTab();
    BuildAxesTab(false);
    BuildFormulasTab();
    BuildLineTab();
    BuildIncreaseTab();
    BuildVariousTab();
    BuildMenuTab();
    BuildSubmenuTab();
    BuildGrowthTab();
    BuildAxesTab(true);
    // The page is hidden, not left out: its controls stay bound, so the English names still go
    // through filling and reading back. It is found by its caption, which must be the same text as
    // in BuildAxesTab, or TabIndex gives -1.
    PageControl1->setTabVisible(TabIndex(QStringLiteral("Assen English")), false);
    PageControl1->setCurrentIndex(0);

    auto* buttons = new QHBoxLayout();
    HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
    CancelBtn = new QPushButton(QStringLiteral("Annuleren"), this);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    for (QPushButton* b : {HelpBtn, CancelBtn, OKBtn})
        b->setMinimumWidth(88);
    buttons->addWidget(HelpBtn);
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    connect(HelpBtn, &QPushButton::clicked, this, &Tsettingsform::HelpClick);
    // All ways of closing come together in done(), which decides about saving and restoring.
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(OKBtn, &QPushButton::clicked, this, &Tsettingsform::OKClick);

    // After the last tab builder, since a control bound later would not mark the settings as
    // changed.
    WatchChanges();
    // All tabs in one row, never behind scroll arrows.
    PageControl1->setUsesScrollButtons(false);
    PageControl1->tabBar()->setExpanding(false);
    // Measured once all tabs exist. A tab bar of 700 gives a minimum width of 724 and an opening
    // width of 760; one of 800 gives 824 for both.
    const int tabsWidth = PageControl1->tabBar()->sizeHint().width() + 24;
    resize(std::max(760, tabsWidth), 540);
    setMinimumWidth(tabsWidth);
}

// Defaulted here and not in the class, because destroying m_bind needs the complete TBindings,
// which this file defines.
Tsettingsform::~Tsettingsform() = default;

void Tsettingsform::BuildFilesTab()
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = NewPage(PageControl1, QStringLiteral("Bestanden"),
        QStringLiteral("Hier staan de map waarin de leerlingen hun eigen bestanden bewaren, het grafiekbestand "
                       "waarmee het programma start en het bestand met de opgaven van Voorschriften zoeken. "
                       "Een map of bestand zonder volledig pad wordt gezocht vanaf de map van het programma."),
        layout);
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    // Every entry takes three grid rows: caption, edit with its button, a gap.
    auto entry = [&](int r, const QString& caption, QLineEdit*& edit, QPushButton*& browse, QString P::*field) {
        // The edit and button parameters are references to the window's own members, so the calls
        // below both create the controls and fill those pointers.
        auto* label = new QLabel(caption, page);
        edit = new QLineEdit(page);
        label->setBuddy(edit);
        browse = new QPushButton(QStringLiteral("Bladeren"), page);
        grid->addWidget(label, 3 * r, 0, 1, 2);
        grid->addWidget(edit, 3 * r + 1, 0);
        grid->addWidget(browse, 3 * r + 1, 1);
        grid->setRowMinimumHeight(3 * r + 2, 12);
        // This entry is all that is needed to have the edit filled, watched and read back.
        m_bind->texts.push_back({edit, field});
    };
    // The shell reads the last two of these fields, bestand and zoek, through ProfileText under
    // the same names.
    entry(0, QStringLiteral("Map voor eigen bestanden"), FolderEdit, FolderBrowse, &P::plekbestand);
    entry(1, QStringLiteral("Opstartbestand"), StartFileEdit, StartFileBrowse, &P::bestand);
    entry(2, QStringLiteral("Bestand voor Voorschriften zoeken"), ExerciseFileEdit, ExerciseFileBrowse, &P::zoek);
    layout->addLayout(grid);
    layout->addStretch(1);
    connect(FolderBrowse, &QPushButton::clicked, this, &Tsettingsform::BrowseFolderClick);
    connect(StartFileBrowse, &QPushButton::clicked, this, &Tsettingsform::BrowseStartFileClick);
    connect(ExerciseFileBrowse, &QPushButton::clicked, this, &Tsettingsform::BrowseExerciseFileClick);
}

// Builds both axis tabs with one layout. The English one fills AxesEnglish and binds the fields
// ending in _arab. The range and the grid style exist once per profile, so their controls are made
// on the Dutch tab only; making them twice would overwrite the member pointers and bind a field to
// two controls.
void Tsettingsform::BuildAxesTab(bool english)
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = english
        ? NewPage(PageControl1, QStringLiteral("Assen English"),
              QStringLiteral("Voorbeeldnamen en startnamen op de assen voor de Engelse versie van het programma."),
              layout)
        : NewPage(PageControl1, QStringLiteral("Assen"),
              QStringLiteral("De voorbeeldnamen verschijnen als keuze wanneer een leerling namen op de assen zet. "
                             "Eenheden zijn niet verplicht. Klik op een naam en typ er overheen om hem te wijzigen. "
                             "Onder \u2018Opstarten met\u2019 staan de namen, eenheden en het bereik waarmee een nieuwe "
                             "grafiek begint."),
              layout);
    TAxisControls& c = english ? AxesEnglish : Axes;

    auto* names = new QGroupBox(QStringLiteral("Voorbeeldnamen op de assen"), page);
    auto* namesLayout = new QVBoxLayout(names);
    // Must be a TExampleGrid: haalobjects casts every bound grid to that class to commit an open
    // cell.
    c.Grid = new TExampleGrid(5, 4, names);
    c.Grid->setHorizontalHeaderLabels(
        {QStringLiteral("Hor.as"), QStringLiteral("Eenheden"), QStringLiteral("Vert.as"), QStringLiteral("Eenheden")});
    c.Grid->setVerticalHeaderLabels({"1", "2", "3", "4", "5"});
    c.Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    c.Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    c.Grid->verticalHeader()->setDefaultSectionSize(24);
    c.Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // A cell goes into editing as soon as it is clicked, as the explanation on the tab promises. A
    // save can therefore meet a cell that is still open.
    c.Grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    c.Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    c.Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both scroll bars are off, so the five rows of 24 have to fit exactly. With a header of 26
    // and a frame of 1 that is 26 + 120 + 2 = 148.
    const int gridHeight = c.Grid->horizontalHeader()->sizeHint().height() + 5 * 24 + 2 * c.Grid->frameWidth();
    c.Grid->setFixedHeight(gridHeight);
    // A table widget has no item for a cell until one is set. Filling and reading back use item(r,
    // c) without a test, so every cell gets one here.
    for (int r = 0; r < 5; ++r)
        for (int col = 0; col < 4; ++col)
            c.Grid->setItem(r, col, new QTableWidgetItem());
    namesLayout->addWidget(c.Grid);
    // The four fields stand in the order of the header captions: horizontal name, its unit,
    // vertical name, its unit.
    if (english)
        m_bind->grids.push_back({c.Grid, {&P::vbx_arab, &P::vbxe_arab, &P::vby_arab, &P::vbye_arab}});
    else
        m_bind->grids.push_back({c.Grid, {&P::vbx, &P::vbxe, &P::vby, &P::vbye}});
    layout->addWidget(names);

    auto* start = new QGroupBox(QStringLiteral("Opstarten met"), page);
    auto* grid = new QGridLayout(start);
    grid->setHorizontalSpacing(8);
    AddTextPair(grid, 0, 0, QStringLiteral("Naam horizontale as"), c.XName, english ? &P::xaxis_arab : &P::xaxis);
    AddTextPair(grid, 0, 1, QStringLiteral("Eenheden"), c.XUnit, english ? &P::eenheidx_arab : &P::eenheidx);
    AddTextPair(grid, 1, 0, QStringLiteral("Naam verticale as"), c.YName, english ? &P::yaxis_arab : &P::yaxis);
    AddTextPair(grid, 1, 1, QStringLiteral("Eenheden"), c.YUnit, english ? &P::eenheidy_arab : &P::eenheidy);
    if (!english) {
        AddTextPair(grid, 2, 0, QStringLiteral("Van"), FromEdit, &P::from);
        AddTextPair(grid, 2, 1, QStringLiteral("Tot"), ToEdit, &P::to);
    }
    // AddTextPair puts its edits in grid columns 1 and 3, so those take the extra width and the
    // captions keep theirs.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    if (english) {
        layout->addWidget(start);
    } else {
        auto* row = new QHBoxLayout();
        row->addWidget(start, 3);
        auto* grille = new QGroupBox(QStringLiteral("Rooster"), page);
        GridStyle = RadioGroup(grille, {QStringLiteral("Geen"), QStringLiteral("Stippen"), QStringLiteral("Lijnen")});
        // Stored as the item index: 0 for no grid, 1 for dots, 2 for lines.
        m_bind->choices.push_back({GridStyle, &P::Lijn});
        row->addWidget(grille, 1);
        layout->addLayout(row);
    }
    layout->addStretch(1);
}

void Tsettingsform::BuildFormulasTab()
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = NewPage(PageControl1, QStringLiteral("Voorschriften"),
        QStringLiteral("Hier kiest u welke lijsten met voorschriften de leerlingen bij het invoeren van een formule "
                       "zien, hoe een nieuwe formule begint, of parameters mogen voorkomen en of een formule met "
                       "y moet beginnen."),
        layout);
    auto* grid = new QGridLayout();
    grid->setSpacing(10);

    auto* list = new QGroupBox(QStringLiteral("Lijst met voorschriften"), page);
    auto* listLayout = new QVBoxLayout(list);
    OwnFormulas = new QCheckBox(QStringLiteral("Eigen voorschriften"), list);
    SpecialFunctions = new QCheckBox(QStringLiteral("Speciale functies"), list);
    listLayout->addWidget(OwnFormulas);
    listLayout->addWidget(SpecialFunctions);
    listLayout->addStretch(1);
    m_bind->checks.push_back({OwnFormulas, &P::eigenformules});
    m_bind->checks.push_back({SpecialFunctions, &P::specialefuncties});

    auto* startBox = new QGroupBox(QStringLiteral("Formule starten met"), page);
    FormulaStart = RadioGroup(startBox, {QStringLiteral("y = ......."), QStringLiteral(".....= y"), QStringLiteral("leeg")});
    // The field holds 0 for a formula starting with "y =", 1 for one ending in "= y" and 2 for an
    // empty one.
    m_bind->choices.push_back({FormulaStart, &P::yis});

    auto* params = new QGroupBox(QStringLiteral("Parameters"), page);
    Parameters = RadioGroup(params, {QStringLiteral("Geen parameters toestaan"), QStringLiteral("Parameters toestaan")});
    // An int field, so it is bound as a choice although it has two items: 0 forbids parameters, 1
    // allows them.
    m_bind->choices.push_back({Parameters, &P::parameter});

    auto* demands = new QGroupBox(QStringLiteral("Eisen aan voorschriften"), page);
    YRequired = RadioGroup(demands, {QStringLiteral("y verplicht"), QStringLiteral("y niet verplicht")});
    // The first item means true here, the reverse of its index, so the binding names 0 as the true
    // id. With false stored, item 1 is checked.
    m_bind->eithers.push_back({YRequired, &P::yverplicht, 0});

    grid->addWidget(list, 0, 0);
    grid->addWidget(startBox, 0, 1);
    grid->addWidget(params, 1, 0);
    grid->addWidget(demands, 1, 1);
    layout->addLayout(grid);
    layout->addStretch(1);
}

void Tsettingsform::BuildLineTab()
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = NewPage(PageControl1, QStringLiteral("Rechte"),
        QStringLiteral("De namen van het startgetal en het hellingsgetal bij het onderwerp Rechte: kies een naam uit "
                       "de lijst of typ een eigen naam. De twee punten zijn de punten waarmee de rechte lijn begint."),
        layout);
    auto* row = new QHBoxLayout();
    row->setSpacing(10);

    auto* names = new QGroupBox(QStringLiteral("Namen"), page);
    auto* form = new QGridLayout(names);
    InterceptName = new QComboBox(names);
    // Editable, so that the profile may hold a name that is not in the list; the bound value is
    // the text and not the position in the list.
    InterceptName->setEditable(true);
    InterceptName->addItems({QStringLiteral("Startgetal"), QStringLiteral("Begingetal"), QStringLiteral("Beginwaarde"),
        QStringLiteral("Startwaarde")});
    SlopeName = new QComboBox(names);
    SlopeName->setEditable(true);
    // The last name is a single space. It is kept as it stands, since the text is not trimmed when
    // it is read back.
    SlopeName->addItems({QStringLiteral("Hellingsgetal"), QStringLiteral("Richtingsgetal"), QStringLiteral("Helling"),
        QStringLiteral("Richting"), QStringLiteral("Richtingscoëfficient"), QStringLiteral(" ")});
    for (QComboBox* combo : {InterceptName, SlopeName}) {
        // A name typed by the teacher goes into the profile but does not grow the drop-down list.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMinimumWidth(180);
    }
    AddLabelledRow(form, 0, QStringLiteral("Startgetal"), InterceptName);
    AddLabelledRow(form, 1, QStringLiteral("Hellingsgetal"), SlopeName);
    form->setRowStretch(2, 1);
    m_bind->combos.push_back({InterceptName, &P::startgetal});
    m_bind->combos.push_back({SlopeName, &P::hellingsgetal});

    auto* points = new QGroupBox(QStringLiteral("Punten"), page);
    auto* pointsLayout = new QGridLayout(points);
    const QStringList captions = {QStringLiteral("Eerste punt x-coordinaat"), QStringLiteral("Eerste punt y-coordinaat"),
        QStringLiteral("Tweede punt x-coordinaat"), QStringLiteral("Tweede punt y-coordinaat")};
    // In the same order as the captions above, because the loop joins caption, spin box and field
    // by index: 0 is x1, 1 is y1, 2 is x2, 3 is y2.
    int P::*const fields[4] = {&P::lijn_x1, &P::lijn_y1, &P::lijn_x2, &P::lijn_y2};
    for (int i = 0; i < 4; ++i) {
        LinePoints[size_t(i)] = NewSpin(points, -999, 999);
        AddLabelledRow(pointsLayout, i, captions[i], LinePoints[size_t(i)]);
        m_bind->spins.push_back({LinePoints[size_t(i)], fields[i]});
    }
    pointsLayout->setRowStretch(4, 1);

    row->addWidget(names, 1);
    row->addWidget(points, 1);
    layout->addLayout(row);
    layout->addStretch(1);
}

void Tsettingsform::BuildIncreaseTab()
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = NewPage(PageControl1, QStringLiteral("Toenamendiagram"),
        QStringLiteral("Kies hoe het venster Toenamendiagram de toenamen tekent: als staven of als lantaarnpalen. "
                       "Klik op een plaatje om het te kiezen. Met \u2018Gemiddelde toename\u2019 toont het venster "
                       "ook de gemiddelde toename."),
        layout);
    AverageIncrease = new QCheckBox(QStringLiteral("Gemiddelde toename"), page);
    m_bind->checks.push_back({AverageIncrease, &P::toename});
    layout->addWidget(AverageIncrease);

    auto* box = new QGroupBox(QStringLiteral("Tekenen als"), page);
    auto* boxLayout = new QHBoxLayout(box);
    auto* group = new QButtonGroup(box);
    // Makes one way of drawing: a picture above its radio button. As in the files tab, the
    // references hand the new controls to the window's members.
    auto choice = [&](const QString& caption, bool lampposts, QRadioButton*& button, QToolButton*& picture) {
        button = new QRadioButton(caption, box);
        picture = new QToolButton(box);
        picture->setIcon(QIcon(IncreasePicture(lampposts)));
        picture->setIconSize(QSize(96, 60));
        picture->setAutoRaise(true);
        // Keyboard focus goes to the radio buttons only; the picture is an extra target for the
        // mouse.
        picture->setFocusPolicy(Qt::NoFocus);
        // Checking the button is enough: the exclusive group unchecks the other one, and the
        // toggle marks the settings as changed.
        connect(picture, &QToolButton::clicked, button, [button] { button->setChecked(true); });
        // Id 1 for lampposts agrees with the true id in the binding below, so lantaarnpaal is true
        // exactly when that button is checked.
        group->addButton(button, lampposts ? 1 : 0);
        auto* column = new QVBoxLayout();
        column->addWidget(picture, 0, Qt::AlignHCenter);
        column->addWidget(button, 0, Qt::AlignHCenter);
        boxLayout->addLayout(column);
    };
    choice(QStringLiteral("Staven"), false, BarsButton, BarsPicture);
    boxLayout->addSpacing(30);
    choice(QStringLiteral("Lantaarnpalen"), true, LamppostButton, LamppostPicture);
    boxLayout->addStretch(1);
    m_bind->eithers.push_back({group, &P::lantaarnpaal, 1});
    layout->addWidget(box);
    layout->addStretch(1);
}

void Tsettingsform::BuildVariousTab()
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = NewPage(PageControl1, QStringLiteral("Diversen"),
        QStringLiteral("Overige instellingen: printen, de dikte van de lijnen (1 tot 10), het aantal pogingen bij "
                       "Voorschriften zoeken, een waarschuwing bij het stoppen, de manier van tracen, de letter "
                       "van de kleine toename in het venster Hellingen en de richting van de tabelinvoer."),
        layout);
    auto* columns = new QHBoxLayout();
    columns->setSpacing(10);
    auto* left = new QVBoxLayout();
    auto* right = new QVBoxLayout();

    PrintAllowed = new QCheckBox(QStringLiteral(" Printen toestaan"), page);
    WarnOnStop = new QCheckBox(QStringLiteral("Waarschuwing bij stoppen Plotmira"), page);
    m_bind->checks.push_back({PrintAllowed, &P::printen});
    m_bind->checks.push_back({WarnOnStop, &P::stoppen});
    left->addWidget(PrintAllowed);
    left->addWidget(WarnOnStop);

    auto* widths = new QGroupBox(QStringLiteral("Lijndikte"), page);
    auto* widthsLayout = new QGridLayout(widths);
    // The explanation at the top of this tab names the range 1 to 10, so the two have to be
    // changed together.
    AxesWidth = NewSpin(widths, 1, 10);
    GraphWidth = NewSpin(widths, 1, 10);
    AddLabelledRow(widthsLayout, 0, QStringLiteral("Assen"), AxesWidth);
    AddLabelledRow(widthsLayout, 1, QStringLiteral("Grafiek"), GraphWidth);
    widthsLayout->setColumnStretch(2, 1);
    m_bind->spins.push_back({AxesWidth, &P::dikteassen});
    m_bind->spins.push_back({GraphWidth, &P::diktegrafiek});
    left->addWidget(widths);

    auto* attemptsRow = new QHBoxLayout();
    Attempts = NewSpin(page, 1, 9999);
    attemptsRow->addWidget(new QLabel(QStringLiteral("Maximaal aantal pogingen"), page));
    attemptsRow->addWidget(Attempts);
    attemptsRow->addStretch(1);
    m_bind->spins.push_back({Attempts, &P::aantalpogingen});
    left->addLayout(attemptsRow);

    // Not placed in a layout and not shown, yet bound: the website text of the profile passes
    // through the edit and comes back when the settings are read.
    WebsiteEdit = new QLineEdit(page);
    WebsiteEdit->hide();
    m_bind->texts.push_back({WebsiteEdit, &P::website});
    left->addStretch(1);

    auto* trace = new QGroupBox(QStringLiteral("Trace"), page);
    TraceMode = RadioGroup(trace, {QStringLiteral("Continue"), QStringLiteral("Discreet")}, true);
    // True stands for the first item, "Continue".
    m_bind->eithers.push_back({TraceMode, &P::trace, 0});
    right->addWidget(trace);

    auto* slope = new QGroupBox(QStringLiteral("Hellingfunctie"), page);
    SlopeLetter = RadioGroup(slope, {QStringLiteral("D"), QStringLiteral("h")}, true);
    // Also true for the first item: delta is set when the letter D is chosen.
    m_bind->eithers.push_back({SlopeLetter, &P::delta, 0});
    right->addWidget(slope);

    auto* table = new QGroupBox(QStringLiteral("Tabelinvoer"), page);
    auto* tableLayout = new QVBoxLayout(table);
    auto* directions = new QHBoxLayout();
    // Built by hand because RadioGroup would give the box a layout of its own, while this box also
    // holds the check box below the two buttons. The ids follow the same rule: 0 is horizontal, 1
    // is vertical.
    TableInput = new QButtonGroup(table);
    for (int i = 0; i < 2; ++i) {
        auto* button = new QRadioButton(i == 0 ? QStringLiteral("Horizontaal") : QStringLiteral("Verticaal"), table);
        TableInput->addButton(button, i);
        directions->addWidget(button);
    }
    directions->addStretch(1);
    tableLayout->addLayout(directions);
    AutoComplete = new QCheckBox(QStringLiteral("Automatisch aanvullen"), table);
    tableLayout->addWidget(AutoComplete);
    m_bind->choices.push_back({TableInput, &P::invoertabel});
    m_bind->checks.push_back({AutoComplete, &P::aanvullen});
    right->addWidget(table);
    right->addStretch(1);

    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    layout->addLayout(columns);
    layout->addStretch(1);
}

// Makes a check box, binds it to its field and enters it under its key. The box has no parent yet:
// the caller must give it one, as CheckGroup does. The key is used exactly as written, so Switch()
// finds it only in the same case.
QCheckBox* Tsettingsform::AddSwitch(const char* caption, bool P::*field, const char* key)
{
    auto* box = new QCheckBox(QString::fromUtf8(caption));
    m_bind->checks.push_back({box, field});
    m_bind->switches.insert(QString::fromLatin1(key), box);
    return box;
}

// Adds a caption with a text edit and binds the edit. The column counts pairs, so pair 0 takes
// grid columns 0 and 1 and pair 1 takes 2 and 3. The grid must already be set on a widget, which
// becomes the parent.
void Tsettingsform::AddTextPair(
    QGridLayout* grid, int row, int column, const QString& caption, QLineEdit*& edit, QString P::*field)
{
    QWidget* box = grid->parentWidget();
    auto* label = new QLabel(caption, box);
    edit = new QLineEdit(box);
    label->setBuddy(edit);
    grid->addWidget(label, row, 2 * column);
    grid->addWidget(edit, row, 2 * column + 1);
    m_bind->texts.push_back({edit, field});
}

QCheckBox* Tsettingsform::Switch(const QString& key) const
{
    // Null for a key that no box was entered under, so the caller has to test the result.
    return m_bind->switches.value(key, nullptr);
}

namespace {
// Takes over the check boxes that AddSwitch left without a parent, which makes the group box their
// owner, and stacks them in the order given.
QGroupBox* CheckGroup(const QString& caption, const QList<QCheckBox*>& boxes, QWidget* parent)
{
    auto* group = new QGroupBox(caption, parent);
    auto* layout = new QVBoxLayout(group);
    layout->setSpacing(3);
    for (QCheckBox* box : boxes) {
        box->setParent(group);
        layout->addWidget(box);
    }
    layout->addStretch(1);
    return group;
}
} // namespace

void Tsettingsform::BuildMenuTab()
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = NewPage(PageControl1, QStringLiteral("Menu"),
        QStringLiteral("Vink aan welke onderdelen van het hoofdmenu en welke opdrachten van Grafieken tekenen de "
                       "leerlingen mogen gebruiken. Wat niet is aangevinkt, is voor hen niet te zien."),
        layout);
    auto* grid = new QGridLayout();
    grid->setSpacing(10);
    // The shell asks for these same keys through ProfileSwitch, so each has its line in the table
    // of shell/profiles.cpp as well.
    QGroupBox* main = CheckGroup(QStringLiteral("Hoofdmenu"),
        {AddSwitch("Rechte", &P::menu_lijn, "menu_lijn"), AddSwitch("Parabool", &P::menu_kwadraat, "menu_kwadraat"),
            AddSwitch("Gonio", &P::menu_gonio, "menu_gonio"), AddSwitch("Groei", &P::menu_groei, "menu_groei"),
            AddSwitch("Extra opties", &P::menu_plus, "menu_plus"), AddSwitch("Analyse", &P::calculus, "calculus"),
            AddSwitch("Profielen", &P::profielen, "profielen")},
        page);
    QGroupBox* file = CheckGroup(
        QStringLiteral("Bestand"), {AddSwitch("Opslaan (als)", &P::bewaren_bestanden, "bewaren_bestanden")}, page);
    QGroupBox* view = CheckGroup(QStringLiteral("Beeld in Grafieken tekenen"),
        {AddSwitch("Schuifbalken", &P::schuifbalk, "schuifbalk"), AddSwitch("Tekenmode", &P::tekenmode, "tekenmode"),
            AddSwitch("Aantal berekende punten", &P::aantalpunten, "aantalpunten"),
            AddSwitch("Trace", &P::traceaan, "traceaan"),
            AddSwitch("Veel decimalen", &P::veeldecimalen, "veeldecimalen"),
            AddSwitch("Toenamendiagram", &P::toenamendiagram, "toenamendiagram")},
        page);
    // The key of the last box, "import", is not the name of its field, importeren; Switch() knows
    // the box by the key.
    QGroupBox* tables = CheckGroup(QStringLiteral("Tabellen"),
        {AddSwitch("Horizontale tabel", &P::horztabel, "horztabel"),
            AddSwitch("Verticale tabel", &P::verttabel, "verttabel"),
            AddSwitch("Omzetten tabel", &P::tabellen_omzetten, "tabellen_omzetten"),
            AddSwitch("Fitten", &P::tabellen_fitten, "tabellen_fitten"),
            AddSwitch("Tabel importeren", &P::importeren, "import")},
        page);
    QGroupBox* input = CheckGroup(QStringLiteral("Invoer"),
        {AddSwitch("Krommen", &P::krommen, "krommen"), AddSwitch("Somgrafiek", &P::som, "som"),
            AddSwitch("Verschil grafiek", &P::verschil, "verschil")},
        page);
    // The main menu group runs over both rows; the other four stand in pairs beside it.
    grid->addWidget(main, 0, 0, 2, 1);
    grid->addWidget(view, 0, 1);
    grid->addWidget(input, 1, 1);
    grid->addWidget(tables, 0, 2);
    grid->addWidget(file, 1, 2);
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
    layout->addLayout(grid);
    layout->addStretch(1);
}

void Tsettingsform::BuildSubmenuTab()
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = NewPage(PageControl1, QStringLiteral("Submenu's"),
        QStringLiteral("Vink aan welke onderwerpen de leerlingen in de submenu's Analyse en Extra opties zien, en "
                       "kies hoe de afgeleide in het venster Hellingen geschreven wordt."),
        layout);
    auto* grid = new QGridLayout();
    grid->setSpacing(10);
    // A topic can be ticked here while its submenu is switched off: "Analyse" and "Extra opties"
    // themselves are boxes on the Menu tab, with fields of their own.
    QGroupBox* analysis = CheckGroup(QStringLiteral("Analyse"),
        {AddSwitch("Hellingen", &P::menu_helling, "menu_helling"),
            AddSwitch("Oppervlakten", &P::menu_integreren, "menu_integreren"),
            AddSwitch("Differentiaal vergelijkingen", &P::menu_dv, "menu_dv"),
            AddSwitch("Stelsel differentiaal vergelijkingen", &P::menu_lindv, "menu_lindv"),
            AddSwitch("Tweede orde differentiaalvergelijkingen", &P::menu_secdv, "menu_secdv"),
            AddSwitch("Toenamendiagram", &P::menu_toename, "menu_toename"),
            AddSwitch("Webgrafieken", &P::menu_web, "menu_web"),
            AddSwitch("Rijen", &P::menu_discreet, "menu_discreet")},
        page);
    QGroupBox* extra = CheckGroup(QStringLiteral("Extra opties"),
        {AddSwitch("Functies van twee variabelen", &P::menu_xy, "menu_xy"),
            AddSwitch("Lineair Programmeren", &P::menu_lp, "menu_lp"),
            AddSwitch("Financiële rekenkunde", &P::menu_finance, "menu_finance"),
            AddSwitch("Complexe functies", &P::menu_complex, "menu_complex"),
            AddSwitch("Taylor polynomen", &P::menu_taylor, "menu_taylor")},
        page);
    auto* derivative = new QGroupBox(QStringLiteral("Afgeleide"), page);
    DerivativeForm = RadioGroup(derivative, {QStringLiteral("dy/dx"), QStringLiteral("f ' (x)")});
    // True stands for the first item, dy/dx.
    m_bind->eithers.push_back({DerivativeForm, &P::toondydx, 0});
    QCheckBox* random = AddSwitch("Random richtingsveld", &P::random_dv, "random_dv");
    // This box stands outside any group, so the parent that CheckGroup would have set is given
    // here.
    random->setParent(page);

    auto* right = new QVBoxLayout();
    right->addWidget(extra);
    right->addWidget(derivative);
    right->addWidget(random);
    right->addStretch(1);
    grid->addWidget(analysis, 0, 0);
    grid->addLayout(right, 0, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addStretch(1);
}

void Tsettingsform::BuildGrowthTab()
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = NewPage(PageControl1, QStringLiteral("Groeigrafiek"),
        QStringLiteral("De namen en eenheden op de assen, het bereik van de horizontale as en de startwaarden "
                       "waarmee het onderwerp Groei begint. Bij Beginhoeveelheid en Groeifactor mag ook een "
                       "berekening staan, zoals 3/2."),
        layout);
    auto* axes = new QGroupBox(QStringLiteral("Assen"), page);
    auto* grid = new QGridLayout(axes);
    grid->setHorizontalSpacing(8);
    AddTextPair(grid, 0, 0, QStringLiteral("Naam horizontale as"), GrowthXName, &P::set_groei_naamxas);
    AddTextPair(grid, 0, 1, QStringLiteral("Eenheden"), GrowthXUnit, &P::set_groei_eenhedenx);
    AddTextPair(grid, 1, 0, QStringLiteral("Naam verticale as"), GrowthYName, &P::set_groei_naamyas);
    AddTextPair(grid, 1, 1, QStringLiteral("Eenheden"), GrowthYUnit, &P::set_groei_eenhedeny);
    // Both ends of the range are text fields and are stored as typed. The two start values below
    // use number edits, which must hold a valid number before the settings can be saved.
    AddTextPair(grid, 2, 0, QStringLiteral("Van"), GrowthFrom, &P::set_groei_van);
    AddTextPair(grid, 2, 1, QStringLiteral("Tot"), GrowthTo, &P::set_groei_tot);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    layout->addWidget(axes);

    auto* values = new QGroupBox(QStringLiteral("Startwaarden"), page);
    auto* valuesLayout = new QGridLayout(values);
    GrowthStart = new tnumberedit(values);
    GrowthFactor = new tnumberedit(values);
    AddLabelledRow(valuesLayout, 0, QStringLiteral("Beginhoeveelheid"), GrowthStart);
    AddLabelledRow(valuesLayout, 1, QStringLiteral("Groeifactor"), GrowthFactor);
    valuesLayout->setColumnStretch(2, 1);
    for (tnumberedit* edit : {GrowthStart, GrowthFactor})
        edit->setMinimumWidth(120);
    // The captions repeat the labels above, so that a warning names the field as the teacher sees
    // it.
    m_bind->numbers.push_back({GrowthStart, &P::set_constant_groei, QStringLiteral("Beginhoeveelheid")});
    m_bind->numbers.push_back({GrowthFactor, &P::set_toename_groei, QStringLiteral("Groeifactor")});
    layout->addWidget(values);
    layout->addStretch(1);
}

// Compares the whole caption, hidden tabs included; -1 when none has it.
int Tsettingsform::TabIndex(const QString& caption) const
{
    for (int i = 0; i < PageControl1->count(); ++i)
        if (PageControl1->tabText(i) == caption)
            return i;
    return -1;
}

// Connects the change signal of every bound control to one handler. These signals also fire when
// the program itself sets a value, which is why MarkChanged looks at m_filling first.
void Tsettingsform::WatchChanges()
{
    const auto mark = [this] { MarkChanged(); };
    for (const auto& b : m_bind->texts)
        connect(b.edit, &QLineEdit::textChanged, this, mark);
    for (const auto& b : m_bind->checks)
        connect(b.box, &QCheckBox::toggled, this, mark);
    // One choice toggles two buttons and so marks twice, which does no harm to a flag.
    for (const auto& b : m_bind->choices)
        connect(b.group, &QButtonGroup::idToggled, this, mark);
    for (const auto& b : m_bind->eithers)
        connect(b.group, &QButtonGroup::idToggled, this, mark);
    for (const auto& b : m_bind->spins)
        connect(b.spin, &QSpinBox::valueChanged, this, mark);
    // Follows the text, so it reacts both to typing and to picking a name from the list.
    for (const auto& b : m_bind->combos)
        connect(b.combo, &QComboBox::editTextChanged, this, mark);
    // Comes when a cell's text is committed, not at each key.
    for (const auto& b : m_bind->grids)
        connect(b.grid, &QTableWidget::cellChanged, this, mark);
    for (const auto& b : m_bind->numbers)
        connect(b.edit, &QLineEdit::textChanged, this, mark);
}

void Tsettingsform::MarkChanged()
{
    // While vulobjects fills the controls, their signals say nothing about the teacher's work and
    // are ignored.
    if (!m_filling)
        m_changed = true;
}

// --- filling and reading back ---------------------------------------------------------

void Tsettingsform::vulobjects()
{
    // There may be no profile to show, for instance after RestoreList has cleared the pointer.
    if (!EditedProfile)
        return;
    const P& p = *EditedProfile;
    // Raised before the first control is set and lowered after the last; without it, opening the
    // window would already count as a change.
    m_filling = true;
    for (const auto& b : m_bind->texts)
        b.edit->setText(p.*b.field);
    for (const auto& b : m_bind->checks)
        b.box->setChecked(p.*b.field);
    for (const auto& b : m_bind->choices) {
        // A stored index that names no item leaves every item unchecked (and the field as it is).
        QAbstractButton* button = b.group->button(p.*b.field);
        // An exclusive group does not let its checked button be unchecked, so the rule is lifted
        // for a moment. With 7 stored and three items, button is null and the group stays empty.
        b.group->setExclusive(false);
        for (QAbstractButton* other : b.group->buttons())
            other->setChecked(false);
        b.group->setExclusive(true);
        if (button)
            button->setChecked(true);
    }
    for (const auto& b : m_bind->eithers) {
        const bool on = p.*b.field;
        // Works for two items with ids 0 and 1: a true id of 0 and a false field give 1 - 0 = 1,
        // the other button.
        QAbstractButton* button = b.group->button(on ? b.trueId : 1 - b.trueId);
        if (button)
            button->setChecked(true);
    }
    // The spin box clamps what it is given: 5000 in a range up to 999 is shown as 999.
    for (const auto& b : m_bind->spins)
        b.spin->setValue(p.*b.field);
    // Sets the text itself, so a name outside the list is shown too.
    for (const auto& b : m_bind->combos)
        b.combo->setEditText(p.*b.field);
    for (const auto& b : m_bind->grids)
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 4; ++c)
                b.grid->item(r, c)->setText((p.*b.columns[size_t(c)])[size_t(r)]);
    for (const auto& b : m_bind->numbers)
        b.edit->setText(GeneralText(static_cast<Extended>(p.*b.field)));
    m_filling = false;
    toonnaam();
}

// Reads the controls back into the edited profile, which changes ProfileList in memory at once.
// Number edits without a valid number are skipped silently, so callers run NumberFieldsValid first
// when the teacher should hear about it.
void Tsettingsform::haalobjects()
{
    if (!EditedProfile)
        return;
    P& p = *EditedProfile;
    // Has to come before the grids are read: until the open cell is committed, its item still
    // holds the old text.
    for (const auto& b : m_bind->grids)
        static_cast<TExampleGrid*>(b.grid)->CommitOpenEditor();
    for (const auto& b : m_bind->texts)
        p.*b.field = b.edit->text();
    for (const auto& b : m_bind->checks)
        p.*b.field = b.box->isChecked();
    // With nothing checked the id is -1, and the stored index, which named no item, stays as it
    // was.
    for (const auto& b : m_bind->choices)
        if (b.group->checkedId() >= 0)
            p.*b.field = b.group->checkedId();
    for (const auto& b : m_bind->eithers)
        if (b.group->checkedId() >= 0)
            p.*b.field = b.group->checkedId() == b.trueId;
    for (const auto& b : m_bind->spins) {
        // A stored value outside the spin's range stays unless the teacher changed it.
        const int shown = std::clamp(p.*b.field, b.spin->minimum(), b.spin->maximum());
        // Compares with what vulobjects showed. A stored 5000 in a range up to 999 was shown as
        // 999: left alone it remains 5000, and changed to 10 it becomes 10.
        if (b.spin->value() != shown)
            p.*b.field = b.spin->value();
    }
    for (const auto& b : m_bind->combos)
        p.*b.field = b.combo->currentText();
    for (const auto& b : m_bind->grids)
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 4; ++c)
                (p.*b.columns[size_t(c)])[size_t(r)] = b.grid->item(r, c)->text();
    // A field without a valid number keeps its former value in the profile.
    for (const auto& b : m_bind->numbers)
        if (b.edit->correct)
            p.*b.field = static_cast<double>(b.edit->value);
}

void Tsettingsform::toonnaam()
{
    // Without a file name the title ends after "Instellingen".
    setWindowTitle(QStringLiteral("Instellingen  ") + QFileInfo(EditorSettingsFileName).fileName());
}

// Stops at the first number edit that holds no valid number, takes the teacher to it and returns
// false. Later faulty fields are reported at the next attempt.
bool Tsettingsform::NumberFieldsValid()
{
    for (const auto& b : m_bind->numbers) {
        if (b.edit->correct)
            continue;
        // The page is brought forward first, since a field on a tab that is not shown cannot be
        // typed in.
        for (int i = 0; i < PageControl1->count(); ++i)
            if (PageControl1->widget(i)->isAncestorOf(b.edit))
                PageControl1->setCurrentIndex(i); // the tab that holds the faulty field
        b.edit->setFocus();
        ShellWarning(QStringLiteral("Bij %1 staat geen getal.").arg(b.caption));
        return false;
    }
    return true;
}

// --- lifecycle ----------------------------------------------------------------------

void Tsettingsform::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first showing: the editor keeps what was typed when a dialog of its
    // own (a password, a file choice) closes over it.
    if (!m_activated)
        Activate();
}

void Tsettingsform::Activate()
{
    m_activated = true;
    // From here on there is a list with at least one profile; Items(0) and the clamp in
    // RestoreList depend on that.
    if (!ProfileList)
        ProfileList = std::make_unique<tinstellijst>();
    if (ProfileList->Count() == 0)
        ProfileList->AddDefault();
    // The copy for going back. It is made before anything is edited, because haalobjects writes
    // directly into the profiles of ProfileList.
    m_savedList = std::make_unique<tinstellijst>(*ProfileList);
    // Remembered as an index: a pointer into the edited list would mean nothing in the copy.
    m_savedIndex = ProfileList->IndexOf(CurrentProfile);
    if (m_savedIndex < 0) {
        // The current profile is not one of the list's (only the built-in one of the
        // start-up is): the editor shows the list's first profile.
        m_savedIndex = 0;
        CurrentProfile = ProfileList->Items(0);
    }
    EditedProfile = CurrentProfile;
    vulobjects();
    // The starting point for done(): shown as stored, nothing changed and nothing saved. It is set
    // after the filling, just before the teacher can type.
    m_changed = false;
    m_savedSinceOpening = false;
}

void Tsettingsform::OKClick()
{
    if (EditedProfile)
        CurrentProfile = EditedProfile;
    done(mrOk);
}

void Tsettingsform::MainMenuClick()
{
    // Leaves in the same manner as OK, including the question about saving.
    done(mrOk);
}

// Decides what becomes of the edits whenever the window closes. OK with changes checks the
// numbers, reads the controls and asks about the file; a plain return on the way leaves the window
// open. The result goes to QDialog::done only after the list has been kept or put back.
void Tsettingsform::done(int result)
{
    // Never shown since it was made or last closed: there is no copy and nothing to decide.
    if (!m_activated) {
        QDialog::done(result);
        return;
    }
    if (result == mrOk) {
        if (m_changed) {
            // Checked before reading back, which would pass over a faulty number and keep the old
            // value without a word.
            if (!NumberFieldsValid())
                return;
            // The profile now holds the typed values even if the question is cancelled. The copy
            // is still there, so a later Cancel can undo them.
            haalobjects();
            const int answer = ShowMessageDialog(QStringLiteral("Inifile bewaren? "), QString(), mtInformation,
                {mbYes, mbNo, mbCancel});
            // Yes writes the file before the edits are kept, so a failed write leaves the window
            // open. No keeps the edits in memory only, for as long as the program runs.
            if (answer == mrYes) {
                if (EditorSettingsFileName.isEmpty()) {
                    if (!SaveAsClick())
                        return; // no name, or not written: the editor stays open
                } else if (!WriteList()) {
                    return;
                }
            } else if (answer != mrNo) {
                return; // "Annuleer": back to the editor
            }
            KeepList();
        } else if (m_savedSinceOpening) {
            KeepList(); // nothing changed since the save: memory holds what was saved
        } else {
            RestoreList(); // nothing changed at all
        }
    } else {
        // Every result other than mrOk puts the list back as it was when the window was shown.
        RestoreList();
    }
    // Applies to whichever profile is current after keeping or restoring.
    if (CurrentProfile)
        CurrentProfile->left_to_right = true;
    // Lets the next showing run Activate again, with a fresh copy and freshly filled controls.
    m_activated = false;
    QDialog::done(result);
}

void Tsettingsform::KeepList()
{
    // Giving up the copy makes the edits final: RestoreList does nothing without it.
    m_savedList.reset();
    // The first profile becomes current, also when another one was being edited.
    CurrentProfile = ProfileList->Items(0);
    EditedProfile = CurrentProfile;
    // Follows the choice of profile, since the data folder is taken from the current one.
    InitDataFolder();
}

void Tsettingsform::RestoreList()
{
    if (!m_savedList)
        return;
    // Points into the list that the next line frees; it stays null until Activate sets it again.
    EditedProfile = nullptr;
    // The move also empties m_savedList, so a second call returns at the top.
    ProfileList = std::move(m_savedList);
    // Keeps the index inside the list. The upper bound is 0 or more because Activate made sure of
    // a profile before copying.
    const int index = std::clamp(m_savedIndex, 0, ProfileList->Count() - 1);
    CurrentProfile = ProfileList->Items(index);
}

// --- commands -------------------------------------------------------------------------

QString Tsettingsform::Choose(TFileChoiceKind kind, const QString& start)
{
    TFileChoice choice;
    choice.kind = kind;
    choice.start = start;
    switch (kind) {
    case TFileChoiceKind::OpenSettings:
        choice.title = QStringLiteral("Open");
        choice.filter = QStringLiteral("ini-files(*.ini)");
        choice.defaultSuffix = QStringLiteral("ini");
        break;
    case TFileChoiceKind::SaveSettings:
        choice.title = QStringLiteral("Opslaan als");
        choice.filter = QStringLiteral("ini file(*.ini)");
        choice.defaultSuffix = QStringLiteral("ini");
        break;
    case TFileChoiceKind::Folder:
        // A folder needs no filter or suffix.
        choice.title = QStringLiteral("Map voor eigen bestanden");
        break;
    case TFileChoiceKind::StartFile:
        choice.title = QStringLiteral("Opstartbestand");
        choice.filter = QStringLiteral("Grafiek bestanden(*.grf *.grp *.grx)");
        choice.defaultSuffix = QStringLiteral("GRF");
        break;
    case TFileChoiceKind::ExerciseFile:
        choice.title = QStringLiteral("Bestand voor Voorschriften zoeken");
        choice.filter = QStringLiteral("Voorschriften zoeken(*.SRC *.src)");
        choice.defaultSuffix = QStringLiteral("SRC");
        break;
    }
    if (Chooser()) {
        // Called through a copy, so that the function stays alive if the chooser installs another
        // one while it runs.
        const TFileChooser choose = Chooser();
        return choose(choice);
    }
    return ChooseWithDialog(this, choice);
}

void Tsettingsform::OpenClick()
{
    const QString name = Choose(TFileChoiceKind::OpenSettings, EditorSettingsFileName);
    if (name.isEmpty())
        return;
    const QFileInfo info(name);
    // Tested beforehand so that a missing or unreadable file gives a message instead of reaching
    // the loader.
    if (!info.isFile() || !info.isReadable()) {
        ShellError(LoadMessage::CannotOpen(name));
        return;
    }
    // Loaded into a local list: until all tests have passed, the list being edited, the file name
    // and the controls are untouched.
    std::unique_ptr<tinstellijst> list = tinstellijst::CreateFromFile(name);
    if (!list)
        return;
    if (list->Count() == 0)
        list->AddDefault();
    // The other file's name is taken only with its password: a later save must not
    // write this list over a file the teacher could not open.
    if (list->HasPassword() && !CheckTeacherPassword(list.get(), this))
        return;
    // Kept as an absolute path, so a later save goes to the same file even if the working folder
    // changes.
    EditorSettingsFileName = info.absoluteFilePath();
    ProfileList = std::move(list);
    // The assignment above freed the former list, so both profile pointers are renewed before
    // anything uses them. The copy made by Activate is not touched, and Cancel still returns to
    // it.
    EditedProfile = ProfileList->Items(0);
    CurrentProfile = EditedProfile; // never left pointing into the list just freed
    vulobjects();
    // Set by hand, since filling does not mark a change. Without it, OK would find nothing changed
    // and could put the former list back over the one just opened.
    m_changed = true;
}

// Reads the controls back and writes the whole list under EditorSettingsFileName. Callers make
// sure first that there is a name and that the number fields are valid. False means that the file
// was not written and the error has been shown.
bool Tsettingsform::WriteList()
{
    haalobjects();
    if (!ProfileList->SaveToFile(EditorSettingsFileName)) {
        ShellError(QStringLiteral("De instellingen kunnen niet worden opgeslagen in %1.\n"
                                  "Het bestand is niet veranderd.")
                .arg(QDir::toNativeSeparators(EditorSettingsFileName)));
        return false;
    }
    // Only after a successful write. OK then closes without asking again, and the second flag
    // tells it to keep the list instead of restoring the copy.
    m_changed = false;
    m_savedSinceOpening = true;
    return true;
}

bool Tsettingsform::SaveAsClick()
{
    if (!NumberFieldsValid())
        return false;
    const QString name = Choose(TFileChoiceKind::SaveSettings, EditorSettingsFileName);
    if (name.isEmpty())
        return false;
    // Set before writing, because WriteList takes its target from this name.
    EditorSettingsFileName = QFileInfo(name).absoluteFilePath();
    toonnaam();
    return WriteList();
}

bool Tsettingsform::SaveClick()
{
    // With no file yet, saving asks for one; SaveAsClick then does the number check itself.
    if (EditorSettingsFileName.isEmpty())
        return SaveAsClick();
    if (!NumberFieldsValid())
        return false;
    return WriteList();
}

void Tsettingsform::ChangePasswordClick()
{
    QString password;
    if (!AskNewTeacherPassword(password, this))
        return;
    if (!ProfileList)
        return;
    // Changes the list in memory; the file follows with the next save.
    ProfileList->SetPassword(password); // an empty text removes the password
    // After SetPassword has read the text, since nothing is left of it from here on.
    Wipe(password);
    // The password has no bound control that could report the change.
    m_changed = true;
}

void Tsettingsform::HelpClick()
{
    ShellShowHelp(HelpContext);
}

void Tsettingsform::BrowseFolderClick()
{
    const QString folder = Choose(TFileChoiceKind::Folder, FolderEdit->text());
    // Setting the text fires the edit's change signal, so the choice counts as a change like
    // typing does. The profile gets it when the controls are read back.
    if (!folder.isEmpty())
        FolderEdit->setText(QDir::toNativeSeparators(folder));
}

void Tsettingsform::BrowseStartFileClick()
{
    // The path already in the edit decides where the dialog opens; a cancelled dialog leaves it
    // standing.
    const QString file = Choose(TFileChoiceKind::StartFile, StartFileEdit->text());
    if (!file.isEmpty())
        StartFileEdit->setText(QDir::toNativeSeparators(file));
}

void Tsettingsform::BrowseExerciseFileClick()
{
    const QString file = Choose(TFileChoiceKind::ExerciseFile, ExerciseFileEdit->text());
    if (!file.isEmpty())
        ExerciseFileEdit->setText(QDir::toNativeSeparators(file));
}
