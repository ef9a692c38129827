// The console's own operations: print items with their break check, the key
// queue and its poll, the pending numeric fault, the statement-end check, the
// error report and the end of the run.
#include "console/console.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <string_view>

#include "console/testing_platform.h"
#include "console/testing_screen.h"

namespace console {
namespace {

// GoogleTest builds this fixture anew for each test, so no key, break request or pending fault
// carries over. The run's end shows up here as the exception RunEnded, which lets a test go on to
// inspect the screen and the platform afterwards.
class ConsoleTest : public ::testing::Test {
  protected:
    std::string row(int number) const { return trimmed_row(screen, number); }

    // The order of these three members matters: the console keeps a reference to the platform, and
    // screen refers to an object inside the console. Writing through screen bypasses the console's
    // break check.
    ScriptedPlatform platform;
    Console console{80, platform};
    Screen& screen = console.screen();
};

// The printed 1000 is six characters, sign position and closing blank included. From column 75 it
// ends exactly in column 80 and the cursor wraps to row 2; from column 76 it would need column 81,
// so the whole item moves down and leaves the cursor in column 7.
TEST_F(ConsoleTest, FitRuleCountsTheWholeTextOfANumber) {
    struct Case {
        int start_column;
        Position expected_cursor;
    };
    for (const Case& c : {Case{75, {2, 1}}, Case{76, {2, 7}}}) {
        screen.clear_screen();
        screen.write_text(std::string(static_cast<std::size_t>(c.start_column - 1), '.'));
        console.print_number_item(1000);
        EXPECT_EQ(screen.cursor(), c.expected_cursor) << "from column " << c.start_column;
    }
    EXPECT_EQ(row(2), " 1000");
}

// The double blanks around the 3 come from the texts' own blanks next to those in the number's
// printed form, " 3 ".
TEST_F(ConsoleTest, ItemsJoinWithoutSeparators) {
    for (int star = 0; star < 7; ++star) {
        console.print_text_item("*");
    }
    screen.end_line();
    console.print_text_item("Uhadl jsi ho na ");
    console.print_number_item(3);
    console.print_text_item(" pokusu!! Pojd si zahrat znovu ...");
    screen.end_line();
    EXPECT_EQ(row(1), "*******");
    EXPECT_EQ(row(2), "Uhadl jsi ho na  3  pokusu!! Pojd si zahrat znovu ...");
    EXPECT_EQ(screen.cursor(), (Position{3, 1}));
}

TEST(ConsoleWidth, FortyColumnsWrapAndFitAtForty) {
    ScriptedPlatform platform;
    Console console(40, platform);
    console.print_text_item(std::string(40, 'a'));
    EXPECT_EQ(console.screen().cursor(), (Position{2, 1}));
    console.screen().write_text(std::string(35, '.'));
    console.print_number_item(1000);
    EXPECT_EQ(console.screen().cursor(), (Position{3, 7})) << "35 + 6 > 40 moves the item";
}

// The request is set again before the second item because the first check has already taken it.
TEST_F(ConsoleTest, PrintItemsCheckForABreakBeforeWritingAnythingAndDiscardTypedKeys) {
    platform.type("abc");
    platform.break_requested = true;
    EXPECT_THROW(console.print_text_item("*"), RunEnded);
    EXPECT_TRUE(platform.keys.empty()) << "a break discards the keys typed ahead";
    platform.break_requested = true;
    EXPECT_THROW(console.print_number_item(5), RunEnded);
    EXPECT_EQ(row(1), "");
    // The count is saved so that the direct screen writes below can be shown to add nothing to it.
    const int checks = platform.break_checks;
    screen.end_line();
    screen.write_text("plain");
    screen.clear_screen();
    EXPECT_EQ(platform.break_checks, checks) << "only print items and key takes check";
}

TEST_F(ConsoleTest, NumberItemThatIsNotFiniteReportsTheOverflowErrorAtOnceInsteadOfTheItem) {
    for (const x87::Number value : {std::numeric_limits<x87::Number>::infinity(),
                                    std::numeric_limits<x87::Number>::quiet_NaN()}) {
        // The cursor must be back in row 1 for the second value, or its report would land below
        // the first one's.
        screen.clear_screen();
        EXPECT_THROW(console.print_number_item(value), RunEnded);
        EXPECT_EQ(row(1), "") << value;
        // The position is 0 because the fault arises inside the print operation, where no
        // statement position is passed along.
        EXPECT_EQ(row(2), "Error 6  at pgm-ctr: 0") << value;
    }
}

TEST_F(ConsoleTest, ReportStartsOnANewRowEvenInColumnOneAndEndsTheRunAfterIt) {
    struct Case {
        const char* before;
        RuntimeError error;
        const char* report_row;
        Position cursor;
    };
    // The cursor columns are sums of the parts: 5 for "Error", 3 for " 6 ", 12 for " at pgm-ctr:"
    // and 5 for " 198 " make 25, so the cursor stands in column 26. The second position is above
    // the signed 32-bit range and must still print in full.
    const Case cases[] = {
        {"mid-line", {ErrorNumber::overflow, 198}, "Error 6  at pgm-ctr: 198 ", {2, 26}},
        {"",
         {ErrorNumber::no_room_for_text, 4000000000u},
         "Error 14  at pgm-ctr: 4000000000 ",
         {2, 34}},
    };
    for (const Case& c : cases) {
        screen.clear_screen();
        screen.write_text(c.before);
        EXPECT_THROW(console.report_error(c.error), RunEnded);
        EXPECT_EQ(row(1), c.before);
        // The untrimmed row is compared, since row() would hide the closing blank.
        EXPECT_EQ(screen.row_text(2).substr(0, std::string_view(c.report_row).size()),
                  c.report_row);
        EXPECT_EQ(screen.cursor(), c.cursor) << "no line end after the report";
    }
}

TEST_F(ConsoleTest, PollGivesTheOldestKeyAndLeavesTheRestInOrder) {
    EXPECT_EQ(console.poll_key(), "");
    platform.type("5");
    platform.press(KeyCode::extended(75));
    platform.type("0\r");
    EXPECT_EQ(console.poll_key(), "5");
    // The explicit length is needed because the text begins with NUL; 0x4b is the scan code 75.
    EXPECT_EQ(console.poll_key(), std::string("\0\x4b", 2));
    EXPECT_EQ(console.take_key(), KeyCode::of_character('0'));
    EXPECT_EQ(console.poll_key(), "\r");
    EXPECT_EQ(console.poll_key(), "");
    EXPECT_EQ(platform.waits, 0) << "neither the poll nor a ready key waits";
}

// The first poll finds nothing waiting, asks the platform once to let keys in, and then looks
// again.
TEST_F(ConsoleTest, PollLetsInTheKeysTypedSoFarAndTakeKeyLeavesThatToItsWait) {
    platform.arriving.push_back(KeyCode::of_character(' '));
    EXPECT_EQ(console.poll_key(), " ");
    platform.type("1");
    EXPECT_EQ(console.poll_key(), "1");
    EXPECT_EQ(platform.let_ins, 1) << "a key already there needs no letting in";
    platform.type("2");
    EXPECT_EQ(console.take_key(), KeyCode::of_character('2'));
    EXPECT_EQ(platform.let_ins, 1);
}

// A typed \x03 is plain input here; a break comes only from the platform's break request.
TEST_F(ConsoleTest, ControlCodesArePolledAsOneCharacter) {
    platform.type("\x03\x1b\x08\t ");
    for (const char* expected : {"\x03", "\x1b", "\x08", "\t", " "}) {
        EXPECT_EQ(console.poll_key(), expected);
    }
}

// An empty poll returns before any check. With a key waiting, the poll goes through take_key,
// which checks for the break first, so the key is not handed out.
TEST_F(ConsoleTest, PollWithNoKeyLeavesABreakPendingAndWithAKeyTakesIt) {
    platform.break_requested = true;
    EXPECT_EQ(console.poll_key(), "");
    EXPECT_EQ(platform.break_checks, 0);
    platform.type("x");
    EXPECT_THROW(console.poll_key(), RunEnded);
}

// Each turn checks, presents and waits. Two waits bring nothing and the third brings the key,
// which the fourth turn finds after its own check: three presents, four checks.
TEST_F(ConsoleTest, TakeKeyPresentsThenWaitsAndChecksTheBreakOnEveryTurn) {
    int turns = 0;
    platform.empty_waits_allowed = 2;
    platform.on_wait = [&] {
        if (++turns == 3) {
            platform.type("k");
        }
    };
    EXPECT_EQ(console.take_key(), KeyCode::of_character('k'));
    EXPECT_EQ(platform.presents, 3);
    EXPECT_EQ(platform.break_checks, 4);
}

TEST_F(ConsoleTest, ABreakDuringTheWaitEndsItWithoutAKey) {
    platform.on_wait = [&] { platform.break_requested = true; };
    EXPECT_THROW(console.take_key(), RunEnded);
    EXPECT_EQ(platform.waits, 1);
}

TEST_F(ConsoleTest, AnOverflowKeepsTheTargetAndOnlyTheFirstFaultIsPending) {
    x87::Number target = 42;
    // 1e39 is beyond the largest float, about 3.4e38, on either side of zero.
    console.store_number(1e39L, target);
    console.store_number(-1e39L, target);
    EXPECT_EQ(target, 42);
    EXPECT_EQ(console.take_pending_error(), ErrorNumber::overflow);
    EXPECT_EQ(console.take_pending_error(), std::nullopt) << "taking clears it";
    console.store_number(12.5L, target);
    EXPECT_EQ(target, 12.5f);
    EXPECT_EQ(console.take_pending_error(), std::nullopt);
}

TEST_F(ConsoleTest, StatementEndReportsThePendingFaultAtItsPositionOnly) {
    console.check_statement_end(28);
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(screen.cursor(), (Position{1, 1})) << "nothing pending: nothing happens";
    x87::Number target = 0;
    console.store_number(1e39L, target);
    EXPECT_THROW(console.check_statement_end(282), RunEnded);
    EXPECT_EQ(row(2), "Error 6  at pgm-ctr: 282");
    // The fault is cleared before the report is written, so it is gone even though the report does
    // not return.
    EXPECT_EQ(console.take_pending_error(), std::nullopt) << "the report takes the fault";
}

// Only a break discards typed keys; a plain end of the run leaves them with the platform.
TEST_F(ConsoleTest, TheEndOfTheRunWritesNothingAndKeepsTypedKeys) {
    screen.write_text("Chces (Ano,Ne) ? ne");
    platform.type("x");
    EXPECT_THROW(console.end_program(), RunEnded);
    EXPECT_EQ(row(1), "Chces (Ano,Ne) ? ne");
    EXPECT_EQ(screen.cursor(), (Position{1, 20}));
    EXPECT_EQ(platform.keys.size(), 1U) << "keys typed ahead are for whatever runs next";
}

TEST_F(ConsoleTest, BeginRunForgetsAFaultAndABreakButKeepsTypedKeys) {
    x87::Number target = 0;
    console.store_number(1e39L, target);
    platform.break_requested = true;
    platform.type("k");
    console.begin_run();
    EXPECT_EQ(console.take_pending_error(), std::nullopt);
    // This also proves the break was forgotten: take_key checks for one first and would throw.
    EXPECT_EQ(console.take_key(), KeyCode::of_character('k'));
}

}  // namespace
}  // namespace console
