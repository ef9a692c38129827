// The terminal window closed under a waiting game: the program must notice at
// once and end, not spin on a dead terminal. The hang-up signal may reach it,
// be ignored by what started it, or be blocked, which leaves only the
// terminal's own hang-up (POLLHUP, EIO) to notice.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "e2e/harness/game_session.h"
#include "e2e/harness/process_sample.h"
#include "e2e/harness/row_name.h"

namespace e2e {
namespace {

using e2e::PrintTo;

using std::chrono::duration_cast;
using Microseconds = std::chrono::microseconds;

// Killed by the signal it got, or ended by the hang-up it noticed itself. The
// kernel wakes the program's poll() before it sends the signal, so when the
// signal is delivered either may come first.
enum class Ending { hang_up_signal_or_status_0, status_0 };

struct HangUpCase {
    const char* name;
    std::vector<std::string> launcher_changes;
    Ending ending;
};

const HangUpCase hang_up_cases[] = {
    {"SIGHUP_delivered", {}, Ending::hang_up_signal_or_status_0},
    // As under nohup: it stays ignored.
    {"SIGHUP_ignored", {"hangup=ignored"}, Ending::status_0},
    {"SIGHUP_blocked", {"hangup=blocked"}, Ending::status_0},
};

bool ends_as(const ExitStatus& exit, Ending ending) {
    switch (ending) {
        case Ending::hang_up_signal_or_status_0:
            return exit.killed_by(SIGHUP) || exit.exited_with(0);
        case Ending::status_0:
            return exit.exited_with(0);
    }
    return false;
}

class HangUpTest : public ::testing::TestWithParam<HangUpCase> {};

TEST_P(HangUpTest, ProgramIsGoneAtOnceWithoutSpinning) {
    const HangUpCase& row = GetParam();
    PtyOptions options = game_options();
    options.command = launched_game(row.launcher_changes);
    PtySession session(options);
    ASSERT_TRUE(reach(session, Prompt::guess));

    const Microseconds reaped_before = reaped_children_cpu_time();
    // The guardian's and the game's.
    const auto used_before = duration_cast<Microseconds>(
        std::chrono::nanoseconds{sample_process_tree(session.pid()).cpu_ns});
    ASSERT_GT(used_before.count(), 0) << "no CPU time in /proc for " << session.pid();
    const auto hung_up = std::chrono::steady_clock::now();
    session.hang_up();
    // Generous: the figure that matters is the time measured, reported below.
    const auto exit = session.wait_for_exit(std::chrono::seconds(5));
    const auto took = duration_cast<Microseconds>(std::chrono::steady_clock::now() - hung_up);
    ASSERT_TRUE(exit.has_value()) << "still running 5 s after the hang-up";
    EXPECT_TRUE(ends_as(*exit, row.ending)) << exit->describe();

    // The whole life's CPU time, once reaped, less what it had used before.
    const Microseconds after_hang_up = reaped_children_cpu_time() - reaped_before - used_before;
    EXPECT_LT(after_hang_up, Microseconds{100'000}) << "CPU time used after the hang-up";

    RecordProperty("gone_after_us", std::to_string(took.count()));
    RecordProperty("cpu_after_hang_up_us", std::to_string(after_hang_up.count()));
    std::printf(
        "[ figures  ] %s: gone %lld us after the hang-up, %s, %lld us of CPU after it "
        "(%lld us before)\n",
        row.name, static_cast<long long>(took.count()), exit->describe().c_str(),
        static_cast<long long>(after_hang_up.count()), static_cast<long long>(used_before.count()));
}

INSTANTIATE_TEST_SUITE_P(AtTheGuessPrompt, HangUpTest, ::testing::ValuesIn(hang_up_cases),
                         RowName());

}  // namespace
}  // namespace e2e
