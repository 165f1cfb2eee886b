/*
 * Ties the editor pages of a plan item to the fields of the selected tstarter, in both directions.
 * The constructor builds rows on the notebook pages and connects the controls, whose handlers pass
 * small closures to Change, which hands them to the form. FillControls goes the other way and
 * copies an item into the controls, using the fileFields_ list that AddFileField builds up.
 * KindChosen turns the page, stores the new kind and then has the form show the item again. The
 * start buttons build a command from the selected item and run it in the plan's folder. The form's
 * own controls and pages must exist before the constructor runs, because it moves them into its
 * grids.
 */
#include "launcher/itemeditor.h"

#include <climits>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "formula/dialogs.h"
#include "formula/platform.h"
#include "formula/savefile.h"
#include "formula/textcodec.h"
#include "launcher/commandline.h"
#include "launcher/fileedit.h"
#include "launcher/guidesettings.h"
#include "launcher/parttables.h"
#include "launcher/plan.h"
#include "launcher/starterform.h"
#include "launcher/webexercisetrees.h"

namespace {

const QString kOnTopFilter = QStringLiteral("*.rvf|*RVF|*.rtf|*RTF");
const QString kIniFilter = QStringLiteral("*.ini|*.INI");
const QString kLessonsFilter = QStringLiteral("*.les|*.les");

// The program an empty field of this tag opens; empty for the tags that pick none.
QString ProgramOfTag(int tag)
{
    // The paths are read from Guide at each call, so a setting changed while the editor is open
    // counts at the next double click.
    switch (tag) {
    case ftStatistics:
        return Guide.StatisticsProgramPath;
    case ftGraphing:
        return Guide.GraphingProgramPath;
    case ftMindMap:
        return Guide.MindMapProgramPath;
    case ftLessons:
        return Guide.QuestionsMakerPath;
    case ftEditor:
        return Guide.EditorProgramPath;
    default:
        return QString();
    }
}

// Starts a built command in the plan's folder; a missing program starts nothing.
void StartCommand(const TItemCommand& command, const TItemContext& context)
{
    if (!command.program.isEmpty())
        Platform().StartProgram(command.program, command.arguments(), context.folder);
}

// Double clicks on a file field's text do the field's own action instead of browsing.
class TDoubleClickFilter : public QObject {
public:
    // The parent is the file field, so the filter is deleted with the field whose inner edit it
    // watches.
    TDoubleClickFilter(QObject* parent, std::function<void()> action) : QObject(parent), action_(std::move(action)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Other events return false and reach the edit as usual. A double click is swallowed with
        // true, so the edit does not also select a word.
        if (event->type() != QEvent::MouseButtonDblClick)
            return false;
        action_();
        return true;
    }

private:
    std::function<void()> action_;
};

// A page of the kinds' notebook as a captioned group with a grid of rows; the controls
// the window already put on the page are taken out of its plain column.
QGridLayout* PageGrid(QWidget* page, const QString& caption)
{
    // Needs a page that already has a QVBoxLayout, as the cast is unchecked. The box goes in at
    // position 0, above whatever the page still holds, and the stretch at the end keeps it all at
    // the top. Column 1 takes the spare width, so the edits grow and the captions do not.
    auto* box = new QGroupBox(caption, page);
    auto* grid = new QGridLayout(box);
    grid->setColumnStretch(1, 1);
    auto* column = static_cast<QVBoxLayout*>(page->layout());
    column->insertWidget(0, box);
    column->addStretch(1);
    return grid;
}

// Leaves the old layout first so that the widget is managed by one layout only; addWidget then
// makes the grid's group box its parent.
void MoveInto(QGridLayout* grid, QWidget* w, int row, int column, int columnSpan = 1)
{
    if (QLayout* old = w->parentWidget() ? w->parentWidget()->layout() : nullptr)
        old->removeWidget(w);
    grid->addWidget(w, row, column, 1, columnSpan);
}

// The first row of a part box whose value is number; -1 when none has it.
int PartRow(const QComboBox* box, int number)
{
    // A row without data reads as 0 here, so it would match part number 0.
    for (int r = 0; r < box->count(); ++r)
        if (box->itemData(r).toInt() == number)
            return r;
    return -1;
}

// -1 clears the box; the change signal then carries row -1, which the handlers in the constructor
// skip, so nothing is stored. A number without a row leaves the box alone, and the item keeps that
// number.
void ShowPart(QComboBox* box, int number)
{
    if (number == -1) {
        box->setCurrentIndex(-1);
        return;
    }
    const int row = PartRow(box, number);
    if (row >= 0)
        box->setCurrentIndex(row);
}

} // namespace

// A filled field opens its file through the platform; an empty one starts the program of its tag
// without arguments. The result tells whether something was started, and is false when there was
// nothing to start.
bool ItemFileDoubleClick(const QString& name, int tag, const tstartplanning* plan)
{
    if (tag == ftNoDoubleClick)
        return false;
    const TItemContext context = ItemContextOf(plan);
    QString file;
    bool isProgram = false;
    if (name.isEmpty()) {
        file = ProgramOfTag(tag);
        isProgram = !file.isEmpty();
    } else {
        file = ExpandLocalPath(name, context.folder);
    }
    // isFile also refuses folders, so a folder name ends up in the same place as a missing file.
    if (!file.isEmpty() && QFileInfo(file).isFile()) {
        if (isProgram)
            return Platform().StartProgram(file, {}, context.folder);
        return Platform().OpenUrl(QUrl::fromLocalFile(file));
    }
    // Reached in two ways: an empty field without a usable question maker, and a filled field
    // whose lessons file is not there. In both cases the old editor starts without a file.
    if (tag == ftLessons) {
        // Without a question maker the old lessons editor beside the launcher may do.
        const QString fallback = ExpandProgramPath(QStringLiteral("Morvek.exe"), LauncherFolder());
        if (QFileInfo(fallback).isFile())
            return Platform().StartProgram(fallback, {}, context.folder);
    }
    return false;
}

// Each line gets its own CR LF, the last one too, so lines "a" and "b" become six bytes. An empty
// list writes an empty file. ParameterFileClick turns a false result into a message.
bool WriteParameterFile(const tstarter& item, const QString& path)
{
    QStringList lines;
    BuildParameterList(item, lines);
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return SaveBytesAtomically(path, ToWin1252(text));
}

TItemEditor::TItemEditor(TstarterForm& form) : QObject(&form), form_(form)
{
    // The pk constants serve as page numbers, so Notebook2 must hold a page at each index used
    // below, in that order.
    QStackedWidget* pages = form.Notebook2;
    auto page = [pages](int i) { return pages->widget(i); };

    // 1: the statistics program.
    {
        QGridLayout* g = PageGrid(page(pkStatistics), QStringLiteral("LADRIX"));
        g->addWidget(new QLabel(QStringLiteral("Starten met onderdeel")), 0, 0);
        // Spans columns 1 and 2, because the file rows below it put their "..." buttons in column
        // 2.
        MoveInto(g, form.ComboBox2, 0, 1, 2);
        StatisticsFileEdit = AddFileField(page(pkStatistics), QStringLiteral("Naam bestand"), &tstarter::StatisticsFile,
            ftStatistics, StatisticsDocumentFilter, &StatisticsFileButton);
        StatisticsIniEdit = AddFileField(page(pkStatistics), QStringLiteral("Inifile"), &tstarter::StatisticsIniFile,
            ftNoDoubleClick, kIniFilter, &StatisticsIniButton);
        StatisticsOnTop1Edit = AddFileField(page(pkStatistics), QStringLiteral("Ontop RVF-bestand"),
            &tstarter::StatisticsOnTopFile1, ftEditor, kOnTopFilter, &StatisticsOnTop1Button);
        StatisticsOnTop2Edit = AddFileField(page(pkStatistics), QStringLiteral("Ontop RVF-bestand"),
            &tstarter::StatisticsOnTopFile2, ftSecondOnTop, kOnTopFilter, &StatisticsOnTop2Button);
        StatisticsLessonsEdit = AddFileField(page(pkStatistics), QStringLiteral("Ontop Lessen bestand"),
            &tstarter::StatisticsLessonsFile, ftLessons, kLessonsFilter, &StatisticsLessonsButton);
        MoveInto(g, form.SurveyCheckBox, g->rowCount(), 1);
        // The five buttons carry the same "..." caption, so only these hints tell the user that
        // they start programs, and which.
        StatisticsFileButton->setToolTip(QStringLiteral("Item starten zoals een leerling het ziet"));
        StatisticsIniButton->setToolTip(QStringLiteral("LADRIX starten met het hoofdmenu"));
        StatisticsOnTop1Button->setToolTip(QStringLiteral("Ontop tekst bewerken"));
        StatisticsOnTop2Button->setToolTip(QStringLiteral("Ontop tekst bewerken"));
        StatisticsLessonsButton->setToolTip(QStringLiteral("Lessen bestand bewerken"));
        connect(StatisticsFileButton, &QPushButton::clicked, this, &TItemEditor::StartItemClick);
        connect(StatisticsIniButton, &QPushButton::clicked, this, &TItemEditor::StartMainMenuClick);
        connect(StatisticsOnTop1Button, &QPushButton::clicked, this, [this] { EditOnTopClick(1); });
        connect(StatisticsOnTop2Button, &QPushButton::clicked, this, [this] { EditOnTopClick(2); });
        connect(StatisticsLessonsButton, &QPushButton::clicked, this, &TItemEditor::StartQuestionMakerClick);
    }
    // 2: the graphing program.
    {
        QGridLayout* g = PageGrid(page(pkGraphing), QStringLiteral("Plotmira"));
        g->addWidget(new QLabel(QStringLiteral("Starten met onderdeel")), 0, 0);
        MoveInto(g, form.ComboBox1, 0, 1, 2);
        GraphingFileEdit = AddFileField(page(pkGraphing), QStringLiteral("Naam bestand"), &tstarter::GraphingFile,
            ftGraphing, GraphingDocumentFilter);
        GraphingIniEdit = AddFileField(page(pkGraphing), QStringLiteral("Inifile"), &tstarter::GraphingIniFile,
            ftNoDoubleClick, kIniFilter);
        GraphingOnTop1Edit = AddFileField(page(pkGraphing), QStringLiteral("Ontop RVF-bestand"),
            &tstarter::GraphingOnTopFile1, ftEditor, kOnTopFilter);
        GraphingOnTop2Edit = AddFileField(page(pkGraphing), QStringLiteral("Ontop RVF-bestand"),
            &tstarter::GraphingOnTopFile2, ftSecondOnTopGraphing, kOnTopFilter);
        GraphingLessonsEdit = AddFileField(page(pkGraphing), QStringLiteral("Ontop Lessen bestand"),
            &tstarter::GraphingLessonsFile, ftLessons, kLessonsFilter);
        Button6 = new QPushButton(QStringLiteral("TQGRF"));
        // rowCount() is asked after the fields have been added, which puts the button below the
        // last of them.
        g->addWidget(Button6, g->rowCount(), 1, Qt::AlignLeft);
        connect(Button6, &QPushButton::clicked, this, &TItemEditor::ParameterFileClick);
    }
    // 3 to 8: one or two file fields each.
    {
        QGridLayout* g = PageGrid(page(pkAssociation), QStringLiteral("Associaties (Word, Excel etc.)"));
        g->addWidget(new QLabel(QStringLiteral("Programma opstarten via bestand")), 0, 0, 1, 2);
        // ftKeepName has no program in ProgramOfTag: a double click opens a named file, but on an
        // empty field it does nothing.
        AssociationEdit = AddFileField(page(pkAssociation), QStringLiteral("Naam bestand"), &tstarter::AssociationFile,
            ftKeepName, QString());
    }
    // The returned grid is not needed here, as AddFileField finds it again through the page. The
    // call itself must still come first.
    PageGrid(page(pkPictureSound), QStringLiteral("Beeld en geluid"));
    MediaEdit = AddFileField(page(pkPictureSound), QStringLiteral("Naam bestand"), &tstarter::MediaFile,
        ftNoDoubleClick, QString());
    PageGrid(page(pkExtraProgram), QStringLiteral("Starten Extra programma"));
    ExtraProgramEdit = AddFileField(page(pkExtraProgram), QStringLiteral("Naam Programma"), &tstarter::ExtraProgram,
        ftNoDoubleClick, QString());
    ExtraProgramFileEdit = AddFileField(page(pkExtraProgram), QStringLiteral("Naam bestand"),
        &tstarter::ExtraProgramFile, ftNoDoubleClick, QString());
    PageGrid(page(pkPlan), QStringLiteral("Brivanto"));
    PlanFileEdit = AddFileField(page(pkPlan), QStringLiteral("Naam bestand"), &tstarter::PlanFile, ftNoDoubleClick,
        QStringLiteral("Brivanto(*.BRV)|*.BRV"));
    PageGrid(page(pkMindMap), QStringLiteral("HALBRUN"));
    MindMapFileEdit = AddFileField(page(pkMindMap), QStringLiteral("Naam bestand"), &tstarter::MindMapFile, ftMindMap,
        QStringLiteral("Mindmap(*.brm)|*.brm"));
    MindMapOnTopEdit = AddFileField(page(pkMindMap), QStringLiteral("Ontop RVF-bestand"), &tstarter::MindMapOnTopFile,
        ftEditor, kOnTopFilter);
    PageGrid(page(pkLessons), QStringLiteral("Lessen"));
    LessonsFileEdit = AddFileField(page(pkLessons), QStringLiteral("Naam bestand"), &tstarter::LessonsFile, ftLessons,
        QStringLiteral("Vragen(*.les)|*.les"));
    // 9: the map program.
    {
        QGridLayout* g = PageGrid(page(pkMap), QStringLiteral("Kaart"));
        MapFileEdit = AddFileField(page(pkMap), QStringLiteral("Naam bestand"), &tstarter::MapFile, ftKeepName,
            QStringLiteral("Kaart(*.map)|*.map"));
        MapOnTopEdit = AddFileField(page(pkMap), QStringLiteral("Ontop RVF-bestand"), &tstarter::MapOnTopFile, ftEditor,
            kOnTopFilter);
        int row = g->rowCount();
        g->addWidget(new QLabel(QStringLiteral("Nummer Kaart")), row, 0);
        // A spin box runs from 0 to 99 by default and clamps what it is given, so map number 250
        // would show as 99.
        form.SpinEdit1->setRange(INT_MIN, INT_MAX);
        MoveInto(g, form.SpinEdit1, row++, 1);
        g->addWidget(new QLabel(QStringLiteral("Niveau kaart")), row, 0);
        MoveInto(g, form.ComboBox3, row++, 1);
        g->addWidget(new QLabel(QStringLiteral("Opkomen met")), row, 0);
        ShowModeBox = new QComboBox;
        // The position in this list is the stored MapShowMode: 0 is "Lege kaart", 3 is "Tabel en
        // Kaart", 5 is "Lijst". Reordering the texts would change what existing plans mean.
        ShowModeBox->addItems({QStringLiteral("Lege kaart"), QStringLiteral("Kaart"), QStringLiteral("Tabel"),
            QStringLiteral("Tabel en Kaart"), QStringLiteral("Data"), QStringLiteral("Lijst")});
        g->addWidget(ShowModeBox, row, 1);
        // Connected after the texts are added, since filling an empty box selects row 0 and would
        // signal that as a change. An unknown mode such as 9 leaves the box without a selection;
        // the -1 is skipped and the item keeps its 9.
        connect(ShowModeBox, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (index >= 0)
                Change([index](tstarter& i) { i.MapShowMode = index; });
        });
    }
    // 10 to 12: the web-exercise trees.
    auto webPage = [&](int kind, const QString& caption, TWebService service, QLabel*& path,
                       TWebExerciseTree*& tree, qint32 tstarter::*field) {
        // path and tree refer to the member pointers, so they are set here for later use by
        // FillControls. The label is made first because the tree takes it. Below the starting row
        // come the path and then the tree; the starting row itself is filled only for Algebrakit,
        // by its radio group.
        QGridLayout* g = PageGrid(page(kind), caption);
        const int row = g->rowCount();
        path = new QLabel;
        tree = new TWebExerciseTree(service, path);
        if (kind == pkAlgebrakit)
            MoveInto(g, form.RadioGroup1, row, 0, 2);
        g->addWidget(path, row + 1, 0, 1, 2);
        g->addWidget(tree, row + 2, 0, 1, 2);
        // field is captured by value, because the handler outlives the constructor call in which
        // it is a local.
        tree->SetChangeHandler([this, field](int index) { Change([field, index](tstarter& i) { i.*field = index; }); });
    };
    webPage(pkMath4All, QStringLiteral("Math4All"), TWebService::Math4All, Math4AllPath, TreeView4,
        &tstarter::Math4AllNode);
    webPage(pkAlgebrakit, QStringLiteral("Algebrakit"), TWebService::Algebrakit, AlgebrakitPath, TreeView3,
        &tstarter::AlgebrakitNode);
    webPage(pkMathunited, QStringLiteral("Mathunited"), TWebService::Mathunited, MathunitedPath, TreeView5,
        &tstarter::MathunitedNode);
    form.RadioGroup1->setTitle(QString());

    // The on-top position; -1 is "not passed".
    form.OnTopGroup->setTitle(QStringLiteral("Positie ontop tekst in %"));
    auto* onTop = new QGridLayout(form.OnTopGroup);
    struct TSpin {
        QSpinBox** box;
        const char* caption;
        qint32 tstarter::*field;
    };
    // The box numbers do not follow the reading order: box 3 is the top and box 2 the width.
    // FillControls uses the same pairing, so a change here must be made there as well.
    const TSpin spins[] = {{&LMDSpinEdit1, "Links", &tstarter::OnTopLeft}, {&LMDSpinEdit3, "Boven", &tstarter::OnTopTop},
        {&LMDSpinEdit2, "Breedte", &tstarter::OnTopWidth}, {&LMDSpinEdit4, "Hoogte", &tstarter::OnTopHeight}};
    int n = 0;
    for (const TSpin& s : spins) {
        auto* box = new QSpinBox(form.OnTopGroup);
        // The minimum must be -1: with the default of 0 the box would clamp "not passed" to
        // position 0.
        box->setRange(-1, 9999);
        *s.box = box;
        // Two by two: left and top, width and height.
        onTop->addWidget(new QLabel(QString::fromUtf8(s.caption), form.OnTopGroup), n / 2, (n % 2) * 2);
        // Boxes go in columns 1 and 3, right of their captions. For n = 2, the width, that is row
        // 1, column 1; for n = 3, the height, row 1, column 3.
        onTop->addWidget(box, n / 2, (n % 2) * 2 + 1);
        ++n;
        // Copied because spins is a local array and s ends with the loop, while the handler lives
        // on.
        const auto field = s.field;
        connect(box, &QSpinBox::valueChanged, this,
            [this, field](int value) { Change([field, value](tstarter& i) { i.*field = value; }); });
    }
    LMDCheckBox1 = new QCheckBox(QStringLiteral("Toon"), form.OnTopGroup);
    onTop->addWidget(LMDCheckBox1, 0, 4);
    connect(LMDCheckBox1, &QCheckBox::toggled, this,
        [this](bool on) { Change([on](tstarter& i) { i.ShowOnTopText = on ? 1 : 0; }); });

    // Long part captions must not widen the editor beyond a small screen.
    for (QComboBox* b : {form.ComboBox1, form.ComboBox2, form.ComboBox4}) {
        b->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        b->setMinimumContentsLength(14);
    }
    // The part boxes store the number of the chosen row.
    for (auto [box, field] : {std::pair{form.ComboBox1, &tstarter::GraphingPart},
             std::pair{form.ComboBox2, &tstarter::StatisticsPart}}) {
        // Plain copies, since C++17 lambdas cannot capture structured bindings. The row check
        // matters: itemData(-1) reads as 0, so clearing a box would otherwise store part 0, the
        // value StartMainMenuClick uses for the main menu.
        QComboBox* b = box;
        const auto f = field;
        connect(b, &QComboBox::currentIndexChanged, this, [this, b, f](int row) {
            if (row >= 0)
                Change([b, f, row](tstarter& i) { i.*f = b->itemData(row).toInt(); });
        });
    }
    connect(form.ComboBox4, &QComboBox::currentIndexChanged, this, &TItemEditor::KindChosen);
}

// Adds one row to the page and links it both ways: the text handler writes into field, and the
// entry in fileFields_ lets FillControls read it back. With dots given, the caller gets a "..."
// button and connects it itself.
FileEdit* TItemEditor::AddFileField(QWidget* page, const QString& caption, QString tstarter::*field, int tag,
    const QString& filter, QPushButton** dots)
{
    // PageGrid must have run for this page: the lookup finds its group box, and without one this
    // would go through a null pointer.
    auto* grid = static_cast<QGridLayout*>(page->findChild<QGroupBox*>()->layout());
    // The first row past those in use. An empty grid already counts one row, so on a page without
    // a heading the first field lands in row 1.
    const int row = grid->rowCount();
    auto* edit = new FileEdit;
    edit->setFilter(filter);
    grid->addWidget(new QLabel(caption), row, 0);
    grid->addWidget(edit, row, 1);
    if (dots) {
        *dots = new QPushButton(QStringLiteral("..."));
        (*dots)->setFixedWidth(28);
        grid->addWidget(*dots, row, 2);
    }
    fileFields_.emplace_back(edit, field);
    // textChanged fires for text set from code as well as for typed text.
    connect(edit->edit(), &QLineEdit::textChanged, this,
        [this, field](const QString& text) { Change([field, text](tstarter& i) { i.*field = text; }); });
    // Without a filter the edit keeps its usual double click, which selects a word. CurrentPlan is
    // read at the click, not here, so the field follows a newly opened plan.
    if (tag != ftNoDoubleClick)
        edit->edit()->installEventFilter(new TDoubleClickFilter(edit, [edit, tag] {
            ItemFileDoubleClick(edit->fileName(), tag, CurrentPlan);
        }));
    return edit;
}

// The value handlers store through this call. They pass a closure with the field and the new value
// instead of writing themselves, so it is the form that supplies the item.
void TItemEditor::Change(const std::function<void(tstarter&)>& change)
{
    form_.ItemControlChanged(change);
}

void TItemEditor::KindChosen(int row)
{
    // While the form fills its controls, a changed row is not the user's choice and must not
    // overwrite the item's kind. Row -1 means that nothing is selected.
    if (form_.FillingControls || row < 0)
        return;
    // Comes before the page and the item's Kind change, so it still finds the old ones.
    form_.afsluitenstarter();
    // The last row always stands for the end kind, whatever number it carries, so a row added to
    // the box must go before it.
    const bool end = row == form_.ComboBox4->count() - 1;
    const int kind = form_.ComboBox4->itemData(row).toInt();
    // Only the page is clamped; the item gets the kind as it is. With 13 pages, kind 20 would show
    // page 12. The notebook needs at least one page, as std::clamp does not allow an upper bound
    // below the lower one.
    form_.Notebook2->setCurrentIndex(std::clamp(kind, 0, form_.Notebook2->count() - 1));
    if (tstarter* item = form_.SelectedItem()) {
        item->Kind = end ? qint32(pkEnd) : kind;
        form_.SetModified();
        // Last, so that it finds the new Kind already in the item.
        form_.toonstarter();
    }
}

// The pages that have an on-top text field of their own. A new page with such a field has to be
// added here to show the position group.
bool TItemEditor::ShowsOnTopGroup(int page)
{
    return page == pkStatistics || page == pkGraphing || page == pkMindMap || page == pkMap;
}

// The current page decides about the on-top group, so the notebook must already be on the item's
// page. The other controls are filled for all kinds, not only the visible one.
void TItemEditor::FillControls(const tstarter& item)
{
    const bool onTop = ShowsOnTopGroup(form_.Notebook2->currentIndex());
    form_.OnTopGroup->setVisible(onTop);
    if (onTop) {
        LMDSpinEdit1->setValue(item.OnTopLeft);
        LMDSpinEdit3->setValue(item.OnTopTop);
        LMDSpinEdit2->setValue(item.OnTopWidth);
        LMDSpinEdit4->setValue(item.OnTopHeight);
        LMDCheckBox1->setChecked(item.ShowOnTopText != 0);
    }
    for (auto& [edit, field] : fileFields_)
        edit->setFileName(item.*field);
    TreeView3->SelectStoredNode(item.AlgebrakitNode);
    TreeView4->SelectStoredNode(item.Math4AllNode);
    TreeView5->SelectStoredNode(item.MathunitedNode);
    // A mode without a button gives null, and then no button may stay checked.
    if (QAbstractButton* b = form_.RadioGroup1Buttons->button(item.AlgebrakitMode)) {
        b->setChecked(true);
    } else if (QAbstractButton* checked = form_.RadioGroup1Buttons->checkedButton()) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is off just for
        // that step.
        form_.RadioGroup1Buttons->setExclusive(false);
        checked->setChecked(false);
        form_.RadioGroup1Buttons->setExclusive(true);
    }
    ShowModeBox->setCurrentIndex(item.MapShowMode);
    form_.ComboBox3->setCurrentIndex(item.MapLevel);
    form_.SpinEdit1->setValue(item.MapNumber);
    // The part boxes go through ShowPart because they store numbers from the row data; ComboBox3
    // and ShowModeBox store the row itself.
    ShowPart(form_.ComboBox2, item.StatisticsPart);
    // Reversed: the box is checked when UseStatistics is 0.
    form_.SurveyCheckBox->setChecked(item.UseStatistics == 0);
    ShowPart(form_.ComboBox1, item.GraphingPart);
}

void TItemEditor::StartItemClick()
{
    if (const tstarter* item = form_.SelectedItem())
        StartItemProgram(*item, ItemContextOf(CurrentPlan));
}

void TItemEditor::StartMainMenuClick()
{
    tstarter* item = form_.SelectedItem();
    if (!item)
        return;
    const qint32 part = item->StatisticsPart;
    // Part 0 is set just for the start and put back right after it. This bypasses Change, so the
    // plan is not marked as modified and the part box stays as it is. An early return added in
    // between would leave the item at 0.
    item->StatisticsPart = 0;
    StartItemProgram(*item, ItemContextOf(CurrentPlan));
    item->StatisticsPart = part;
}

void TItemEditor::EditOnTopClick(int which)
{
    if (const tstarter* item = form_.SelectedItem()) {
        const TItemContext context = ItemContextOf(CurrentPlan);
        // which is 1 or 2, for the first or second on-top text. A command without a program is
        // dropped by StartCommand.
        StartCommand(BuildEditorCommand(*item, which, context), context);
    }
}

void TItemEditor::StartQuestionMakerClick()
{
    const tstarter* item = form_.SelectedItem();
    if (!item)
        return;
    const TItemContext context = ItemContextOf(CurrentPlan);
    TItemCommand command;
    // Unlike a double click on the lessons field, this has no fallback to the old lessons editor:
    // with an empty path nothing starts.
    command.program = Guide.QuestionsMakerPath;
    command.pieces << ResolveFilePath(item->StatisticsLessonsFile, context);
    StartCommand(command, context);
}

void TItemEditor::ParameterFileClick()
{
    tstarter* item = form_.SelectedItem();
    if (!item)
        return;
    // A set chooseParameterFile replaces the save dialog. Both start from the item's present file
    // name, and an empty answer means cancelled.
    QString chosen = chooseParameterFile
        ? chooseParameterFile(item->GraphingParameterFile)
        : AskSaveFileName(&form_, QStringLiteral("Opslaan"), item->GraphingParameterFile,
              QStringLiteral("*.tqgrf|*.tqgrf"));
    if (chosen.isEmpty())
        return;
    // "grafiek" becomes "grafiek.tqgrf", while "grafiek.txt" keeps its own extension.
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".tqgrf");
    // Choosing the same name again does not mark the plan as modified, yet the file is still
    // written below. The name is stored before the writing, so it stays in the item when that
    // fails.
    if (chosen != item->GraphingParameterFile) {
        item->GraphingParameterFile = chosen;
        form_.SetModified();
    }
    if (!WriteParameterFile(*item, chosen))
        ShowMessageDialog(QStringLiteral("Het bestand %1 kan niet worden bewaard.").arg(chosen), QString(), mtError,
            {mbOK});
}

std::vector<QWidget*> TItemEditor::FileRightControls() const
{
    // Holds controls of the form as well as those made in the constructor. They remain owned by
    // their parent widgets; the caller must not delete them.
    return {form_.ComboBox4, form_.ComboBox2, form_.ComboBox1, StatisticsFileEdit, StatisticsIniEdit,
        StatisticsOnTop1Edit, GraphingFileEdit, GraphingIniEdit, GraphingOnTop1Edit, AssociationEdit, MediaEdit,
        ExtraProgramEdit, ExtraProgramFileEdit, PlanFileEdit, MindMapFileEdit, MindMapOnTopEdit, LessonsFileEdit,
        MapFileEdit, MapOnTopEdit, form_.SpinEdit1, ShowModeBox, form_.ComboBox3, LMDSpinEdit1, LMDSpinEdit3,
        LMDSpinEdit2, LMDSpinEdit4, LMDCheckBox1};
}
