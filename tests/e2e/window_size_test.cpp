// The window the game runs in: a window too small shows a notice while the
// game waits on, a larger one the screen in its top-left corner, and whatever
// the window went through, the exact screen comes back and the game goes on.
// The width fixed from the columns at the start is the expected games'.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "e2e/harness/game_session.h"
#include "e2e/harness/output_replay.h"
#include "e2e/harness/row_name.h"
#include "e2e/harness/terminal_keys.h"
#include "games/reader/without_trailing_blanks.h"

namespace e2e {
namespace {

using e2e::PrintTo;

TEST(WindowAtStart, TooNarrowItRunsAtFortyColumnsBehindTheNoticeUntilWidened) {
    PtySession session(game_options(25, 30));
    ASSERT_TRUE(session.wait_for_text(window_notice(40))) << session.screen().dump();
    EXPECT_EQ(session.screen().row_text(1), window_notice(40) + std::string(8, ' '));
    session.resize(25, 40);
    ASSERT_TRUE(shows(session, title_screen()));
    EXPECT_TRUE(answer(session, going_on_from(Prompt::instructions))) << "the game goes on";
}

constexpr int storm_resizes = 200;

class ResizeTest : public ::testing::TestWithParam<Prompt> {};

TEST_P(ResizeTest, NoticeWhileTooSmallCornerWhenLargerAndTheExactScreenAfterAnyResize) {
    const Prompt prompt = GetParam();
    PtySession session(game_options());
    ASSERT_TRUE(reach(session, prompt));
    const ExpectedScreen before = ExpectedScreen::shown_on(session.screen());

    session.resize(20, 60);
    ASSERT_TRUE(session.wait_for_text(window_notice(80))) << session.screen().dump();
    session.resize(25, 80);
    ASSERT_TRUE(shows(session, before)) << "back to the size it started with";
    session.resize(25, 79);
    ASSERT_TRUE(session.wait_for_text(window_notice(80))) << session.screen().dump();
    session.resize(30, 100);
    ASSERT_TRUE(shows(session, before)) << "a larger window: the top-left corner";

    // A window dragged about wildly, from far too small to far too large;
    // seeded, so a failure can be replayed.
    std::mt19937 random(20240 + static_cast<unsigned>(prompt));
    std::uniform_int_distribution<int> rows(10, 60);
    std::uniform_int_distribution<int> columns(20, 200);
    const auto storm_start = std::chrono::steady_clock::now();
    for (int resize = 0; resize < storm_resizes; ++resize) {
        session.resize(rows(random), columns(random));
    }
    session.resize(25, 80);
    const auto storm = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - storm_start);
    std::printf("[ figures  ] %d resizes at the %s prompt in %lld us\n", storm_resizes + 1,
                std::string(name_of(prompt)).c_str(), static_cast<long long>(storm.count()));
    ASSERT_TRUE(shows(session, before)) << "after the storm";

    session.screen().feed("\x1b[H\x1b[2Jscribbled");
    session.send_signal(SIGWINCH);
    ASSERT_TRUE(shows(session, before)) << "a resize signal redraws from the model";

    EXPECT_TRUE(answer(session, going_on_from(prompt))) << "the game goes on";
}

INSTANTIATE_TEST_SUITE_P(AtEveryPrompt, ResizeTest, ::testing::ValuesIn(every_prompt), RowName());

// A run that ends behind the notice leaves its final screen all the same, as
// lines from the top-left corner: the error report, the line typed before a
// Break, the loss.
struct FinalScreenCase {
    const char* name;
    Prompt prompt;
    // Typed while the screen still shows, then the key that ends the run
    // behind the notice.
    const char* typed;
    std::string_view ending;
    // Rows the final screen must show besides the prompt's row with the typed
    // text; the loss line is the last one above the prompt.
    std::vector<std::string> rows;
    bool row_above_the_prompt;
};

const FinalScreenCase final_screen_cases[] = {
    {"error_report", Prompt::guess, "1e39", "\r", {"Error 6  at pgm-ctr: 282"}, false},
    {"break_after_typing", Prompt::guess, "12", break_key, {}, false},
    {"loss", Prompt::replay_after_loss, "ne", "\r", {}, true},
};

bool shows_row(const TerminalEmulator& screen, const std::string& text) {
    for (int row = 1; row <= screen.rows(); ++row) {
        if (games::without_trailing_blanks(screen.row_text(row)) == text) {
            return true;
        }
    }
    return false;
}

class FinalScreenTest : public ::testing::TestWithParam<FinalScreenCase> {};

TEST_P(FinalScreenTest, ARunEndingBehindTheNoticeLeavesItsFinalScreen) {
    const FinalScreenCase& row = GetParam();
    PtySession session(game_options());
    ASSERT_TRUE(reach(session, row.prompt));
    std::vector<std::string> rows = row.rows;
    const std::string typed_line = std::string(prompt_text(row.prompt)) + row.typed;
    rows.push_back(typed_line);
    if (row.row_above_the_prompt) {
        int above = session.screen().cursor().row - 1;
        while (above > 1 &&
               games::without_trailing_blanks(session.screen().row_text(above)).empty()) {
            --above;
        }
        rows.push_back(games::without_trailing_blanks(session.screen().row_text(above)));
    }
    session.type(row.typed);
    ASSERT_TRUE(waits_after(session, typed_line));
    session.resize(20, 80);
    ASSERT_TRUE(session.wait_for_text(window_notice(80))) << session.screen().dump();
    session.type(row.ending);
    ASSERT_TRUE(ends_with_status_0(session));
    for (const std::string& text : rows) {
        EXPECT_TRUE(shows_row(session.screen(), text)) << "no row \"" << text << "\"\n"
                                                       << session.screen().dump();
    }
    EXPECT_FALSE(session.screen().shows_text(window_notice(80)));
}

INSTANTIATE_TEST_SUITE_P(WindowTooSmall, FinalScreenTest, ::testing::ValuesIn(final_screen_cases),
                         RowName());

// Output that reaches the terminal in one short write is drawn at once; a
// repaint of a full screen may be drawn in parts, so the cursor, shown at the
// prompt, is hidden while the repaint runs and never runs along the rows.
TEST(Repaint, LongRepaintAtAPromptIsDrawnWhileTheCursorIsHidden) {
    PtySession session(game_options());
    ASSERT_TRUE(waits_at(session, Prompt::instructions));
    ASSERT_TRUE(answer(session, {"1", Prompt::seed}));
    const std::string typed(200, '7');
    session.type(typed);
    ASSERT_TRUE(session.wait_for_text(typed.substr(0, 60)));
    const std::size_t before_resize = session.output().size();
    // A larger window shows the same screen in its top-left corner, repainted.
    session.resize(30, 100);
    ASSERT_TRUE(session.wait_until([&] {
        return session.output().size() > before_resize + 512 && session.screen().cursor_visible();
    }));

    // The repaint alone, replayed byte by byte on a fresh terminal.
    const std::string instructions_start = ExpectedGames::shared().rows("instructions").at(4);
    const auto repainted_instructions = [&](const TerminalEmulator& terminal) {
        return terminal.row_text(5).starts_with(instructions_start);
    };
    EXPECT_EQ(cursor_shown_when(std::string_view(session.output()).substr(before_resize), 30, 100,
                                repainted_instructions),
              false);
    EXPECT_TRUE(session.screen().cursor_visible()) << "shown again at the prompt";
}

}  // namespace
}  // namespace e2e
