// A plan's pictures: which files are taken and how, the picture editor's fitted
// preview, and the bytes a saved plan keeps.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include "../support/pictures.h"
#include "formula/dialogs.h"
#include "launcher/pictureform.h"
#include "launcher/plan.h"

namespace {

// Each test gets a new fixture object, so the files it writes and the messages it records start
// empty. Write returns the full path, ready to hand to LoadPlanPicture or to a form's chooseFile.
class PlanPictures : public ::testing::Test {
protected:
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(dir.path()).filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
    TDialogScript dialogs;
};

} // namespace

TEST(PictureFit, NaturalSizeCentredOrFittedToTheLongerSide)
{
    // The panel is 289 by 305. A picture smaller in both directions keeps its size and is centred,
    // with halves dropped: (289 - 100) / 2 = 94.5 gives 94 and (305 - 50) / 2 = 127.5 gives 127.
    // Otherwise the limiting side fills the panel and the other follows: 2000x500 becomes 289 wide
    // and 289 * 500 / 2000 = 72.25, so 72 high, with its top at (305 - 72) / 2, so 116.
    struct Case {
        QSize picture;
        QRect box;
        bool stretched;
    } cases[] = {
        {{100, 50}, {94, 127, 100, 50}, false},
        {{2000, 500}, {0, 116, 289, 72}, true},
        {{100, 1000}, {129, 0, 30, 305}, true}, // 30.5 rounds to even
        {{289, 10}, {0, 147, 289, 10}, true}, // as wide as the panel: not narrower, so fitted
        {{288, 304}, {0, 0, 288, 304}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height());
        const TPictureFit fit = FitPicture(c.picture, QSize(289, 305));
        EXPECT_EQ(fit.box, c.box);
        EXPECT_EQ(fit.stretched, c.stretched);
    }
}

TEST_F(PlanPictures, ExtensionDecidesTheKindAndOnlyRealPicturesAreTaken)
{
    const QByteArray bmp = PictureFileBytes(30, 20, "BMP");
    const QByteArray jpeg = PictureFileBytes(30, 20, "JPG");
    const QByteArray png = PictureFileBytes(30, 20, "PNG");
    QByteArray trailing = bmp + QByteArray(16, 'x'); // more than its headers say
    struct Case {
        const char* name;
        QByteArray bytes;
        bool taken, asBitmap;
    } cases[] = {
        {"x.bmp", bmp, true, true},
        {"X.BMP", bmp, true, true},
        {"x.jpeg", jpeg, true, false},
        {"x.jpg", jpeg, true, false},
        {"x.foto", jpeg, true, false},
        {"y.jpg", png, false, false},
        {"z.bmp", jpeg, false, false},
        {"t.bmp", trailing, false, false},
        {"k.jpg", jpeg.left(40), false, false},
        {"leeg.jpg", QByteArray(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPlanPicture slot;
        // The slot starts filled, so a refused file can be shown to leave the old picture in
        // place, and an accepted JPEG can be shown to clear the bitmap.
        slot.Bmp = QByteArray("oud"); // what the slot had
        // The script lives as long as the test and collects the messages of all cases, so each
        // case compares with the count from before its own load.
        const int shown = int(dialogs.shown().size());
        const bool taken = LoadPlanPicture(Write(c.name, c.bytes), slot);
        EXPECT_EQ(taken, c.taken);
        if (c.taken) {
            EXPECT_EQ(dialogs.shown().size(), shown);
            // These two are ASSERTs because the comparison below dereferences one of the pair;
            // together they also state that a loaded slot holds exactly one kind.
            ASSERT_EQ(bool(slot.Bmp), c.asBitmap);
            ASSERT_EQ(bool(slot.Jpeg), !c.asBitmap);
            EXPECT_EQ(c.asBitmap ? *slot.Bmp : slot.Jpeg->Bytes, c.bytes); // the file's bytes as they are
        } else {
            ASSERT_EQ(dialogs.shown().size(), shown + 1);
            EXPECT_EQ(dialogs.last().text, "Dit bestand is geen BMP- of JPEG-plaatje.");
            ASSERT_TRUE(slot.Bmp);
            EXPECT_EQ(*slot.Bmp, "oud");
            EXPECT_FALSE(slot.Jpeg);
        }
    }
    // A path without a file is refused as well. Dereferencing the unique_ptr gives an lvalue that
    // a non-const reference can bind to, and the temporary owner lives until the whole expression
    // is done.
    EXPECT_FALSE(LoadPlanPicture(QDir(dir.path()).filePath("nergens.bmp"), *std::make_unique<TPlanPicture>()));
}

TEST_F(PlanPictures, EditorPreviewAndSizes)
{
    Tpictureform form;
    form.ScreenSize = QSize(188, 111);
    form.Picture.Bmp = PictureFileBytes(100, 50, "BMP");
    // Setting the fields directly does not go through a button, so this call is what brings the
    // preview and the labels in line with them.
    form.presenteer();
    // The form has not been shown yet, and a child of an unshown window counts as not visible in
    // Qt; isHidden tells whether the box itself was hidden.
    EXPECT_FALSE(form.PaintBox1->isHidden());
    EXPECT_EQ(form.PaintBox1->geometry(), QRect(94, 127, 100, 50));
    EXPECT_EQ(form.Label5->text(), "100");
    EXPECT_EQ(form.Label6->text(), "50");
    EXPECT_EQ(form.Label7->text(), "188");
    EXPECT_EQ(form.Label8->text(), "111");

    const QString big = Write("groot.jpg", PictureFileBytes(2000, 500, "JPG", QColor(20, 160, 40)));
    // The callback takes the place of a file dialog: its result is the path chosen, and an empty
    // string means cancelled. It captures by reference, so the path must outlive the click.
    form.chooseFile = [&] { return big; };
    form.OpenButton->click();
    EXPECT_FALSE(form.Picture.Bmp); // the bitmap made way for the JPEG
    ASSERT_TRUE(form.Picture.Jpeg);
    // The same box as FitPicture gives for 2000x500 in a 289 by 305 panel.
    EXPECT_EQ(form.PaintBox1->geometry(), QRect(0, 116, 289, 72));
    EXPECT_EQ(form.Label5->text(), "2000");
    form.show();
    KeepPicture(form.grab(), "launcher-picture-editor.png");

    form.chooseFile = [] { return QString(); }; // cancelled: the picture stays
    form.OpenButton->click();
    EXPECT_TRUE(form.Picture.Jpeg);

    // Cleaning hides the preview and turns the two picture sizes into dots, while the screen size
    // belongs to the place on screen and stays.
    form.CleanButton->click();
    EXPECT_TRUE(form.Picture.IsEmpty());
    EXPECT_TRUE(form.PaintBox1->isHidden());
    EXPECT_EQ(form.Label5->text(), "...");
    EXPECT_EQ(form.Label6->text(), "...");
    EXPECT_EQ(form.Label7->text(), "188");
}

TEST_F(PlanPictures, ChosenPictureReplacesThePairAndIsSavedAsItsBytes)
{
    const QByteArray jpeg = PictureFileBytes(40, 30, "JPG");
    const QString file = Write("kop.jpeg", jpeg);
    tstartplanning plan;
    plan.LeftPictureBmp = PictureFileBytes(10, 10, "BMP");

    // Cancel keeps the plan's picture, whatever was done in the dialog.
    EXPECT_FALSE(ChoosePlanPicture(nullptr, plan.LeftPictureBmp, plan.LeftPictureJpeg, QSize(188, 111),
        [](Tpictureform& f) {
            f.CleanButton->click();
            return int(QDialog::Rejected);
        }));
    EXPECT_TRUE(plan.LeftPictureBmp);

    EXPECT_TRUE(ChoosePlanPicture(nullptr, plan.LeftPictureBmp, plan.LeftPictureJpeg, QSize(188, 111),
        [&](Tpictureform& f) {
            EXPECT_TRUE(f.Picture.Bmp); // a copy of the place's picture to start from
            f.chooseFile = [&] { return file; };
            f.OpenButton->click();
            return int(QDialog::Accepted);
        }));
    // A place keeps its picture in two fields, of which at most one is filled; accepting a JPEG
    // must therefore also empty the bitmap, or the place would hold two pictures.
    EXPECT_FALSE(plan.LeftPictureBmp);
    ASSERT_TRUE(plan.LeftPictureJpeg);

    const QByteArray bmp = PictureFileBytes(33, 17, "BMP");
    ASSERT_TRUE(ChoosePlanPicture(nullptr, plan.BackgroundBmp, plan.BackgroundJpeg, QSize(800, 500),
        [&](Tpictureform& f) {
            f.chooseFile = [&] { return Write("achter.bmp", bmp); };
            f.OpenButton->click();
            return int(QDialog::Accepted);
        }));

    // Comparing with the original file bytes after a save and a load shows that pictures are
    // stored as they came and not encoded again, which for a JPEG would change them.
    bool ok = false;
    auto reopened = tstartplanning::FromBytes(plan.SaveToBytes(), &ok);
    ASSERT_TRUE(ok);
    ASSERT_TRUE(reopened->LeftPictureJpeg);
    EXPECT_EQ(reopened->LeftPictureJpeg->Bytes, jpeg);
    ASSERT_TRUE(reopened->BackgroundBmp);
    EXPECT_EQ(*reopened->BackgroundBmp, bmp);
}
