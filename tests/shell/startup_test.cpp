/*
 * Checks the screen test at start: the program is refused when the width is at most 640 and the
 * height at most 480, and a refusal shows one warning with a single OK button.
 */
#include <gtest/gtest.h>

#include "formula/dialogs.h"
#include "shell/startup.h"

namespace {

TEST(StartScreen, RefusedOnlyWhenBothSidesAreSmall)
{
    struct {
        int width, height;
        bool refused;
    } table[] = {{640, 480, true}, {320, 200, true}, {800, 480, false}, {640, 600, false}, {641, 480, false},
        {640, 481, false}, {1280, 1024, false}};
    for (const auto& row : table) {
        // A new script for each row, so a refused row counts exactly one dialog and an accepted
        // row none.
        TDialogScript dialogs;
        EXPECT_EQ(ScreenTooSmall(QSize(row.width, row.height)), row.refused) << row.width << "x" << row.height;
        EXPECT_EQ(CheckStartScreen(QSize(row.width, row.height)), !row.refused);
        if (row.refused) {
            ASSERT_EQ(dialogs.shown().size(), 1);
            EXPECT_EQ(dialogs.last().text, "Dit programma vereist tenminste een 800*600 resolutie");
            EXPECT_EQ(dialogs.last().title, "Waarschuwing");
            ASSERT_EQ(dialogs.last().buttons.size(), 1);
            EXPECT_EQ(dialogs.last().buttons[0].result, mrOk);
        } else {
            EXPECT_TRUE(dialogs.shown().isEmpty());
        }
    }
}

} // namespace
