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
#include "richtext/richviewer.h"

namespace {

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

bool RightOn(int right)
{
    return CurrentPlan->Rights[right - 1] != 0;
}

// The window's menu entries a right switches, found by caption in the pop-up menus.
QList<QAction*> EntriesOf(const TstarterForm& form, std::initializer_list<const char*> captions)
{
    QList<QAction*> found;
    for (QMenu* menu : {form.PopupMenu1, form.PopupMenu2, form.PopupMenu3, form.PopupMenu5})
        for (QAction* a : menu->actions())
            for (const char* c : captions)
                if (a->text() == QString::fromUtf8(c))
                    found << a;
    return found;
}

struct TGoverned {
    QList<QAction*> actions;
    std::vector<QWidget*> widgets;
    int right;
};

std::vector<TGoverned> GovernedControls(TstarterForm& form)
{
    std::vector<TGoverned> g;
    g.push_back({EntriesOf(form, {"Kleur kop", "Beeld Midden", "Beeld Rechts", "Klok"}), {}, 1});
    g.push_back({EntriesOf(form, {"Font eerste regel", "Font tweede regel", "Font derde regel"}), {}, 2});
    g.push_back({EntriesOf(form, {"Tekst eerste regel", "Tekst tweede regel", "Tekst derde regel"}), {}, 3});
    g.push_back({EntriesOf(form, {"Tekst titel", "Tekst subtitel"}), {}, 6});
    g.push_back({EntriesOf(form,
                     {"Achtergrondkleur", "Font titel", "Font subtitel", "Font itemlijst", "Kleur itemlijst"}),
        {}, 8});
    g.push_back({{form.EditItemAction}, {}, 10});
    g.push_back({{form.CopyFromPlanAction}, {}, 11});
    g.push_back({{}, form.ItemEditor->FileRightControls(), 12});
    return g;
}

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
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Annuleren"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(this, &QDialog::finished, this, [this] { FormClose(); });
    column->addWidget(buttons);
}

void Trechtenform::prepareform()
{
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
    form.editor->SetEditing(RightOn(13));
    SetTreeEditable(form, RightOn(10));
}

void rechtenuit(TstarterForm& form)
{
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
    if (form.showModal)
        form.showModal(dialog);
    else
        dialog.exec();
    if (dialog.result() == QDialog::Accepted)
        toonrechten(form);
}

void Beperkingenactief1Click(TstarterForm& form)
{
    if (form.RightsActiveAction->isChecked())
        toonrechten(form);
    else
        rechtenuit(form);
}

void ConnectRights(TstarterForm& form)
{
    TstarterForm* f = &form;
    form.RightsActiveAction->setCheckable(true);
    QObject::connect(form.RightsAction, &QAction::triggered, f, [f] { Beperkingwijzigmogelijkheden1Click(*f); });
    QObject::connect(form.RightsActiveAction, &QAction::triggered, f, [f] { Beperkingenactief1Click(*f); });
}
