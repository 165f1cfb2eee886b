// The design commands of the launcher's main window: the header design dialog,
// copying from another plan, one font and background for a plan's documents, and
// the on-top text and comment editor windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include "../support/fakedesktop.h"
#include "../support/pictures.h"
#include "formula/dialogs.h"
#include "formula/fontchoice.h"
#include "formula/helppages.h"
#include "formula/painting.h"
#include "launcher/analogclock.h"
#include "launcher/copyplan.h"
#include "launcher/designcommands.h"
#include "launcher/fileedit.h"
#include "launcher/fontbackground.h"
#include "launcher/guidesettings.h"
#include "launcher/headerform.h"
#include "launcher/plan.h"
#include "launcher/plantree.h"
#include "launcher/richviewform.h"
#include "launcher/rvactions.h"
#include "launcher/starterform.h"
#include "launcher/starterlogic.h"
#include "richtext/richdocument.h"
#include "richtext/richeditor.h"
#include "richtext/richstorage.h"
#include "richtext/stylesheet.h"

namespace {

// Gives the stored form of a page holding just this text. Tests write plans with it and also
// compare against it, which relies on equal text being saved as equal bytes.
QByteArray PageBytes(const QString& text)
{
    TRichDocument doc;
    QTextCursor(&doc).insertText(text);
    return SaveRichDocument(doc);
}

// The new item is reachable through the parent's list alone once this returns, and nothing in the
// tests deletes it separately.
tstarter* AddItem(tstartplanning& plan, tstarter& parent, const QString& name)
{
    auto* item = new tstarter(&plan);
    item->Name = name;
    parent.Children.append(item);
    return item;
}

// Lists the direct children in order, without descending, so one comparison covers count, order
// and names.
QStringList Names(const tstarter& parent)
{
    QStringList names;
    for (const tstarter* c : parent.Children)
        names << c->Name;
    return names;
}

// Runs the launcher's real window and dialogs on plan files in a temporary folder. The state the
// launcher keeps in globals (settings, folder, screen width, authoring mode) and the current
// folder are set or saved before a test and put back after it, because the tests change them.
class Design : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = Guide;
        Guide = TGuideSettings();
        SetLauncherFolder(dir.path());
        SetLauncherScreenWidth(1024);
        AuthoringMode = false;
        cwd_ = QDir::currentPath();
    }
    void TearDown() override
    {
        // Leaves the temporary folder before it is removed, which happens when the fixture's
        // members are destroyed after TearDown.
        QDir::setCurrent(cwd_);
        Guide = saved_;
        SetLauncherFolder(QString());
        SetLauncherScreenWidth(0);
        AuthoringMode = false;
    }

    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    // A plan file whose top items are "name" or "name/child/child" (children in order).
    QString SavePlan(const QString& name, const QStringList& items, const std::function<void(tstartplanning&)>& edit = {})
    {
        tstartplanning plan;
        // A new plan already has an item of its own, "Item 1". qDeleteAll frees the items but
        // leaves their pointers in the list, so the list has to be cleared as well before anything
        // is added.
        qDeleteAll(plan.Root->Children);
        plan.Root->Children.clear();
        for (const QString& spec : items) {
            // "X/x1/x2" gives a top item X with two children side by side, x1 and x2; x2 is not
            // below x1. The page of a child holds the child's own name, so a page that ends up at
            // the wrong item can be recognised.
            const QStringList parts = spec.split('/');
            tstarter* top = AddItem(plan, *plan.Root, parts.first());
            for (const QString& child : parts.mid(1))
                AddItem(plan, *top, child)->Page = std::make_unique<tRVF>(tRVF{PageBytes(child)});
        }
        // Runs after the items are built and just before saving, so the callback can reach them by
        // index and its changes end up in the file.
        if (edit)
            edit(plan);
        plan.FullPath = path(name);
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(plan.SaveToFile());
        return plan.FullPath;
    }

    // The window in authoring mode with the plan file open.
    std::unique_ptr<TstarterForm> Start(const QString& file)
    {
        // The "MARPEL" argument is what puts the window in authoring mode. After this CurrentPlan
        // is the plan read back from the file, not the object SavePlan built.
        auto form = std::make_unique<TstarterForm>(QStringList{"MARPEL", file});
        form->resize(1000, 700);
        form->show();
        // Lets the pending show and layout events run, so that sizes and widgets are settled
        // before a test uses them.
        QApplication::processEvents();
        return form;
    }

    QTemporaryDir dir;
    // Messages and desktop calls are caught by these two, so a test does not block on a message
    // box and can check what was shown or opened.
    TDialogScript dialogs;
    TFakeDesktop desktop;

private:
    TGuideSettings saved_;
    QString cwd_;
};

// A plan with a distinct value in every field the header dialog edits.
void FillDesign(tstartplanning& p)
{
    // Texts, fonts and colours differ from one another so that two swapped fields cannot go
    // unnoticed.
    p.HeaderLine1 = "Regel een";
    p.HeaderLine2 = "Regel twee";
    p.HeaderLine3 = "Regel drie";
    p.ContentsTitle = "Inhoud";
    p.ContentsSubtitle = "Onder";
    p.UpdateAddress = "http://www.school.nl/les/";
    p.HeaderLine1Font = TPlanFont::FromPoints("Arial", 21, fsBold);
    p.HeaderLine2Font = TPlanFont::FromPoints("Courier", 14, fsItalic);
    p.HeaderLine3Font = TPlanFont::FromPoints("Verdana", 9);
    p.ContentsTitleFont = TPlanFont::FromPoints("Tahoma", 17, fsUnderline);
    p.ContentsSubtitleFont = TPlanFont::FromPoints("Georgia", 11);
    p.ItemsFont = TPlanFont::FromPoints("Times", 13, fsStrikeOut);
    p.PageHeaderFont = TPlanFont::FromPoints("Helvetica", 15);
    p.ItemsFont.color = 0x123456;
    p.HeaderColor = 0x010203;
    p.ItemsColor = 0x040506;
    p.ContentsTitleColor = 0x070809;
    p.ClockHourColor = 0x0A0B0C;
    p.ClockMinuteColor = 0x0D0E0F;
    p.ClockSecondColor = 0x101112;
    p.ShowClock = 0;
    p.CenterTitles = 0;
    // The left place gets a BMP, the middle one a JPEG and the right one nothing, which covers
    // both formats and the empty place in one plan.
    p.LeftPictureBmp = PictureFileBytes(12, 8, "BMP");
    p.MiddlePictureJpeg = std::make_unique<tjpegplaatje>(tjpegplaatje{PictureFileBytes(20, 8, "JPG")});
    p.BackgroundJpeg = std::make_unique<tjpegplaatje>(tjpegplaatje{PictureFileBytes(30, 20, "JPG")});
}

template <class T>
T& As(QDialog& d)
{
    // The cast is to a reference, so when a command opens another dialog than expected it throws
    // std::bad_cast and the test fails there.
    return dynamic_cast<T&>(d);
}

} // namespace

// ---------------------------------------------------------------- header design

TEST_F(Design, HeaderDialogFillsEveryFieldAndWritesItBack)
{
    // The values travel from one plan through the dialog into another. A field that Fill or
    // WriteBack skips keeps the target's own value and fails its comparison.
    tstartplanning source;
    FillDesign(source);
    TForm2 dialog;
    dialog.Fill(source);
    EXPECT_EQ(dialog.Edit1->text(), "Regel een");
    EXPECT_EQ(dialog.Edit6->text(), "Regel drie");
    // The numbers run crosswise: button 5 belongs to the title and button 4 to the subtitle.
    EXPECT_EQ(dialog.SpeedButton5->Font, source.ContentsTitleFont);
    EXPECT_EQ(dialog.SpeedButton4->Font, source.ContentsSubtitleFont);
    EXPECT_EQ(dialog.LMDClock1->FaceColour(), ColorFromTColor(source.HeaderColor));
    EXPECT_FALSE(dialog.CheckBox2->isChecked());

    tstartplanning target; // every field differs from the source
    dialog.WriteBack(target);
    EXPECT_TRUE(target.Modified);
    EXPECT_EQ(target.HeaderLine1, source.HeaderLine1);
    EXPECT_EQ(target.HeaderLine2, source.HeaderLine2);
    EXPECT_EQ(target.HeaderLine3, source.HeaderLine3);
    EXPECT_EQ(target.ContentsTitle, source.ContentsTitle);
    EXPECT_EQ(target.ContentsSubtitle, source.ContentsSubtitle);
    EXPECT_EQ(target.UpdateAddress, source.UpdateAddress);
    // Pointers to members let one loop compare the same field in both plans; on a failure the
    // font's name tells which field it was.
    for (auto font : {&tstartplanning::HeaderLine1Font, &tstartplanning::HeaderLine2Font,
             &tstartplanning::HeaderLine3Font, &tstartplanning::ContentsTitleFont,
             &tstartplanning::ContentsSubtitleFont, &tstartplanning::ItemsFont, &tstartplanning::PageHeaderFont})
        EXPECT_EQ(target.*font, source.*font) << (source.*font).name.toStdString();
    for (auto colour : {&tstartplanning::HeaderColor, &tstartplanning::ItemsColor,
             &tstartplanning::ContentsTitleColor, &tstartplanning::ClockHourColor, &tstartplanning::ClockMinuteColor,
             &tstartplanning::ClockSecondColor})
        EXPECT_EQ(target.*colour, source.*colour);
    EXPECT_EQ(target.ShowClock, 0);
    EXPECT_EQ(target.CenterTitles, 0);
    EXPECT_EQ(target.LeftPictureBmp, source.LeftPictureBmp);
    // A place holds one format at a time: the left picture came as a BMP, so its JPEG side has to
    // be empty.
    EXPECT_FALSE(target.LeftPictureJpeg);
    ASSERT_TRUE(target.MiddlePictureJpeg);
    EXPECT_EQ(target.MiddlePictureJpeg->Bytes, source.MiddlePictureJpeg->Bytes);
    EXPECT_FALSE(target.RightPictureBmp);
    EXPECT_FALSE(target.RightPictureJpeg);
    ASSERT_TRUE(target.BackgroundJpeg);
    EXPECT_EQ(target.BackgroundJpeg->Bytes, source.BackgroundJpeg->Bytes);
}

TEST_F(Design, HeaderDialogHandlersAndRemoveButtons)
{
    tstartplanning plan; // a new plan has a background picture: only the left one here
    plan.BackgroundBmp.reset();
    plan.BackgroundJpeg.reset();
    plan.LeftPictureBmp = PictureFileBytes(12, 8, "BMP");
    TForm2 dialog;
    dialog.Fill(plan);
    dialog.show();
    auto shown = [&] {
        // isHidden looks at the button's own flag. isVisible would also be false when just a
        // parent or tab page is not showing.
        return std::vector<bool>{!dialog.Button1->isHidden(), !dialog.Button2->isHidden(), !dialog.Button3->isHidden(),
            !dialog.Button4->isHidden()};
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, false}));
    // The picture buttons keep their place whichever remove buttons show.
    const auto places = [&] {
        // Layout changes are handled as events, so they have to run before the positions are read;
        // otherwise a shift would be missed.
        QApplication::processEvents();
        return std::vector<QRect>{
            dialog.BitBtn1->geometry(), dialog.SpeedButton7->geometry(), dialog.SpeedButton8->geometry()};
    };
    const std::vector<QRect> placed = places();

    // No file chosen, or a file that is no picture: the place keeps its picture.
    QString file;
    // The lambda reads file by reference, so assigning file below changes the next answer. Still
    // empty at the first click, it stands for a dialog that was cancelled.
    dialog.chooseFile = [&] { return file; };
    dialog.BitBtn1->click();
    QFile png(path("kop.jpg"));
    png.open(QIODevice::WriteOnly);
    // PNG data under a .jpg name: the refusal shows that the content decides and not the
    // extension.
    png.write(PictureFileBytes(5, 5, "PNG"));
    png.close();
    file = png.fileName();
    dialog.BitBtn1->click();
    EXPECT_EQ(dialogs.last().text, "Dit bestand is geen BMP- of JPEG-plaatje.");
    EXPECT_EQ(dialog.Picture(TForm2::LeftSlot).Bmp, plan.LeftPictureBmp);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, false}));

    QFile jpeg(path("achter.jpg"));
    jpeg.open(QIODevice::WriteOnly);
    jpeg.write(PictureFileBytes(40, 20, "JPG", Qt::yellow));
    jpeg.close();
    file = jpeg.fileName();
    // The centre of the preview is sampled before and after a yellow picture is chosen. Blue has
    // no red in it and yellow has full red; JPEG does not keep colours exactly, hence the limit of
    // 200 instead of an equal colour.
    const QPoint middle(dialog.PaintBox1->width() / 2, dialog.PaintBox1->height() / 2);
    EXPECT_EQ(dialog.PaintBox1->grab().toImage().pixelColor(middle), QColor(Qt::blue)); // no background picture
    dialog.BitBtn5->click();
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, true}));
    EXPECT_GT(dialog.PaintBox1->grab().toImage().pixelColor(middle).red(), 200);
    EXPECT_EQ(places(), placed);
    // Removing the left picture hides its own remove button and leaves the background's showing,
    // and the picture buttons must not move up into the gap.
    dialog.Button1->click();
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(places(), placed);
    EXPECT_TRUE(dialog.Picture(TForm2::LeftSlot).IsEmpty());

    // Colours and fonts: the shape and the preview clock follow the chosen colour.
    dialog.askColour = [](TColor& c) {
        c = 0x00336699;
        // Returning true stands for OK; the chosen value is passed back through the reference.
        return true;
    };
    dialog.askFont = [](TPlanFont& f) {
        f = TPlanFont::FromPoints("Courier", 30);
        return true;
    };
    dialog.BitBtn2->click();
    EXPECT_EQ(dialog.Shape1->Colour, 0x00336699);
    EXPECT_EQ(dialog.LMDClock1->FaceColour(), ColorFromTColor(0x00336699));
    dialog.BitBtn7->click();
    EXPECT_EQ(dialog.LMDClock1->MinuteColour(), ColorFromTColor(0x00336699));
    dialog.SpeedButton9->click();
    // A plan the dialog was not filled from. What arrives in it must come from the dialog's own
    // state, including the background chosen and the left picture removed above.
    tstartplanning written;
    dialog.WriteBack(written);
    EXPECT_EQ(written.PageHeaderFont.name, "Courier");
    EXPECT_EQ(written.ClockMinuteColor, 0x00336699);
    EXPECT_EQ(written.HeaderColor, 0x00336699);
    ASSERT_TRUE(written.BackgroundJpeg);
    EXPECT_FALSE(written.LeftPictureBmp);

    dialog.resize(640, 480);
    for (int tab : {0, 1}) {
        // The pictures of both tabs are kept for looking at; nothing is asserted about them.
        dialog.PageControl1->setCurrentIndex(tab);
        KeepPicture(dialog.grab(), tab == 0 ? "launcher-design-kop.png" : "launcher-design-items.png");
    }
}

TEST_F(Design, HeaderDialogControlsFollowTheRights)
{
    TForm2 dialog;
    // Pairs a right, numbered from 1, with the controls it locks. SpeedButton4 is left out because
    // no right applies to it.
    const std::vector<std::pair<int, std::vector<QWidget*>>> rows = {
        {1, {dialog.BitBtn1, dialog.SpeedButton7, dialog.SpeedButton8, dialog.Button1, dialog.Button2,
                dialog.Button3, dialog.CheckBox2, dialog.BitBtn6, dialog.BitBtn7, dialog.BitBtn8}},
        {2, {dialog.BitBtn2, dialog.SpeedButton1, dialog.SpeedButton2, dialog.SpeedButton3, dialog.CheckBox1}},
        {3, {dialog.Edit1, dialog.Edit2, dialog.Edit6}},
        {4, {dialog.Edit5}},
        {5, {dialog.SpeedButton5, dialog.BitBtn4, dialog.BitBtn3, dialog.SpeedButton9}},
        {6, {dialog.Edit3, dialog.Edit4}},
        {7, {dialog.BitBtn5, dialog.Button4}},
        {8, {dialog.SpeedButton6}},
    };
    for (const auto& [right, controls] : rows) {
        SCOPED_TRACE(right);
        std::array<quint8, 17> rights;
        rights.fill(1);
        // The array counts from 0, so right 4 is rights[3] and locks just Edit5.
        rights[right - 1] = 0;
        dialog.verwerkrechten(rights);
        // Looks at the controls of the other rights too. The same dialog serves every round, so
        // applying new rights also has to enable again what the previous round locked.
        for (const auto& [other, others] : rows)
            for (QWidget* w : others)
                EXPECT_EQ(w->isEnabled(), other != right);
        EXPECT_TRUE(dialog.SpeedButton4->isEnabled());
    }
    std::array<quint8, 17> none{};
    dialog.verwerkrechten(none);
    EXPECT_TRUE(dialog.SpeedButton4->isEnabled()); // the subtitle font is never locked
}

TEST_F(Design, HeaderCommandWritesOnOkOnlyAndHelpOpensInAuthoringMode)
{
    auto form = Start(SavePlan("les.brv", {"a"}, FillDesign));
    const QByteArray left = *CurrentPlan->LeftPictureBmp;
    // The run hook takes the place of showing the dialog: the lambda acts as the user and its
    // return value is the button pressed.
    form->Design->run = [](QDialog& d) {
        auto& f = As<TForm2>(d);
        // Pictures are removed and a text changed before cancelling, so the test fails if the
        // dialog edits the plan directly instead of its own copy.
        f.Button1->click();
        f.Button4->click();
        f.Edit1->setText("anders");
        return int(QDialog::Rejected);
    };
    form->TitlesButton->click();
    EXPECT_FALSE(CurrentPlan->Modified);
    EXPECT_EQ(CurrentPlan->HeaderLine1, "Regel een");
    ASSERT_TRUE(CurrentPlan->LeftPictureBmp);
    EXPECT_EQ(*CurrentPlan->LeftPictureBmp, left);
    EXPECT_TRUE(CurrentPlan->BackgroundJpeg);

    form->Design->run = [](QDialog& d) {
        auto& f = As<TForm2>(d);
        f.Button1->click();
        f.Edit1->setText("Nieuwe kop");
        f.HelpButton->click();
        return int(QDialog::Accepted);
    };
    // The first round used the button and this one the menu action; both lead to the same dialog.
    form->TitlesDesignAction->trigger();
    EXPECT_TRUE(CurrentPlan->Modified);
    EXPECT_EQ(CurrentPlan->HeaderLine1, "Nieuwe kop");
    // After OK the window itself has to follow: the label shows the new line and the left image is
    // empty.
    EXPECT_EQ(form->Label18->text(), "Nieuwe kop");
    EXPECT_FALSE(CurrentPlan->LeftPictureBmp);
    EXPECT_TRUE(form->Image1->pixmap().isNull());
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened[0].toString(), HelpBase());

    // Outside authoring mode the help button does nothing, so the count of opened pages stays at
    // the one from before.
    AuthoringMode = false;
    TForm2 player;
    player.HelpButton->click();
    EXPECT_EQ(desktop.opened.size(), 1);
}

TEST_F(Design, PicturePopupsUseThePictureEditor)
{
    auto form = Start(SavePlan("les.brv", {"a"}));
    QFile jpeg(path("rechts.jpg"));
    jpeg.open(QIODevice::WriteOnly);
    const QByteArray bytes = PictureFileBytes(60, 30, "JPG");
    jpeg.write(bytes);
    jpeg.close();
    QSize screen;
    form->Design->run = [&](QDialog& d) {
        auto& f = As<Tpictureform>(d);
        // The editor is told the size of the place the picture is meant for. It is copied out
        // here, because the dialog is out of reach once the command has finished.
        screen = f.ScreenSize;
        f.chooseFile = [&] { return jpeg.fileName(); };
        f.OpenButton->click();
        return int(QDialog::Accepted);
    };
    for (QAction* a : form->PopupMenu3->actions())
        if (a->text() == "Beeld Rechts")
            a->trigger();
    ASSERT_TRUE(CurrentPlan->RightPictureJpeg);
    // The file's bytes are stored as they are; encoding the picture again would change them.
    EXPECT_EQ(CurrentPlan->RightPictureJpeg->Bytes, bytes);
    EXPECT_EQ(screen, form->Image3->size());
    EXPECT_FALSE(form->Image3->pixmap().isNull());
    EXPECT_TRUE(CurrentPlan->Modified);

    // The hook is still in place, so the same file now becomes the background, this time with the
    // size of the notebook as its target.
    form->PopupMenu5->actions().first()->trigger();
    ASSERT_TRUE(CurrentPlan->BackgroundJpeg);
    EXPECT_EQ(screen, form->Notebook1->size());
}

// The plan's fonts name "MS Sans Serif", which this system lacks. Each font dialog of
// "Titels en Vormgeving" starts at its button's font (through the family shown for it)
// and, answered OK without a change, stores it as it was: the saved plan is the same.
TEST_F(Design, AFontDialogConfirmedUnchangedStoresTheFontAsItWas)
{
    auto form = Start(SavePlan("les.brv", {"a"}, [](tstartplanning& p) {
        // A QFont has no colour, so the colour has to be kept outside the font dialog and put back
        // afterwards. The pitch and the two combined styles below check that those survive as
        // well.
        p.HeaderLine1Font.color = TColor(0x80000008);
        p.ItemsFont.pitch = 2;
        p.PageHeaderFont.style = fsItalic | fsUnderline;
    }));
    // Preconditions for the rest: the test means something only if the plan names the missing
    // family and starts with a bold first line.
    ASSERT_EQ(CurrentPlan->HeaderLine1Font.name, "MS Sans Serif");
    ASSERT_EQ(CurrentPlan->HeaderLine1Font.style, fsBold);
    const QByteArray before = CurrentPlan->SaveToBytes();
    const auto fonts = [] {
        // Writes out the fields of the seven fonts as text, so that a difference can be read in
        // the failure message; the comparison of the saved bytes would just report unequal data.
        QStringList out;
        for (const TPlanFont* f : {&CurrentPlan->HeaderLine1Font, &CurrentPlan->HeaderLine2Font,
                 &CurrentPlan->HeaderLine3Font, &CurrentPlan->ContentsSubtitleFont, &CurrentPlan->ContentsTitleFont,
                 &CurrentPlan->ItemsFont, &CurrentPlan->PageHeaderFont})
            out << QStringLiteral("%1 %2 %3 %4 %5").arg(f->name).arg(f->style).arg(f->height).arg(f->pitch).arg(f->color);
        return out;
    };
    const QStringList fontsBefore = fonts();
    QList<QFont> started;
    bool italicOnce = false;
    const auto answerFontDialog = [&] {
        // The click that opens the font dialog does not return until the dialog closes. The answer
        // is therefore queued beforehand, and the timer fires inside the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            auto* fd = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
            if (!fd)
                return;
            // Noted before any change, so this is the font the dialog opened with.
            started << fd->currentFont();
            if (italicOnce) { // the teacher picks the slanted style of the family shown
                QFont f = fd->currentFont();
                // A style name takes precedence over the separate style properties when Qt matches
                // a font, so it has to be cleared for the italic setting to take effect.
                f.setStyleName(QString());
                f.setItalic(true);
                fd->setCurrentFont(FontShownInDialog(f));
            }
            fd->accept();
        });
    };
    form->Design->run = [&](QDialog& d) {
        auto& f = As<TForm2>(d);
        // The order fixes the indexes used below: started[0] comes from SpeedButton1, the first
        // header line, and started[6] from SpeedButton9, the page header.
        for (TFontButton* b : {f.SpeedButton1, f.SpeedButton2, f.SpeedButton3, f.SpeedButton4, f.SpeedButton5,
                 f.SpeedButton6, f.SpeedButton9}) {
            // One queued answer serves one dialog, so this is repeated before every click.
            answerFontDialog();
            b->click();
        }
        return int(QDialog::Accepted);
    };
    form->TitlesDesignAction->trigger();
    // Seven entries show that each click opened a font dialog and that it was found and answered;
    // otherwise the comparisons below would pass without testing anything.
    ASSERT_EQ(started.size(), 7);
    EXPECT_TRUE(started[0].bold());
    EXPECT_EQ(started[0].pointSize(), 23);
    EXPECT_TRUE(started[6].italic());
    EXPECT_TRUE(started[6].underline());
    EXPECT_EQ(fonts(), fontsBefore);
    // Comparing the whole saved plan also catches a change outside the fonts.
    EXPECT_EQ(CurrentPlan->SaveToBytes(), before);

    // A change is stored as chosen; what was not changed stays the plan's own.
    italicOnce = true;
    form->Design->run = [&](QDialog& d) {
        answerFontDialog();
        As<TForm2>(d).SpeedButton1->click();
        return int(QDialog::Accepted);
    };
    form->TitlesDesignAction->trigger();
    const TPlanFont& line1 = CurrentPlan->HeaderLine1Font;
    // The family is still the plan's own name, not the substitute shown in the dialog. Italic is
    // added to the bold that was there, and the height of 23 points and the colour stay.
    EXPECT_EQ(line1.name, "MS Sans Serif");
    EXPECT_EQ(line1.style, fsBold | fsItalic);
    EXPECT_EQ(line1.height, TPlanFont::FromPoints("MS Sans Serif", 23).height);
    EXPECT_EQ(line1.color, TColor(0x80000008));
}

// ---------------------------------------------------------------- copy from another plan

TEST_F(Design, CopyTakesItemsEachTimeAndTheyAreSavedOnce)
{
    // Rights[13] is what the other plan needs to let itself be used as a source. "X/x1/x2" gives
    // an item with children, to show that whole branches are copied.
    const QString other = SavePlan("ander.brv", {"X/x1/x2", "Y"}, [](tstartplanning& p) { p.Rights[13] = 1; });
    auto form = Start(SavePlan("les.brv", {"a"}));
    QDir::setCurrent(QDir::rootPath()); // the current folder plays no part
    form->Design->run = [](QDialog& d) {
        auto& f = As<TKopieerform>(d);
        // OK stays disabled until a file has been named.
        EXPECT_FALSE(f.OkButton->isEnabled());
        f.bestandbrivanto->setFileName("ander.brv"); // relative: beside the plan
        EXPECT_TRUE(f.OkButton->isEnabled());
        f.Boxes[cpItems]->setChecked(true);
        return int(QDialog::Accepted);
    };
    form->CopyFromPlanAction->trigger();
    // The second run has to add a second set of items, not replace or skip the first one.
    form->CopyFromPlanAction->trigger();
    EXPECT_EQ(Names(*CurrentPlan->Root), (QStringList{"a", "X", "Y", "X", "Y"}));
    EXPECT_EQ(QDir::currentPath(), QDir::rootPath());
    // Counts the top rows of the tree, so the view has to take in the new items and not just the
    // plan.
    EXPECT_EQ(form->PlanTree->rowCount(), 5);
    EXPECT_EQ(form->TabSet1->currentIndex(), 0);
    EXPECT_TRUE(CurrentPlan->Modified);

    ASSERT_TRUE(form->BewaarClick());
    // Reads the file again: the items must be on disk once per copy, not doubled by saving.
    auto reopened = tstartplanning::CreateFromFile(CurrentPlan->FullPath);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(Names(*reopened->Root), (QStringList{"a", "X", "Y", "X", "Y"}));
    // Indexes 1 and 3 are the two copies of X. Checking both shows that the second has children
    // and pages of its own.
    for (int i : {1, 3}) {
        const tstarter& x = *reopened->Root->Children[i];
        EXPECT_EQ(Names(x), (QStringList{"x1", "x2"}));
        ASSERT_TRUE(x.Children[1]->Page);
        EXPECT_EQ(x.Children[1]->Page->Bytes, PageBytes("x2"));
    }
}

TEST_F(Design, CopyTakesWhatTheRightsAllow)
{
    // Held by a pointer so that the source can be destroyed before the plan is checked for the
    // last time.
    auto other = std::make_unique<tstartplanning>();
    FillDesign(*other);
    other->Rights[13] = 1;
    tstartplanning plan;
    // The source has no right picture, so after the copy this one has to be gone: an empty place
    // is taken over as well.
    plan.RightPictureBmp = PictureFileBytes(8, 8, "BMP");
    plan.Rights[4] = 0; // "Lay-out titels"

    TKopieerform dialog;
    dialog.Prepare(plan.Rights);
    // A refused part is both disabled and unchecked. The items are allowed but start unchecked, so
    // they have to be chosen explicitly.
    for (int p = 0; p < cpPartCount; ++p) {
        EXPECT_EQ(dialog.Boxes[p]->isEnabled(), p != cpContentsLayout) << p;
        EXPECT_EQ(dialog.Boxes[p]->isChecked(), p != cpContentsLayout && p != cpItems) << p;
    }
    dialog.show();
    KeepPicture(dialog.grab(), "launcher-copy-from-plan.png");
    TPlanTreeModel tree;
    // The copy also receives the tree model, which has to be attached to this plan's items first.
    tree.SetRoot(plan.Root.get());
    const TPlanFont subtitle = plan.ContentsSubtitleFont;
    EXPECT_TRUE(CopyFromOtherPlan(plan, *other, dialog.Parts(), tree));
    // Both fonts of the locked part keep the plan's own values, while the parts around it were
    // taken from the source.
    EXPECT_EQ(plan.ContentsSubtitleFont, subtitle);
    EXPECT_NE(plan.ContentsTitleFont, other->ContentsTitleFont);
    EXPECT_EQ(plan.HeaderLine2Font, other->HeaderLine2Font);
    EXPECT_EQ(plan.ItemsFont, other->ItemsFont);
    EXPECT_EQ(plan.PageHeaderFont, other->PageHeaderFont);
    EXPECT_EQ(plan.HeaderLine1, "Regel een");
    EXPECT_EQ(plan.ContentsTitle, "Inhoud");
    EXPECT_EQ(plan.UpdateAddress, "http://www.school.nl/les/");
    EXPECT_EQ(plan.HeaderColor, 0x010203);
    EXPECT_EQ(plan.ItemsColor, 0x040506);
    EXPECT_EQ(plan.ShowClock, 0);
    EXPECT_FALSE(plan.RightPictureBmp); // the other plan has none there
    ASSERT_TRUE(plan.LeftPictureBmp);
    ASSERT_TRUE(plan.MiddlePictureJpeg);
    ASSERT_TRUE(plan.BackgroundJpeg);
    EXPECT_EQ(Names(*plan.Root), QStringList{"Item 1"}); // "Items" was not chosen
    other.reset(); // the pictures taken stay with the plan
    // Decoding after the source is gone fails if the plan were still using the other plan's
    // picture.
    EXPECT_FALSE(DecodeRichImage(plan.MiddlePictureJpeg->Bytes).isNull());

    // A plan that does not allow being used gives nothing.
    tstartplanning closed;
    FillDesign(closed);
    closed.Rights[13] = 0;
    TCopyParts all;
    // Asks for every part, so that the refusal can come from the right alone.
    all.fill(true);
    EXPECT_FALSE(CopyFromOtherPlan(plan, closed, all, tree));
    EXPECT_EQ(Names(*plan.Root), QStringList{"Item 1"});
    // The source still has its picture, so the refusal comes before anything is taken out of it.
    EXPECT_TRUE(closed.LeftPictureBmp);
}

TEST_F(Design, CopyFromAnUnreadableFileTakesNothing)
{
    QFile bad(path("kapot.brv"));
    bad.open(QIODevice::WriteOnly);
    // The file exists and can be opened, but its content is no plan, so the failure comes from
    // reading it and not from a missing file.
    bad.write("geen lesplan");
    bad.close();
    auto form = Start(SavePlan("les.brv", {"a"}));
    const TColor header = CurrentPlan->HeaderColor;
    form->Design->run = [&](QDialog& d) {
        auto& f = As<TKopieerform>(d);
        f.bestandbrivanto->setFileName(bad.fileName());
        f.Boxes[cpItems]->setChecked(true);
        return int(QDialog::Accepted);
    };
    // Counts what was shown so far, so that a message from starting up is not mistaken for the one
    // about the bad file.
    const int before = int(dialogs.shown().size());
    form->CopyFromPlanAction->trigger();
    EXPECT_GT(dialogs.shown().size(), before);
    EXPECT_EQ(Names(*CurrentPlan->Root), QStringList{"a"});
    EXPECT_EQ(CurrentPlan->HeaderColor, header);
    // A failed copy must not mark the plan as changed either, or the user would be asked to save
    // nothing.
    EXPECT_FALSE(CurrentPlan->Modified);
}

// ---------------------------------------------------------------- font and background

namespace {

// The two properties the font and background command can change in a page and that the tests read
// back.
struct TPageLook {
    QString family;
    QColor page;
};
TPageLook LookOf(const tstarter& item)
{
    TRichDocument doc;
    EXPECT_EQ(LoadRichDocument(doc, item.Page->Bytes), TRichLoadResult::Ok);
    QTextCursor c(&doc);
    // A cursor's character format is that of the character before it, so position 1 reads the
    // first character and position 0 would not.
    c.setPosition(1);
    const QStringList families = c.charFormat().fontFamilies().toStringList();
    return {families.isEmpty() ? QString() : families.first(), doc.PageColor()};
}

} // namespace

TEST_F(Design, FontAndBackgroundRewritesOnlyWhatIsChosen)
{
    auto form = Start(SavePlan("les.brv", {"a/p1/p2"}, [](tstartplanning& p) {
        // By now the items exist: this is p2, the second child of the item "a".
        p.Root->Children[0]->Children[1]->PageIsRtf = 0;
    }));
    tstarter& top = *CurrentPlan->Root->Children[0];
    // These copies keep the old bytes when the command later gives the pages new ones.
    const QByteArray p1 = top.Children[0]->Page->Bytes;
    const QByteArray p2 = top.Children[1]->Page->Bytes;

    // What differs per round. The run hook calls it by reference, so assigning a new function
    // changes the next round while the checks of the starting values are shared.
    std::function<void(Taanpassenform&)> choose;
    form->Design->run = [&](QDialog& d) {
        auto& f = As<Taanpassenform>(d);
        EXPECT_EQ(f.ComboBox1->itemText(0), "None");
        EXPECT_EQ(f.ComboBox1->currentText(), "None");
        EXPECT_EQ(f.cmbColor->Colour, QApplication::palette().color(QPalette::Base));
        choose(f);
        f.show();
        KeepPicture(f.grab(), "launcher-font-background.png");
        return int(QDialog::Accepted);
    };
    // "Lessen" alone, and no box at all, rewrite nothing.
    for (bool lessons : {true, false}) {
        choose = [lessons](Taanpassenform& f) {
            f.CheckBox1->setChecked(false);
            f.CheckBox3->setChecked(false);
            f.CheckBox2->setChecked(lessons);
            // A font is picked even here, so a page rewritten by mistake would differ from its
            // saved bytes.
            f.ComboBox1->setCurrentText("DejaVu Sans");
        };
        form->FontBackgroundAction->trigger();
        EXPECT_EQ(top.Children[0]->Page->Bytes, p1);
        EXPECT_EQ(top.Children[1]->Page->Bytes, p2);
    }

    const QColor yellow(255, 250, 200);
    // Both pages now have this flag at 0, and rewriting them must leave it so.
    top.Children[0]->PageIsRtf = 0;
    choose = [&](Taanpassenform& f) {
        // The check boxes are left as the dialog opens with them, and that is enough to reach both
        // pages.
        f.ComboBox1->setCurrentIndex(f.ComboBox1->findText("DejaVu Sans"));
        f.cmbColor->SetColour(yellow);
    };
    form->FontBackgroundAction->trigger();
    for (const tstarter* page : top.Children) {
        const TPageLook look = LookOf(*page);
        EXPECT_EQ(look.family, "DejaVu Sans");
        EXPECT_EQ(look.page, yellow);
        EXPECT_EQ(page->PageIsRtf, 0);
    }

    // A typed name that matches no row is used as typed; "None" keeps the font and
    // still gives every page the colour shown.
    choose = [](Taanpassenform& f) { f.ComboBox1->setEditText("Geen Bestaand Lettertype"); };
    form->FontBackgroundAction->trigger();
    EXPECT_EQ(LookOf(*top.Children[0]).family, "Geen Bestaand Lettertype");
    // Chooses nothing, so the font row stays at "None": the made-up family of the previous round
    // remains, while the yellow gives way to the colour the dialog starts with.
    choose = [](Taanpassenform&) {};
    form->FontBackgroundAction->trigger();
    EXPECT_EQ(LookOf(*top.Children[1]).family, "Geen Bestaand Lettertype");
    EXPECT_EQ(LookOf(*top.Children[1]).page, QApplication::palette().color(QPalette::Base));
}

TEST_F(Design, FontAndBackgroundReachesTheKeptEditorWindow)
{
    auto form = Start(SavePlan("les.brv", {"a"}));
    // Closes the editor at once; the window object is still made and kept, which is what the test
    // needs.
    form->Design->run = [](QDialog&) { return int(QDialog::Rejected); };
    form->OnTopEditorButton->click(); // makes the on-top text window and keeps it
    Trichviewform* window = form->Design->OnTopEditor();
    ASSERT_NE(window, nullptr);
    const QColor blue(0, 0, 160), green(200, 255, 200);
    form->Design->run = [&](QDialog& d) {
        auto& f = As<Taanpassenform>(d);
        f.ComboBox1->setCurrentText("DejaVu Serif");
        // This box sets the text colour and cmbColor the page colour. Two different colours show
        // that they are not mixed up.
        f.RVColorCombo1->SetColour(blue);
        f.cmbColor->SetColour(green);
        return int(QDialog::Accepted);
    };
    form->FontBackgroundAction->trigger();
    EXPECT_EQ(window->editor->palette().color(QPalette::Base), green);
    // Goes through the whole style list, because text typed later in the kept window takes its
    // looks from there.
    for (const TRichTextStyle& style : window->RVStyle1.TextStyles) {
        EXPECT_EQ(style.Format.foreground().color(), blue) << style.Name.toStdString();
        EXPECT_EQ(style.Format.fontFamilies().toStringList().value(0), "DejaVu Serif");
    }
    form->Design->run = [](QDialog&) { return int(QDialog::Rejected); };
    form->OnTopEditorButton->click();
    // Opening it again must give the same window, or the new look would be lost with the old one.
    EXPECT_EQ(form->Design->OnTopEditor(), window);
}

// ---------------------------------------------------------------- on-top texts and comment

TEST_F(Design, EditorWindowsOpenWhiteAndGiveTheColourBack)
{
    auto form = Start(SavePlan("les.brv", {"a"}));
    // One shared object serves the page editor and the separate editor windows, so a colour
    // changed for one of them has to be put back for the other.
    TrvActionsResource& resource = TrvActionsResource::Instance();
    const QColor planColour = resource.DefaultColor; // set when the page editor was prepared
    EXPECT_EQ(planColour, ColorFromTColor(CurrentPlan->ItemsColor));
    QColor during;
    QString folder;
    form->Design->run = [&](QDialog&) {
        // Read while the window is open, because afterwards the colour is already back. The
        // current folder is noted at the same moment and should be the plan's.
        during = resource.DefaultColor;
        folder = QDir::currentPath();
        return int(QDialog::Rejected);
    };
    form->RvfEditorAction->trigger();
    EXPECT_EQ(during, QColor(Qt::white));
    EXPECT_EQ(QDir(folder), QDir(dir.path()));
    EXPECT_EQ(resource.DefaultColor, planColour);
    // Shows the effect where the user would notice it: a new page still gets the plan's colour
    // after an editor window has been open.
    resource.NewDocument(*form->editor); // a new page of the page editor
    EXPECT_EQ(form->editor->palette().color(QPalette::Base), planColour);

    form->CommentAction->trigger();
    EXPECT_EQ(during, QColor(Qt::white));
    EXPECT_EQ(resource.DefaultColor, planColour);
}

TEST_F(Design, CommentIsThePlansOwnAndIsSaved)
{
    // Saved beforehand with a comment of its own, to see later whether the kept window changes its
    // text along with the plan.
    const QString second = SavePlan("tweede.brv", {"b"}, [](tstartplanning& p) {
        p.CommentDocument.Bytes = PageBytes("commentaar van het tweede plan");
    });
    auto form = Start(SavePlan("les.brv", {"a"}));
    QString shown;
    QString typed = "Let op: hoofdstuk 4 eerst.";
    form->Design->run = [&](QDialog& d) {
        auto& w = dynamic_cast<Trichviewform&>(d);
        EXPECT_EQ(w.windowTitle(), "Commentaar - RVF texteditor"); // no file, and nothing changed yet
        EXPECT_FALSE(w.Document()->isModified());
        shown = w.Document()->toPlainText();
        // Types in the first round; once typed is emptied the later rounds just read what is
        // shown.
        if (!typed.isEmpty())
            QTextCursor(w.Document()).insertText(typed);
        // Rejected is simply how the window closes. The text is stored all the same, unlike in the
        // dialogs above where cancelling drops the changes.
        return int(QDialog::Rejected);
    };
    form->CommentAction->trigger();
    EXPECT_EQ(shown, "");
    EXPECT_TRUE(CurrentPlan->Modified);
    ASSERT_TRUE(form->BewaarClick());
    auto reopened = tstartplanning::CreateFromFile(CurrentPlan->FullPath);
    TRichDocument comment;
    // The comment is read back from the file, so it has to be in the saved plan and not merely in
    // the open window.
    ASSERT_EQ(LoadRichDocument(comment, reopened->CommentDocument.Bytes), TRichLoadResult::Ok);
    EXPECT_EQ(comment.toPlainText(), typed);

    typed.clear();
    form->CommentAction->trigger(); // the kept window shows the plan's comment again
    EXPECT_EQ(shown, "Let op: hoofdstuk 4 eerst.");
    Trichviewform* window = form->Design->CommentEditor();

    // The window still holds the first plan's text, so it has to be filled again from the plan
    // that is now current.
    ASSERT_TRUE(form->OpenPlanFile(second));
    form->CommentAction->trigger();
    EXPECT_EQ(form->Design->CommentEditor(), window);
    EXPECT_EQ(shown, "commentaar van het tweede plan");
}

TEST_F(Design, CommentOfANestedPlanIsLeftAlone)
{
    // Has to be saved first, since the outer plan stores its path.
    const QString inner = SavePlan("binnen.brv", {"b"});
    auto form = Start(SavePlan("les.brv", {"a"}, [&](tstartplanning& p) {
        p.Root->Children[0]->Kind = pkPlan;
        p.Root->Children[0]->PlanFile = inner;
    }));
    form->OpenNestedPlan(CurrentPlan->Root->Children[0]);
    // A previous plan is what marks the current one as nested; without it the checks below would
    // be about the outer plan.
    ASSERT_NE(CurrentPlan->PreviousPlan, nullptr);
    TrvActionsResource& resource = TrvActionsResource::Instance();
    const QColor before = resource.DefaultColor;
    bool ran = false;
    form->Design->run = [&](QDialog&) {
        // Set from inside the hook, so it stays false only if no window was opened.
        ran = true;
        return int(QDialog::Rejected);
    };
    form->CommentAction->trigger();
    EXPECT_FALSE(ran);
    // The command has to stop before it lends the editors another colour, since no window would
    // close to give it back.
    EXPECT_EQ(resource.DefaultColor, before);
    EXPECT_FALSE(CurrentPlan->Modified);
    EXPECT_TRUE(CurrentPlan->CommentDocument.Bytes.isEmpty());
}
