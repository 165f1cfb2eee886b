/*
 * Asks which parts of a plan to include, then writes it as one rich-text document and shows that.
 * The command runs the options dialog and wraps the text building in a fill function. Whoever owns
 * the target document and style sheet calls that function: the supplied viewer, or the plain
 * editor window here.
 */
#include "launcher/overview.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "launcher/plan.h"
#include "launcher/plantools.h"
#include "richtext/richdocument.h"
#include "richtext/richeditor.h"
#include "richtext/stylesheet.h"

Toverzichtform::Toverzichtform(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Overzicht maken"));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Opnemen in het overzicht"), this);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    layout->addWidget(Label1);
    CheckBox1 = new QCheckBox(QStringLiteral("Tekstvenster"), this);
    CheckBox2 = new QCheckBox(QStringLiteral("Gelinkte bestanden"), this);
    CheckBox3 = new QCheckBox(QStringLiteral("On-top teksten"), this);
    CheckBox4 = new QCheckBox(QStringLiteral("Gelinkte brivantoen"), this);
    // Pages and on-top texts start ticked, so pressing OK at once leaves out linked files and
    // linked plans.
    CheckBox1->setChecked(true);
    CheckBox3->setChecked(true);
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
        layout->addWidget(box);
    auto* buttons = new QHBoxLayout;
    Annuleren = new QPushButton(QStringLiteral("Annuleren"), this);
    HelpBtn = new QPushButton(QStringLiteral("Help"), this);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    for (QPushButton* b : {Annuleren, HelpBtn, OKBtn})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(Annuleren, &QPushButton::clicked, this, &QDialog::reject);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
}

TOverviewOptions Toverzichtform::Options() const
{
    TOverviewOptions o;
    o.withPages = CheckBox1->isChecked();
    o.linkedFiles = CheckBox2->isChecked();
    o.onTopDocs = CheckBox3->isChecked();
    o.linkedPlans = CheckBox4->isChecked();
    return o;
}

void BuildPlanOverview(tstartplanning& plan, const TOverviewOptions& options, TRichDocument& doc,
    const TRichStyleSheet& sheet)
{
    // The walk collects names in files while it writes the items, so sorting has to wait until it
    // returns. uses is needed for the call and not read afterwards.
    QStringList files;
    TProgramUse uses;
    BuildOverviewText(plan, options, files, doc, sheet, uses);
    // Sorting is case-sensitive, so Zebra.txt comes before appel.txt, and repeated names stay
    // repeated.
    files.sort();
    for (const QString& name : files)
        sheet.AppendParagraph(doc, name, 1);
}

namespace {

// Without the main window's editor window: the overview in an editor of its own.
void ShowInPlainEditor(const TOverviewFill& fill, QWidget* parent)
{
    TRichStyleSheet sheet;
    TRichDocument doc; // outlives the window's editor
    fill(doc, sheet);
    // Declared after doc and sheet so that it is destroyed before them, taking its child editor
    // along.
    QDialog window(parent);
    window.setWindowTitle(QStringLiteral("Overzicht"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* editor = new TRichEditor(&window);
    editor->SetRichDocument(&doc);
    layout->addWidget(editor);
    window.resize(863, 518);
    RunToolDialog(&window);
}

} // namespace

void RunOverviewCommand(tstartplanning& plan, TPlanToolsHost& host, const TOverviewViewer& viewer)
{
    // Runs before the dialog, so it has happened even when the user then cancels. Calling an empty
    // hook would throw.
    if (host.storeEditedItem)
        host.storeEditedItem();
    Toverzichtform dialog(host.parent);
    if (RunToolDialog(&dialog) != QDialog::Accepted)
        return;
    const TOverviewOptions options = dialog.Options();
    // Captures plan and options by reference, so a viewer must call fill before this command
    // returns and not keep it.
    const TOverviewFill fill = [&](TRichDocument& doc, const TRichStyleSheet& sheet) {
        BuildPlanOverview(plan, options, doc, sheet);
    };
    if (viewer)
        viewer(fill);
    else
        ShowInPlainEditor(fill, host.parent);
}
