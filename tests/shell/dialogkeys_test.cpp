// Enter and Esc in every dialog of the graphing program (the launcher's are in
// tests/launcher/dialogkeys_test.cpp): a new dialog joins the table.
#include <gtest/gtest.h>

#include <QPrinter>

#include "analysis/defdv.h"
#include "analysis/deflindv.h"
#include "analysis/defxy2.h"
#include "extra/complexdialog.h"
#include "extra/complexobject.h"
#include "extra/defrecurform.h"
#include "extra/recurobject.h"
#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "graphwindow/fitform.h"
#include "graphwindow/pointvaluesform.h"
#include "graphwindow/sumgraphform.h"
#include "plotting/axes.h"
#include "plotting/axisdialogs.h"
#include "plotting/defcurve.h"
#include "plotting/defformula.h"
#include "plotting/functielijst.h"
#include "plotting/printpreview.h"
#include "plotting/selection.h"
#include "plotting/tableinput.h"
#include "plotting/tablestart.h"
#include "shell/aboutbox.h"
#include "shell/password.h"
#include "shell/settingseditor.h"
#include "shell/teacher.h"
#include "tests/plotting/defdialogs_support.h"
#include "tests/support/dialogkeys.h"
#include "tests/support/profilescope.h"
#include "topics/def4.h"
#include "topics/getalin.h"
#include "topics/maakzoek.h"

namespace {

// A fresh document on each call, with one function named "f", so dialogs that list functions or
// look for a free name have something to work with.
std::unique_ptr<tfunctielijst> Document()
{
    auto doc = XYDocument();
    doc->Add(tfunctie::CreateFromText(QStringLiteral("y = x^2")))->SetName(QStringLiteral("f"));
    return doc;
}

// Supplies what the dialogs read from globals and what they borrow by pointer or reference. The
// members live longer than the test body, so a dialog made there can point at them. Their
// initialisers run before SetUp, so axes and square are built before the two profile values are
// set.
struct DialogKeys : ::testing::Test {
    void SetUp() override
    {
        scope.profile.left_to_right = true;
        scope.profile.parameter = 1;
        CurrentGraphDocument = Document();
        CurrentSequenceDocument = trecurobject::CreateDefault();
        CurrentComplexDocument = tcomplexobject::CreateDefault();
    }
    void TearDown() override
    {
        // Cleared while the profile scope is still in place, because the members are destroyed
        // only after TearDown.
        CurrentGraphDocument.reset();
        CurrentSequenceDocument.reset();
        CurrentComplexDocument.reset();
    }
    // Every dialog of the graphing program; a new dialog joins the table.
    void ForEveryDialog(const std::function<void(const TDialogKeyCase&)>& visit);

    // Stands first so that it is constructed before the members below and destroyed after them.
    TProfileScope scope;
    // The temporary document lives until the end of this statement, long enough to copy its axes;
    // a pointer to the original axes would be left dangling.
    std::unique_ptr<t_assen> axes = t_assen::CreateCopy(*Document()->Axes);
    std::unique_ptr<tfunctie> square = tfunctie::CreateFromText(QStringLiteral("y = x^2"));
    std::unique_ptr<tfunctielijst> sumCopy; // the sum dialog works on a copy
    QPrinter printer; // the set-up only stores its choice here
};

// Each row holds a name for messages, a function that makes the dialog, and the captions of its OK
// and cancel buttons, with an empty QString where the row names none. Nothing is built until visit
// calls that function, and the dialog then comes back as a plain pointer for the visitor to deal
// with. The functions refer to locals here and to the fixture, so a visitor must not keep a case
// after it returns.
void DialogKeys::ForEveryDialog(const std::function<void(const TDialogKeyCase&)>& visit)
{
    tfunctielijst& doc = *CurrentGraphDocument;
    const QString ok = QStringLiteral("OK"), cancel = QStringLiteral("Annuleren");
    // Some rows lend the fixture's axes with axes.get() and others hand over a copy made on the
    // spot. Follow the type of the dialog's own field when adding a row: a lent object has to
    // outlive the dialog.
    const TDialogKeyCase cases[] = {
        {"axis names", [&] { auto* d = new TasnaamForm; d->Axes = axes.get(); return d; }, ok, cancel},
        {"axis bounds", [&] { auto* d = new TasgetalForm; d->Axes = t_assen::CreateCopy(*axes); return d; }, ok, cancel},
        {"axis settings", [&] { auto* d = new Tasinstelform; d->Axes = axes.get(); d->prepareform(); return d; }, ok, cancel},
        {"drawing domain", [&] { auto* d = new Toptiekortform; d->Function = square.get(); return d; }, ok, cancel},
        {"formula",
            [&] {
                auto* d = new Tdefform3;
                d->IsNew = true;
                d->Document = &doc;
                d->Axes = t_assen::CreateCopy(*doc.Axes);
                // The document already has a function "f", so the name is asked from the document
                // instead of written out.
                d->Edit1->setText(doc.NextFunctionName());
                d->prepare();
                // The formula goes in after prepare(), whereas the curve row fills its formulas
                // before prepareform(). The order differs from dialog to dialog, so do not make
                // the rows alike.
                d->Formule1->SetFunction(tfunctie::CreateFromText(QStringLiteral("y = 2x")));
                return d;
            },
            ok, cancel},
        {"curve",
            [&] {
                auto* d = new TtweefunForm;
                d->IsNew = true;
                d->Axes = t_assen::CreateCopy(*axes);
                d->formule1->InsertText(QStringLiteral("cos(t)"));
                d->formule2->InsertText(QStringLiteral("sin(t)"));
                d->prepareform();
                return d;
            },
            ok, cancel},
        {"selection", [&] { auto* d = new Tselectieform; d->Document = &doc; return d; }, ok, cancel},
        {"table", [&] { auto* d = new Ttabelinform; d->IsNew = true; d->vultabel(&doc); return d; }, ok, cancel},
        {"table start", [] { return new Twaardenform; }, ok, cancel},
        {"exercise",
            [] {
                auto* d = new Tdefform4;
                auto e = tzoekfunctie::Create();
                // The names are set while e still owns the exercise; after the move below e is
                // empty.
                e->Axes->HorzName = QStringLiteral("x");
                e->Axes->VertName = QStringLiteral("y");
                d->Exercise = std::move(e);
                return d;
            },
            ok, cancel},
        {"number",
            [] {
                auto* d = new Tgetalform;
                d->Edit1->setText(QStringLiteral("2"));
                return d;
            },
            ok, cancel},
        {"sequences",
            [] {
                auto* d = new Tdefrecurform;
                // The dialog works on its own copy, apart from the document that SetUp made. This
                // lambda captures nothing because CurrentSequenceDocument is a global.
                d->WorkingDocument = trecurobject::CreateCopy(*CurrentSequenceDocument);
                d->prepareform();
                return d;
            },
            ok, cancel},
        {"complex", [] { auto* d = new Tdefcomplexform; d->prepareform(); return d; }, ok, cancel},
        {"two variables", [] { return new Tdefxy2form; }, ok, cancel},
        {"first-order equation", [] { auto* d = new Tdefdvform; d->preparerenform(); return d; }, ok, cancel},
        {"system of equations",
            [] {
                auto* d = new Tdeflindvform;
                d->prepareformulier();
                d->formule1->SetFunction(tfunctie::CreateFromText(QStringLiteral("x")));
                return d;
            },
            ok, cancel},
        {"system axes", [] { auto* d = new Taslindvform; d->brengassen(); return d; }, ok, cancel},
        {"fit tables", [&] { return new Ttabellenform(doc); }, QString(), cancel},
        {"point values",
            [&] {
                auto* d = new TshowxForm;
                // The number of decimals, the function and the axes are in place before
                // prepareform() runs. Function and axes are lent by the fixture.
                d->Decimals = 2;
                d->Function = square.get();
                d->Axes = axes.get();
                d->prepareform();
                return d;
            },
            ok, QString()},
        {"name a new item", [&] { return new TNameNewItemForm(false, *square, doc); }, ok, cancel},
        {"sum graph",
            [&] {
                // Kept in the fixture because the dialog takes the copy by reference and outlives
                // this lambda; a local copy would be gone on return. A second call replaces the
                // copy, so the earlier dialog must be finished by then.
                sumCopy = tfunctielijst::CreateCopy(doc);
                return new Tsomform(*sumCopy, doc, false);
            },
            QString(), cancel},
        {"exercise editor", [] { return new Tmaakzoekform; }, QString(), QString()},
        {"about", [] { return new TAboutBox; }, QString(), QString()},
        {"settings editor", [] { return new Tsettingsform; }, ok, cancel},
        {"password", [] { return new TPasswordDlg; }, ok, cancel},
        {"teacher menu", [] { return new Tleraarform; }, QString(), QString()},
        {"printer set-up", [&] { return new TPrinterSetupDialog(printer); }, ok, cancel},
    };
    // Goes from top to bottom over the same table for both tests, so a new row is covered by the
    // key test and the layout test at once.
    for (const TDialogKeyCase& c : cases)
        visit(c);
}

} // namespace

// The key check gets the captions from the table, so a caption that changes in a dialog has to
// change in its row too.
TEST_F(DialogKeys, EnterPressesTheFocusedButtonAndEscCancelsInEveryDialog)
{
    ForEveryDialog(CheckDialogKeys);
}

// Takes the same dialogs with the same contents, in a fixture of its own, so nothing done by the
// key test carries over.
TEST_F(DialogKeys, EveryDialogShowsItsControlsWhole)
{
    ForEveryDialog(ExpectDialogWhole);
}
