// The ways a run is broken off from outside, at every kind of prompt with part
// of a line typed, and while the game prints: the Break key (Ctrl-\) and the
// signals. The terminal is given back, the final screen stays as it was with
// the typed part on it, and the run ends as the way says: a break (Ctrl-\ or
// SIGINT) with status 0, the others by the signal itself.
#include <gtest/gtest.h>
#include <signal.h>

#include <optional>
#include <string>
#include <vector>

#include "e2e/harness/game_session.h"
#include "e2e/harness/one_cpu.h"
#include "e2e/harness/row_name.h"
#include "e2e/harness/terminal_given_back.h"
#include "e2e/harness/terminal_keys.h"

namespace e2e {
namespace {

using e2e::PrintTo;

enum class Sent { as_the_break_key, with_kill };

struct Interruption {
    const char* name;
    int signal;  // the signal that reaches the game; Ctrl-\ raises SIGINT
    Sent sent;
};

const Interruption interruptions[] = {
    {"Ctrl_backslash", SIGINT, Sent::as_the_break_key},
    {"SIGINT", SIGINT, Sent::with_kill},
    {"SIGTERM", SIGTERM, Sent::with_kill},
    {"SIGHUP", SIGHUP, Sent::with_kill},
    {"SIGQUIT", SIGQUIT, Sent::with_kill},
    // As a fault in the program would raise them.
    {"SIGSEGV", SIGSEGV, Sent::with_kill},
    {"SIGBUS", SIGBUS, Sent::with_kill},
    {"SIGFPE", SIGFPE, Sent::with_kill},
    {"SIGABRT", SIGABRT, Sent::with_kill},
};

struct InterruptionCase {
    std::string name;
    Interruption interruption;
    // Nothing: while the game prints.
    std::optional<Prompt> prompt;
};

std::vector<InterruptionCase> interruption_cases() {
    std::vector<InterruptionCase> cases;
    for (const Interruption& interruption : interruptions) {
        for (const Prompt prompt : every_prompt) {
            cases.push_back({std::string(interruption.name) + "_at_" + std::string(name_of(prompt)),
                             interruption, prompt});
        }
        cases.push_back(
            {std::string(interruption.name) + "_while_printing", interruption, std::nullopt});
    }
    return cases;
}

void interrupt(PtySession& session, const Interruption& interruption) {
    if (interruption.sent == Sent::as_the_break_key) {
        session.type(break_key);
    } else {
        session.send_signal(interruption.signal);
    }
}

class InterruptionTest : public ::testing::TestWithParam<InterruptionCase> {
  protected:
    void SetUp() override { run_on_one_cpu(); }
};

TEST_P(InterruptionTest, TerminalIsGivenBackTheScreenStaysAndTheRunEndsAsItSays) {
    const InterruptionCase& row = GetParam();
    PtySession session(game_options());
    std::optional<ExpectedScreen> typed;
    if (row.prompt) {
        ASSERT_TRUE(reach(session, *row.prompt));
        session.type("12");
        ASSERT_TRUE(waits_after(session, std::string(prompt_text(*row.prompt)) + "12"));
        typed = ExpectedScreen::shown_on(session.screen());
        interrupt(session, row.interruption);
    } else {
        // The Enter of the instructions answer starts the longest print of
        // the game: the instructions, then the seed prompt. Printing is fast,
        // so the interruption, sent at once after the write, may also land
        // before the Enter is read or at the seed prompt; every landing must
        // end the same way.
        ASSERT_TRUE(reach(session, Prompt::instructions));
        session.type("1\r");
        interrupt(session, row.interruption);
    }
    const auto exit = session.wait_for_exit();
    ASSERT_TRUE(exit.has_value()) << "still running:\n" << session.screen().dump();
    if (row.interruption.signal == SIGINT) {
        EXPECT_TRUE(exit->exited_with(0)) << exit->describe();
    } else {
        EXPECT_TRUE(exit->killed_by(row.interruption.signal)) << exit->describe();
    }
    if (typed) {
        EXPECT_TRUE(shows(session, *typed)) << "left as it was, the cursor behind the 12";
    }
    EXPECT_TRUE(terminal_given_back(session));
}

INSTANTIATE_TEST_SUITE_P(Matrix, InterruptionTest, ::testing::ValuesIn(interruption_cases()),
                         RowName());

}  // namespace
}  // namespace e2e
