// The definition dialog of functions of two variables offscreen: "Nieuw", the checks
// of OK, saving under a new name, "Hoofdmenu", a file that cannot be read, and the
// angles that go into the document at once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QSpinBox>
#include <QTemporaryDir>

#include "analysis/defxy2.h"
#include "formula/dialogs.h"
#include "formula/extended.h"
#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numberedit.h"
#include "plotting/filechooser.h"
#include "plotting/keypad.h"
#include "plotting/topicdocs.h"
#include "shell/documents.h"
#include "xy_support.h"

namespace {

// The fixture gives each test a shown definition dialog working on an x*y document in the global
// CurrentTwoVariableDocument. Tests set fields or call the dialog's click methods directly, then
// read the outcome from that document, from the recorded messages or from the saved file. Message
// boxes are answered by a TDialogScript and file dialogs by an answerer, so nothing waits for a
// user. Those hooks and the document are global, which is why TearDown resets them.
class SurfaceDialog : public testing::Test {
protected:
    void SetUp() override
    {
        CurrentTwoVariableDocument = SurfaceDocument(QStringLiteral("x*y"));
        // Starting from false gives the later checks of Complete a meaning: a refused OK has to
        // leave it false, an accepted one has to turn it true.
        CurrentTwoVariableDocument->Complete = false;
        dialog = std::make_unique<Tdefxy2form>();
        dialog->show();
    }
    void TearDown() override
    {
        // The dialog is destroyed while the document still exists; the empty answerer then drops
        // the lambda, so that no later test gets this test's path.
        dialog.reset();
        SetFileDialogAnswerer({});
        CurrentTwoVariableDocument.reset();
    }
    // A file dialog that answers `path` once.
    void Answer(const QString& path)
    {
        // The lambda holds its own copy of the path and stays installed until another answerer or
        // TearDown replaces it.
        SetFileDialogAnswerer([path](const TFileDialogRequest&) { return TFileDialogReply{true, path, 1}; });
    }
    std::unique_ptr<Tdefxy2form> dialog;
};

TEST_F(SurfaceDialog, NewGivesTheDefaultsAndAnEmptyFormula)
{
    dialog->Nieuw1Click();
    const QStringList texts = {dialog->numberedit1->text(), dialog->numberedit2->text(), dialog->numberedit3->text(),
        dialog->numberedit4->text(), dialog->numberedit5->text(), dialog->numberedit6->text()};
    // The fields run x from, x to, y from, y to and then the pair 0 and 8. Comparing whole lists
    // shows all six texts when one of them differs.
    EXPECT_EQ(texts, (QStringList{"-2", "2", "-2", "2", "0", "8"}));
    EXPECT_EQ(dialog->spinphi->value(), 30);
    EXPECT_EQ(dialog->spinteta->value(), 60);
    EXPECT_EQ(dialog->spinx->value(), 10);
    EXPECT_EQ(dialog->spiny->value(), 20);
    EXPECT_EQ(dialog->spinz->value(), 8);
    EXPECT_TRUE(dialog->formule1->EditedFunction().CheckEmpty());
    EXPECT_FALSE(CurrentTwoVariableDocument->Complete);
    // OK refuses the empty formula.
    TDialogScript script;
    // The answer is queued before the click, because the refusal puts up its message inside
    // ClickOk.
    script.answer(mrOk);
    EXPECT_FALSE(dialog->ClickOk());
    // Comparing with a list of one also proves that no second message followed.
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Geen correct voorschrift")});
}

TEST_F(SurfaceDialog, EveryKeyShowsWhatItDoesAndTypesIntoTheFormula)
{
    for (TKeyButton* key : dialog->Panel10->Keys())
        EXPECT_TRUE(!key->text().isEmpty() || !key->icon().isNull()) << key->objectName().toStdString() << key->Tag;
    // An empty formula first, so that the text checked below comes from the two key presses alone.
    dialog->formule1->SetFunction(tfunctie::CreateFromText(QString()));
    dialog->Panel10->Press(*dialog->Panel10->Key(QStringLiteral("KeyY")));
    dialog->Panel10->Press(*dialog->Panel10->Key(QStringLiteral("KeyCube")));
    // A missing text becomes an empty string and so fails as an ordinary comparison; spaces are
    // removed so that only the symbols and their order count.
    EXPECT_EQ(dialog->formule1->EditedFunction().GetFormulaText().value_or(QString()).remove(QLatin1Char(' ')),
        QStringLiteral("y^(3)"));
}

TEST_F(SurfaceDialog, OkRefusesNarrowRangesAndABadFieldOnceWithTheFocusThere)
{
    struct Case {
        // A pointer to member lets a row name its field before it is known which dialog object it
        // will be used on.
        tnumberedit* Tdefxy2form::*field;
        const char* text;
        const char* message;
    } cases[] = {
        {&Tdefxy2form::numberedit2, "-2", "Kies groter domein of bereik"},  // x from = x to
        {&Tdefxy2form::numberedit4, "-2", "Kies groter domein of bereik"},  // y from = y to
        {&Tdefxy2form::numberedit1, "", "Begin horizontale as niet correct"},
        {&Tdefxy2form::numberedit3, "abc", "Onderkant verticale as niet correct"},
    };
    for (const Case& c : cases) {
        // Refilling undoes the bad text of the row before. Without it the "-2" that row 1 leaves
        // in x to would still be refused as a narrow domain in row 2, and the y check would never
        // be reached.
        dialog->vullenform();
        tnumberedit* field = (*dialog).*(c.field);
        field->setText(QString::fromLatin1(c.text));
        // Taken after the text is set and just before OK, so that a difference afterwards can only
        // come from the refusal.
        QWidget* focusBefore = dialog->focusWidget();
        TDialogScript script;
        script.answer(mrOk);
        EXPECT_FALSE(dialog->ClickOk()) << c.message;
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(script.messages(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_FALSE(CurrentTwoVariableDocument->Complete);
        // A range that is too narrow involves two fields, so the focus stays where it was; a field
        // that cannot be read gets the focus itself.
        if (QString::fromLatin1(c.message).startsWith(QLatin1String("Kies")))
            EXPECT_EQ(dialog->focusWidget(), focusBefore);
        else
            EXPECT_EQ(dialog->focusWidget(), field) << c.message;
    }
    // Valid fields close it complete, with the compiled formula.
    dialog->vullenform();
    // x now runs from -2 to 3, which OK accepts. The document must then hold both the typed text
    // "3" and the number 3.
    dialog->numberedit2->setText(QStringLiteral("3"));
    dialog->spinx->setValue(40);
    EXPECT_TRUE(dialog->ClickOk());
    const txyobject& d = *CurrentTwoVariableDocument;
    EXPECT_TRUE(d.Complete);
    EXPECT_EQ(d.XTo, 3);
    EXPECT_EQ(d.XToText, QStringLiteral("3"));
    EXPECT_EQ(d.XSteps, 40);
    // The formula's text alone would not be enough: an accepted OK has to leave compiled code
    // behind as well.
    EXPECT_TRUE(d.Formula->Compiled.HasCode());
}

TEST_F(SurfaceDialog, SaveAsNamesTheCaptionAndWritesTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.xy"));
    Answer(path);
    dialog->Bewaarals1Click();
    // The caption carries just the file name, while Path below keeps the full path that a later
    // save needs.
    EXPECT_EQ(dialog->windowTitle(), CaptionPrefix + QStringLiteral("Functies van twee variabelen | a.xy"));
    EXPECT_EQ(CurrentTwoVariableDocument->Path, path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The loop below reads eight numbers of ten bytes after the first four, 4 + 8 * 10 = 84 bytes
    // in all. The assertion ends the test before a short file could be read past its end.
    ASSERT_GT(bytes.size(), 84);
    // The length is passed explicitly because the literal holds zero bytes; as a plain C string it
    // would end after its first byte.
    EXPECT_EQ(bytes.left(4), QByteArray("\x1E\x00\x00\x00", 4));
    const Extended expected[8] = {-2, 2, -2, 2, 0, 8, 30, 60};
    // Number k starts at byte 4 + 10 * k, so the angle 30 (k = 6) is read from byte 64 and the
    // last number fills bytes 74 to 83.
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(ExtendedFromBytes(reinterpret_cast<const std::uint8_t*>(bytes.constData()) + 4 + 10 * k),
            expected[k])
            << k;

    // "&Opslaan" writes to the same path again; a failed save says so.
    QFile::remove(path);
    dialog->Bewaar1Click();
    EXPECT_TRUE(QFile::exists(path));
    // The folders geen/map do not exist in the temporary directory, so the write must fail; the
    // message names only the last part of the path.
    CurrentTwoVariableDocument->Path = dir.filePath(QStringLiteral("geen/map/b.xy"));
    TDialogScript script;
    script.answer(mrOk);
    dialog->Bewaar1Click();
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Het bestand kan niet worden opgeslagen: b.xy")});
}

TEST_F(SurfaceDialog, MainMenuReturnsMinusFive)
{
    // SetUp has already shown the dialog; hiding it lets ShowModal begin with a closed one.
    dialog->hide();
    // The runner takes the place of the modal wait: it receives the dialog and makes the choice a
    // user would. The cast holds because the only dialog run here is a Tdefxy2form.
    SetDefinitionDialogRunner([](TDefinitionDialog& d) { static_cast<Tdefxy2form&>(d).Hoofdmenu1Click(); });
    EXPECT_EQ(dialog->ShowModal(), -5);
    // The runner is global too, and TearDown does not reset it.
    SetDefinitionDialogRunner({});
}

TEST_F(SurfaceDialog, AFileThatCannotBeReadKeepsTheDocument)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kapot.xy"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The first four bytes are those of a good file, but only two of the next number's ten follow,
    // so reading breaks off after a valid start.
    f.write(QByteArray("\x1E\x00\x00\x00\x01\x02", 6));
    f.close();
    // The bytes show that the document was not partly overwritten, the pointer that it was not
    // exchanged for another object.
    const QByteArray before = CurrentTwoVariableDocument->ToBytes();
    const txyobject* kept = CurrentTwoVariableDocument.get();
    Answer(path);
    TDialogScript script;
    script.answer(mrOk);
    dialog->Open1Click();
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Het bestand kapot.xy kan niet worden gelezen.")});
    EXPECT_EQ(CurrentTwoVariableDocument.get(), kept);
    EXPECT_EQ(CurrentTwoVariableDocument->ToBytes(), before);

    // A good file replaces it and fills the fields.
    auto other = SurfaceDocument(QStringLiteral("x-y"));
    // Text and number are set together so that they agree; the field checked below shows the text.
    other->XToText = QStringLiteral("5");
    other->XTo = 5;
    ASSERT_TRUE(other->SaveToFile(dir.filePath(QStringLiteral("goed.xy"))));
    Answer(dir.filePath(QStringLiteral("goed.xy")));
    dialog->Open1Click();
    EXPECT_EQ(dialog->numberedit2->text(), QStringLiteral("5"));
    // The document of SetUp was not complete, so this also shows that another one has taken its
    // place.
    EXPECT_TRUE(CurrentTwoVariableDocument->Complete);
}

TEST_F(SurfaceDialog, TheAnglesGoIntoTheDocumentAndTurnThePreview)
{
    // A copy, not a reference: it keeps the old pixels when the preview is redrawn.
    const QImage before = dialog->Preview();
    // Both values differ from the 30 and 60 the spin boxes start with, so each call signals a
    // change. OK is never clicked, and the document must have the angles all the same.
    dialog->spinphi->setValue(-45);
    dialog->spinteta->setValue(100);
    EXPECT_EQ(CurrentTwoVariableDocument->Phi, -45);
    EXPECT_EQ(CurrentTwoVariableDocument->Theta, 100);
    EXPECT_NE(dialog->Preview(), before);
    // The viewing direction stays a red dot in the middle.
    const QImage& p = dialog->Preview();
    EXPECT_EQ(p.pixelColor(p.width() / 2, p.height() / 2), QColor(Qt::red));
}

// The smallest screen the program accepts is 800x600; with a window frame the dialog
// must stay inside it, so OK can be reached.
TEST_F(SurfaceDialog, FitsOnTheSmallestScreen)
{
    // Against 800x600 these limits leave 10 pixels of width and 40 of height for the window frame.
    EXPECT_LE(dialog->width(), 790);
    EXPECT_LE(dialog->height(), 560);
    // The button's top right corner is mapped to dialog coordinates, which also counts the offsets
    // of any panels it lies in.
    EXPECT_LE(dialog->OKbtn->mapTo(dialog.get(), QPoint(dialog->OKbtn->width(), 0)).x(), 790);
}

} // namespace
