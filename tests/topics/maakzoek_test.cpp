/*
 * Drives the exercise editor and the two windows it opens, while scripted answers stand in for the
 * file, text, message and print dialogs. An Editor object clears the two globals that hold the
 * current exercise list and file name, then shows a fresh form. A script or answerer must exist
 * before the call that opens its dialog, because that call returns after the dialog is answered.
 * Results are read from the form's model, from the globals, or from files in a temporary
 * directory.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QTemporaryDir>

#include "../support/pdfpages.h"
#include "../support/pictures.h"
#include "../support/profilescope.h"
#include "formula/dialogs.h"
#include "formula/formule.h"
#include "plotting/filechooser.h"
#include "plotting/listgrid.h"
#include "plotting/printpreview.h"
#include "topics/def4.h"
#include "topics/maakzoek.h"

namespace {

// Replaces the file dialog answerer for the lifetime of the object. A request takes the next name
// from the list; with the list used up it gets a default reply, which the tests use as a cancelled
// dialog. The installed lambda keeps a pointer to this object, so the object has to stay where it
// was built.
struct FileAnswers {
    explicit FileAnswers(QStringList names)
    {
        // The names are copied into the lambda, and "mutable" lets takeFirst() shorten that copy
        // from one request to the next.
        previous = SetFileDialogAnswerer([this, names](const TFileDialogRequest& r) mutable {
            requests << r.Kind;
            if (names.isEmpty())
                return TFileDialogReply{};
            return TFileDialogReply{true, names.takeFirst(), 1};
        });
    }
    // Puts back what was installed before, so nested objects must end in reverse order of
    // creation.
    ~FileAnswers() { SetFileDialogAnswerer(previous); }
    QList<TFileDialogKind> requests;
    TFileDialogAnswerer previous;
};

// The profile scope is declared before the form, so it is in place when the form is built and
// still there when the form is destroyed.
struct Editor {
    Editor()
    {
        EditorExerciseList.reset();
        EditorExerciseFile.clear();
        e.show();
    }
    // This body runs before the members are destroyed, so the shared list goes while the form
    // still exists.
    ~Editor() { EditorExerciseList.reset(); }
    TProfileScope scope;
    Tmaakzoekform e;
};

} // namespace

TEST(ExerciseEditor, OldFileShowsNoCategoryAndSaveAsksAName)
{
    QTemporaryDir dir;
    const QString old = dir.filePath("oud.srh");
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("oud");
    f.close();
    Editor ed;
    {
        // The inner block ends this answerer before the next one is installed, so later requests
        // are counted by "none" alone.
        FileAnswers answers({old});
        ed.e.Openen();
    }
    EXPECT_EQ(ed.e.ListBox1->count(), 0);
    EXPECT_TRUE(EditorExerciseFile.isEmpty());
    FileAnswers none({});
    EXPECT_FALSE(ed.e.Opslaan()); // no category: "Opslaan als" stays idle
    EXPECT_TRUE(none.requests.isEmpty());
    ed.e.Nieuw();
    EXPECT_FALSE(ed.e.Opslaan()); // "Rubriek 1" now: the save dialog asks a name, cancelled
    // The list covers both calls to Opslaan, so one entry proves that the first call asked
    // nothing.
    EXPECT_EQ(none.requests, QList<TFileDialogKind>{TFileDialogKind::Save});
}

TEST(ExerciseEditor, InsertSaveReopenAndUnwritablePath)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("oefen.SRC");
    Editor ed;
    {
        TDialogScript names;
        names.answerText("Rechte lijnen");
        ed.e.InvoegenRubriek();
    }
    // BewerkenRubriek works on the selected row; it has to match index 1, where the new exercise
    // is looked up in the model afterwards.
    ed.e.ListBox1->setCurrentRow(1);
    {
        // "Invoegen" in the empty category: x -4..4, y -3..3, names x and y.
        TDefinitionDialogScript dialogs;
        // Two dialogs are nested here: this callback runs inside BewerkenRubriek, and the inner
        // script must be ready before Invoegen opens the definition dialog. The casts are
        // unchecked, so the dialogs have to appear in exactly this order.
        dialogs.then([](TDefinitionDialog& d) {
            auto& sel = static_cast<Tmaakzoekselform&>(d);
            TDefinitionDialogScript inner;
            inner.then([](TDefinitionDialog& dd) {
                auto& def = static_cast<Tdefform4&>(dd);
                EXPECT_EQ(def.Exercise->Axes->HorzName, "x");
                EXPECT_EQ(def.Exercise->Axes->VertName, "y");
                EXPECT_DOUBLE_EQ(static_cast<double>(def.Exercise->Axes->XMin), -4);
                EXPECT_DOUBLE_EQ(static_cast<double>(def.Exercise->Axes->YMax), 3);
                def.Formule1->InsertText("2x+1");
                KeepPicture(def.grab(), "maakzoek-exercise.png");
                EXPECT_TRUE(def.ClickOk());
            });
            sel.Invoegen();
            EXPECT_EQ(sel.Exercises.size(), 1u);
            // The selected formula lies on aqua, its own picture too.
            const QImage cells = sel.DrawGrid1->viewport()->grab().toImage();
            // One pixel in from the cell's corner, to sample the background and not the formula's
            // own strokes.
            EXPECT_EQ(cells.pixelColor(sel.DrawGrid1->CellRect(0, 0).topLeft() + QPoint(1, 1)), QColor(0, 255, 255));
            KeepPicture(sel.grab(), "maakzoek-category.png");
            EXPECT_TRUE(sel.ClickOk());
        });
        ed.e.BewerkenRubriek();
    }
    ASSERT_EQ(ed.e.Model.Categories[1].Exercises.size(), 1u);
    EXPECT_TRUE(ed.e.changed);

    // An unwritable path keeps the changes and the old (empty) file name.
    {
        // The folders "geen/map" do not exist in the new temporary directory, so the file cannot
        // be created there.
        FileAnswers answers({QDir(dir.path()).filePath("geen/map/x.SRC")});
        TDialogScript error;
        error.answer(mrOk);
        EXPECT_FALSE(ed.e.Opslaan());
        EXPECT_EQ(error.messages().size(), 1);
        EXPECT_TRUE(error.messages()[0].startsWith("Het bestand kan niet worden opgeslagen: "));
    }
    EXPECT_TRUE(ed.e.changed);
    EXPECT_TRUE(EditorExerciseFile.isEmpty());
    {
        FileAnswers answers({path});
        EXPECT_TRUE(ed.e.Opslaan());
    }
    EXPECT_FALSE(ed.e.changed);
    // Comparing the built bytes covers the whole content at once, without a check per field.
    const QByteArray saved = ed.e.Model.Build()->ToBytes();

    // Building a second editor clears the shared list and file name, so what it shows after Openen
    // has to come from the file.
    Editor again;
    FileAnswers answers({path});
    again.e.Openen();
    EXPECT_EQ(again.e.ListBox1->count(), 2);
    EXPECT_EQ(again.e.Model.Build()->ToBytes(), saved);
}

TEST(ExerciseEditor, ChangesAskOnOkAndRenameCancelCounts)
{
    Editor ed;
    EXPECT_FALSE(ed.e.changed);
    {
        TDialogScript cancel;
        cancel.cancel();
        ed.e.NaamWijzigen();
    }
    // Cancelling the name dialog still marks the file as changed, although the name stays "Rubriek
    // 1".
    EXPECT_TRUE(ed.e.changed);
    EXPECT_EQ(ed.e.ListBox1->item(0)->text(), "Rubriek 1");
    TDialogScript ask;
    ask.answer(mrCancel);
    ed.e.OKbtnClick();
    EXPECT_EQ(ask.messages(), QStringList{"Bestand veranderd. Bewaren ?"});
    EXPECT_TRUE(ed.e.isVisible());

}

// Both "Print" buttons go through the print dialog; without a printer it proposes a PDF
// file named after the exercise file beside it, and the page holds the printed lines.
TEST(ExerciseEditor, BothPrintsGoIntoAPdfFileThroughThePrintDialog)
{
    TNoPrinterScope noPrinter;
    QTemporaryDir dir;
    Editor ed;
    EditorExerciseFile = dir.filePath("opgaven.SRC");
    QStringList proposals;
    const TPrinterChooser previous = PrinterChooser();
    // Notes the proposed name, then redirects the output to uit1.pdf and uit2.pdf. Both prints
    // propose the same file, so without this the second would overwrite the first. Returning true
    // accepts the dialog.
    PrinterChooser() = [&](QPrinter& printer, QWidget*) {
        proposals << printer.outputFileName();
        printer.setOutputFileName(dir.filePath(QStringLiteral("uit%1.pdf").arg(proposals.size())));
        return true;
    };
    ed.e.Print(); // the category list
    {
        TDefinitionDialogScript dialogs;
        dialogs.then([](TDefinitionDialog& d) {
            auto& sel = static_cast<Tmaakzoekselform&>(d);
            TDefinitionDialogScript inner;
            inner.then([](TDefinitionDialog& dd) {
                static_cast<Tdefform4&>(dd).Formule1->InsertText("2x+1");
                EXPECT_TRUE(dd.ClickOk());
            });
            sel.Invoegen();
            sel.Print(); // "Bewerken Rubriek": the category's formulas
            EXPECT_TRUE(sel.ClickOk());
        });
        ed.e.BewerkenRubriek();
    }
    // The chooser refers to local variables, so it must be put back before they go out of scope.
    PrinterChooser() = previous;
    EXPECT_EQ(proposals, QStringList({dir.filePath("opgaven.pdf"), dir.filePath("opgaven.pdf")}));
    std::vector<QRect> printed;
    for (int i = 1; i <= 2; ++i) {
        const std::vector<QImage> pages = PdfPages(dir.filePath(QStringLiteral("uit%1.pdf").arg(i)));
        ASSERT_EQ(pages.size(), 1u) << i;
        KeepPicture(pages[0], QStringLiteral("maakzoek-print-%1.png").arg(i));
        printed.push_back(PixelsWhere(pages[0], IsDark));
        ASSERT_FALSE(printed.back().isNull()) << i;
        // Within the margins of every text print.
        EXPECT_NEAR(printed.back().left(), CmToPixels(2), CmToPixels(0.3)) << i;
        EXPECT_NEAR(printed.back().top(), CmToPixels(2), CmToPixels(0.3)) << i;
    }
    // Below the category's heading line stands its formula.
    EXPECT_GT(printed[1].height(), CmToPixels(0.8));
}

TEST(ExerciseEditor, FileMenu)
{
    Editor ed;
    ASSERT_NE(ed.e.MainMenu1, nullptr);
    const QList<QAction*> menus = ed.e.MainMenu1->actions();
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus[0]->text(), "Bestand");
    QStringList items;
    for (QAction* a : menus[0]->menu()->actions())
        items << a->text();
    // The empty text is the separator, which is an action in the menu like the others.
    EXPECT_EQ(items, (QStringList{"&Nieuw", "&Openen", "&Opslaan", "Opslaan &Als...", "", "&Hoofdmenu"}));

    // "&Hoofdmenu" closes as OK does: with a change it asks first.
    {
        TDialogScript name;
        name.answerText("Parabolen");
        ed.e.InvoegenRubriek();
    }
    TDialogScript ask;
    ask.answer(mrNo);
    menus[0]->menu()->actions().last()->trigger();
    EXPECT_EQ(ask.messages(), QStringList{"Bestand veranderd. Bewaren ?"});
    EXPECT_FALSE(ed.e.isVisible());
    // Even after "No" the closed editor leaves its list in the global: the category a new file
    // starts with and "Parabolen".
    ASSERT_TRUE(EditorExerciseList);
    EXPECT_EQ(EditorExerciseList->Count(), 2);
    KeepPicture(ed.e.grab(), "maakzoek-editor.png");
}
