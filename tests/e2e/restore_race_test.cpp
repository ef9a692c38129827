// A fatal signal in the instant after a frame reached the terminal: the
// restore that the handler writes must already be the one for that frame.
// strace holds the program on its return from the frame's write(), which
// makes that instant as long as the test needs to see the frame and send the
// signal; killing strace then lets the program go on at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "e2e/harness/game_session.h"
#include "e2e/harness/process_sample.h"
#include "e2e/harness/row_name.h"
#include "e2e/harness/terminal_given_back.h"

namespace e2e {
namespace {

using e2e::PrintTo;

constexpr const char* strace_path = "/usr/bin/strace";
// Far longer than a loaded machine needs to find the program held: the test
// ends the hold itself, so its length costs nothing.
constexpr const char* held_microseconds = "60000000";
constexpr std::chrono::milliseconds hold_looked_for{30000};

struct HeldFrame {
    const char* name;
    // The program's writes to its terminal: the first is the first frame,
    // which hides the cursor, turns autowrap off and sets the scroll region.
    int write;
    Prompt shown;
};

struct RaceCase {
    std::string name;
    int signal;
    HeldFrame frame;
};

std::vector<RaceCase> race_cases() {
    const std::array<std::pair<int, const char*>, 5> fatal{{{SIGTERM, "SIGTERM"},
                                                            {SIGHUP, "SIGHUP"},
                                                            {SIGQUIT, "SIGQUIT"},
                                                            {SIGSEGV, "SIGSEGV"},
                                                            {SIGABRT, "SIGABRT"}}};
    const std::array<HeldFrame, 2> frames{{{"after_the_first_frame", 1, Prompt::instructions},
                                           {"after_a_later_frame", 2, Prompt::seed}}};
    std::vector<RaceCase> cases;
    for (const auto& [signal, signal_name] : fatal) {
        for (const HeldFrame& frame : frames) {
            cases.push_back({std::string(signal_name) + "_" + frame.name, signal, frame});
        }
    }
    return cases;
}

PtyOptions held_game_options(int write) {
    PtyOptions options = game_options();
    // -D: strace runs as a detached grandchild and the program stays the
    // session's own child, whose death the session sees; -f: the game is
    // the child of the process started.
    options.command = {strace_path, "-D", "-f", "-o", "/dev/null",
                       // Only writes to the terminal count: a sanitizer
                       // writes to pipes of its own.
                       "-P", "/dev/tty", "-e", "trace=write", "-e",
                       std::string("inject=write:delay_exit=") + held_microseconds +
                           ":when=" + std::to_string(write),
                       BLIKOTARY};
    return options;
}

class RestoreRaceTest : public ::testing::TestWithParam<RaceCase> {};

TEST_P(RestoreRaceTest, RestoreMatchesTheFrameJustWritten) {
    if (access(strace_path, X_OK) != 0) {
        GTEST_SKIP() << "strace is not installed";
    }
    const RaceCase& row = GetParam();
    PtySession session(held_game_options(row.frame.write));
    ASSERT_TRUE(reach(session, row.frame.shown));
    const pid_t game = game_process(session);
    ASSERT_GT(game, 0);
    // 't': stopped by strace, in the hold after the frame's write.
    ASSERT_TRUE(reaches_state(game, 't', hold_looked_for))
        << "the program is not held after the frame's write";
    const pid_t tracer = sample_process(game).tracer;
    ASSERT_GT(tracer, 0);

    // The signal waits while the program is held; once strace is gone the
    // program runs on from the frame's write straight into it.
    kill(game, row.signal);
    kill(tracer, SIGKILL);
    const auto exit = session.wait_for_exit();
    ASSERT_TRUE(exit.has_value()) << session.screen().dump();
    EXPECT_TRUE(exit->killed_by(row.signal)) << exit->describe();
    EXPECT_TRUE(session.screen().cursor_waits_after(prompt_text(row.frame.shown)))
        << "the cursor is not where the frame left it:\n"
        << session.screen().dump();
    EXPECT_TRUE(terminal_given_back(session));
}

INSTANTIATE_TEST_SUITE_P(FatalSignal, RestoreRaceTest, ::testing::ValuesIn(race_cases()),
                         RowName());

}  // namespace
}  // namespace e2e
