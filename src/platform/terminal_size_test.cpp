/*
 * Checks the size rules as plain arithmetic, with no terminal opened, using tables whose rows sit
 * on both sides of each limit.
 */
#include "platform/terminal_size.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(TerminalSizeTest, WidthIsFixedFromTheColumnsAtStart) {
    // Below 80 the answer stays 40 even for 39 or 1 column, so the width can exceed the window.
    const std::pair<int, int> cases[] = {{200, 80}, {80, 80}, {79, 40},
                                         {40, 40},  {39, 40}, {1, 40}};
    for (const auto& [columns, width] : cases) {
        EXPECT_EQ(screen_width_for(columns), width) << columns << " columns";
    }
}

TEST(TerminalSizeTest, WindowShowsTheScreenOnlyWithWColumnsAnd24Rows) {
    struct Case {
        TerminalSize size;
        int width;
        bool shows;
        int rows_drawn;
    };
    // drawn_rows() ignores columns and the verdict: 25x79 fails for width 80 yet counts 25, and 23
    // rows count as 23.
    const Case cases[] = {
        {{25, 80}, 80, true, 25},  {{24, 80}, 80, true, 24},  {{60, 200}, 80, true, 25},
        {{23, 80}, 80, false, 23}, {{25, 79}, 80, false, 25}, {{24, 40}, 40, true, 24},
        {{24, 39}, 40, false, 24}, {{30, 79}, 40, true, 25},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shows_screen(c.size, c.width), c.shows) << c.size.rows << "x" << c.size.columns;
        EXPECT_EQ(drawn_rows(c.size), c.rows_drawn) << c.size.rows << "x" << c.size.columns;
    }
}

}  // namespace
}  // namespace platform
