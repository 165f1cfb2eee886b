// The "Rijen" dialog offscreen: rows and red marks while typing, the index letter and
// minimum, parameters, Cancel, OK and "Sluiten", its two warnings, and its files.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <QCoreApplication>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "extra/defrecurform.h"
#include "formula/dialogs.h"
#include "formula/formule.h"
#include "formula/globals.h"
#include "plotting/filechooser.h"
#include "tests/support/pictures.h"
#include "tests/support/profilescope.h"
#include "tests/support/wholecontrols.h"

namespace {

// A dialog on a copy of the current document, prepared and shown offscreen.
struct TDialogFixture {
    // Takes over the document as the current one and lets the form edit a copy, so the global
    // stays untouched until OK. The copy has to be in place before prepareform, which fills the
    // rows from it; running the pending events afterwards settles the layout before anything is
    // measured.
    explicit TDialogFixture(std::unique_ptr<trecurobject> current)
    {
        CurrentSequenceDocument = std::move(current);
        form.WorkingDocument = trecurobject::CreateCopy(*CurrentSequenceDocument);
        form.prepareform();
        form.show();
        QCoreApplication::processEvents();
    }
    // Clears both globals for the next test. The form still exists at this point, since members
    // are destroyed after the body of the destructor.
    ~TDialogFixture()
    {
        CurrentSequenceDocument.reset();
        SequenceFileName.clear();
    }
    // Usable only while the form owns a working copy: after Cancel or an accepted OK there is
    // none.
    trecurobject& doc() { return *form.WorkingDocument; }
    // Types a line into a row, as a pupil does in the overlay editor.
    void type(int row, const QString& text)
    {
        form.SelectCell(1, row);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(form.EditorOpen());
        form.formule2->InsertText(text);
    }
    QString keyCaption(const char* name) const
    {
        TKeyButton* key = form.SequenceKeys->Key(QString::fromLatin1(name));
        // An unknown key name gives an empty caption, so the comparison fails instead of following
        // a null pointer.
        return key ? key->Caption : QString();
    }
    Tdefrecurform form;
};

} // namespace

TEST(DefRecurForm, TypingALineAddsARecordAndARowAndFaultyLinesTurnRed)
{
    TDialogFixture f(trecurobject::CreateDefault());
    // Two filled lines and the empty row at the end for typing.
    EXPECT_EQ(f.form.DrawGrid2->RowCount(), 3);
    EXPECT_EQ(f.form.windowTitle(), "Rijen");
    KeepPicture(f.form.grab(), "rijen-default.png");

    f.type(2, "v(n)=u(n-1)");
    EXPECT_EQ(f.doc().LineText(2), "v(n)=u(n-1)");
    // Typing in the last row made a second sequence with a display record of its own, and a fresh
    // empty row appears below it, which brings the rows to four.
    ASSERT_EQ(f.doc().SequenceCount(), 2);
    EXPECT_EQ(f.doc().DisplayRecords[1]->DisplayName, "v");
    EXPECT_EQ(f.doc().DisplayRecords[1]->DisplayColour, clTeal);
    EXPECT_EQ(f.doc().DisplayRecords[1]->MarkerStyle, 1);
    EXPECT_EQ(f.form.DrawGrid2->RowCount(), 4);
    EXPECT_FALSE(f.form.RowFaulty(2));

    // A faulty line is red while it is faulty; an empty row never.
    f.type(3, "w(n-1)=");
    EXPECT_TRUE(f.form.RowFaulty(3));
    EXPECT_FALSE(f.form.RowFaulty(4));
    KeepPicture(f.form.grab(), "rijen-typed.png");

    // The keys act only while the editor is open.
    f.form.SelectCell(0, 0);
    // Column 0 has no editor, so going there closes the one left open in column 1.
    EXPECT_FALSE(f.form.EditorOpen());
    f.form.SequenceKeys->Press(*f.form.SequenceKeys->Key("KeyU"));
    EXPECT_EQ(f.doc().LineText(0), "u(n)=0.3*u(n-1)+4");
}

TEST(DefRecurForm, IndexLetterAndMinimum)
{
    TDialogFixture f(trecurobject::CreateDefault());
    EXPECT_EQ(f.keyCaption("KeyU"), "u(n)");
    f.form.LetterT->setChecked(true);
    EXPECT_TRUE(f.doc().IndexLetterIsT);
    EXPECT_EQ(f.keyCaption("KeyU"), "u(t)");
    EXPECT_EQ(f.keyCaption("KeyU1"), "u(t-1)");
    EXPECT_EQ(f.keyCaption("KeyUmin"), "u(Tmin)");
    EXPECT_EQ(f.keyCaption("KeyZmin"), "z(Tmin)");
    EXPECT_EQ(f.form.MinimumLabel->text(), "Tmin");
    EXPECT_EQ(f.form.Panel5->Key("KeyLetter")->Caption, "t");
    // The line is still written with n, which is not the index once t has been chosen.
    EXPECT_TRUE(f.form.RowFaulty(0));

    f.form.IndexSpin->setValue(-1);
    // A negative minimum is brought back to 0, in the spin box as well as in the document.
    EXPECT_EQ(f.form.IndexSpin->value(), 0);
    EXPECT_EQ(f.doc().IndexMinimum, 0);
    f.form.IndexSpin->setValue(3);
    EXPECT_EQ(f.doc().IndexMinimum, 3);
}

TEST(DefRecurForm, ParameterLineIsRedUntilParametersAreAllowed)
{
    auto current = trecurobject::Create();
    current->Add(tfunctie::CreateFromText("u(n)=a*u(n-1)"));
    current->Add(tfunctie::CreateFromText("u(Nmin)=1"));
    TDialogFixture f(std::move(current));
    // While parameters are not allowed, "a" is just an unknown name, so the line counts as faulty.
    EXPECT_TRUE(f.form.RowFaulty(0));
    EXPECT_FALSE(f.form.Panel6->isVisible());
    EXPECT_FALSE(f.form.parameterbutton->isChecked());
    // Both heights leave OK in sight on an 800x600 screen, window caption included.
    const auto okBottom = [&f] { return f.form.OKbtn->mapTo(&f.form, QPoint(0, f.form.OKbtn->height())).y(); };
    // okBottom is the lower edge of the OK button in the form's own coordinates, so a value above
    // the form's height would mean that the button is cut off.
    EXPECT_LE(okBottom(), f.form.height());
    ExpectControlsWhole(f.form);

    // The click does more than show the panel: it allows parameters and parses the lines again, so
    // row 0 becomes correct and "a" appears with its starting range of -5 to 5 and value 1.
    f.form.parameterbutton->click();
    EXPECT_TRUE(f.doc().ParametersAllowed);
    // On a screen of 600 pixels this leaves 40 for the window caption.
    EXPECT_LE(f.form.height(), 560);
    EXPECT_LE(okBottom(), f.form.height());
    ExpectControlsWhole(f.form);
    EXPECT_FALSE(f.form.RowFaulty(0));
    EXPECT_TRUE(f.form.Panel6->isVisible());
    ASSERT_EQ(f.doc().Parameters.Count(), 1);
    EXPECT_EQ(f.doc().Parameters.Name(0), "a");
    EXPECT_EQ(f.doc().Parameters.Param(0).SliderFrom, -5);
    EXPECT_EQ(f.doc().Parameters.Param(0).SliderTo, 5);
    EXPECT_EQ(f.doc().Parameters.Param(0).SliderBegin, 1);
    EXPECT_EQ(f.form.Parameters.Grid->RowCount(), 2);
    EXPECT_EQ(f.form.Parameters.Caption->text(), "  Schuifparameter");
    KeepPicture(f.form.grab(), "rijen-parameters.png");

    // A value typed in the grid survives the next parse.
    f.doc().Parameters.Param(0).SliderBegin = 3;
    // Typing in another row parses all lines again, and the list of parameters has to carry over
    // the value set by hand.
    f.type(2, "v(n)=a");
    ASSERT_GE(f.doc().Parameters.Count(), 1);
    // Looked up by name, so the check does not depend on the order after the new parse.
    EXPECT_EQ(f.doc().Parameters.Find("a")->SliderBegin, 3);
}

TEST(DefRecurForm, CancelKeepsTheCurrentDocumentAndOkReplacesIt)
{
    {
        auto current = trecurobject::CreateDefault();
        current->Prepare();
        // Taken after Prepare, so that whatever it changes is in both sides of the comparison, and
        // before the move, after which current is empty.
        const QByteArray before = current->ToBytes();
        TDialogFixture f(std::move(current));
        f.type(2, "v(n)=u(n-1)");
        f.form.IndexSpin->setValue(4);
        f.form.ClickCancel();
        ASSERT_TRUE(CurrentSequenceDocument);
        EXPECT_EQ(CurrentSequenceDocument->ToBytes(), before);
        // Cancel also throws the edited copy away.
        EXPECT_FALSE(f.form.WorkingDocument);
    }
    // OK and "Sluiten" give the same computed document.
    QByteArray viaOk, viaClose;
    for (bool close : {false, true}) {
        TDialogFixture f(trecurobject::CreateDefault());
        f.type(2, "v(n)=2*u(n)");
        // The address is noted beforehand because OK hands the working copy itself over to the
        // global. Finding the same address there shows that no further copy was made.
        const trecurobject* working = f.form.WorkingDocument.get();
        if (close)
            f.form.CloseAction->trigger();
        else
            f.form.OKbtn->click();
        EXPECT_EQ(f.form.result(), mrOk);
        ASSERT_EQ(CurrentSequenceDocument.get(), working);
        EXPECT_EQ(CurrentSequenceDocument->ComputedUpTo, 100);
        // The first step from u(Nmin)=4 is 0.3 × 4 + 4 = 5.2. A missing term counts as 0 and fails
        // the check.
        EXPECT_NEAR(double(SequenceTerm(CurrentSequenceDocument->SequenceOfDisplay(0), 2).value_or(0)), 5.2, 1e-15);
        (close ? viaClose : viaOk) = CurrentSequenceDocument->ToBytes();
    }
    EXPECT_EQ(viaOk, viaClose);
}

TEST(DefRecurForm, OkWarnsAndStaysOpen)
{
    {
        auto current = trecurobject::Create();
        // A start value alone gives no equation to compute with, so OK has nothing to work on.
        current->Add(tfunctie::CreateFromText("u(0)=1"));
        TDialogFixture f(std::move(current));
        trecurobject* kept = CurrentSequenceDocument.get();
        TDialogScript dialogs;
        EXPECT_FALSE(f.form.ClickOk());
        EXPECT_EQ(dialogs.messages(),
            QStringList{"Geen correcte vergelijkingen. De berekeningen kunnen niet worden gedaan"});
        // A refused OK changes neither side: the current document is the same object and the form
        // keeps its working copy.
        EXPECT_EQ(CurrentSequenceDocument.get(), kept);
        EXPECT_TRUE(f.form.WorkingDocument);
    }
    {
        auto current = trecurobject::Create();
        // Set before the dialog opens, so that preparing it already finds both "a" and "b".
        current->ParametersAllowed = true;
        current->Add(tfunctie::CreateFromText("u(n)=a*u(n-1)+b"));
        current->Add(tfunctie::CreateFromText("u(Nmin)=1"));
        TDialogFixture f(std::move(current));
        ASSERT_EQ(f.doc().Parameters.Count(), 2);
        // The end of the range is 5 by default, so from 5 to 5 is an empty range, and equal ends
        // are refused as well. "a" keeps its valid range, so the message has to name "b".
        f.doc().Parameters.Find("b")->SliderFrom = 5; // from not below to
        TDialogScript dialogs;
        EXPECT_FALSE(f.form.ClickOk());
        EXPECT_EQ(dialogs.messages(), QStringList{"Parameter \"b\" verkeerde startwaarden"});
    }
}

TEST(DefRecurForm, FilesOpenSaveAndNew)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("rijen.disc");
    QString chosen;
    // Answers each request with whatever chosen holds at that moment; an empty string stands for a
    // cancelled dialog. The filter and the extension are checked on every request, for opening and
    // saving alike.
    const TFileDialogAnswerer previous = SetFileDialogAnswerer([&](const TFileDialogRequest& request) {
        EXPECT_EQ(request.Filter, "*.disc|*.disc");
        EXPECT_EQ(request.DefaultExtension, "disc");
        return chosen.isEmpty() ? TFileDialogReply{} : TFileDialogReply{true, chosen, 1};
    });
    {
        TDialogFixture f(trecurobject::CreateDefault());
        chosen = dir.filePath("rijen");
        f.form.SaveAction->trigger(); // no path yet: "Bewaar als"
        EXPECT_EQ(SequenceFileName, path);
        EXPECT_EQ(f.form.windowTitle(), CaptionPrefix + "Rijen | rijen.disc");

        f.form.NewClick();
        EXPECT_EQ(f.doc().LineCount(), 1);
        // With the path cleared, a following save asks for a name again instead of writing over
        // rijen.disc.
        EXPECT_TRUE(SequenceFileName.isEmpty());
        EXPECT_EQ(f.form.windowTitle(), "Rijen");

        chosen = path;
        f.form.OpenClick();
        // The empty last row was saved too, which makes three lines.
        EXPECT_EQ(f.doc().LineCount(), 3);
        EXPECT_EQ(f.doc().LineText(0), "u(n)=0.3*u(n-1)+4");
        EXPECT_EQ(SequenceFileName, path);

        // A file that cannot be read keeps the working copy and the path.
        const QString broken = dir.filePath("kapot.disc");
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The length is given because the data holds zero bytes; without it the array would end
        // after the first byte.
        file.write(QByteArray("\x1e\0\0\0", 4));
        file.close();
        const trecurobject* working = f.form.WorkingDocument.get();
        chosen = broken;
        // Created only now, so the list holds the message of this one failed open.
        TDialogScript dialogs;
        f.form.OpenClick();
        EXPECT_EQ(f.form.WorkingDocument.get(), working);
        EXPECT_EQ(SequenceFileName, path);
        EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Dit bestand is beschadigd\rKan bestand niet laden.")});
    }
    // The answerer refers to the local chosen, so it has to be replaced before this test returns.
    SetFileDialogAnswerer(previous);
}

TEST(DefRecurForm, LinesMoveAndGoAndAnEmptyRowStaysLast)
{
    TDialogFixture f(trecurobject::CreateDefault());
    f.form.SelectCell(1, 1);
    f.form.MoveLineUp();
    EXPECT_EQ(f.doc().LineText(0), "u(Nmin)=4");
    // The selection travels with the line, so pressing the button again keeps moving the same one.
    EXPECT_EQ(f.form.DrawGrid2->Row(), 0);
    f.form.MoveLineUp(); // the first row stays
    EXPECT_EQ(f.doc().LineText(0), "u(Nmin)=4");
    f.form.MoveLineDown();
    EXPECT_EQ(f.doc().LineText(1), "u(Nmin)=4");
    f.form.SelectCell(1, 2);
    f.form.MoveLineDown(); // the last row stays
    EXPECT_EQ(f.doc().LineCount(), 3);
    f.form.SelectCell(1, 0);
    // The row is not selected again between the deletions. Two of them take away the filled lines;
    // the third meets the single empty row, which has to remain.
    f.form.DeleteLine();
    f.form.DeleteLine();
    f.form.DeleteLine();
    ASSERT_EQ(f.doc().LineCount(), 1);
    EXPECT_TRUE(f.doc().LineText(0).isEmpty());
    EXPECT_EQ(f.form.DrawGrid2->RowCount(), 1);
}

TEST(DefRecurForm, ProfileWithoutParametersHidesTheKeyAndTheHandMarksRecurrences)
{
    TProfileScope scope;
    // Changed before the form is made, because the dialog takes over the profile while it is being
    // prepared.
    scope.profile.parameter = 0;
    auto current = trecurobject::CreateDefault();
    current->ParametersAllowed = true;
    TDialogFixture f(std::move(current));
    EXPECT_TRUE(f.form.parameterbutton->isHidden());
    // The document came in with parameters allowed, so the profile overrules what was stored and
    // does more than hide the button.
    EXPECT_FALSE(f.doc().ParametersAllowed);
    EXPECT_FALSE(f.form.Panel6->isVisible());

    EXPECT_EQ(f.form.LineGridCursor(0, 1), Qt::PointingHandCursor);
    EXPECT_EQ(f.form.LineGridCursor(1, 0), Qt::PointingHandCursor);
    // Row 0 holds the recurrence and row 1 the start value, so in the formula column only the
    // former gets the hand.
    EXPECT_EQ(f.form.LineGridCursor(1, 1), Qt::ArrowCursor);
}

TEST(DefRecurForm, KeyboardTypingReparsesAndEscapeCancels)
{
    auto current = trecurobject::CreateDefault();
    const QByteArray before = current->ToBytes();
    TDialogFixture f(std::move(current));
    f.form.SelectCell(1, 2);
    // Sends one key at a time, so the line is parsed in its half-typed states too, unlike text
    // inserted in one piece.
    QTest::keyClicks(f.form.formule2, "w(n)=2");
    // Spaces are dropped, so the check looks only at the characters that were typed.
    EXPECT_EQ(f.doc().LineText(2).remove(' '), "w(n)=2");
    EXPECT_EQ(f.doc().SequenceCount(), 2);
    EXPECT_EQ(f.form.DrawGrid2->RowCount(), 4);
    // Sent to the form and not to the open editor; Esc ends the whole dialog.
    QTest::keyClick(&f.form, Qt::Key_Escape);
    EXPECT_EQ(f.form.result(), mrCancel);
    EXPECT_EQ(CurrentSequenceDocument->ToBytes(), before);
}

// On opening the formula column already fills the grid less 42 pixels, and the dialog,
// with or without the parameter panel, lies on the free screen at a third of the room
// left over (at 800x600 too).
TEST(DefRecurForm, OpensWithAFullFormulaColumnAndWholeOnTheScreen)
{
    TDialogFixture f(trecurobject::CreateDefault());
    EXPECT_EQ(f.form.DrawGrid2->ColWidth(1), f.form.DrawGrid2->width() - 42);
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    // The first round measures the dialog without the parameter panel. The click at the end opens
    // the panel for the second round, and the last click closes it again.
    for (int round = 0; round < 2; ++round) {
        const QRect g = f.form.geometry();
        EXPECT_TRUE(free.contains(g)) << round << ": " << g.top() << ".." << g.bottom() << " in " << free.top()
                                      << ".." << free.bottom();
        // With 600 pixels free and a height of 540, the top lies (600 - 540) / 3 = 20 pixels below
        // the edge.
        EXPECT_EQ(g.top(), free.top() + (free.height() - g.height()) / 3) << round << " height " << g.height() << " free " << free.height() << " allowed " << f.doc().ParametersAllowed;
        f.form.parameterbutton->click();
        QCoreApplication::processEvents();
    }
    // The rule has to hold after a resize too: the extra 60 pixels go to the formula column.
    f.form.resize(f.form.width() + 60, f.form.height());
    QCoreApplication::processEvents();
    EXPECT_EQ(f.form.DrawGrid2->ColWidth(1), f.form.DrawGrid2->width() - 42);
}
