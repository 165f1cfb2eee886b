/*
 * Drives a real graph window through its menu and button handlers and checks the outcome in the
 * document, the view, the drawn pixels, the files on disk and the messages shown. A test makes its
 * profile before its window, hands the window a document, queues dialog answers or replaces an
 * entry of GraphItemDialogs(), and then calls the handler. Results are read back from globals such
 * as CurrentGraphDocument, ActiveFunction, CurveToTrace and FunctionNames, so state that outlives
 * a window, like LastGraphFileFolder or SavingAllowed, has to be put back by the test that changes
 * it. Drawing checks turn graph coordinates into pixels with PixelOf and compare colours in
 * CleanImage or BackBuffer.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QImageWriter>
#include <QMenu>
#include <QToolButton>

#include "formula/dialogs.h"
#include "formula/funtab.h"
#include "shell/programstate.h"
#include "graphwindow/registration.h"
#include "shell/registry.h"
#include "tests/graphwindow/window_support.h"
#include "tests/support/fakedesktop.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/topicprint.h"

namespace {

QColor C(TColor c)
{
    return ColorFromTColor(c);
}

// Formulas, a family of three, a table and a curve on x -5..5, y -5..5.
std::unique_ptr<tfunctielijst> MixedDocument()
{
    // The order of adding fixes the indexes that the tests use: A is 0, B is 1, T is 2 and the
    // curve is 3. Inserting an item in between shifts them, and the place colours too.
    auto doc = SquareDocument();
    doc->Add(Formula(QStringLiteral("y = x^2 - 2"), QStringLiteral("A")));
    // Three graphs in one item, with a = 1, 2 and 3. The item still counts as one, so the document
    // has a Count() of 4.
    doc->Add(Family(QStringLiteral("y = a*x"), QStringLiteral("B"), QStringLiteral("a"), 1, 1, 3));
    // The points (-4, 1) and (-2, 3) make the line between them pass through (-3, 2), which is the
    // spot several tests probe for green.
    doc->Add(Table(QStringLiteral("T"), {{-4, 1}, {-2, 3}, {0, 2}, {2, 4}}));
    // An ellipse within x -3..3 and y -2..2. The end 6.3 lies just past 2 pi (about 6.283), so the
    // outline closes.
    doc->Add(Curve(QStringLiteral("3cos(t)"), QStringLiteral("2sin(t)"), 0, 6.3L));
    return doc;
}

// An unreadable file gives the same empty result as an empty one, so a comparison of two results
// proves something only when one of them is known to hold bytes.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each probe is a point worked out from an item's formula, chosen where no other item crosses it.
TEST(GraphWindowDrawing, ItemsAtTheirMappedPlacesInTheirColours)
{
    TTestProfile profile;
    TTestWindow w(MixedDocument());
    const QImage& image = w->CleanImage;
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), w->PaintBox1->size());
    // A: its place colour; B's members: the palette, which begins with B's place colour.
    EXPECT_TRUE(ColourNear(image, w.PixelOf(1.5L, 0.25L), C(clBlue)));
    // The family at three places: a = 1 gives -3 at x = -3, a = 2 gives -4 at x = -2, and a = 3
    // gives -4.5 at x = -1.5. Taking a different x for each keeps the lines apart, since they meet
    // in the origin.
    EXPECT_TRUE(ColourNear(image, w.PixelOf(-3, -3), C(clTeal)));
    EXPECT_TRUE(ColourNear(image, w.PixelOf(-2, -4), C(clGray)));
    EXPECT_TRUE(ColourNear(image, w.PixelOf(-1.5L, -4.5L), C(clFuchsia)));
    // The table in green through its points, the curve in black.
    EXPECT_TRUE(ColourNear(image, w.PixelOf(-3, 2), C(clGreen)));
    // With t = 0.8 the point is about (2.09, 1.43), well away from the axes, which could otherwise
    // supply the dark pixel.
    const Extended t = 0.8L;
    EXPECT_TRUE(ColourNear(image, w.PixelOf(3 * std::cos(t), 2 * std::sin(t)), C(clBlack)));
    // No item comes here: at x = -3.5 formula A is at 10.25, the family is below zero, the table
    // is at 1.5 and the curve does not reach beyond x = -3.
    EXPECT_EQ(image.pixelColor(w.PixelOf(-3.5L, 4)), C(clWhite));
    // What the screen shows is the back buffer.
    QApplication::processEvents();
    // QColor comparison includes alpha, so the grabbed picture is brought to a format without it
    // before its pixels are compared.
    const QImage screen = w->PaintBox1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(screen.pixelColor(w.PixelOf(-3, 2)), image.pixelColor(w.PixelOf(-3, 2)));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Grafieken tekenen"));
}

TEST(GraphWindowDrawing, GridStyleResetsTheViewAndSquareUnitsKeepTheScale)
{
    TTestProfile profile;
    TTestWindow w(SquareDocument());
    // A view that differs from the axes' own -5..5, so that the reset by SetGridStyle can be seen.
    w->View = {-1, 1, -1, 1};
    w->SetGridStyle(2);
    EXPECT_EQ(w->View, (TViewBounds{-5, 5, -5, 5}));
    EXPECT_EQ(CurrentGraphDocument->Axes->GridStyle, gsLines);
    EXPECT_TRUE(w->Lijnen1->isChecked());
    EXPECT_FALSE(w->Stippen1->isChecked());

    w->Vierkant1Click();
    const TViewBounds v = w->View;
    // Pixels per unit divided by pixels per inch gives inches per unit. A width of 600 pixels over
    // a range of 10 at 96 dpi makes 60 / 96 = 0.625 inch. Comparing inches and not pixels keeps
    // the test right on a screen whose two resolutions differ.
    const Extended xUnit = w->PaintBox1->width() / (v.XMax - v.XMin) / w->logicalDpiX();
    const Extended yUnit = w->PaintBox1->height() / (v.YMax - v.YMin) / w->logicalDpiY();
    EXPECT_NEAR(static_cast<double>(xUnit), static_cast<double>(yUnit), 1e-9);
    // The paint box is wider than high, so the y range for the x scale would end below
    // YMax: the y range stays and the x range widens around its centre.
    const int pw = w->PaintBox1->width(), ph = w->PaintBox1->height();
    // The expectations below hold only for a box that is wider than high; a window layout that
    // changes this stops the test here instead of giving puzzling numbers.
    ASSERT_GT(pw, ph);
    EXPECT_EQ(v.YMin, -5);
    EXPECT_EQ(v.YMax, 5);
    const double dpiRatio = double(w->logicalDpiY()) / w->logicalDpiX();
    // Follows from equal inches per unit with the y range kept at 10. A box of 600 by 400 with
    // equal resolutions gives 600 * 10 / 400 = 15, so x runs from -7.5 to 7.5 and the two bounds
    // add up to 0.
    EXPECT_NEAR(static_cast<double>(v.XMax - v.XMin), dpiRatio * pw * 10.0 / ph, 1e-9);
    EXPECT_NEAR(static_cast<double>(v.XMin + v.XMax), 0, 1e-12);
    // Scrolling starts from this base, so it has to move along with the view.
    EXPECT_EQ(w->ScrollBase, v);
}

TEST(GraphWindowDrawing, ViewSettingsMenus)
{
    TTestProfile profile;
    TTestWindow w(SquareDocument());
    w->SetPlotStyle(1);
    EXPECT_EQ(CurrentGraphDocument->PlotStyle, 1);
    EXPECT_TRUE(w->Puntplot1->isChecked());
    EXPECT_FALSE(w->Lijnplot1->isChecked());

    TDialogScript dialogs;
    // The answers are used up in order, one for each dialog: 4 is taken, 12 is refused, and 3 goes
    // to the graph's line width. The refused one still counts as shown, which is why the last
    // title is at index 2.
    dialogs.answerText(QStringLiteral("4")).answerText(QStringLiteral("12")).answerText(QStringLiteral("3"));
    w->Lijndikte1Click();
    EXPECT_EQ(CurrentGraphDocument->Axes->PenWidth, 4);
    w->Lijndikte1Click(); // outside 1..9: ignored
    EXPECT_EQ(CurrentGraphDocument->Axes->PenWidth, 4);
    w->Lijndiktegrafiek1Click();
    EXPECT_EQ(CurrentGraphDocument->LineWidth, 3);
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Geef lijndikte assen"));
    EXPECT_EQ(dialogs.shown()[2].title, QStringLiteral("Geef lijndikte grafiek"));

    // Either trace item moves the check to the other one.
    ASSERT_TRUE(w->Continue1->isChecked());
    w->Stapjes1->trigger();
    EXPECT_TRUE(w->Stapjes1->isChecked());
    EXPECT_FALSE(w->Continue1->isChecked());
    w->Stapjes1->trigger();
    EXPECT_TRUE(w->Continue1->isChecked());
    EXPECT_FALSE(w->Stapjes1->isChecked());
    w->Tegelijk1->trigger();
    EXPECT_TRUE(CurrentGraphDocument->TraceTogether);
}

// Saves, clears, reopens and saves again. Equal bytes after the round trip show that loading loses
// nothing that saving writes, and that the output depends on the document alone.
TEST(GraphWindowDocument, SavedAndReopenedIdentical)
{
    TTestProfile profile;
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("grafiek.grf"));
    const QString second = dir.filePath(QStringLiteral("again.grf"));
    TTestWindow w(MixedDocument());
    // Trace mode and animation speed are set to values that can be recognised after reopening,
    // where Stapjes1 and Zeerlangzaam1 must be checked again.
    w->Stapjes1->trigger();
    CurrentGraphDocument->AnimationSpeed = 30;

    TFileDialogScript files;
    TDialogScript dialogs;
    files.choose(first);
    w->OpslaanAls1Click();
    ASSERT_EQ(dialogs.messages(), QStringList{QStringLiteral("Het bestand ") + first + QStringLiteral("  is op schijf bewaard")});
    EXPECT_EQ(files.requests.at(0).Filter, QStringLiteral("Grafiek bestanden|*.GRF;*.GRP"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Grafieken tekenen | grafiek.grf"));
    const QByteArray saved = FileBytes(first);
    ASSERT_FALSE(saved.isEmpty());

    // A fresh window opens it as it was.
    w->Allesverwijderen1Click();
    ASSERT_EQ(CurrentGraphDocument->Count(), 0);
    // Moves the trace mode away from the saved one; without this the check on Stapjes1 after
    // opening would pass even if the file did not carry the setting.
    w->Continue1->trigger();
    files.choose(first);
    w->Openen1Click();
    ASSERT_EQ(CurrentGraphDocument->Count(), 4);
    EXPECT_EQ(CurrentGraphDocument->Function(1)->Name, QStringLiteral("B"));
    EXPECT_TRUE(w->Stapjes1->isChecked());
    EXPECT_TRUE(w->Zeerlangzaam1->isChecked());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Grafieken tekenen | grafiek.grf"));
    EXPECT_TRUE(ColourNear(w->CleanImage, w.PixelOf(-3, 2), C(clGreen)));

    // "Opslaan" writes to the path it came from, byte for byte the same.
    w->Opslaab1Click();
    EXPECT_EQ(FileBytes(first), saved);
    files.choose(second);
    w->OpslaanAls1Click();
    EXPECT_EQ(FileBytes(second), saved);
}

// "Opslaan als" starts beside the document's own file with its name; a new document
// starts where the last file was opened or saved; before any, in the data folder.
// Help on a machine without a browser: a Dutch message names the page's address.
TEST(GraphWindowHelp, WithoutABrowserTheMessageNamesTheAddress)
{
    // Records the address like the plain fake but reports failure, which is how the window learns
    // that no browser could be started.
    struct TNoBrowser : TFakeDesktop {
        bool OpenUrl(const QUrl& url) override
        {
            opened << url;
            return false;
        }
    } desktop;
    TTestProfile profile;
    TTestWindow w(SquareDocument());
    TDialogScript dialogs;
    QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
    ASSERT_EQ(desktop.opened.size(), 1);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.last().text.contains(desktop.opened[0].toString())) << dialogs.last().text.toStdString();
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("browser")));

    // With a browser: the page opens and nothing is said.
    TFakeDesktop browser;
    // These newer fakes take over from desktop and dialogs, which are still in scope, so the
    // second click is counted separately from the first.
    TDialogScript quiet;
    QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(browser.opened.size(), 1);
    EXPECT_TRUE(quiet.shown().isEmpty());
}

TEST(GraphWindowDocument, SaveAsStartsInTheFolderOfTheFile)
{
    TTestProfile profile;
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("klas/week.1"));
    QDir(dir.path()).mkpath(QStringLiteral("elders"));
    // The dot in the folder name checks that the proposed file name and folder are split at the
    // last separator and not at a dot.
    const QString opened = dir.filePath(QStringLiteral("klas/week.1/parabool.grf"));
    const QString elsewhere = dir.filePath(QStringLiteral("elders/lijn.grf"));
    TDialogScript dialogs;
    // This global outlives the window, so a folder left by an earlier test would replace the
    // DataFolder expected in the first request.
    LastGraphFileFolder.clear();
    TTestWindow w(MixedDocument());
    TFileDialogScript files;

    w->OpslaanAls1Click(); // cancelled
    // No path was queued with choose(), so the scripted dialog counts as cancelled, yet it still
    // records the folder and name it was asked to start with.
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(files.requests.back().InitialFolder, DataFolder);
    EXPECT_EQ(files.requests.back().FileName, QStringLiteral(".grf"));

    // Saved by the document itself and not by the window's command, so that opening is what sets
    // the remembered folder in the next step.
    ASSERT_TRUE(CurrentGraphDocument->SaveToFile(opened));
    w->OpenDocumentFile(opened);
    w->OpslaanAls1Click();
    EXPECT_EQ(files.requests.back().InitialFolder, QFileInfo(opened).absolutePath());
    EXPECT_EQ(files.requests.back().FileName, QStringLiteral("parabool.grf"));

    // Clearing drops the file's name but not the remembered folder: the next proposal is a bare
    // ".grf" beside the file opened before.
    w->Allesverwijderen1Click();
    w->OpslaanAls1Click();
    EXPECT_EQ(files.requests.back().InitialFolder, QFileInfo(opened).absolutePath());
    EXPECT_EQ(files.requests.back().FileName, QStringLiteral(".grf"));

    // A completed save moves the remembered folder as opening does, so the folder "elders" must
    // now win over "klas/week.1".
    files.choose(elsewhere);
    w->OpslaanAls1Click();
    ASSERT_TRUE(QFile::exists(elsewhere));
    w->Allesverwijderen1Click();
    w->OpslaanAls1Click();
    EXPECT_EQ(files.requests.back().InitialFolder, QFileInfo(elsewhere).absolutePath());
    LastGraphFileFolder.clear();
}

TEST(GraphWindowDocument, SavingNotAllowedGivesOneMessage)
{
    TTestProfile profile;
    QTemporaryDir dir;
    TTestWindow w(MixedDocument());
    // With a path already set, no file dialog is needed, and the refusal is the one message to
    // expect.
    CurrentGraphDocument->FilePath = dir.filePath(QStringLiteral("x.grf"));
    // A global switch for saving. It is put back directly after the call, since later tests in the
    // same process save files too.
    SavingAllowed = false;
    TDialogScript dialogs;
    w->Opslaab1Click();
    SavingAllowed = true;
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Bewaren niet toegestaan")});
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.grf"))));
}

TEST(GraphWindowDocument, FailedSaveIsAnErrorAndNeverReportedAsSaved)
{
    TTestProfile profile;
    QTemporaryDir dir;
    TTestWindow w(MixedDocument());
    // The folders "geen/map" are not made, so the file cannot be created and the save has to fail.
    const QString path = dir.filePath(QStringLiteral("geen/map/x.grf"));
    CurrentGraphDocument->FilePath = path;
    TDialogScript dialogs;
    w->Opslaab1Click();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().type, mtError);
    EXPECT_FALSE(dialogs.last().text.contains(QStringLiteral("is op schijf bewaard")));
    // The title takes a file name only after a save or load that succeeded; here FilePath is set
    // but the name must stay out of the title.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Grafieken tekenen"));
}

// The dots stand in the folder name alone. Looking for a dot in the whole path would take
// "grafiek" for a name that already has an extension and leave ".grf" off.
TEST(GraphWindowDocument, ExtensionAddedToANameWithoutOne)
{
    TTestProfile profile;
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("map.met.punt"));
    TTestWindow w(SquareDocument());
    TDialogScript dialogs;
    const QString bare = dir.filePath(QStringLiteral("map.met.punt/grafiek"));
    CurrentGraphDocument->FilePath = bare;
    w->Opslaab1Click();
    EXPECT_TRUE(QFile::exists(bare + QStringLiteral(".grf")));
    EXPECT_FALSE(QFile::exists(bare));
}

TEST(GraphWindowDocument, OpeningAFileThatIsRefusedKeepsTheDocument)
{
    TTestProfile profile;
    QTemporaryDir dir;
    const QString newer = dir.filePath(QStringLiteral("nieuwer.grf"));
    {
        // The block closes the file, so its bytes are on disk before the window opens it.
        QFile file(newer);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const char header[] = {31, 0, 0, 0, 0};
        file.write(header, sizeof header);
    }
    TTestWindow w(MixedDocument());
    // Used as an address to compare and not to follow: the same address afterwards means that the
    // document was not replaced by a partly loaded one.
    tfunctielijst* before = CurrentGraphDocument.get();
    TDialogScript dialogs;
    w->OpenDocumentFile(newer);
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(CurrentGraphDocument.get(), before);
    EXPECT_EQ(CurrentGraphDocument->Count(), 4);
}

// A file cut in half opens with a warning as far as it can be read; it keeps no name,
// so "Opslaan" asks for one instead of overwriting the file with the part read.
TEST(GraphWindowDocument, DamagedFileIsNeverOverwrittenByASave)
{
    TTestProfile profile;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("half.grf"));
    {
        // The window makes the mixed document current, so it can be saved through the global. It
        // is gone at the end of the block, before the window under test is made.
        TTestWindow source(MixedDocument());
        ASSERT_TRUE(CurrentGraphDocument->SaveToFile(path));
    }
    QByteArray bytes = FileBytes(path);
    // These shortened bytes are also the reference at the end: the file must still hold exactly
    // them after "Opslaan" was cancelled.
    bytes.truncate(bytes.size() / 2);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    TTestWindow w(SquareDocument());
    TDialogScript dialogs;
    TFileDialogScript files;
    w->OpenDocumentFile(path);
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Dit bestand is beschadigd.\rAlleen het leesbare deel is geladen; de rest staat op de beginwaarden.")});
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Grafieken tekenen"));
    w->Opslaab1Click(); // the save dialog opens, and is cancelled
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(files.requests[0].Kind, TFileDialogKind::Save);
    EXPECT_EQ(FileBytes(path), bytes);
    // It starts beside the damaged file, not in the program's folder.
    EXPECT_EQ(files.requests[0].InitialFolder, QFileInfo(path).absolutePath());
    LastGraphFileFolder.clear();
}

TEST(GraphWindowDocument, ClearingAsksOnlyForANamedDocument)
{
    TTestProfile profile;
    auto unnamed = SquareDocument();
    // Blanked so that finding "x" after clearing proves that a fresh document was put in place,
    // and not that the old empty one was left as it was.
    unnamed->Axes->HorzName.clear();
    TTestWindow w(std::move(unnamed));
    {
        TDialogScript dialogs;
        w->Allesverwijderen1Click();
        EXPECT_TRUE(dialogs.shown().isEmpty());
        EXPECT_EQ(CurrentGraphDocument->Axes->HorzName, QStringLiteral("x"));
    }
    CurrentGraphDocument->Add(Formula(QStringLiteral("y = x"), QStringLiteral("A")));
    {
        TDialogScript dialogs;
        // No must leave the formula in place; the same script then answers Yes, and the list is
        // emptied. ActiveFunction has to become null with it, because the formula it pointed to is
        // gone.
        dialogs.answer(mrNo);
        w->Allesverwijderen1Click();
        EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Alles verwijderen?")});
        EXPECT_EQ(CurrentGraphDocument->Count(), 1);
        dialogs.answer(mrYes);
        w->Allesverwijderen1Click();
        EXPECT_EQ(CurrentGraphDocument->Count(), 0);
        EXPECT_EQ(ActiveFunction, nullptr);
    }
}

TEST(GraphWindowDocument, TextTableImported)
{
    TTestProfile profile;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("proef.1.txt"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Four lines for four cases: "2 5" is a pair, words are skipped, "2,0;7,5" is the pair 2
        // and 7.5 with decimal commas and a semicolon between, and a lone 3 is no pair. That
        // leaves the two points counted below.
        file.write("2 5\ntwee woorden\n2,0;7,5\n3\n");
    }
    auto doc = SquareDocument();
    TTestWindow w(std::move(doc));
    TFileDialogScript files;
    TDialogScript dialogs;
    files.choose(path);
    w->Tabelimporteren1Click();
    EXPECT_TRUE(dialogs.shown().isEmpty());
    ASSERT_EQ(CurrentGraphDocument->Count(), 1);
    const tfunctie* table = CurrentGraphDocument->Function(0);
    ASSERT_TRUE(IsTableFunction(*table));
    // The name ends at the first dot of the file name: "proef.1.txt" becomes "proef", not
    // "proef.1".
    EXPECT_EQ(table->Name, QStringLiteral("proef"));
    EXPECT_EQ(table->Tree->First()->Count(), 2);
    EXPECT_EQ(ActiveFunction, table);
    // Every x is 2: the only table sets the x axis from 1 to 3.
    const t_assen& axes = *CurrentGraphDocument->Axes;
    EXPECT_EQ(axes.XMin, 1);
    EXPECT_EQ(axes.XMax, 3);
    // Bounds are kept both as numbers and as text, and an import has to set the two together.
    EXPECT_EQ(axes.XMinText, QStringLiteral("1"));
    EXPECT_EQ(axes.XMaxText, QStringLiteral("3"));
    // The table is entered under its name in square brackets, which lets formulas refer to it.
    // IndexOfKey gives a negative number for a key that is absent.
    EXPECT_GE(FunctionNames->IndexOfKey(QStringLiteral("[proef]")), 0);

    // A second table only widens the range.
    const QString wide = dir.filePath(QStringLiteral("breed.txt"));
    {
        QFile file(wide);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("-4 1\n2.5 2\n");
    }
    files.choose(wide);
    w->Tabelimporteren1Click();
    // The old range 1..3 and the new data -4..2.5 are joined: the lower end becomes -4, while 3
    // stays because 2.5 lies inside.
    EXPECT_EQ(CurrentGraphDocument->Axes->XMin, -4);
    EXPECT_EQ(CurrentGraphDocument->Axes->XMax, 3);
}

TEST(GraphWindowDocument, ImportOfAFileWithoutPairsOrUnreadable)
{
    TTestProfile profile;
    QTemporaryDir dir;
    const QString words = dir.filePath(QStringLiteral("woorden.txt"));
    {
        QFile file(words);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Readable, but with no line that holds two numbers. Such a file adds no table and gives
        // no message, unlike a path that cannot be read as a file.
        file.write("geen getallen\n12\n");
    }
    TTestWindow w(SquareDocument());
    TDialogScript dialogs;
    w->ImportTextTable(words);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(CurrentGraphDocument->Count(), 0);
    w->ImportTextTable(dir.path()); // a folder is no data file
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Not a good data file")});
    EXPECT_EQ(CurrentGraphDocument->Count(), 0);
}

TEST(GraphWindowPicture, ExportedAsBmpAndJpgAndReadBack)
{
    TTestProfile profile;
    QTemporaryDir dir;
    TTestWindow w(MixedDocument());
    TFileDialogScript files;

    // The second argument is the file type picked in the dialog: 1 puts ".BMP" behind a bare name
    // and 2 puts ".JPG".
    files.choose(dir.filePath(QStringLiteral("plaatje")), 1);
    w->Opslaanbitmap1Click();
    const QString bmp = dir.filePath(QStringLiteral("plaatje.BMP"));
    EXPECT_TRUE(FileBytes(bmp).startsWith("BM"));
    const QImage back(bmp);
    ASSERT_EQ(back.size(), w->BackBuffer.size());
    // A bitmap loses nothing, so the pictures must be equal pixel for pixel. Both are converted
    // first, because QImage also compares the formats and the reader may choose another one.
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), w->BackBuffer.convertToFormat(QImage::Format_RGB32));

    files.choose(dir.filePath(QStringLiteral("foto")), 2);
    w->Opslaanbitmap1Click();
    const QString jpg = dir.filePath(QStringLiteral("foto.JPG"));
    EXPECT_TRUE(FileBytes(jpg).startsWith("\xFF\xD8"));
    const QImage photo(jpg);
    ASSERT_EQ(photo.size(), w->BackBuffer.size());
    const QColor green = photo.pixelColor(w.PixelOf(-3, 2));
    // JPEG blurs a thin line into the white around it, so the colour is only held to bounds that
    // white would not meet, instead of being compared exactly.
    EXPECT_LT(green.red(), 120);
    EXPECT_GT(green.green(), green.blue());

    // Only ".JPG" makes a JPEG: ".jpeg" is written as a bitmap.
    EXPECT_TRUE(w->ExportPicture(dir.filePath(QStringLiteral("ander.jpeg")), 2));
    EXPECT_TRUE(FileBytes(dir.filePath(QStringLiteral("ander.jpeg"))).startsWith("BM"));

    // A dot in the folder is no extension: the chosen type's is still put on.
    QDir(dir.path()).mkdir(QStringLiteral("klas.3a"));
    files.choose(dir.filePath(QStringLiteral("klas.3a/grafiek")), 2);
    w->Opslaanbitmap1Click();
    EXPECT_TRUE(FileBytes(dir.filePath(QStringLiteral("klas.3a/grafiek.JPG"))).startsWith("\xFF\xD8"));

    TDialogScript dialogs;
    // The folder does not exist, so the export must return false and also show an error.
    EXPECT_FALSE(w->ExportPicture(dir.filePath(QStringLiteral("geen/map/x.bmp")), 1));
    EXPECT_EQ(dialogs.last().type, mtError);
}

TEST(GraphWindowPicture, PrintAndClipboardTakeTheWindowBelowTheToolbar)
{
    TTestProfile profile;
    TTestWindow w(MixedDocument());
    QImage printed;
    // The printer hook is static and captures a local variable by reference. It is taken out again
    // right after the call, so that no later print writes to a picture that is gone.
    Ttekengrafiekform::SetPicturePrinter([&](const QImage& picture) { printed = picture; });
    w->BitBtn4Click();
    Ttekengrafiekform::SetPicturePrinter(nullptr);
    ASSERT_FALSE(printed.isNull());
    // The print is as wide as the window with its frame, while the clipboard picture further down
    // has the width of the central widget. Their heights are equal, both without the toolbar
    // panel.
    EXPECT_EQ(printed.width(), w->frameGeometry().width());
    EXPECT_EQ(printed.height(), w->centralWidget()->height() - w->Panel3->height());
    EXPECT_GT(PrinterPixelsPerCmX, 0);
    // Opposite corners are enough to show that a black border reaches the outermost pixels on all
    // four sides.
    for (QPoint corner : {QPoint(0, 0), QPoint(printed.width() - 1, printed.height() - 1)})
        EXPECT_EQ(printed.pixelColor(corner), QColor(Qt::black));
    // The graph itself is in the picture where the paint box stands.
    const QPoint at = w->PaintBox1->mapTo(w->centralWidget(), w.PixelOf(-3, 2)) - QPoint(0, w->Panel3->height());
    EXPECT_TRUE(ColourNear(printed, at, C(clGreen)));

    w->BitBtn3Click();
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.width(), w->centralWidget()->width());
    EXPECT_EQ(copied.height(), printed.height());

    // On paper: 3 cm from the paper's edges, 15 cm wide, the graph's green unchanged.
    const TPrintout out = FollowPrintout(printed);
    ExpectPrintedAsPlaced(out);
    EXPECT_GT(PixelsOf(out.page, C(clGreen)), 0);
    KeepPicture(out.page, QStringLiteral("graphwindow_print_page.png"));
}

TEST(GraphWindowItems, EditingTheWholeDocumentReselectsInTheNewOne)
{
    TTestProfile profile;
    TTestWindow w(MixedDocument());
    w->maakactievefunctie(1);
    // Passing over the curve sets CurveToTrace, and going back to item 1 leaves it set. This gives
    // a state with an active function and a remembered curve, and both have to be found again in
    // the new document.
    w->maakactievefunctie(3);
    w->maakactievefunctie(1);
    ASSERT_EQ(CurveToTrace, CurrentGraphDocument->Curve(3));
    TracedFunction = CurrentGraphDocument->Function(1);
    tfunctielijst* old = CurrentGraphDocument.get();
    // Stands in for the dialog: it changes the copy it is given and returns true to accept. The
    // window must then take over the copy and look up its global pointers again by index, since
    // they refer to items of the old document.
    GraphItemDialogs().SelectAndEdit = [](QWidget*, tfunctielijst& copy) {
        copy.Function(0)->SetName(QStringLiteral("Z"));
        return true;
    };
    w->Wijzigen1Click();
    ASSERT_NE(CurrentGraphDocument.get(), old);
    EXPECT_EQ(CurrentGraphDocument->Function(0)->Name, QStringLiteral("Z"));
    EXPECT_EQ(ActiveFunction, CurrentGraphDocument->Function(1));
    EXPECT_EQ(ActiveItemIndex, 1);
    EXPECT_EQ(CurveToTrace, CurrentGraphDocument->Curve(3));
    EXPECT_EQ(ActiveCurve, nullptr);
    // Drawing again goes through the new items only.
    EXPECT_TRUE(w->tekenfuncties());

    // Cancelled: nothing is replaced.
    GraphItemDialogs().SelectAndEdit = [](QWidget*, tfunctielijst&) { return false; };
    tfunctielijst* current = CurrentGraphDocument.get();
    w->Wijzigen1Click();
    EXPECT_EQ(CurrentGraphDocument.get(), current);
}

TEST(GraphWindowItems, EditingTheOnlyFormulaFollowsItsCopy)
{
    TTestProfile profile;
    auto doc = SquareDocument();
    doc->Add(Formula(QStringLiteral("y = x"), QStringLiteral("A")));
    TTestWindow w(std::move(doc));
    ASSERT_EQ(ActiveFunction, CurrentGraphDocument->Function(0));
    w->SpeedButton10->setChecked(true);
    // Drawing with the button down is what sets IncreaseDiagramFunction, so a redraw is needed
    // before the edit to have a pointer that can go stale.
    w->tekenfuncties();
    ASSERT_EQ(IncreaseDiagramFunction, ActiveFunction);
    // Replaces the formula as an edit would. The copy and the index are taken before Delete, which
    // ends the old object, and f is then pointed at the inserted copy, because that reference is
    // how the window hears of the replacement.
    GraphItemDialogs().EditFunction = [](QWidget*, tfunctielijst& document, tfunctie*& f, bool) {
        auto copy = tfunctie::CreateCopy(*f);
        copy->SetName(QStringLiteral("K"));
        const int index = document.IndexOf(f);
        document.Delete(index);
        document.Insert(index, std::move(copy));
        f = document.Function(index);
        return true;
    };
    w->Wijzigen1Click();
    EXPECT_EQ(ActiveFunction, CurrentGraphDocument->Function(0));
    EXPECT_EQ(ActiveFunction->Name, QStringLiteral("K"));
    // The increase-diagram button stays down, so the redraw after the edit draws the
    // diagram of the edited copy.
    EXPECT_TRUE(w->SpeedButton10->isChecked());
    EXPECT_EQ(IncreaseDiagramFunction, ActiveFunction);
}

TEST(GraphWindowItems, NewFormulaStartsAsTheProfileSaysAndIsNamed)
{
    TTestProfile profile;
    TTestWindow w(SquareDocument());
    QString start;
    int familyCount = 1;
    bool withParameter = false;
    GraphItemDialogs().NewFormula = [&](TNewFormulaRequest& request) {
        start = request.Start->Tree->First()->Text;
        TNewFormulaResult result;
        // The window proposes the name, and it is used as given: the three clicks yield A, B and C
        // in turn.
        result.Function = withParameter ? Family(QStringLiteral("y = a*x"), request.Name, QStringLiteral("a"), 1, 1, 1)
                                        : Formula(QStringLiteral("y = 2x"), request.Name);
        if (withParameter)
            result.Function->SliderMode = request.SliderMode;
        result.FamilyCount = familyCount;
        return result;
    };
    // The profile decides how the empty formula begins: " = y" for 1 and "y = " for 0. It is read
    // at each click, so changing it while the window is open takes effect.
    profile.profile.yis = 1;
    w->SpeedButton3Click();
    EXPECT_EQ(start, QStringLiteral(" = y"));
    ASSERT_EQ(CurrentGraphDocument->Count(), 1);
    EXPECT_EQ(CurrentGraphDocument->Function(0)->Name, QStringLiteral("A"));
    EXPECT_EQ(ActiveFunction, CurrentGraphDocument->Function(0));
    EXPECT_GE(FunctionNames->IndexOfKey(QStringLiteral("[A]")), 0);

    // Slider parameters ("parameter" 1) are callable; a family of three is not.
    withParameter = true;
    familyCount = 3;
    profile.profile.yis = 0;
    w->NieuweFormule1Click();
    EXPECT_EQ(start, QStringLiteral("y = "));
    EXPECT_GE(FunctionNames->IndexOfKey(QStringLiteral("[B]")), 0);
    // The dialog's answer stays the same, but the request no longer asks for a slider, so the
    // count of 3 now makes three graphs. A name that stands for three graphs has no single value
    // and is not entered.
    profile.profile.parameter = 0;
    w->NieuweFormule1Click();
    ASSERT_EQ(CurrentGraphDocument->Count(), 3);
    EXPECT_EQ(CurrentGraphDocument->Function(2)->GraphCount, 3);
    EXPECT_LT(FunctionNames->IndexOfKey(QStringLiteral("[C]")), 0);
}

TEST(GraphWindowItems, RefusalsOfTheItemCommands)
{
    TTestProfile profile;
    auto doc = SquareDocument();
    // Curves use t as their parameter, so an axis with that name would clash and the curve command
    // has to refuse.
    doc->Axes->HorzName = QStringLiteral("t");
    TTestWindow w(std::move(doc));
    TDialogScript dialogs;
    // Shows that the refusal comes before the dialog: the user is not asked for a curve that would
    // then be rejected.
    bool curveDialogOpened = false;
    GraphItemDialogs().NewCurve = [&](QWidget*, const t_assen&) {
        curveDialogOpened = true;
        return TNewCurveResult{};
    };
    w->SpeedButton8Click();
    EXPECT_FALSE(curveDialogOpened);
    w->SpeedButton12Click();
    w->SpeedButton6Click();
    // A refused command must not leave its button down, as if the list were showing.
    EXPECT_FALSE(w->SpeedButton6->isChecked());

    CurrentGraphDocument->Add(Formula(QStringLiteral("y = t"), QStringLiteral("A")));
    CurrentGraphDocument->Add(Curve(QStringLiteral("t"), QStringLiteral("t"), 0, 1));
    // One formula and one curve are present. A curve does not count for a sum, so there is only
    // one usable item where two are needed.
    w->Somgrafiek1Click(0);
    // One message for each command, in the order called: curve, SpeedButton12, SpeedButton6 and
    // sum.
    EXPECT_EQ(dialogs.messages(),
        (QStringList{QStringLiteral("Bij krommen is t-as niet toegestaan"), QStringLiteral("Er is geen voorschrift."),
            QStringLiteral("Er zijn geen voorschriften voor de lijst"),
            QStringLiteral("Minimaal twee voorschriften of tabellen nodig ")}));
}

TEST(GraphWindowItems, RenamedAxesKeepOnlyTheTables)
{
    TTestProfile profile;
    TTestWindow w(MixedDocument());
    // Accepts with a new axis name. Formulas and curves written for the old axes are dropped,
    // while a table is made of plain numbers and stays, so T moves from index 2 to index 0.
    GraphItemDialogs().EditAxes = [](QWidget*, const t_assen& axes) {
        TAxesDialogResult result;
        result.Accepted = true;
        result.NamesChanged = true;
        // The axes passed in are const and stay the document's own; the result carries a separate
        // copy that the window can take over.
        result.Axes = t_assen::CreateCopy(axes);
        result.Axes->HorzName = QStringLiteral("q");
        return result;
    };
    w->SpeedButton5Click();
    ASSERT_EQ(CurrentGraphDocument->Count(), 1);
    EXPECT_EQ(CurrentGraphDocument->Function(0)->Name, QStringLiteral("T"));
    EXPECT_EQ(CurrentGraphDocument->Axes->HorzName, QStringLiteral("q"));
    EXPECT_LT(FunctionNames->IndexOfKey(QStringLiteral("[A]")), 0);
    EXPECT_EQ(ActiveFunction, CurrentGraphDocument->Function(0));
    EXPECT_EQ(CurveToTrace, nullptr);
}

TEST(GraphWindowItems, NewCurveIsAddedAndMadeActive)
{
    TTestProfile profile;
    TTestWindow w(SquareDocument());
    GraphItemDialogs().NewCurve = [](QWidget*, const t_assen& axes) {
        TNewCurveResult result;
        result.Axes = t_assen::CreateCopy(axes);
        // A circle with radius 2 that passes (0, 2) at t = pi / 2. The end 7 lies past 2 pi, so it
        // is complete.
        result.Curve = Curve(QStringLiteral("2cos(t)"), QStringLiteral("2sin(t)"), 0, 7);
        // With 0 the curve gets the colour of its place in the list, and the first place is blue,
        // as for formula A in the mixed document.
        result.Curve->OwnColour = 0;
        return result;
    };
    w->SpeedButton8Click();
    ASSERT_EQ(CurrentGraphDocument->Count(), 1);
    EXPECT_EQ(ActiveCurve, CurrentGraphDocument->Curve(0));
    EXPECT_EQ(CurveToTrace, ActiveCurve);
    EXPECT_TRUE(ColourNear(w->CleanImage, w.PixelOf(0, 2), C(clBlue)));
}

TEST(GraphWindowPreparation, DocumentsTheWindowStartsWith)
{
    TTestProfile profile;
    {
        // The analysis topics' working list is copied when there is no document.
        TWorkingDocument& work = AnalysisWorkingDocument();
        work.List = SquareDocument();
        work.List->Add(Formula(QStringLiteral("y = x"), QStringLiteral("W")));
        TTestWindow w(nullptr);
        ASSERT_TRUE(CurrentGraphDocument);
        ASSERT_EQ(CurrentGraphDocument->Count(), 1);
        EXPECT_EQ(CurrentGraphDocument->Function(0)->Name, QStringLiteral("W"));
        // Different objects with the same contents: changes made in the window do not reach the
        // analysis topics' list.
        EXPECT_NE(CurrentGraphDocument->Function(0), work.List->Function(0));
    }
    {
        // Else a new one from the profile; a bound text that is no number is ignored.
        profile.profile.xaxis = QStringLiteral("p");
        profile.profile.from = QStringLiteral("-2");
        // "tien" cannot be read as a number, so the upper bound keeps another value, while the
        // valid "-2" is still used for the lower one.
        profile.profile.to = QStringLiteral("tien");
        TTestWindow w(nullptr);
        ASSERT_TRUE(CurrentGraphDocument);
        EXPECT_EQ(CurrentGraphDocument->Axes->HorzName, QStringLiteral("p"));
        EXPECT_EQ(CurrentGraphDocument->Axes->XMinText, QStringLiteral("-2"));
        EXPECT_EQ(CurrentGraphDocument->Axes->XMin, -2);
        EXPECT_NE(CurrentGraphDocument->Axes->XMaxText, QStringLiteral("tien"));
    }
}

TEST(GraphWindowRegistration, TopicDocumentKindsAndTheShellSeam)
{
    RegisterGraphWindow(); // the program links it whole; a test links what it calls
    EXPECT_TRUE(TopicWindowRegistered(tcGraphs));
    for (const char* extension : {".grf", ".grp", ".grx"})
        EXPECT_NE(FindDocumentKind(QString::fromLatin1(extension)), nullptr) << extension;

    // Start-up loads a document through the kind; references into the old one go.
    TTestProfile profile;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("start.grf"));
    {
        auto doc = MixedDocument();
        TDialogScript dialogs;
        ASSERT_TRUE(doc->SaveToFile(path));
    }
    CurrentGraphDocument = SquareDocument();
    // Points into a document that is about to be replaced. Loading and makeNew each have to set it
    // to null, or it would refer to a deleted formula.
    ActiveFunction = CurrentGraphDocument->Add(Formula(QStringLiteral("y = x"), QStringLiteral("A")));
    FindDocumentKind(QStringLiteral(".grf"))->load(path, false);
    EXPECT_EQ(ActiveFunction, nullptr);
    ASSERT_TRUE(GraphDocumentSeam().exists());
    EXPECT_EQ(CurrentGraphDocument->Count(), 4);
    ActiveFunction = CurrentGraphDocument->Function(0);
    GraphDocumentSeam().makeNew(true);
    EXPECT_EQ(ActiveFunction, nullptr);
    EXPECT_EQ(CurrentGraphDocument->Count(), 0);
    // The document is global and no window was made here, so it is released explicitly and not
    // left for a following test to find.
    CurrentGraphDocument.reset();
}

TEST(GraphWindowOverlays, MarkersAndZoomFrameComeAndGoWithoutARedraw)
{
    TTestProfile profile;
    TTestWindow w(MixedDocument());
    const QImage clean = w->CleanImage.copy();
    // With no overlay shown the two images are equal. Overlays go into BackBuffer only, and
    // CleanImage is the source for restoring what they covered.
    ASSERT_EQ(w->BackBuffer, clean);

    w->CurvePointShown = true;
    w->CurvePoint = {1, 1};
    w->ZoomRectShown = true;
    w->ZoomRect = QRect(QPoint(40, 40), QPoint(120, 100));
    w->updatescherm();
    EXPECT_EQ(w->BackBuffer.pixelColor(w.PixelOf(1, 1)), C(clRed));
    // The frame runs from (40, 40) to (120, 100), so (40, 70) is halfway down its left edge.
    EXPECT_NE(w->BackBuffer.pixelColor(40, 70), clean.pixelColor(40, 70)) << "the frame is drawn";
    EXPECT_EQ(w->CleanImage, clean) << "the drawing itself is untouched";

    // The marker moves: only its old pixels come back.
    w->CurvePoint = {-1, -1};
    w->updatescherm();
    EXPECT_EQ(w->BackBuffer.pixelColor(w.PixelOf(1, 1)), clean.pixelColor(w.PixelOf(1, 1)));
    EXPECT_EQ(w->BackBuffer.pixelColor(w.PixelOf(-1, -1)), C(clRed));

    w->CurvePointShown = false;
    w->ZoomRectShown = false;
    w->updatescherm();
    // Compares the whole picture, so a single pixel left behind by a marker or the frame would
    // show.
    EXPECT_EQ(w->BackBuffer, clean);
}

// On a full disk the export fails with its message and the old picture stays whole,
// also when only the last few bytes find no room.
TEST(GraphWindowPicture, FullDiskFailsAndKeepsTheOldFile)
{
    TTestProfile profile;
    QTemporaryDir dir;
    TTestWindow w(MixedDocument());
    TDialogScript dialogs;
    for (const char* format : {"BMP", "JPG"}) {
        QByteArray encoded;
        QBuffer buffer(&encoded);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        // Encoded in memory first, because the limit of one byte too few needs the exact size of
        // the finished file.
        ASSERT_TRUE(QImageWriter(&buffer, format).write(w->BackBuffer));
        // Two moments of failure: 100 bytes run out near the start, and size minus one only at the
        // very end. A picture of 50,000 bytes would get room for 49,999, so an error on the last
        // write or on closing must be noticed too.
        for (const qsizetype room : {qsizetype(100), encoded.size() - 1}) {
            SCOPED_TRACE(std::string(format) + " " + std::to_string(room));
            const QString path = dir.filePath(QStringLiteral("oud.") + format);
            {
                QFile old(path);
                ASSERT_TRUE(old.open(QIODevice::WriteOnly));
                old.write("oude inhoud");
            }
            bool exported = true;
            {
                // The limit lasts for this block only; the checks and the next round's old file
                // are handled without it.
                const TFileSizeLimit full{rlim_t(room)};
                exported = w->ExportPicture(path, 1);
            }
            EXPECT_FALSE(exported);
            ASSERT_FALSE(dialogs.shown().isEmpty());
            EXPECT_EQ(dialogs.last().type, mtError);
            // The old text can survive only if the export leaves the existing file alone until the
            // new one is complete.
            EXPECT_EQ(FileBytes(path), "oude inhoud");
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << "no half-written file is left";
            // Each round starts with an empty folder, which the count of one file above relies on.
            QFile::remove(path);
        }
    }
}
