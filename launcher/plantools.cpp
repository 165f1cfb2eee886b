/*
 * Runs the tools that work on a whole plan: testing it for missing files and programs, making its
 * paths relative, rewriting them in bulk and setting its files read-only. The tools that get a
 * host let it store the edited item before they go through the plan, so that pending input takes
 * part; the two that rewrite paths then ask it to show the selected item again. The dialogs only
 * gather choices, while ApplyRelativePaths and AdaptPaths change the items. Dialogs are run
 * through one replaceable runner.
 */
#include "launcher/plantools.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "formula/dialogs.h"
#include "formula/painting.h"
#include "launcher/checkresults.h"
#include "launcher/guidesettings.h"
#include "launcher/plan.h"
#include "launcher/planfields.h"
#include "launcher/planpaths.h"

namespace {

// The runner lives in a function-local static, created on first use and empty until
// SetToolDialogRunner fills it.
TToolDialogRunner& Runner()
{
    static TToolDialogRunner runner;
    return runner;
}

// Hooks are optional: an empty std::function would throw when called, so it is skipped.
void Call(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

// Goes depth first, an item before its children. A visit must not add or remove siblings of its
// item, because the loop over the parent's Children is still running.
void ForEachItem(tstarter& item, const std::function<void(tstarter&)>& visit)
{
    visit(item);
    for (tstarter* child : item.Children)
        ForEachItem(*child, visit);
}

// Every item of the plan below its invisible root, top-level items in order.
void ForEachPlanItem(tstartplanning& plan, const std::function<void(tstarter&)>& visit)
{
    if (plan.Root)
        for (tstarter* top : plan.Root->Children)
            ForEachItem(*top, visit);
}

void PlainMessage(const QString& text)
{
    ShowMessageDialog(text, QString(), mtCustom, {mbOK});
}

QPushButton* Button(QWidget* parent, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    return b;
}

} // namespace

// The swap leaves the previous runner in the parameter, which is returned so that a caller can put
// it back later. Setting an empty runner brings back the normal exec().
TToolDialogRunner SetToolDialogRunner(TToolDialogRunner runner)
{
    std::swap(Runner(), runner);
    return runner;
}

int RunToolDialog(QDialog* dialog)
{
    return Runner() ? Runner()(dialog) : dialog->exec();
}

QStringList MissingProgramLines(const TProgramUse& uses)
{
    struct TRow {
        bool used;
        const QString& path;
        const QString& setting;
        const char* unknown;
    };
    // The rows refer to the strings in Guide instead of copying them, and their order is the order
    // of the report. An empty path gives the row's own text; a path that is filled in but does not
    // exist is reported by its setting, as written by the user.
    const TRow rows[] = {
        {uses.Statistics, Guide.StatisticsProgramPath, Guide.StatisticsProgramSetting, "Pad  naar ladrix is onbekend"},
        {uses.Survey, Guide.SurveyProgramPath, Guide.SurveyProgramSetting, "Pad  naar FENNOW is onbekend"},
        {uses.Graphing, Guide.GraphingProgramPath, Guide.GraphingProgramSetting, "Pad naar Plotmira ontbreekt"},
        {uses.MindMap, Guide.MindMapProgramPath, Guide.MindMapProgramSetting, "Pad naar Mindmap ontbreekt"},
        {uses.MapProgram, Guide.MapProgramPath, Guide.MapProgramSetting, "Pad naar TORMISH ontbreekt"},
    };
    QStringList lines;
    for (const TRow& r : rows) {
        if (!r.used)
            continue;
        if (r.path.isEmpty())
            lines << QString::fromLatin1(r.unknown);
        else if (!QFileInfo::exists(r.path))
            lines << QStringLiteral("Programma %1 onbekend").arg(r.setting);
    }
    return lines;
}

QStringList PlanTestReport(tstartplanning& plan)
{
    QStringList lines, visited;
    TProgramUse uses; // fresh for every test: a previous plan's programs do not count
    // This call has to come before MissingProgramLines, which reports only on programs marked in
    // uses.
    CollectMissingFiles(plan, lines, visited, uses);
    lines << MissingProgramLines(uses);
    // The count is taken before the heading goes in: three problems give a heading with 3 and a
    // list of four lines. A plan without problems gives an empty list, which RunPlanTest relies
    // on.
    if (!lines.isEmpty())
        lines.prepend(QStringLiteral("De volgende %1 fouten zijn geconstateerd").arg(lines.size()));
    return lines;
}

bool RunPlanTest(tstartplanning& plan, TPlanTestCaller caller, TPlanToolsHost& host)
{
    host.TestFoundProblems = false;
    Call(host.storeEditedItem);
    const QStringList report = PlanTestReport(plan);
    if (!report.isEmpty()) {
        // Without a results window from the host a temporary one is made. The unique_ptr destroys
        // it at the end of this block, which also takes it off its Qt parent, so it is not deleted
        // twice.
        std::unique_ptr<TForm5> own;
        TForm5* window = host.results;
        if (!window) {
            own = std::make_unique<TForm5>(host.parent);
            window = own.get();
        }
        window->Memo1->clear();
        window->Memo1->setPlainText(report.join(QLatin1Char('\n')));
        RunToolDialog(window);
        // Set after the window has closed; until then the host still reads false.
        host.TestFoundProblems = true;
    } else if (caller == TPlanTestCaller::Command) {
        ShowMessageDialog(QStringLiteral("Geen fouten gevonden"), QString(), mtInformation, {mbOK});
    }
    return host.TestFoundProblems;
}

// ---- relative paths ----

TForm6::TForm6(QWidget* parent) : QDialog(parent)
{
    // The widgets get this dialog as parent and are deleted with it. The dialog changes no plan
    // itself: RunRelativePaths reads the check boxes once it has been accepted.
    setWindowTitle(QStringLiteral("Relatieve paden"));
    auto* layout = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QStringLiteral("Relatieve paden worden gegeven op basis van de map waarin de brivanto staat.\n"
                                       "Relatieve paden maken het gemakkelijker om een brivanto te verplaatsen."));
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Base, ColorFromTColor(0x00C6FFFF));
    Memo1->setPalette(palette);
    Memo1->setFixedHeight(Memo1->fontMetrics().lineSpacing() * 6);
    layout->addWidget(Memo1);
    CheckBox1 = new QCheckBox(QStringLiteral("Namen bestanden"), this);
    CheckBox2 = new QCheckBox(QStringLiteral("Namen inifiles"), this);
    CheckBox3 = new QCheckBox(QStringLiteral("Naam extra programma"), this);
    CheckBox4 = new QCheckBox(QStringLiteral("Plek basis software"), this);
    CheckBox5 = new QCheckBox(QStringLiteral("Nieuwe Bestanden relatief bewaren"), this);
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5})
        layout->addWidget(box);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    CancelBtn = Button(this, QStringLiteral("Cancel"));
    HelpBtn = Button(this, QStringLiteral("&Help"));
    for (QPushButton* b : {OKBtn, CancelBtn, HelpBtn})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The height is asked for last, when the layout holds all its widgets.
    resize(520, sizeHint().height());
}

// Marks the plan as modified even when no path turns out to change, since the choice for new files
// is stored in it as well. The order matters in the second half: settings are rewritten, saved,
// and then the paths in use are restored.
void ApplyRelativePaths(tstartplanning& plan, const TRelativeChoices& choices)
{
    plan.Modified = 1;
    plan.RelativePaths = choices.relativeNew ? 1 : 0;
    Guide.SavePathsRelative = choices.relativeNew;
    ForEachPlanItem(plan, [&](tstarter& item) {
        MakePathsRelative(item, plan, choices.documents, choices.iniFiles, choices.extraProgram);
    });
    if (!choices.baseSoftware)
        return;
    // The settings as written are taken against the launcher's own program file; the
    // paths in use stay as they are until the settings are read again.
    const QString launcher = LauncherFolder() + QStringLiteral("kavendo");
    // MakeRelativePath uses the folder of its first argument, hence the program name behind
    // LauncherFolder(). With launcher "/opt/tools/kavendo" the setting "/opt/stat/run" becomes
    // "../stat/run". Settings that are already relative are left alone.
    for (QString* setting : {&Guide.StatisticsProgramSetting, &Guide.GraphingProgramSetting,
             &Guide.EditorProgramSetting, &Guide.QuestionsMakerSetting, &Guide.LessonsPlayerSetting,
             &Guide.MindMapProgramSetting, &Guide.MapProgramSetting})
        if (IsAbsolutePath(*setting))
            *setting = MakeRelativePath(launcher, *setting);
    // Copied before saving, so that the program paths can be put back whatever SaveGuideSettings
    // does to them. Other members of Guide keep the values they have after the save.
    const TGuideSettings inUse = Guide;
    SaveGuideSettings();
    for (auto path : {&TGuideSettings::GraphingProgramPath, &TGuideSettings::EditorProgramPath,
             &TGuideSettings::QuestionsMakerPath, &TGuideSettings::StatisticsProgramPath,
             &TGuideSettings::MindMapProgramPath, &TGuideSettings::MapProgramPath,
             &TGuideSettings::LessonsPlayerPath, &TGuideSettings::SurveyProgramPath})
        Guide.*path = inUse.*path;
}

void RunRelativePaths(tstartplanning& plan, TForm6& dialog, TPlanToolsHost& host)
{
    // Relative paths are taken from the folder of the plan, and a plan without a file name has
    // none.
    if (plan.FileName.isEmpty()) {
        ShowMessageDialog(QStringLiteral("Bewaar het bestand eerst op schijf"), QString(), mtWarning, {mbOK});
        return;
    }
    Call(host.storeEditedItem);
    dialog.CheckBox5->setChecked(plan.RelativePaths != 0);
    if (RunToolDialog(&dialog) != QDialog::Accepted)
        return;
    // The values are matched by position, so they must follow the member order of
    // TRelativeChoices; two swapped boxes would still compile.
    ApplyRelativePaths(plan, {dialog.CheckBox1->isChecked(), dialog.CheckBox2->isChecked(),
                                 dialog.CheckBox3->isChecked(), dialog.CheckBox4->isChecked(),
                                 dialog.CheckBox5->isChecked()});
    Call(host.showSelectedItem);
}

// ---- path adaption ----

TadaptForm::TadaptForm(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Aanpassen paden dit kavendo"));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Onderstaande tekst wordt aan alle paden toegevoegd of verwijderd"), this);
    layout->addWidget(Label1);
    Edit1 = new QLineEdit(this);
    layout->addWidget(Edit1);
    auto* row = new QHBoxLayout;
    // Each button stores its operation before accept() ends the dialog, so the caller finds it
    // set. The click handler captures the operation by value, because the locals of this
    // constructor are gone by the time of a click.
    const auto add = [&](const QString& caption, TAdaptOperation operation) {
        QPushButton* b = Button(this, caption);
        // Leaves room for captions of two lines.
        b->setMinimumHeight(b->fontMetrics().lineSpacing() * 2 + 12);
        row->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, operation] {
            Operation = operation;
            accept();
        });
        return b;
    };
    Button1 = add(QStringLiteral("Toevoegen\ntekst"), TAdaptOperation::Prefix);
    Button2 = add(QStringLiteral("Verwijderen\ntekst"), TAdaptOperation::RemovePrefix);
    Button3 = add(QStringLiteral("Verwijder info\nwebsite of directory"), TAdaptOperation::StripFolders);
    Button4 = add(QStringLiteral("Bestandsnamen met\nkleine letters"), TAdaptOperation::LowerCase);
    Button5 = add(QStringLiteral("Alleen /"), TAdaptOperation::Slashes);
    Button6 = add(QStringLiteral("Alleen \\"), TAdaptOperation::Backslashes);
    layout->addLayout(row);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    CancelBtn = Button(this, QStringLiteral("Annuleren"));
    HelpBtn = Button(this, QStringLiteral("Help"));
    bottom->addWidget(CancelBtn);
    bottom->addWidget(HelpBtn);
    layout->addLayout(bottom);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Returns the count kept by the path helpers, while Modified depends on a comparison of the
// document fields before and after. When nothing differs, Modified keeps its old value. The text
// matters only for adding or removing a prefix.
int AdaptPaths(tstartplanning& plan, TAdaptOperation operation, const QString& text)
{
    int count = 0;
    bool changed = false;
    ForEachPlanItem(plan, [&](tstarter& item) {
        QStringList before;
        for (TPathField f : DocumentFields())
            before << item.*f;
        switch (operation) {
        case TAdaptOperation::Prefix:
            PrefixPaths(item, text, count);
            break;
        case TAdaptOperation::RemovePrefix:
            RemovePathPrefix(item, text, count);
            break;
        case TAdaptOperation::StripFolders:
            StripFolders(item, count);
            break;
        case TAdaptOperation::LowerCase:
            LowerCasePaths(item, count);
            break;
        case TAdaptOperation::Slashes:
            UseSlashes(item, count);
            break;
        case TAdaptOperation::Backslashes:
            UseBackslashes(item, count);
            break;
        case TAdaptOperation::None:
            break;
        }
        // The index pairs each field with its saved value, so both loops must run over
        // DocumentFields() in the same order. The |= always evaluates its right side, which keeps
        // i in step even after a first difference; a short-circuiting || would not.
        int i = 0;
        for (TPathField f : DocumentFields())
            changed |= item.*f != before[i++];
    });
    if (changed)
        plan.Modified = 1;
    return count;
}

void RunAdaptPaths(tstartplanning& plan, TPlanToolsHost& host)
{
    Call(host.storeEditedItem);
    TadaptForm dialog(host.parent);
    // Cancelling leaves the paths alone, though the edited item has already been stored by then.
    if (RunToolDialog(&dialog) != QDialog::Accepted || dialog.Operation == TAdaptOperation::None)
        return;
    const int count = AdaptPaths(plan, dialog.Operation, dialog.Edit1->text());
    Call(host.showSelectedItem);
    PlainMessage(QStringLiteral("%1 bestandsnamen zijn aangepast").arg(count));
}

// Acts at once, without a dialog or host hooks; the message appears when SetFilesReadOnly has
// returned.
void RunSetReadOnly(tstartplanning& plan, bool on)
{
    SetFilesReadOnly(plan, on);
    PlainMessage(QStringLiteral("Klaar"));
}
