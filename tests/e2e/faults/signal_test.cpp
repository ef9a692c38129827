// Signals from outside at every kind of prompt and while the game prints: the
// terminal is given back, the final screen stays, and the run ends as the
// signal says: a break (SIGINT) with status 0, the others by the signal
// itself. A suspend gives the terminal back until the job is continued.
#include <gtest/gtest.h>
#include <signal.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "e2e/faults/game_prompts.h"
#include "e2e/faults/row_name.h"
#include "e2e/faults/runs.h"
#include "e2e/faults/screen_rows.h"
#include "e2e/faults/terminal_given_back.h"
#include "e2e/terminal_settings.h"

namespace e2e::faults {
namespace {

using faults::PrintTo;

struct SignalName {
    int signal;
    const char* name;
};

constexpr std::array<SignalName, 6> delivered_signals{{
    {SIGINT, "SIGINT"},
    {SIGTERM, "SIGTERM"},
    {SIGHUP, "SIGHUP"},
    {SIGQUIT, "SIGQUIT"},
    // Sent with kill(), as a fault in the program would raise them.
    {SIGSEGV, "SIGSEGV"},
    {SIGABRT, "SIGABRT"},
}};

struct SignalCase {
    std::string name;
    SignalName signal;
    // Nothing: while the game prints.
    std::optional<Prompt> prompt;
};

std::vector<SignalCase> signal_cases() {
    std::vector<SignalCase> cases;
    for (const SignalName& signal : delivered_signals) {
        for (const Prompt prompt : every_prompt) {
            cases.push_back(
                {std::string(signal.name) + "_at_" + std::string(name_of(prompt)), signal, prompt});
        }
        cases.push_back({std::string(signal.name) + "_while_printing", signal, std::nullopt});
    }
    return cases;
}

class SignalTest : public ::testing::TestWithParam<SignalCase> {
  protected:
    void SetUp() override { run_on_one_cpu(); }
};

TEST_P(SignalTest, TerminalIsGivenBackAndTheRunEndsAsTheSignalSays) {
    const SignalCase& row = GetParam();
    PtySession session(game_options());
    if (row.prompt) {
        ASSERT_TRUE(reach(session, *row.prompt));
        session.send_signal(row.signal.signal);
    } else {
        // The Enter of the instructions answer starts the longest print of
        // the game: the instructions, then the seed prompt. Printing is fast,
        // so the signal, sent at once after the write, may also land before
        // the Enter is read or at the seed prompt; every landing must end
        // the same way.
        ASSERT_TRUE(reach(session, Prompt::instructions));
        session.type("1\r");
        session.send_signal(row.signal.signal);
    }
    const auto exit = session.wait_for_exit();
    ASSERT_TRUE(exit.has_value()) << "still running:\n" << session.screen().dump();
    if (row.signal.signal == SIGINT) {
        EXPECT_TRUE(exit->exited_with(0)) << exit->describe();
    } else {
        EXPECT_TRUE(exit->killed_by(row.signal.signal)) << exit->describe();
    }
    if (row.prompt) {
        EXPECT_TRUE(waits_at(session.screen(), *row.prompt))
            << "the final screen stays, the cursor where output stopped:\n"
            << session.screen().dump();
    }
    EXPECT_TRUE(terminal_given_back(session));
}

INSTANTIATE_TEST_SUITE_P(Matrix, SignalTest, ::testing::ValuesIn(signal_cases()), RowName());

// Under the job-control shell, since a stop signal does not stop a process
// group that no shell looks after.
class SuspendTest : public ::testing::TestWithParam<Prompt> {
  protected:
    void SetUp() override { run_on_one_cpu(); }
};

TEST_P(SuspendTest, StoppedItLeavesTheTerminalAsFoundContinuedItRedrawsAndGoesOn) {
    const Prompt prompt = GetParam();
    PtySession session(job_options("foreground"));
    const pid_t job = started_job(session);
    ASSERT_GT(job, 0);
    ASSERT_TRUE(reach(session, prompt));
    const std::vector<std::string> shown = screen_rows(session.screen());
    const CursorPosition cursor = session.screen().cursor();

    kill(job, SIGTSTP);
    ASSERT_TRUE(job_stopped(session)) << session.screen().dump();
    EXPECT_EQ(settings_difference(session.settings_at_start(), session.settings_now()), "");
    EXPECT_TRUE(session.screen().cursor_visible());
    // These probes draw on the terminal, as whatever runs meanwhile does.
    EXPECT_TRUE(scroll_region_reset(session.screen())) << "a scroll region is left set";
    EXPECT_TRUE(session.screen().probe_autowrap()) << "autowrap is off";
    session.screen().feed("\x1b[H\x1b[2Jsomething else ran here");

    session.send_signal(SIGUSR1);  // the shell's fg
    ASSERT_TRUE(session.wait_until([&] {
        return screen_rows(session.screen()) == shown && session.screen().cursor() == cursor &&
               session.screen().cursor_visible();
    })) << "the screen of before the stop is not back:\n"
        << session.screen().dump();
    EXPECT_EQ(session.settings_now().c_lflag & (ICANON | ECHO), 0u) << "raw mode again";

    const Reply reply = going_on_from(prompt);
    ASSERT_TRUE(answer(session, reply.line, reply.next)) << "the game goes on";
    kill(job, SIGTERM);
    ASSERT_TRUE(session.wait_for_exit().has_value());
    EXPECT_TRUE(terminal_given_back(session));
}

INSTANTIATE_TEST_SUITE_P(AtEveryPrompt, SuspendTest, ::testing::ValuesIn(every_prompt),
                         prompt_test_name);

}  // namespace
}  // namespace e2e::faults
