/*
 * Drives a Screen of 80 columns through printed items, raw text and control bytes, then compares
 * its rows, cursor and counters with the expected state. Most tests share one fixture, which
 * builds a new screen for each test, so counts of scrolls and beeps start again from zero. The
 * last test makes its own screens, one per case, because it compares change stamps taken before
 * and after a single action. Rows and columns count from 1, and row 25 lies below the window of 24
 * rows that scrolls.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace console {
namespace {

class ScreenTest : public ::testing::Test {
  protected:
    std::string row(int number) const { return screen.row_text(number); }
    // row_text returns the full width of a row, so the expected text is padded with blanks to 80
    // columns before the comparison. A text longer than the width would be cut by the same resize,
    // so pass at most one row.
    void expect_row(int number, std::string_view text) const {
        std::string expected(text);
        expected.resize(static_cast<std::size_t>(screen.width()), ' ');
        EXPECT_EQ(row(number), expected) << "row " << number;
    }
    // Writes 23 numbered lines, each with its line end, which leaves the cursor at row 24, column
    // 1 without a scroll. The next line end or full row is then the first to scroll.
    void fill_window_to_bottom() {
        for (int line = 1; line < Screen::window_rows; ++line) {
            screen.write_text("line " + std::to_string(line));
            screen.end_line();
        }
    }
    void expect_blank(int number) const { expect_row(number, ""); }

    Screen screen{80};
};

TEST_F(ScreenTest, FitRuleKeepsAnItemEndingInTheLastColumnAndMovesALongerOne) {
    screen.print_item(std::string(80, 'a'));
    EXPECT_EQ(screen.cursor(), (Position{2, 1})) << "a full row wraps at once";
    screen.end_line();
    EXPECT_EQ(screen.cursor(), (Position{3, 1})) << "the line end is unconditional";
    expect_blank(2);

    screen.clear_screen();
    // 81 bytes fit on no row, so the item moves to a new row even though the cursor is already in
    // column 1. Row 1 stays blank, and the 81st byte wraps to row 3.
    screen.print_item(std::string(80, 'b') + "c");
    expect_blank(1);
    expect_row(2, std::string(80, 'b'));
    expect_row(3, "c");
    EXPECT_EQ(screen.cursor(), (Position{3, 2}));
}

TEST_F(ScreenTest, EmptyItemChangesNothingAnywhere) {
    // 80 bytes fill row 1 and wrap, and 79 more leave the cursor in the last column of row 2.
    // There a wrap or move wrongly made for an empty item would show.
    screen.write_text(std::string(80, 'x'));
    screen.write_text(std::string(79, 'y'));
    screen.print_item("");
    EXPECT_EQ(screen.cursor(), (Position{2, 80}));
    screen.write_text("");
    EXPECT_EQ(screen.cursor(), (Position{2, 80}));
}

TEST_F(ScreenTest, LineEndOnTheLastWindowRowScrollsAndLeavesRow25Alone) {
    fill_window_to_bottom();
    screen.write_text("bottom");
    EXPECT_EQ(screen.scroll_count(), 0u);
    screen.end_line();
    EXPECT_EQ(screen.scroll_count(), 1u);
    expect_row(1, "line 2");
    expect_row(23, "bottom");
    expect_blank(24);
    expect_blank(25);
    EXPECT_EQ(screen.cursor(), (Position{24, 1}));
}

TEST_F(ScreenTest, ByteInTheLastCellScrollsAtOnceAndEraseStepsBackWithoutScrolling) {
    fill_window_to_bottom();
    screen.write_text(std::string(80, 'z'));
    EXPECT_EQ(screen.scroll_count(), 1u);
    EXPECT_EQ(screen.cursor(), (Position{24, 1}));
    expect_row(23, std::string(80, 'z'));

    screen.write_char(29);
    EXPECT_EQ(screen.cursor(), (Position{23, 80}));
    // The blank overwrites the last z, which is why row 23 ends with 79 of them. Its wrap goes
    // from row 23 to row 24, inside the window, so the scroll count stays at 1.
    screen.write_char(' ');
    EXPECT_EQ(screen.cursor(), (Position{24, 1})) << "wraps to row 24 without scrolling";
    screen.write_char(29);
    EXPECT_EQ(screen.cursor(), (Position{23, 80}));
    EXPECT_EQ(screen.scroll_count(), 1u);
    expect_row(23, std::string(79, 'z'));
    expect_blank(25);
}

TEST_F(ScreenTest, ClearScreenBlanksAllRowsAndHomesTheCursor) {
    fill_window_to_bottom();
    screen.write_text("x");
    screen.clear_screen();
    for (int r = 1; r <= Screen::rows; ++r) {
        expect_blank(r);
    }
    EXPECT_EQ(screen.cursor(), (Position{1, 1}));
}

TEST_F(ScreenTest, ControlBytesMoveTheCursorWithinTheWindow) {
    struct Case {
        Position from;
        std::uint8_t byte;
        Position to;
    };
    // Each entry gives the start, the byte and the end. Byte 29 at row 5, column 1 steps back to
    // row 4, column 80, while at row 1, column 1 it stays put; byte 28 likewise stays at row 24,
    // column 80.
    const Case cases[] = {
        {{1, 1}, 29, {1, 1}},  {{5, 1}, 29, {4, 80}},    {{5, 9}, 29, {5, 8}},
        {{3, 80}, 28, {4, 1}}, {{24, 80}, 28, {24, 80}}, {{3, 4}, 28, {3, 5}},
        {{1, 7}, 30, {1, 7}},  {{6, 7}, 30, {5, 7}},     {{24, 7}, 31, {24, 7}},
        {{6, 7}, 31, {7, 7}},  {{9, 9}, 11, {1, 1}},     {{9, 9}, 10, {10, 1}},
        {{9, 9}, 13, {10, 1}}, {{9, 9}, 7, {9, 9}},
    };
    for (const Case& c : cases) {
        screen.clear_screen();
        // Place the cursor with moves only, so nothing else changes.
        for (int r = 1; r < c.from.row; ++r) screen.write_char(31);
        for (int col = 1; col < c.from.column; ++col) screen.write_char(28);
        // A wrong start would make the following checks meaningless, so the test stops here if the
        // placing moves missed.
        ASSERT_EQ(screen.cursor(), c.from);
        screen.write_char(c.byte);
        EXPECT_EQ(screen.cursor(), c.to)
            << "byte " << int(c.byte) << " from " << c.from.row << "," << c.from.column;
        // The count runs on through the loop, so a scroll caused by the placing moves would fail
        // here too.
        EXPECT_EQ(screen.scroll_count(), 0u);
        for (int r = 1; r <= Screen::rows; ++r) expect_blank(r);
    }
    EXPECT_EQ(screen.beep_count(), 1u);
}

TEST_F(ScreenTest, FormFeedClearsAndOtherLowBytesAreGlyphs) {
    screen.write_text("abc");
    screen.write_char(12);
    expect_blank(1);
    EXPECT_EQ(screen.cursor(), (Position{1, 1}));
    // Built from a list of characters because a plain literal would end at the zero byte. The
    // eight glyphs take columns 1 to 8, which puts the cursor in column 9.
    const std::string glyphs = {'\0', '\x01', '\x06', '\x08', '\x0e', '\x1b', '\x7f', '\xff'};
    screen.write_text(glyphs);
    EXPECT_EQ(screen.row_text(1).substr(0, glyphs.size()), glyphs);
    EXPECT_EQ(screen.cursor(), (Position{1, 9}));
}

TEST_F(ScreenTest, TabAdvancesToTheNextStopAndWrapsAtTheRowEnd) {
    screen.write_char(9);
    EXPECT_EQ(screen.cursor(), (Position{1, 9}));
    // The two letters take columns 9 and 10, so the tab starts from column 11 and stops at 17,
    // eight columns after the stop at 9.
    screen.write_text("ab\t");
    EXPECT_EQ(screen.cursor(), (Position{1, 17}));
    screen.clear_screen();
    screen.write_text(std::string(72, 'x'));
    screen.write_char(9);
    expect_row(1, std::string(72, 'x'));
    EXPECT_EQ(screen.cursor(), (Position{2, 1})) << "eight blanks to column 80, then the wrap";
}

// What a look at the stamps finds changed: only the rows whose cells changed
// since, whatever moved the cursor meanwhile.
TEST_F(ScreenTest, RowsChangedSinceALookAreThoseStampedLater) {
    struct Case {
        std::string_view name;
        std::function<void(Screen&)> change;
        std::vector<int> rows_changed;
    };
    std::vector<int> window(Screen::window_rows);
    std::iota(window.begin(), window.end(), 1);
    std::vector<int> every_row = window;
    every_row.push_back(Screen::rows);
    // The third case steps left from column 3 to 2, to 1, then to row 2, column 80, where the z is
    // written. The scroll case goes home and down to row 4; 20 of its 30 line ends reach row 24
    // and the other 10 scroll.
    const std::vector<Case> cases{
        {"a letter", [](Screen& s) { s.write_text("x"); }, {3}},
        {"cursor moves and a line end", [](Screen& s) { s.write_text("\x1c\x1e\r"); }, {}},
        {"a letter in the last column of the row above",
         [](Screen& s) { s.write_text("\x1d\x1d\x1dz"); },
         {2}},
        {"a scroll", [](Screen& s) { s.write_text("\v\x1f\x1f\x1f" + std::string(30, '\n')); },
         window},
        {"a clear", [](Screen& s) { s.clear_screen(); }, every_row},
    };
    for (const Case& each : cases) {
        Screen fresh{80};
        fresh.write_text("\r\rab");  // the cursor at row 3, column 3
        // Read after the setup text, so the stamp that the setup left on row 3 is not later than
        // this look and the strict comparison below leaves it out.
        const std::uint64_t look = fresh.change_count();
        each.change(fresh);
        std::vector<int> changed;
        for (int number = 1; number <= Screen::rows; ++number) {
            if (fresh.row_changed_at(number) > look) {
                changed.push_back(number);
            }
        }
        EXPECT_EQ(changed, each.rows_changed) << each.name;
    }
}

}  // namespace
}  // namespace console
