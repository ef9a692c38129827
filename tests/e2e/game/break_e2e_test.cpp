// The Break key on the real terminal: Ctrl-\ or the interrupt signal ends the
// run at once, the typed part of the line left on screen, and keys typed
// ahead of the break do not reach whatever runs next, while keys typed ahead
// of a normal end do.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "e2e/game/expected_screen.h"
#include "e2e/game/player.h"

namespace e2e::game {
namespace {

enum class BreakKey { ctrl_backslash, interrupt_signal };

void press(PtySession& session, BreakKey key) {
    if (key == BreakKey::ctrl_backslash) {
        session.type("\x1c");
    } else {
        session.send_signal(SIGINT);
    }
}

constexpr Answer to_the_seed[] = {{"? ", "0"}};
constexpr Answer to_the_first_guess[] = {{"? ", "0"}, {"Random Number Seed? ", "42"}};

TEST(BreakKey, EndsTheRunWithTheTypedPartOnScreen) {
    // A prompt, how to reach it, and its screen once "12" is typed there.
    struct Prompt {
        std::span<const Answer> answers;
        std::string screen;
        CursorPosition cursor;
    };
    const Prompt seed{
        to_the_seed, std::string(title_screen) + "0\n\n\n\nRandom Number Seed? 12", {8, 23}};
    const Prompt guess{to_the_first_guess,
                       "O.K. myslim si cislo.Muzes zacit hadat.\n\nTvuj odhad = ? 12",
                       {3, 18}};
    struct Case {
        const char* why;
        BreakKey key;
        const Prompt& at;
    };
    const Case cases[] = {
        {"Ctrl-\\ at a guess", BreakKey::ctrl_backslash, guess},
        {"SIGINT at a guess", BreakKey::interrupt_signal, guess},
        {"Ctrl-\\ at the seed", BreakKey::ctrl_backslash, seed},
    };
    for (const Case& pressed : cases) {
        SCOPED_TRACE(pressed.why);
        PtySession session(game_options());
        ASSERT_TRUE(play(session, pressed.at.answers));
        const ExpectedScreen typed(pressed.at.screen, pressed.at.cursor);
        ASSERT_TRUE(shows(session, typed.up_to({typed.cursor().row, typed.cursor().column - 2})));
        session.type("12");
        ASSERT_TRUE(shows(session, typed));
        press(session, pressed.key);
        ASSERT_TRUE(ends_with_status_0(session));
        EXPECT_TRUE(shows(session, typed)) << "left as it was, the cursor behind the 12";
        EXPECT_TRUE(terminal_given_back(session));
    }
}

// Under the job-control shell, which after the run reads what was typed and
// left unread, and says it in a row "left: ...".
class TypedAheadTest : public ::testing::Test {
  protected:
    static PtyOptions under_job_shell() {
        PtyOptions options = game_options();
        options.command = {JOB_SHELL, "foreground", "--then-read", BLIKOTARY};
        return options;
    }
    // What the shell found unread, as it says it in its row "left: ...".
    static ::testing::AssertionResult left_for_the_shell(PtySession& session,
                                                         std::string_view expected) {
        if (!session.wait_for_text("left: ")) {
            return ::testing::AssertionFailure() << "the shell said nothing\n"
                                                 << session.screen().dump();
        }
        const std::string said = "left: " + std::string(expected);
        for (int row = 1; row <= session.screen().rows(); ++row) {
            const std::string text = session.screen().row_text(row);
            if (text.starts_with("left: ")) {
                const bool same = text.starts_with(said) &&
                                  text.find_first_not_of(' ', said.size()) == std::string::npos;
                return same ? ::testing::AssertionSuccess()
                            : ::testing::AssertionFailure() << "the shell found |" << text << "|";
            }
        }
        return ::testing::AssertionFailure() << session.screen().dump();
    }
};

TEST_F(TypedAheadTest, KeysTypedAheadOfABreakAreDiscarded) {
    PtySession session(under_job_shell());
    ASSERT_TRUE(play(session, to_the_first_guess));
    ASSERT_TRUE(waits_after(session, "Tvuj odhad = ? "));
    // One write: the terminal raises the break while the keys wait unread.
    session.type("abc\x1c");
    ASSERT_TRUE(left_for_the_shell(session, ""));
    EXPECT_EQ(session.screen().row_text(3).find("abc"), std::string::npos)
        << "the break came before the keys were taken\n"
        << session.screen().dump();
    ASSERT_TRUE(ends_with_status_0(session));
}

TEST_F(TypedAheadTest, KeysTypedAheadOfTheEndStayForWhatRunsNext) {
    constexpr Answer hit_at_once[] = {
        {"? ", "0"}, {"Random Number Seed? ", "42"}, {"Tvuj odhad = ? ", "918"}};
    PtySession session(under_job_shell());
    ASSERT_TRUE(play(session, hit_at_once));
    ASSERT_TRUE(waits_after(session, "Chces (Ano,Ne) ? "));
    session.type("ne\rxyz");
    ASSERT_TRUE(left_for_the_shell(session, "xyz"));
    ASSERT_TRUE(ends_with_status_0(session));
}

}  // namespace
}  // namespace e2e::game
