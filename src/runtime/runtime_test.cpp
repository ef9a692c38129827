/*
 * Drives a Runtime over a console with a scripted platform and judges it by the screen, the cursor
 * and what is still pending. Statements that end the run go through run, which catches RunEnded;
 * the others are called directly.
 */
#include "runtime/runtime.h"

#include <gtest/gtest.h>

#include "console/testing_platform.h"
#include "console/testing_screen.h"

namespace runtime {
namespace {

using console::ErrorNumber;

class RuntimeTest : public ::testing::Test {
  protected:
    std::string row(int number) const { return console::trimmed_row(console.screen(), number); }
    // The store returns normally and leaves its fault pending in the console, so a test chooses
    // when check_statement_end finds it.
    void overflow() {
        console::Number target = 0;
        console.store_number(1e39L, target);
    }

    // Declaration order matters: the console is built on the platform and the runtime on the
    // console.
    console::ScriptedPlatform platform;
    console::Console console{80, platform};
    Runtime runtime{console};
};

TEST_F(RuntimeTest, ReportStartsOnANewRowAndEndsTheRun) {
    bool went_on = false;
    runtime.run([&] {
        console.screen().write_text("mid-line");
        overflow();
        runtime.check_statement_end(198);
        went_on = true;
    });
    EXPECT_FALSE(went_on);
    EXPECT_EQ(row(1), "mid-line");
    EXPECT_EQ(console.screen().row_text(2).substr(0, 26), "Error 6  at pgm-ctr: 198  ");
    EXPECT_EQ(console.screen().cursor(), (console::Position{2, 26})) << "no line end after it";
    // Taking the error also clears it, so a later check cannot report it twice.
    EXPECT_EQ(console.take_pending_error(), std::nullopt);
}

TEST_F(RuntimeTest, CheckWithoutAPendingErrorChangesNothing) {
    runtime.check_statement_end(28);
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(console.screen().cursor(), (console::Position{1, 1}));
}

TEST_F(RuntimeTest, EndProgramAndABreakEndTheRunSilently) {
    runtime.run([&] { runtime.end_program(); });
    platform.type("abc");
    platform.break_requested = true;
    runtime.run([&] { console.print_text_item("never"); });
    EXPECT_EQ(row(1), "");
    EXPECT_TRUE(platform.keys.empty()) << "the break discards what was typed ahead";
}

TEST_F(RuntimeTest, BeginRunForgetsAPendingFaultAndABreak) {
    overflow();
    platform.break_requested = true;
    runtime.begin_run();
    // Both checks stand outside run, so a fault or break that begin_run had kept would escape as
    // RunEnded and fail the test.
    runtime.check_statement_end(66);
    console.check_break();
    EXPECT_EQ(row(1), "");
}

}  // namespace
}  // namespace runtime
