/*
 * Lets a plan's fourteen change flags be edited with check boxes and then enables or disables the
 * authoring window's controls by them. The shared state is CurrentPlan->Rights: prepareform copies
 * the flags into the boxes, closing with OK copies the boxes back, and toonrechten reads the flags
 * again to switch the controls. GovernedControls is the one list tying actions and widgets to a
 * right, and both toonrechten and rechtenuit walk it, so what one locks the other frees. A current
 * plan must exist before flags are read or written.
 */
#include "launcher/rightsform.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "launcher/itemeditor.h"
#include "launcher/plan.h"
#include "launcher/plantree.h"
#include "launcher/starterform.h"
#include "richtext/richeditor.h"

namespace {

// The right is counted from 1. The checked state holds only until prepareform overwrites it with
// the plan's own flags.
struct TBoxRow {
    const char* caption;
    int right;
    bool checkedInForm;
};

// "Achtergrond" and "Layout items" edit the rights the copy dialog gives them, so both
// dialogs agree and every right from 1 to 14 has a box.
constexpr TBoxRow kBoxes[] = {
    {"Plaatjes kop en klok", 1, true},
    {"Layout titels kop", 2, true},
    {"Titels", 3, true},
    {"www adres", 4, true},
    {"Lay-out titels", 5, true},
    {"Titels items", 6, true},
    {"Achtergrond", 7, true},
    {"Layout items", 8, true},
    {"Positie lijst en item tekst", 9, false},
    {"Items", 10, false},
    {"Vanuit andere brivantoen kopieren", 11, false},
    {"Bestanden wijzigen", 12, true},
    {"Item teksten", 13, false},
    {"Gebruik andere brivantoen", 14, false},
};

// Right 1 is stored at index 0 and right 14 at index 13, so 0 is not a valid argument. Any nonzero
// flag counts as on.
bool RightOn(int right)
{
    return CurrentPlan->Rights[right - 1] != 0;
}

struct TGoverned {
    QList<QAction*> actions;
    std::vector<QWidget*> widgets;
    int right;
};

// Built afresh on each call from the form's pointers, so the form's actions, clock menu and item
// editor must exist by then. A control added here is locked and freed without further code.
std::vector<TGoverned> GovernedControls(TstarterForm& form)
{
    const TstarterForm& f = form;
    return {
        {{f.HeaderColourAction, f.MiddlePictureAction, f.RightPictureAction, f.ClockMenu->menuAction()}, {}, 1},
        {{f.HeaderLineFontActions[0], f.HeaderLineFontActions[1], f.HeaderLineFontActions[2]}, {}, 2},
        {{f.HeaderLineTextActions[0], f.HeaderLineTextActions[1], f.HeaderLineTextActions[2]}, {}, 3},
        {{f.ContentsTitleTextAction, f.ContentsSubtitleTextAction}, {}, 6},
        {{f.ContentsColourAction, f.ContentsTitleFontAction, f.ContentsSubtitleFontAction, f.ItemsFontAction,
             f.ItemsColourAction},
            {}, 8},
        {{f.EditItemAction}, {}, 10},
        {{f.CopyFromPlanAction}, {}, 11},
        {{}, f.ItemEditor->FileRightControls(), 12},
    };
}

// The tree and its view are switched together; when editable, the view starts editing by the edit
// key alone.
void SetTreeEditable(TstarterForm& form, bool editable)
{
    form.PlanTree->SetEditable(editable);
    form.TreeView1->setEditTriggers(editable ? QAbstractItemView::EditKeyPressed : QAbstractItemView::NoEditTriggers);
}

} // namespace

Trechtenform::Trechtenform(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Beperking wijzigingsmogelijkheden"));
    resize(479, 334);
    auto* column = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    column->addLayout(grid);
    // Rounded up, so an odd count puts the extra box in the first column. Fourteen boxes give 7
    // per column: box 6 lands in row 6 of column 0, box 7 in row 0 of column 1.
    const int perColumn = (int(std::size(kBoxes)) + 1) / 2;
    int i = 0;
    for (const TBoxRow& row : kBoxes) {
        auto* box = new QCheckBox(QString::fromUtf8(row.caption), this);
        box->setChecked(row.checkedInForm);
        grid->addWidget(box, i % perColumn, i / perColumn);
        boxes_.push_back({box, row.right});
        ++i;
    }
    column->addStretch(1);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Annuleren"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // QDialog sets its result before it emits finished, so FormClose can tell OK from cancel, and
    // the flags are already written when exec returns.
    connect(this, &QDialog::finished, this, [this] { FormClose(); });
    column->addWidget(buttons);
}

void Trechtenform::prepareform()
{
    // Must run before the dialog is shown; otherwise OK would write the constructor's default
    // ticks into the plan.
    for (const TBox& b : boxes_)
        b.box->setChecked(RightOn(b.right));
}

void Trechtenform::FormClose()
{
    if (result() != QDialog::Accepted)
        return;
    for (const TBox& b : boxes_)
        CurrentPlan->Rights[b.right - 1] = b.box->isChecked() ? 1 : 0;
}

QCheckBox* Trechtenform::BoxOfRight(int right) const
{
    for (const TBox& b : boxes_)
        if (b.right == right)
            return b.box;
    // Reached for a number without a box, such as 0 or 15.
    return nullptr;
}

void toonrechten(TstarterForm& form)
{
    for (const TGoverned& g : GovernedControls(form)) {
        const bool on = RightOn(g.right);
        for (QAction* a : g.actions)
            a->setEnabled(on);
        for (QWidget* w : g.widgets)
            w->setEnabled(on);
    }
    // Right 13 is applied here alone, while right 10 governs both the edit action in the list and
    // the tree.
    form.editor->SetEditing(RightOn(13));
    SetTreeEditable(form, RightOn(10));
}

void rechtenuit(TstarterForm& form)
{
    // The plan's flags stay as they are, so toonrechten can restore the same restrictions later.
    for (const TGoverned& g : GovernedControls(form)) {
        for (QAction* a : g.actions)
            a->setEnabled(true);
        for (QWidget* w : g.widgets)
            w->setEnabled(true);
    }
    form.editor->SetEditing(true);
    SetTreeEditable(form, true);
}

void Beperkingwijzigmogelijkheden1Click(TstarterForm& form)
{
    Trechtenform dialog(&form);
    dialog.prepareform();
    // A showModal hook on the form replaces exec. The outcome is read from the dialog itself
    // afterwards, so both ways are handled alike.
    if (form.showModal)
        form.showModal(dialog);
    else
        dialog.exec();
    if (dialog.result() == QDialog::Accepted)
        toonrechten(form);
}

void Beperkingenactief1Click(TstarterForm& form)
{
    // Qt toggles a checkable action before it emits triggered, so isChecked gives the new state.
    if (form.RightsActiveAction->isChecked())
        toonrechten(form);
    else
        rechtenuit(form);
}

void ConnectRights(TstarterForm& form)
{
    TstarterForm* f = &form;
    form.RightsActiveAction->setCheckable(true);
    // The form is the context object, so the connections end with it. Call this once per form,
    // since a second call would make each command run twice.
    QObject::connect(form.RightsAction, &QAction::triggered, f, [f] { Beperkingwijzigmogelijkheden1Click(*f); });
    QObject::connect(form.RightsActiveAction, &QAction::triggered, f, [f] { Beperkingenactief1Click(*f); });
}
