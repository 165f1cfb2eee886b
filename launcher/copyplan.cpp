// The copy dialog and the copying itself.
#include "launcher/copyplan.h"

#include <utility>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "launcher/fileedit.h"
#include "launcher/plan.h"
#include "launcher/plantree.h"

namespace {

// Indexed by TCopyPart; the rights are counted from 1, so readers subtract one. The row is not a
// plain count: cpItems, index 8, has right 10 and is read from rights[9], while right 9 governs no
// part here.
constexpr std::array<int, cpPartCount> kRights = {1, 2, 3, 4, 5, 6, 7, 8, 10};
// Same order as TCopyPart, since the constructor gives box i caption i. A new part needs an entry
// at the same index here and in kRights.
constexpr std::array<const char*, cpPartCount> kCaptions = {"Plaatjes kop en klok", "Layout titels kop", "Titels",
    "www adres", "Lay-out titels", "Titels items", "Achtergrond", "Layout items", "Items"};
constexpr int kUseOtherPlans = 14; // "Gebruik andere brivantoen" of the plan copied from

// The place gets the other plan's picture, or none when it has none.
void TakePicture(std::optional<QByteArray>& bmp, std::unique_ptr<tjpegplaatje>& jpeg,
    std::optional<QByteArray>& otherBmp, std::unique_ptr<tjpegplaatje>& otherJpeg)
{
    // A moved-from optional still counts as filled, so it needs the reset to leave the other place
    // really empty. The unique_ptr becomes null by its move alone.
    bmp = std::move(otherBmp);
    otherBmp.reset();
    jpeg = std::move(otherJpeg);
}

} // namespace

// The index is not checked: part must be a real part, below cpPartCount.
int RightOfCopyPart(TCopyPart part)
{
    return kRights[part];
}

bool CopyFromOtherPlan(tstartplanning& plan, tstartplanning& other, const TCopyParts& parts, TPlanTreeModel& tree)
{
    // Tested before the first assignment, so a refusal leaves both plans as they were.
    if (!other.Rights[kUseOtherPlans - 1])
        return false;
    bool taken = false;
    // Tells whether a part is chosen and notes in taken that something was copied. A chosen part
    // counts even when both plans held equal values.
    const auto part = [&](TCopyPart p) {
        taken |= parts[p];
        return parts[p];
    };
    if (part(cpHeaderPictures)) {
        plan.HeaderColor = other.HeaderColor;
        plan.ClockHourColor = other.ClockHourColor;
        plan.ClockMinuteColor = other.ClockMinuteColor;
        plan.ClockSecondColor = other.ClockSecondColor;
        plan.ShowClock = other.ShowClock;
        plan.CenterTitles = other.CenterTitles;
        TakePicture(plan.LeftPictureBmp, plan.LeftPictureJpeg, other.LeftPictureBmp, other.LeftPictureJpeg);
        TakePicture(plan.MiddlePictureBmp, plan.MiddlePictureJpeg, other.MiddlePictureBmp, other.MiddlePictureJpeg);
        TakePicture(plan.RightPictureBmp, plan.RightPictureJpeg, other.RightPictureBmp, other.RightPictureJpeg);
    }
    if (part(cpHeaderLayout)) {
        plan.HeaderLine1Font = other.HeaderLine1Font;
        plan.HeaderLine2Font = other.HeaderLine2Font;
        plan.HeaderLine3Font = other.HeaderLine3Font;
    }
    if (part(cpHeaderTitles)) {
        plan.HeaderLine1 = other.HeaderLine1;
        plan.HeaderLine2 = other.HeaderLine2;
        plan.HeaderLine3 = other.HeaderLine3;
    }
    if (part(cpUpdateAddress))
        plan.UpdateAddress = other.UpdateAddress;
    if (part(cpContentsLayout)) {
        plan.ContentsSubtitleFont = other.ContentsSubtitleFont;
        plan.ContentsTitleFont = other.ContentsTitleFont;
    }
    if (part(cpContentsTitles)) {
        plan.ContentsSubtitle = other.ContentsSubtitle;
        plan.ContentsTitle = other.ContentsTitle;
    }
    if (part(cpBackground)) {
        plan.ItemsColor = other.ItemsColor;
        plan.ContentsTitleColor = other.ContentsTitleColor;
        TakePicture(plan.BackgroundBmp, plan.BackgroundJpeg, other.BackgroundBmp, other.BackgroundJpeg);
    }
    if (part(cpItemsLayout)) {
        plan.ItemsFont = other.ItemsFont;
        plan.PageHeaderFont = other.PageHeaderFont;
    }
    // Does not go through the lambda: chosen items count as taken only when the other plan has a
    // root with at least one child.
    if (parts[cpItems] && other.Root && !other.Root->Children.isEmpty()) {
        taken = true;
        // The branches leave the other plan whole, children and all.
        const QList<tstarter*> tops = std::exchange(other.Root->Children, {});
        // The row count is asked again for each branch, so the branches keep their order behind
        // the existing ones: with three top rows, two branches go in at rows 3 and 4.
        for (tstarter* top : tops)
            tree.InsertItem(nullptr, tree.rowCount(), top);
    }
    return taken;
}

TKopieerform::TKopieerform(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Kopieer vanuit andere brivanto"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Naam brivanto"), this));
    bestandbrivanto = new FileEdit(this);
    bestandbrivanto->setFilter(QStringLiteral("Brivanto(*.brv)|*.brv"));
    layout->addWidget(bestandbrivanto);
    auto* grid = new QGridLayout;
    for (int i = 0; i < cpPartCount; ++i) {
        Boxes[i] = new QCheckBox(QString::fromUtf8(kCaptions[i]), this);
        // Everything starts ticked except the items, which add to the plan instead of replacing
        // values.
        Boxes[i]->setChecked(i != cpItems);
        // Fills the grid column by column, five to a column: box 7 lands in row 2, column 1.
        grid->addWidget(Boxes[i], i % 5, i / 5);
    }
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    CancelButton = new QPushButton(QStringLiteral("Annuleren"), this);
    HelpButton = new QPushButton(QStringLiteral("Help"), this);
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setEnabled(false);
    buttons->addStretch(1);
    buttons->addWidget(CancelButton);
    buttons->addWidget(HelpButton);
    buttons->addWidget(OkButton);
    layout->addLayout(buttons);
    // OK follows the name: it starts disabled, and a name of only spaces keeps it so.
    connect(bestandbrivanto, &FileEdit::fileNameChanged, this,
        [this](const QString& name) { OkButton->setEnabled(!name.trimmed().isEmpty()); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
}

// Enabling does not tick: a box cleared by an earlier call stays clear when its right returns. The
// highest index used is 9, within the 17 rights.
void TKopieerform::Prepare(const std::array<quint8, 17>& rights)
{
    for (int i = 0; i < cpPartCount; ++i) {
        const bool on = rights[kRights[i] - 1] != 0;
        Boxes[i]->setEnabled(on);
        if (!on)
            Boxes[i]->setChecked(false);
    }
}

// A box must be both enabled and ticked, so one ticked from code while its right is off still
// gives false.
TCopyParts TKopieerform::Parts() const
{
    TCopyParts parts{};
    for (int i = 0; i < cpPartCount; ++i)
        parts[i] = Boxes[i]->isEnabled() && Boxes[i]->isChecked();
    return parts;
}
