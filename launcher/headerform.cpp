// The header design dialog.
#include "launcher/headerform.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "formula/dialogs.h"
#include "formula/helppages.h"
#include "formula/painting.h"
#include "formula/platform.h"
#include "launcher/analogclock.h"
#include "launcher/fileedit.h"
#include "launcher/fontbackground.h"
#include "launcher/starterform.h"

TFontButton::TFontButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

// The button itself stores the font that Fill puts in and WriteBack takes out; the tooltip is its
// visible trace.
void TFontButton::SetFont(const TPlanFont& font)
{
    Font = font;
    setToolTip(QStringLiteral("%1, %2 pt").arg(font.name).arg(font.Points()));
}

TColourShape::TColourShape(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::Box);
    setFixedSize(41, 41);
    // Without this the frame would not paint the Window colour that SetColour puts in its palette.
    setAutoFillBackground(true);
}

// Colour keeps the TColor as given, and the palette gets a converted copy. WriteBack reads Colour,
// so a colour that was not changed returns to the plan with the same value.
void TColourShape::SetColour(TColor colour)
{
    Colour = colour;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ColorFromTColor(colour, Qt::white));
    setPalette(pal);
}

namespace {

// Draws the dialog's background picture from a pixmap it does not own. Whoever changes that pixmap
// must call update() on this widget to see the change.
class TBackgroundPreview : public QWidget {
public:
    TBackgroundPreview(const QPixmap& pixmap, QWidget* parent) : QWidget(parent), pixmap_(pixmap) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (pixmap_.isNull())
            p.fillRect(rect(), Qt::blue);
        else
            p.drawPixmap(rect(), pixmap_);
    }

private:
    // A reference to TForm2's m_background, so new pictures must be assigned into that same
    // member.
    const QPixmap& pixmap_;
};

QColor ColourOf(TColor c)
{
    return ColorFromTColor(c, Qt::white);
}

} // namespace

// Builds both tabs and the bottom row, then connects the buttons. The controls get their values
// from Fill, and the plan is not touched until WriteBack. The owner supplies askFont and
// askColour; while they are unset, the font and colour buttons do nothing. The picture buttons
// open a dialog of their own when chooseFile is unset.
TForm2::TForm2(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Titels en Vormgeving"));
    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    layout->addWidget(PageControl1);

    // ---- "KOP"
    auto* kop = new QWidget;
    auto* kopLayout = new QVBoxLayout(kop);
    auto* titles = new QGroupBox(QStringLiteral("Titels"), kop);
    auto* tg = new QGridLayout(titles);
    CheckBox1 = new QCheckBox(QStringLiteral("Teksten centreren in kop"), titles);
    tg->addWidget(CheckBox1, 0, 0, 1, 3);
    // Makes one title row and stores its edit and button in the members passed by reference. Row 0
    // is taken by the check box, so the titles start at 1.
    auto titleRow = [&](int row, const QString& caption, QLineEdit*& edit, TFontButton*& button) {
        tg->addWidget(new QLabel(caption, titles), row, 0);
        edit = new QLineEdit(titles);
        tg->addWidget(edit, row, 1);
        button = new TFontButton(QStringLiteral("Font"), titles);
        tg->addWidget(button, row, 2);
    };
    titleRow(1, QStringLiteral("Eerste regel"), Edit1, SpeedButton1);
    titleRow(2, QStringLiteral("Tweede regel"), Edit2, SpeedButton2);
    // The third line is Edit6, not Edit3; Edit3 holds the contents subtitle.
    titleRow(3, QStringLiteral("Derde regel"), Edit6, SpeedButton3);
    kopLayout->addWidget(titles);

    auto* lower = new QHBoxLayout;
    auto* clock = new QGroupBox(QStringLiteral("Klok"), kop);
    auto* cg = new QGridLayout(clock);
    LMDClock1 = new TAnalogClock(clock);
    LMDClock1->setFixedSize(110, 110);
    // The clock spans four rows, beside the three colour buttons and the check box.
    cg->addWidget(LMDClock1, 0, 0, 4, 1);
    BitBtn6 = new QPushButton(QStringLiteral("Kleur\nurenwijzer"), clock);
    BitBtn7 = new QPushButton(QStringLiteral("Kleur\nminutenwijzer"), clock);
    BitBtn8 = new QPushButton(QStringLiteral("Kleur\nsecondenwijzer"), clock);
    CheckBox2 = new QCheckBox(QStringLiteral("Toon klok"), clock);
    cg->addWidget(BitBtn6, 0, 1);
    cg->addWidget(BitBtn7, 1, 1);
    cg->addWidget(BitBtn8, 2, 1);
    cg->addWidget(CheckBox2, 3, 1);
    lower->addWidget(clock);

    auto* back = new QGroupBox(QStringLiteral("Achtergrond"), kop);
    auto* bg = new QGridLayout(back);
    BitBtn2 = new QPushButton(QStringLiteral("Kleur\nkop"), back);
    Shape1 = new TColourShape(back);
    bg->addWidget(BitBtn2, 0, 0);
    bg->addWidget(Shape1, 0, 1);
    BitBtn1 = new QPushButton(QStringLiteral("Beeld\nLinks"), back);
    SpeedButton7 = new QPushButton(QStringLiteral("Beeld\nMidden"), back);
    SpeedButton8 = new QPushButton(QStringLiteral("Beeld\nRechts"), back);
    Button1 = new QPushButton(QStringLiteral("Verwijder Links"), back);
    Button2 = new QPushButton(QStringLiteral("Verwijder Midden"), back);
    Button3 = new QPushButton(QStringLiteral("Verwijder Rechts"), back);
    bg->addWidget(BitBtn1, 1, 0);
    bg->addWidget(SpeedButton7, 1, 1);
    bg->addWidget(SpeedButton8, 1, 2);
    bg->addWidget(Button1, 2, 0);
    bg->addWidget(Button2, 2, 1);
    bg->addWidget(Button3, 2, 2);
    // A remove button that comes or goes leaves the picture buttons where they are.
    for (QPushButton* b : {Button1, Button2, Button3}) {
        QSizePolicy keep = b->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        b->setSizePolicy(keep);
    }
    lower->addWidget(back);
    kopLayout->addLayout(lower);
    kopLayout->addStretch(1);
    PageControl1->addTab(kop, QStringLiteral("KOP"));

    // ---- "ITEMS"
    auto* items = new QWidget;
    auto* ig = new QGridLayout(items);
    auto* contents = new QGroupBox(QStringLiteral("KOP inhoudsopgave"), items);
    auto* kg = new QGridLayout(contents);
    kg->addWidget(new QLabel(QStringLiteral("Titel"), contents), 0, 0);
    // The numbers run against the rows here: Edit4 and SpeedButton5 belong to the title, Edit3 and
    // SpeedButton4 to the subtitle.
    Edit4 = new QLineEdit(contents);
    kg->addWidget(Edit4, 0, 1);
    SpeedButton5 = new TFontButton(QStringLiteral("Font"), contents);
    kg->addWidget(SpeedButton5, 0, 2);
    kg->addWidget(new QLabel(QStringLiteral("Subtitel"), contents), 1, 0);
    Edit3 = new QLineEdit(contents);
    kg->addWidget(Edit3, 1, 1);
    SpeedButton4 = new TFontButton(QStringLiteral("Font"), contents);
    kg->addWidget(SpeedButton4, 1, 2);
    BitBtn4 = new QPushButton(QStringLiteral("Achtergrond\nkleur"), contents);
    Shape3 = new TColourShape(contents);
    kg->addWidget(BitBtn4, 2, 1, Qt::AlignRight);
    kg->addWidget(Shape3, 2, 2);
    ig->addWidget(contents, 0, 0, 1, 2);

    auto* list = new QGroupBox(QStringLiteral("Items inhoudsopgave"), items);
    auto* lg = new QHBoxLayout(list);
    SpeedButton6 = new TFontButton(QStringLiteral("Tekst font en kleur"), list);
    BitBtn3 = new QPushButton(QStringLiteral("Achtergrond\nkleur"), list);
    Shape2 = new TColourShape(list);
    lg->addWidget(SpeedButton6);
    lg->addWidget(BitBtn3);
    lg->addWidget(Shape2);
    ig->addWidget(list, 1, 0);

    auto* pageHeader = new QGroupBox(QStringLiteral("Kop tekstvenster"), items);
    auto* pg = new QHBoxLayout(pageHeader);
    SpeedButton9 = new TFontButton(QStringLiteral("Tekst font en kleur"), pageHeader);
    pg->addWidget(SpeedButton9);
    ig->addWidget(pageHeader, 1, 1);

    auto* background = new QGroupBox(QStringLiteral("Achtergrond"), items);
    auto* ag = new QHBoxLayout(background);
    // Hands over m_background itself; Fill and the picture handlers later assign to it in place.
    PaintBox1 = new TBackgroundPreview(m_background, background);
    PaintBox1->setFixedSize(120, 80);
    BitBtn5 = new QPushButton(QStringLiteral("Achtergrond\nBMP of JPEG"), background);
    Button4 = new QPushButton(QStringLiteral("Verwijder"), background);
    ag->addWidget(PaintBox1);
    ag->addWidget(BitBtn5);
    ag->addWidget(Button4);
    {
        // Keeps the row from shifting when this remove button is hidden, as on the first tab.
        QSizePolicy keep = Button4->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        Button4->setSizePolicy(keep);
    }
    ag->addStretch(1);
    ig->addWidget(background, 2, 0, 1, 2);
    ig->setRowStretch(3, 1);
    PageControl1->addTab(items, QStringLiteral("ITEMS"));

    // ---- bottom
    layout->addWidget(new QLabel(QStringLiteral("www adres (Bijv: http://www.school.nl/lessen/)"), this));
    Edit5 = new QLineEdit(this);
    layout->addWidget(Edit5);
    // Gives the three bottom buttons; OK and cancel are already connected on return, help follows
    // below.
    AddDesignButtons(this, layout, QStringLiteral("&Help"), HelpButton, OkButton, CancelButton);

    // ---- handlers
    for (TFontButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6,
             SpeedButton9})
        connect(b, &QPushButton::clicked, this, [this, b] {
            // The question works on a copy, so a refused choice leaves the button's font as it
            // was.
            TPlanFont font = b->Font;
            if (askFont && askFont(font))
                b->SetFont(font);
        });
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        TColor c = Shape1->Colour;
        if (askColour && askColour(c)) {
            Shape1->SetColour(c);
            // The clock face has the colour of the header, so the two change together here and in
            // Fill.
            LMDClock1->SetFaceColour(ColourOf(c));
        }
    });
    // The shape is captured as "shape = shape" because a structured binding could not be captured
    // by plain name before C++20.
    for (auto [button, shape] : {std::pair{BitBtn4, Shape3}, std::pair{BitBtn3, Shape2}})
        connect(button, &QPushButton::clicked, this, [this, shape = shape] {
            TColor c = shape->Colour;
            if (askColour && askColour(c))
                shape->SetColour(c);
        });
    // One handler serves the three hands; which is 0 for hours, 1 for minutes and 2 for seconds,
    // the order of the array below.
    auto hand = [this](QPushButton* button, int which) {
        connect(button, &QPushButton::clicked, this, [this, which] {
            // SetHandColours takes all three colours at once, so the current ones are read at the
            // click and one of them is replaced. The clock itself is the store: WriteBack reads
            // the colours from it.
            QColor hands[3] = {LMDClock1->HourColour(), LMDClock1->MinuteColour(), LMDClock1->SecondColour()};
            TColor c = TColorFromColor(hands[which]);
            if (!askColour || !askColour(c))
                return;
            hands[which] = ColourOf(c);
            LMDClock1->SetHandColours(hands[0], hands[1], hands[2]);
        });
    };
    hand(BitBtn6, 0);
    hand(BitBtn7, 1);
    hand(BitBtn8, 2);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { ChoosePicture(LeftSlot); });
    connect(SpeedButton7, &QPushButton::clicked, this, [this] { ChoosePicture(MiddleSlot); });
    connect(SpeedButton8, &QPushButton::clicked, this, [this] { ChoosePicture(RightSlot); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { ChoosePicture(BackgroundSlot); });
    connect(Button1, &QPushButton::clicked, this, [this] { RemovePicture(LeftSlot); });
    connect(Button2, &QPushButton::clicked, this, [this] { RemovePicture(MiddleSlot); });
    connect(Button3, &QPushButton::clicked, this, [this] { RemovePicture(RightSlot); });
    connect(Button4, &QPushButton::clicked, this, [this] { RemovePicture(BackgroundSlot); });
    connect(HelpButton, &QPushButton::clicked, this, [] {
        // Help context 0 has no page: only the authoring mode has help here.
        if (AuthoringMode)
            Platform().OpenUrl(QUrl(HelpBase()));
    });
}

// Copies the plan's values into the controls. WriteBack is its mirror, so a new field has to be
// added to both, with the same control.
void TForm2::Fill(const tstartplanning& plan)
{
    LMDClock1->SetFaceColour(ColourOf(plan.HeaderColor));
    LMDClock1->SetHandColours(ColourOf(plan.ClockHourColor), ColourOf(plan.ClockMinuteColor),
        ColourOf(plan.ClockSecondColor));
    // The plan keeps its switches as numbers: a value other than 0 ticks the box, and WriteBack
    // returns it as 1.
    CheckBox2->setChecked(plan.ShowClock != 0);
    Edit5->setText(plan.UpdateAddress);
    Edit1->setText(plan.HeaderLine1);
    Edit2->setText(plan.HeaderLine2);
    Edit6->setText(plan.HeaderLine3);
    Edit4->setText(plan.ContentsTitle);
    Edit3->setText(plan.ContentsSubtitle);
    SpeedButton1->SetFont(plan.HeaderLine1Font);
    SpeedButton2->SetFont(plan.HeaderLine2Font);
    SpeedButton3->SetFont(plan.HeaderLine3Font);
    SpeedButton5->SetFont(plan.ContentsTitleFont);
    SpeedButton4->SetFont(plan.ContentsSubtitleFont);
    SpeedButton6->SetFont(plan.ItemsFont);
    SpeedButton9->SetFont(plan.PageHeaderFont);
    Shape1->SetColour(plan.HeaderColor);
    Shape2->SetColour(plan.ItemsColor);
    Shape3->SetColour(plan.ContentsTitleColor);
    CheckBox1->setChecked(plan.CenterTitles != 0);
    // Choosing and removing pictures changes these slots; WriteBack passes the result on to the
    // plan.
    m_slots[LeftSlot] = TPlanPicture::CopyOf(plan.LeftPictureBmp, plan.LeftPictureJpeg.get());
    m_slots[MiddleSlot] = TPlanPicture::CopyOf(plan.MiddlePictureBmp, plan.MiddlePictureJpeg.get());
    m_slots[RightSlot] = TPlanPicture::CopyOf(plan.RightPictureBmp, plan.RightPictureJpeg.get());
    m_slots[BackgroundSlot] = TPlanPicture::CopyOf(plan.BackgroundBmp, plan.BackgroundJpeg.get());
    // The preview draws m_background and not the slot, so this has to follow each change of the
    // background slot.
    m_background = m_slots[BackgroundSlot].Pixmap();
    ShowRemoveButtons();
}

// Puts the contents of the controls in the plan, without checking them. The dialog itself is left
// unchanged.
void TForm2::WriteBack(tstartplanning& plan) const
{
    // Set on each call, also when no value differs from what the plan had.
    plan.Modified = 1;
    plan.HeaderLine1 = Edit1->text();
    plan.HeaderLine2 = Edit2->text();
    plan.HeaderLine3 = Edit6->text();
    plan.ContentsTitle = Edit4->text();
    plan.ContentsSubtitle = Edit3->text();
    plan.HeaderLine1Font = SpeedButton1->Font;
    plan.HeaderLine2Font = SpeedButton2->Font;
    plan.HeaderLine3Font = SpeedButton3->Font;
    plan.ContentsTitleFont = SpeedButton5->Font;
    plan.ContentsSubtitleFont = SpeedButton4->Font;
    plan.ItemsFont = SpeedButton6->Font;
    plan.PageHeaderFont = SpeedButton9->Font;
    // The clock face needs no line of its own, since Fill sets it from this same colour.
    plan.HeaderColor = Shape1->Colour;
    plan.ItemsColor = Shape2->Colour;
    plan.ContentsTitleColor = Shape3->Colour;
    m_slots[LeftSlot].CopyTo(plan.LeftPictureBmp, plan.LeftPictureJpeg);
    m_slots[MiddleSlot].CopyTo(plan.MiddlePictureBmp, plan.MiddlePictureJpeg);
    m_slots[RightSlot].CopyTo(plan.RightPictureBmp, plan.RightPictureJpeg);
    m_slots[BackgroundSlot].CopyTo(plan.BackgroundBmp, plan.BackgroundJpeg);
    plan.CenterTitles = CheckBox1->isChecked() ? 1 : 0;
    // These come back by way of QColor, unlike the shapes' colours, which are kept as TColor.
    plan.ClockHourColor = TColorFromColor(LMDClock1->HourColour());
    plan.ClockMinuteColor = TColorFromColor(LMDClock1->MinuteColour());
    plan.ClockSecondColor = TColorFromColor(LMDClock1->SecondColour());
    plan.ShowClock = CheckBox2->isChecked() ? 1 : 0;
    plan.UpdateAddress = Edit5->text();
}

// Switches groups of controls on or off by the user's rights. Text and look are apart: right 3
// covers the title texts, right 2 their fonts. The colour shapes are not in the groups, since they
// just show a colour.
void TForm2::verwerkrechten(const std::array<quint8, 17>& rights)
{
    const auto enable = [&](int right, std::initializer_list<QWidget*> controls) {
        // Rights are numbered from 1 and the array from 0, so right 8 reads rights[7]. The entries
        // after that are not used here.
        for (QWidget* w : controls)
            w->setEnabled(rights[right - 1] != 0);
    };
    enable(1, {BitBtn1, SpeedButton7, SpeedButton8, Button1, Button2, Button3, CheckBox2, BitBtn6, BitBtn7, BitBtn8});
    enable(2, {BitBtn2, SpeedButton1, SpeedButton2, SpeedButton3, CheckBox1});
    enable(3, {Edit1, Edit2, Edit6});
    enable(4, {Edit5});
    enable(5, {SpeedButton5, BitBtn4, BitBtn3, SpeedButton9});
    enable(6, {Edit3, Edit4});
    enable(7, {BitBtn5, Button4});
    enable(8, {SpeedButton6});
    // Belongs to no right and is enabled on each call.
    SpeedButton4->setEnabled(true);
}

// Links a picture slot to its remove button. The default branch serves BackgroundSlot, and a newly
// added slot would end up there too.
QPushButton* TForm2::RemoveButton(TSlot slot) const
{
    switch (slot) {
    case LeftSlot:
        return Button1;
    case MiddleSlot:
        return Button2;
    case RightSlot:
        return Button3;
    default:
        return Button4;
    }
}

// A remove button shows only while its slot holds a picture.
void TForm2::ShowRemoveButtons()
{
    for (TSlot slot : {LeftSlot, MiddleSlot, RightSlot, BackgroundSlot})
        RemoveButton(slot)->setVisible(!m_slots[slot].IsEmpty());
}

void TForm2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The constructor leaves all remove buttons visible, so those of empty slots are hidden here
    // even if Fill was not called.
    ShowRemoveButtons();
}

void TForm2::ChoosePicture(TSlot slot)
{
    // A set chooseFile replaces the dialog. Either way an empty path means that nothing was
    // chosen, and the slot keeps its picture.
    const QString path = chooseFile ? chooseFile() : [this] {
        QFileDialog dialog(this);
        PrepareFileDialog(dialog, QStringLiteral("BMP bestanden|*.BMP|JPEG bestanden|*.JPG"));
        // A name typed without an extension gets this one: "logo" is read as "logo.BMP".
        dialog.setDefaultSuffix(QStringLiteral("BMP"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                         : QString();
    }();
    if (!path.isEmpty())
        LoadPlanPicture(path, m_slots[slot]);
    if (slot == BackgroundSlot) {
        // Assigned in place, so the preview's reference sees the new picture; update() then asks
        // for the repaint.
        m_background = m_slots[slot].Pixmap();
        PaintBox1->update();
    }
    // Judged by the slot and not by the path: if loading leaves the slot empty, the button stays
    // hidden.
    RemoveButton(slot)->setVisible(!m_slots[slot].IsEmpty());
}

// Empties the slot in the dialog; the plan keeps its picture until WriteBack.
void TForm2::RemovePicture(TSlot slot)
{
    m_slots[slot].Clear();
    RemoveButton(slot)->setVisible(false);
    if (slot == BackgroundSlot) {
        // A null pixmap makes the preview fall back to its blue fill.
        m_background = QPixmap();
        PaintBox1->update();
    }
}
