// Enter and Esc in every dialog of the launcher (the graphing program's are in
// tests/shell/dialogkeys_test.cpp): a new dialog joins the table.
#include <gtest/gtest.h>

#include "launcher/aboutbox.h"
#include "launcher/checkresults.h"
#include "launcher/copyplan.h"
#include "launcher/editordialogs.h"
#include "launcher/fontbackground.h"
#include "launcher/headerform.h"
#include "launcher/overview.h"
#include "launcher/pictureform.h"
#include "launcher/plan.h"
#include "launcher/plantools.h"
#include "launcher/programpaths.h"
#include "launcher/rightsform.h"
#include "launcher/zipform.h"
#include "richtext/itemproperties.h"
#include "richtext/richeditor.h"
#include "tests/support/dialogkeys.h"

namespace {

// Both tests walk one table of dialog factories under the launcher's button captions. SetUp
// selects those captions, sets the current plan and gives the editor a line of text before a
// factory runs. ForEveryDialog then hands the rows one by one to the check each test passes in.
struct LauncherDialogKeys : ::testing::Test {
    void SetUp() override
    {
        UseDialogCaptions(TDialogCaptions::Launcher);
        // A borrowed pointer to the fixture's own plan. TearDown sets it back to null before the
        // fixture's members are destroyed, so no later test finds a dangling plan.
        CurrentPlan = &plan;
        editor.setPlainText(QStringLiteral("Een regel tekst"));
    }
    void TearDown() override
    {
        CurrentPlan = nullptr;
        UseDialogCaptions(TDialogCaptions::Graphing);
    }
    // Every dialog of the launcher; a new dialog joins the table.
    void ForEveryDialog(const std::function<void(const TDialogKeyCase&)>& visit);

    tstartplanning plan;
    TRichEditor editor;
};

// The check comes in as a function, so both tests share one table and a new row is covered by both
// at once.
void LauncherDialogKeys::ForEveryDialog(const std::function<void(const TDialogKeyCase&)>& visit)
{
    // Two words for cancel are in use among these dialogs, so a row must name the one its dialog
    // shows: "Annuleren" or "Annuleer".
    const QString ok = QStringLiteral("OK"), cancel = QStringLiteral("Annuleren");
    const QString editorCancel = QStringLiteral("Annuleer"); // the editor's dialogs say it as the platform does
    // A row holds a lambda, not a dialog: building the table creates no window. Two lambdas
    // capture by reference because their dialogs work on the fixture's editor; the table is local
    // and used up before this method returns.
    const TDialogKeyCase cases[] = {
        {"rights", [] { return new Trechtenform; }, ok, cancel},
        {"plan check", [] { return new TForm6; }, QString(), QString()},
        {"adapt", [] { return new TadaptForm; }, QString(), QString()},
        {"program paths",
            [] {
                // The finder has to be replaced before the dialog is handed out, which is why this
                // row needs a full lambda body.
                auto* d = new TForm3;
                d->finder = [](const QString&) { return QString(); }; // no search of the disks
                return d;
            },
            ok, cancel},
        {"paragraph", [] { return new TParagraphDialog(TParagraphValues{}); }, ok, editorCancel},
        {"paragraph border", [] { return new TParaBorderDialog(TBorderValues{}); }, ok, editorCancel},
        {"font", [] { return new TFontExDialog(TFontExValues{QStringLiteral("Arial")}); }, ok, editorCancel},
        {"list", [] { return new TListDialog(QTextListFormat::ListDisc); }, ok, editorCancel},
        {"insert table", [] { return new TInsertTableDialog; }, ok, editorCancel},
        {"split cells", [] { return new TSplitCellsDialog(2, 2); }, ok, editorCancel},
        {"hyperlink", [] { return new THyperlinkDialog(THyperlinkValues{QStringLiteral("tekst"), QString()}, true); }, ok,
            editorCancel},
        {"find", [&] { return new TFindReplaceDialog(editor, TFindValues{QStringLiteral("regel")}, false); },
            QStringLiteral("Zoek volgende"), QString()},
        {"background", [] { return new TBackgroundDialog(TBackgroundValues{}); }, ok, editorCancel},
        {"symbol", [] { return new TSymbolDialog(QStringLiteral("Arial")); }, ok, editorCancel},
        {"paste special", [] { return new TPasteSpecialDialog({TPasteForm::Text, TPasteForm::Rtf}); }, ok, editorCancel},
        {"item properties", [&] { return new TfrmRVItemProp(editor); }, ok, editorCancel},
        {"font and background", [] { return new Taanpassenform; }, ok, cancel},
        {"overview", [] { return new Toverzichtform; }, ok, cancel},
        {"copy plan", [] { return new TKopieerform; }, QString(), cancel}, // OK waits for a choice,
        {"header", [] { return new TForm2; }, ok, cancel},
        {"zip", [] { return new Tmaakzipform; }, QStringLiteral("Zip"), cancel},
        {"check results", [] { return new TForm5; }, ok, QString()},
        {"picture", [] { return new Tpictureform; }, ok, QStringLiteral("Cancel")},
        {"about", [] { return new TAboutBox; }, QString(), QString()},
    };
    // A fatal assertion inside visit leaves only that call, so one failing dialog doesn't keep the
    // later rows from being checked.
    for (const TDialogKeyCase& c : cases)
        visit(c);
}

} // namespace

TEST_F(LauncherDialogKeys, EnterPressesTheFocusedButtonAndEscCancelsInEveryDialog)
{
    ForEveryDialog(CheckDialogKeys);
}

TEST_F(LauncherDialogKeys, EveryDialogShowsItsControlsWhole)
{
    ForEveryDialog(ExpectDialogWhole);
}
