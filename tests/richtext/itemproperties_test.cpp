// The item-properties dialog: its Dutch texts, the hint codec of the page
// "Naam", and what OK writes into the table.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextTable>
#include <QToolButton>

#include "richsample.h"
#include "richtext/itemproperties.h"
#include "richtext/richedit.h"
#include "richtext/richeditor.h"
#include "tests/support/pictures.h"

namespace {

// Each hint is decoded and its fields are encoded again untouched. The result is the full form
// even when the hint was not: "X" becomes "2_X%1%1".
TEST(TableHint, ReadAndWrite)
{
    // 300 characters, so that the cut of the explanation to 255 shows; the other 45 are lost on
    // OK.
    const QString longText(300, QLatin1Char('u'));
    const struct {
        // The first two characters are a mark, "1_" for required; the name, "%1%1" and the
        // explanation follow. The two are dropped whatever they are, so "Vraag" gives "aag", but
        // the single "X" stays whole.
        QString hint;
        QString name, explanation;
        bool required;
        QString written; // after OK without changes
    } cases[] = {
        {"1_Score%1%1Punten", "Score", "Punten", true, "1_Score%1%1Punten"},
        {"X", "X", "", false, "2_X%1%1"},
        {"Vraag", "aag", "", false, "2_aag%1%1"},
        {"", "", "", false, "2_%1%1"},
        {"2_n%1%1" + longText, "n", longText.left(255), false, "2_n%1%1" + longText.left(255)},
        {"%1%1uitleg", "%1%1uitleg", "", false, "2_%1%1uitleg%1%1"},
        {"ab%1%1c%1%1d", "", "c%1%1d", false, "2_%1%1c%1%1d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hint.left(40).toStdString());
        // The first "%1%1" divides name and explanation: "ab%1%1c%1%1d" gives an empty name and
        // "c%1%1d". At the very start it does not divide, so "%1%1uitleg" is all name.
        const TTableHintFields f = DecodeTableHint(c.hint);
        EXPECT_EQ(f.name, c.name);
        EXPECT_EQ(f.explanation, c.explanation);
        EXPECT_EQ(f.required, c.required);
        EXPECT_EQ(EncodeTableHint(f), c.written);
    }
}

// Gives each test a document with a sentence and a question table, shown in an editor whose caret
// is in the first cell. The dialogs are built from the editor, so the caret decides what they
// edit.
class ItemProperties : public ::testing::Test {
protected:
    void SetUp() override
    {
        editor.SetRichDocument(&doc);
        editor.resize(560, 320);
        QTextCursor c(&doc);
        c.insertText("Kies het goede antwoord:");
        c.insertBlock();
        table = InsertQuestionTable(c);
        // Must come before a dialog is built: it makes the dialog one for a table, and its cell
        // settings go to this cell.
        editor.setTextCursor(table->cellAt(0, 0).firstCursorPosition());
    }
    TRichDocument doc;
    TRichEditor editor;
    // Belongs to doc, which deletes it; the fixture only points to it.
    QTextTable* table = nullptr;
};

// findChildren goes through all levels, so texts on tabs that are not in front are found too.
// QAbstractButton covers push buttons, check boxes, radio buttons and tool buttons. The list is
// grouped by kind of widget, so it suits a search but says nothing about the order on screen.
QStringList TextsOf(QWidget* w)
{
    QStringList texts;
    for (auto* l : w->findChildren<QLabel*>())
        texts << l->text();
    for (auto* g : w->findChildren<QGroupBox*>())
        texts << g->title();
    for (auto* b : w->findChildren<QAbstractButton*>())
        texts << b->text();
    return texts;
}

TEST_F(ItemProperties, DutchTextsAndPagesOfATable)
{
    TfrmRVItemProp dialog(editor);
    EXPECT_EQ(dialog.windowTitle(), "Eigenschappen");
    EXPECT_EQ(dialog.Kind(), TfrmRVItemProp::Table);
    QStringList tabs;
    for (int i = 0; i < dialog.Pages->count(); ++i)
        tabs << dialog.Pages->tabText(i);
    EXPECT_EQ(tabs, QStringList({"Tabel", "Rijen", "Cellen", "Naam"}));
    EXPECT_EQ(dialog.OkButton->text(), "OK");
    EXPECT_EQ(dialog.CancelButton->text(), "Annuleer");
    EXPECT_EQ(dialog.Name->objectName(), "Name");
    EXPECT_EQ(dialog.GroupBox2->title(), "Naam in ladrix");
    EXPECT_EQ(dialog.Label3->text(), "Naam");
    EXPECT_EQ(dialog.Label12->text(), "Toelichting ( in LADRIX)");
    EXPECT_EQ(dialog.CheckBox1->text(), "Maak dit een vereiste vraag");
    const QStringList texts = TextsOf(&dialog);
    // EXPECT with the text as its message names each missing text in one run instead of stopping
    // at the first.
    for (const char* t : {"Breedte:", "Vulkleur:", "Cel vulling:", "Cel ruimte:", "Tabel Randen...", "Cel Randen...",
             "Meer...", "Afdrukken", "Hou tabel op 1 pagina", "Aantal titel rijen:", "Instellingen",
             "Voorkeurbreedte:", "Hoogte tenminste:", "Standaard", "Centreer", "Rand", "Randen zichtbaar:",
             "Schaduwkleur:", "Lichte kleur"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    // The property keeps the bar at the end of the hint, while the tooltip of the button checked
    // next has none.
    EXPECT_EQ(dialog.SideTop->property("hintText").toString(), "Bovenkant (Ctrl+T)|");
    EXPECT_EQ(dialog.SideRight->toolTip(), "Rechterkant (Ctrl+R)");
    dialog.Pages->setCurrentWidget(dialog.PageCells);
    KeepPicture(dialog.grab(), "itemproperties_cells.png");

    // A picture gets the picture pages.
    QTextCursor c(&doc);
    c.movePosition(QTextCursor::End);
    doc.InsertImage(c, doc.AddImage(SamplePng(Qt::blue, 40, 30)));
    // After the insert the cursor stands behind the picture; one step back with the anchor kept
    // selects exactly that one character.
    c.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
    editor.setTextCursor(c);
    // A new dialog is needed for the new selection; the one above was built for the table.
    TfrmRVItemProp picture(editor);
    ASSERT_EQ(picture.Kind(), TfrmRVItemProp::Picture);
    EXPECT_EQ(picture.Pages->count(), 2);
    EXPECT_EQ(picture.Pages->tabText(0), "Illustratie");
    EXPECT_EQ(picture.Pages->tabText(1), "Layout");
    EXPECT_EQ(picture.ImageWidth->value(), 40);
    picture.ImageWidth->setValue(80);
    picture.accept();
    // A picture is one object replacement character in the text, so searching for it finds the
    // picture and its format holds the new width.
    EXPECT_EQ(doc.find(QString(QChar::ObjectReplacementCharacter)).charFormat().toImageFormat().width(), 80);
    KeepPicture(picture.grab(), "itemproperties_picture.png");
}

TEST_F(ItemProperties, NamePageReadsAndWritesTheHint)
{
    // Set before the dialog is built, since its fields are already filled when the test reads
    // them.
    TRVTableItemInfo(table).SetHint("1_Score%1%1Punten");
    {
        TfrmRVItemProp dialog(editor);
        EXPECT_EQ(dialog.Edit2->text(), "Score");
        EXPECT_EQ(dialog.Edit1->text(), "Punten");
        EXPECT_TRUE(dialog.CheckBox1->isChecked());
        // accept() does what OK does without a click, and a hint in full form must come through it
        // unchanged.
        dialog.accept();
        EXPECT_EQ(TRVTableItemInfo(table).Hint(), "1_Score%1%1Punten");
    }
    TRVTableItemInfo(table).SetHint(QString());
    {
        TfrmRVItemProp dialog(editor);
        dialog.reject();
        EXPECT_EQ(TRVTableItemInfo(table).Hint(), "") << "Cancel changes nothing";
    }
    {
        TfrmRVItemProp dialog(editor);
        dialog.Pages->setCurrentWidget(dialog.Name);
        KeepPicture(dialog.grab(), "itemproperties_name.png");
        // The empty hint is read as no name, no explanation and not required, and OK writes that
        // out in full as "2_%1%1".
        dialog.accept();
        EXPECT_EQ(TRVTableItemInfo(table).Hint(), "2_%1%1") << "written also when the page was never looked at";
    }
}

TEST_F(ItemProperties, OkWritesTableAndCellPropertiesInOneStep)
{
    // Without this the history would still hold the inserts of SetUp. Now one undo has to bring
    // back the old HTML, which works only if OK makes all its changes as a single step.
    doc.clearUndoRedoStacks();
    const QString before = doc.toHtml();
    TfrmRVItemProp dialog(editor);
    dialog.CellPadding->setValue(6);
    dialog.HeadingRows->setValue(1);
    dialog.CellBottom->setChecked(true);
    dialog.SideLeft->setChecked(true);
    dialog.Edit2->setText("Keuze");
    dialog.accept();
    EXPECT_EQ(table->format().cellPadding(), 6);
    EXPECT_EQ(table->format().headerRowCount(), 1);
    const QTextCharFormat cell = table->cellAt(0, 0).format();
    EXPECT_EQ(cell.verticalAlignment(), QTextCharFormat::AlignBottom);
    EXPECT_EQ(cell.doubleProperty(QTextFormat::TableCellLeftBorder), 1.0);
    // The first cell is a question cell, so its left padding is the chosen 6 plus the strip for
    // the mark; a plain 6 would put the text over the mark.
    EXPECT_EQ(cell.doubleProperty(QTextFormat::TableCellLeftPadding), 6 + QuestionMarkStrip) << "the strip follows";
    EXPECT_EQ(table->cellAt(0, 1).format().verticalAlignment(), QTextCharFormat::AlignNormal) << "only the caret's cell";
    // CheckBox1 was left unticked, hence "2_", and the explanation stayed empty.
    EXPECT_EQ(TRVTableItemInfo(table).Hint(), "2_Keuze%1%1");
    doc.undo();
    EXPECT_EQ(doc.toHtml(), before);
}

// A question table in the editor, for looking at.
TEST_F(ItemProperties, PictureOfAQuestionTable)
{
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    editor.SetShowGridLines(true);
    const QImage shot = editor.viewport()->grab().toImage();
    KeepPicture(shot, "question_table_editor.png");
    // The radio mark of the key cell (row 0, column 1) is drawn: dark pixels in its strip.
    const TCellGeometry key = LayoutCellGeometry(table).at(1);
    // The geometry is in document coordinates and the picture in those of the viewport, so the
    // point is converted. The 8 by 8 offset moves it from the mark's corner into the mark.
    const QPoint mark = editor.ToViewport(QuestionMarkOrigin(rvcRadio, key.rect) + QPointF(8, 8));
    EXPECT_LT(shot.pixelColor(mark).lightness(), 100);
}
} // namespace
