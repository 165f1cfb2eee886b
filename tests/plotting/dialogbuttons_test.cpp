/*
 * Checks that clicking a dialog's buttons has the same effect as the calls behind them. Each row
 * of the table opens a fresh dialog three times: one is answered through ClickOk, one through its
 * OK button and one through Cancel. The first sets the expectation for the second, so no message
 * text is written out here. One message script serves a whole row, so its messages add up from
 * dialog to dialog.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "defdialogs_support.h"
#include "formula/dialogs.h"
#include "formula/formule.h"
#include "plotting/defcurve.h"
#include "plotting/defformula.h"
#include "plotting/selection.h"
#include "plotting/tableinput.h"

namespace {

// Owns the dialog; ok and cancel point at buttons inside it and go with it.
struct TDialogButtons {
    std::unique_ptr<TDefinitionDialog> dialog;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

} // namespace

// The OK button does what ClickOk does (closes, or refuses with the same message),
// the Cancel button closes the dialog with the cancel result.
TEST(DialogButtons, OkRunsTheChecksAndCancelCloses)
{
    TDialogProfile scope;
    auto doc = XYDocument();
    const struct {
        const char* name;
        std::function<TDialogButtons()> open;
    } cases[] = {
        {"formula",
            [&] {
                auto d = std::make_unique<Tdefform3>();
                d->IsNew = true;
                d->Document = doc.get();
                d->Axes = t_assen::CreateCopy(*doc->Axes);
                d->Edit1->setText(doc->NextFunctionName());
                d->prepare();
                d->Formule1->SetFunction(tfunctie::CreateFromText(QStringLiteral("y = 2x")));
                // Read before the move: the braces are evaluated from left to right, so d is
                // already empty when the later members are filled.
                QPushButton* ok = d->OKbtn;
                QPushButton* cancel = d->BitBtn1;
                return TDialogButtons{std::move(d), ok, cancel};
            }},
        {"curve",
            [] {
                auto d = std::make_unique<TtweefunForm>();
                d->IsNew = true;
                d->Axes = XYAxes();
                d->formule1->InsertText(QStringLiteral("cos(t)"));
                d->formule2->InsertText(QStringLiteral("sin(t)"));
                d->prepareform();
                QPushButton* ok = d->OKbtn;
                QPushButton* cancel = d->BitBtn1;
                return TDialogButtons{std::move(d), ok, cancel};
            }},
        {"selection",
            [&] {
                auto d = std::make_unique<Tselectieform>();
                d->Document = doc.get();
                QPushButton* ok = d->BitBtn2;
                QPushButton* cancel = d->BitBtn1;
                return TDialogButtons{std::move(d), ok, cancel};
            }},
        {"table",
            [&] {
                auto d = std::make_unique<Ttabelinform>();
                d->IsNew = true;
                d->vultabel(doc.get());
                QPushButton* ok = d->OKbtn;
                QPushButton* cancel = d->BitBtn1;
                return TDialogButtons{std::move(d), ok, cancel};
            }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDialogScript dialogs;
        TDialogButtons byCall = c.open();
        byCall.dialog->show();
        const bool closedByCall = byCall.dialog->ClickOk();
        const QStringList refusals = dialogs.messages();

        TDialogButtons byButton = c.open();
        // Shown first, since isVisible tells a refusal from a closed dialog below.
        byButton.dialog->show();
        byButton.ok->click();
        // The list still holds the first dialog's messages: after one refusal it must read twice
        // the same text, with no refusal it stays empty.
        EXPECT_EQ(dialogs.messages(), refusals + refusals);
        // A refused dialog stays open, so false from ClickOk goes with a visible dialog.
        EXPECT_EQ(byButton.dialog->isVisible(), !closedByCall);
        EXPECT_EQ(byButton.dialog->ModalResult(), byCall.dialog->ModalResult());

        TDialogButtons cancelled = c.open();
        cancelled.dialog->show();
        cancelled.cancel->click();
        EXPECT_FALSE(cancelled.dialog->isVisible());
        EXPECT_EQ(cancelled.dialog->ModalResult(), mrCancel);
    }
}
