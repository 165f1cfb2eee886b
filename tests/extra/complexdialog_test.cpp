// The complex definition dialog: the order of its checks, the complex set of
// formulas, the cut angle, presets against Cancel, and the file menu.
#include <gtest/gtest.h>

#include <numbers>

#include <QFile>
#include <QSpinBox>
#include <QTemporaryDir>

#include "extra/complex.h"
#include "extra/complexdialog.h"
#include "extra/complexobject.h"
#include "formula/dialogs.h"
#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/funtab.h"
#include "formula/globals.h"
#include "formula/numberedit.h"
#include "plotting/axes.h"
#include "plotting/axisdialogs.h"
#include "plotting/filechooser.h"
#include "plotting/keypad.h"
#include "tests/extra/complex_support.h"

namespace {

// Puts the definition dialog through its checks on a default document held in the global
// CurrentComplexDocument. Tests fill the bounds, cut and formula editors, press OK through
// OkMessages, compare the warnings caught there with the expected list and read the outcome back
// from that document. The document has to exist before prepareform, which fills the fields from
// it, and calling prepareform again clears what an earlier round typed. Evaluating a stored
// formula with ComplexAt shows that what OK accepted also computes.
struct ComplexDialog : ::testing::Test {
    void SetUp() override
    {
        CurrentComplexDocument = tcomplexobject::CreateDefault();
        dialog.prepareform();
    }
    void TearDown() override { CurrentComplexDocument.reset(); }
    // Fields 0 to 3 are the begin, end, bottom and top of the z-plane; 6 and 7 are the bottom and
    // top of the second group of four.
    void Type(int field, const char* text) { dialog.Bounds[std::size_t(field)]->SetExpressionText(text); }
    void Formula(const char* text) { dialog.Formule1->SetFunction(tfunctie::CreateFromText(text)); }
    QStringList OkMessages()
    {
        // The script has to exist before the click, so that a warning raised inside ClickOk lands
        // in its list. It ends with the call, so no round sees the messages of an earlier one.
        TDialogScript dialogs;
        dialog.ClickOk();
        return dialogs.messages();
    }
    Tdefcomplexform dialog;
};

// A key with neither a caption nor a picture leaves the pupil guessing what it types.
TEST_F(ComplexDialog, EveryKeyShowsWhatItDoes)
{
    for (TKeyButton* key : dialog.Panel10->Keys())
        EXPECT_TRUE(!key->text().isEmpty() || !key->icon().isNull()) << key->objectName().toStdString();
}

} // namespace

TEST_F(ComplexDialog, ChecksComeInOrderWithOneMessage)
{
    // Equal bounds (3 and 3) are refused just like reversed ones (5 and -5). The third row holds
    // two faults, a bad begin and a bad cut, and expects only the begin to be reported; the fifth
    // has the bad cut alone.
    const struct {
        std::vector<std::pair<int, const char*>> fields;
        const char* cut;
        QString message;
    } cases[] = {
        {{{0, "3"}, {1, "3"}}, "0", QStringLiteral("Kies groter domein of bereik")},
        {{{0, "5"}, {1, "-5"}}, "0", QStringLiteral("Kies groter domein of bereik")},
        {{{0, "x+"}}, "q+", QStringLiteral("Begin horizontale as niet correct")},
        {{{1, "(("}}, "0", QStringLiteral("Eind horizontale as niet correct")},
        {{}, "q+", QStringLiteral("Verkeerde snede")},
        {{{2, "x+"}}, "0", QStringLiteral("Onderkant verticale as niet correct")},
        {{{7, "x+"}}, "0", QStringLiteral("Bovenkant verticale as niet correct")},
        {{{6, "2"}, {7, "2"}}, "0", QStringLiteral("Kies groter domein of bereik")},
    };
    for (const auto& c : cases) {
        // Refills the fields, so that the fault typed for the previous case cannot decide this
        // one.
        dialog.prepareform();
        for (const auto& [field, text] : c.fields)
            Type(field, text);
        dialog.tnumberedit1->SetExpressionText(c.cut);
        // The whole list is compared, so a second message after the right one fails as well.
        EXPECT_EQ(OkMessages(), QStringList{c.message}) << c.message.toStdString();
    }
}

TEST_F(ComplexDialog, OnlyComplexFormulasPass)
{
    // abs and min are refused although they are ordinary functions of a real number, and an empty
    // formula gets the same message.
    const std::pair<const char*, bool> cases[] = {
        {"tan(z)", true}, {"sin(z)/(z^2+1)", true}, {"abs(z)", false}, {"min(z;1)", false}, {"", false}};
    for (const auto& [text, passes] : cases) {
        dialog.prepareform();
        Formula(text);
        const QStringList shown = OkMessages();
        EXPECT_EQ(shown.isEmpty(), passes) << text;
        if (!passes) {
            EXPECT_EQ(shown, QStringList{"Geen complexe functie"}) << text;
        }
    }
    // tan(z) is stored and evaluated as tan, never as z.
    dialog.prepareform();
    Formula("tan(z)");
    ASSERT_TRUE(OkMessages().isEmpty());
    bool defined = false;
    const TComplex w = ComplexAt(*CurrentComplexDocument, {1, 1}, defined);
    ASSERT_TRUE(defined);
    // tan(1+i) has real part sin 2 / (cos 2 + cosh 2) = 0.9093 / 3.3460 = 0.2718 and imaginary
    // part sinh 2 / 3.3460 = 3.6269 / 3.3460 = 1.0839. Had the name been lost, the result would be
    // 1 and 1.
    EXPECT_NEAR(double(w.Re), 0.2717525853, 1e-8);
    EXPECT_NEAR(double(w.Im), 1.0839233273, 1e-8);
}

TEST_F(ComplexDialog, OkStoresTextsCountsAndTheCut)
{
    Type(0, "-2");
    Type(3, "6");
    dialog.tnumberedit1->SetExpressionText("p");
    // Four different counts, so that two swapped spin boxes would show up below.
    dialog.LMDSpinEdit1->setValue(4);
    dialog.LMDSpinEdit2->setValue(7);
    dialog.LMDSpinEdit3->setValue(3);
    dialog.LMDSpinEdit4->setValue(12);
    ASSERT_TRUE(OkMessages().isEmpty());
    const tcomplexobject& doc = *CurrentComplexDocument;
    // The typed text is kept beside the number it evaluates to, and both have to change together
    // on OK.
    EXPECT_EQ(doc.ZAxes->XMinText, "-2");
    EXPECT_EQ(doc.ZAxes->XMin, -2);
    EXPECT_EQ(doc.ZAxes->YMaxText, "6");
    EXPECT_EQ(doc.CutAngleText, "p");
    // The text "p" evaluates to pi, and the end of the cut lies one full turn further: pi + 2 pi =
    // 3 pi.
    EXPECT_NEAR(double(doc.CutAngle), std::numbers::pi, 1e-15);
    EXPECT_NEAR(double(doc.CutAngleEnd), 3 * std::numbers::pi, 1e-15);
    EXPECT_EQ(doc.ConstantYLineCount, 4);
    EXPECT_EQ(doc.ConstantXLineCount, 7);
    EXPECT_EQ(doc.PolarCircleCount, 3);
    EXPECT_EQ(doc.PolarRayCount, 12);
}

TEST_F(ComplexDialog, PresetThenCancelLeavesTheSavedBytes)
{
    const QByteArray before = CurrentComplexDocument->ToBytes();
    // The copy has to be made before the first preset. Presets write their numbers straight into
    // the current document, so a later copy would already hold the -10.
    auto kept = tcomplexobject::CreateCopy(*CurrentComplexDocument);
    dialog.Preset(false, 3);
    dialog.Preset(true, 1);
    EXPECT_EQ(CurrentComplexDocument->ZAxes->XMin, -10);
    EXPECT_EQ(CurrentComplexDocument->ZAxes->XMinText, "-4"); // texts only on OK
    EXPECT_EQ(dialog.Bounds[4]->text(), "-1");
    dialog.ClickCancel();
    CurrentComplexDocument = std::move(kept); // what the callers do on Cancel
    EXPECT_EQ(CurrentComplexDocument->ToBytes(), before);
}

TEST_F(ComplexDialog, FileMenuNewOpenAndSave)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("kaart.cmp");
    QString answer = dir.filePath("kaart");
    bool accept = true;
    // The lambda refers to accept and answer, so the steps below steer the file dialog by changing
    // those locals. For the same reason the previous answerer is put back before they go out of
    // scope.
    const TFileDialogAnswerer previous = SetFileDialogAnswerer([&](const TFileDialogRequest&) {
        return TFileDialogReply{accept, answer, 1};
    });
    dialog.SaveAsClick(); // the extension is put on
    EXPECT_EQ(CurrentComplexDocument->FilePath, path);
    EXPECT_EQ(dialog.windowTitle().endsWith(" | kaart.cmp"), true);

    dialog.NewClick();
    // A new document starts without a formula, so there is no compiled code, and the title loses
    // the file name.
    EXPECT_FALSE(CurrentComplexDocument->Formula->Compiled.HasCode());
    EXPECT_EQ(dialog.windowTitle(), "Complexe functies");

    answer = path;
    dialog.OpenClick();
    EXPECT_EQ(CurrentComplexDocument->FileName, "kaart.cmp");
    EXPECT_TRUE(CurrentComplexDocument->Formula->Compiled.HasCode());

    // A file that cannot be read keeps the document, after one warning.
    tcomplexobject* kept = CurrentComplexDocument.get();
    answer = dir.filePath("er-niet.cmp");
    {
        TDialogScript dialogs;
        dialog.OpenClick();
        EXPECT_EQ(dialogs.messages().size(), 1);
    }
    // The address is compared: a failed read must leave the very same object in place, not an
    // equal or an empty one.
    EXPECT_EQ(CurrentComplexDocument.get(), kept);

    // A cancelled save dialog saves nothing.
    accept = false;
    answer = dir.filePath("ander.cmp");
    dialog.SaveAsClick();
    // The answer already carries its extension, so this looks for exactly the name a save would
    // have written.
    EXPECT_FALSE(QFile::exists(answer));
    SetFileDialogAnswerer(previous);
}

TEST_F(ComplexDialog, MainMenuEndsWithMinusFive)
{
    dialog.MainMenuClick();
    // A result of its own lets whoever opened the dialog tell "Hoofdmenu" from OK and Cancel.
    EXPECT_EQ(dialog.ModalResult(), ComplexMainMenuResult);
}

namespace {
// The code is compared as well as the name, so another entry called "i" would not count as the
// unit.
bool UnitRegistered()
{
    TFunDesc* entry = nullptr;
    return FunctionNames->Find("i", entry) && entry && entry->Code == ComplexUnitCode;
}
} // namespace

// "i" is a name from the topic's start to its end, however many dialogs come and go,
// and a document read before the topic opened knows it too.
TEST_F(ComplexDialog, TheUnitOutlivesEveryDialogAndEveryReading)
{
    {
        auto doc = tcomplexobject::CreateDefault();
        doc->Formula = tfunctie::CreateFromText(QStringLiteral("z*i+1"));
        const QByteArray bytes = doc->ToBytes();
        // No TComplexUnitName is alive here and this fixture holds none, so the reading below has
        // to recognise "i" without the registered name.
        ASSERT_FALSE(UnitRegistered());
        auto read = tcomplexobject::CreateFromBytes(bytes); // as from the command line
        ASSERT_TRUE(read);
        bool defined = false;
        const TComplex w = ComplexAt(*read, {2, 0}, defined);
        ASSERT_TRUE(defined);
        EXPECT_EQ(w.Re, 1);
        EXPECT_EQ(w.Im, 2);
    }
    // Declared outside the loop, so the name has to survive the destruction of three dialogs, one
    // at the end of each round.
    TComplexUnitName topic;
    for (int round = 0; round < 3; ++round) {
        Tdefcomplexform second;
        second.prepareform();
        second.Formule1->SetFunction(tfunctie::CreateFromText(QStringLiteral("z*i+1")));
        // Runs the editor's own check, which sets the Correct flag read next.
        second.Formule1->Oncorrect(*second.Formule1);
        EXPECT_TRUE(second.Formule1->Correct) << round;
        TDialogScript dialogs;
        second.ClickOk();
        EXPECT_TRUE(dialogs.messages().isEmpty()) << round;
        EXPECT_TRUE(UnitRegistered()) << round;
        bool defined = false;
        const TComplex w = ComplexAt(*CurrentComplexDocument, {2, 0}, defined);
        ASSERT_TRUE(defined) << round;
        // With z = 2, z*i+1 gives 1 + 2i.
        EXPECT_EQ(w.Re, 1) << round;
        EXPECT_EQ(w.Im, 2) << round;
    }
}

// OK never takes what the editor frames red: "pi" typed as letters is p times i with an
// unknown p; the pi sign is pi.
TEST_F(ComplexDialog, OkRefusesWhatTheEditorRefuses)
{
    // With the unit registered "i" is a known name, so the refusal below is due to the p alone.
    TComplexUnitName topic;
    Formula("pi*z");
    dialog.Formule1->Oncorrect(*dialog.Formule1);
    EXPECT_FALSE(dialog.Formule1->Correct);
    EXPECT_EQ(OkMessages(), QStringList{"Geen complexe functie"});

    dialog.prepareform();
    Formula("\x1E*z");
    dialog.Formule1->Oncorrect(*dialog.Formule1);
    EXPECT_TRUE(dialog.Formule1->Correct);
    ASSERT_TRUE(OkMessages().isEmpty());
    bool defined = false;
    const TComplex w = ComplexAt(*CurrentComplexDocument, {2, 1}, defined);
    ASSERT_TRUE(defined);
    // For z = 2 + i, pi times z is 2 pi + pi i.
    EXPECT_NEAR(double(w.Re), 2 * std::numbers::pi, 1e-15);
    EXPECT_NEAR(double(w.Im), std::numbers::pi, 1e-15);
}
