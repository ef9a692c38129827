// The expected games, which the page is held to as well, played by the real
// program on a pseudo-terminal: every run in the window of its width, once
// per terminal encoding of its keys; the window-width runs also in the other
// windows that give their width.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/harness/game_session.h"
#include "e2e/harness/row_name.h"
#include "e2e/harness/terminal_keys.h"

namespace e2e {
namespace {

using e2e::PrintTo;

struct Window {
    int rows;
    int columns;
};

struct GameCase {
    std::string name;
    const GameRun* run;
    std::size_t variant;
    Window window;
};

// The window each width is played in first, then the others that give it:
// 40 columns from 40 to 79 columns at the start, any number of rows from 24.
struct WidthWindows {
    int width;
    std::vector<Window> windows;
};

const WidthWindows width_windows[] = {
    {80, {{25, 80}, {24, 80}}},
    {40, {{25, 60}, {26, 40}}},
};

constexpr std::string_view every_window_group = "window_width";

std::vector<GameCase> game_cases() {
    std::vector<GameCase> cases;
    for (const GameRun& run : ExpectedGames::shared().runs()) {
        const auto variants = variants_of(run);
        for (const WidthWindows& each : width_windows) {
            if (each.width != run.width) {
                continue;
            }
            const std::size_t windows = run.group == every_window_group ? each.windows.size() : 1;
            for (std::size_t window = 0; window < windows; ++window) {
                for (std::size_t variant = 0; variant < variants.size(); ++variant) {
                    std::string name = run.group + "_" + run.name;
                    if (!variants[variant].empty()) {
                        name += "_" + std::string(variants[variant]);
                    }
                    const Window at = each.windows[window];
                    if (window > 0) {
                        name += "_" + std::to_string(at.rows) + "x" + std::to_string(at.columns);
                    }
                    cases.push_back({name, &run, variant, at});
                }
            }
        }
    }
    return cases;
}

class ExpectedGameTest : public ::testing::TestWithParam<GameCase> {};

TEST_P(ExpectedGameTest, PlaysAsExpected) {
    const GameCase& row = GetParam();
    PtySession session(game_options(row.window.rows, row.window.columns));
    EXPECT_TRUE(plays(session, *row.run, row.variant));
}

INSTANTIATE_TEST_SUITE_P(Games, ExpectedGameTest, ::testing::ValuesIn(game_cases()), RowName());

}  // namespace
}  // namespace e2e
