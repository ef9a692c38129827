// Whatever ends or stops the game, the parent that started it gets its
// terminal back: the settings of before, the foreground, and the next line
// typed; it sees the exit status the game's end says. The parents are a
// shell script, make, a shell script run by an interactive shell, and a
// shell script under script(1), which has no job control at all.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "e2e/harness/game_session.h"
#include "e2e/harness/job_shell_client.h"
#include "e2e/harness/parent_process.h"
#include "e2e/harness/process_sample.h"
#include "e2e/harness/row_name.h"
#include "e2e/harness/terminal_given_back.h"
#include "e2e/harness/terminal_keys.h"
#include "e2e/harness/terminal_settings.h"

namespace e2e {
namespace {

using e2e::PrintTo;

enum class Parent { script, make, script_under_a_job_shell, script_under_script };

struct ParentCase {
    const char* name;
    Parent parent;
};

const ParentCase parents[] = {
    {"sh", Parent::script},
    {"make", Parent::make},
    {"interactive_shell_and_sh", Parent::script_under_a_job_shell},
    {"script_and_sh", Parent::script_under_script},
};

PtyOptions under(Parent parent, const Parents& commands) {
    switch (parent) {
        case Parent::script:
            return under_parent(commands.script());
        case Parent::make:
            return under_parent(commands.make());
        case Parent::script_under_a_job_shell: {
            PtyOptions options =
                under_job_shell(JobStart::foreground, AfterTheJob::nothing, commands.script());
            give_the_usual_path(options);
            return options;
        }
        case Parent::script_under_script:
            return under_parent(commands.script_under_script());
    }
    return {};
}

// The parent goes on, says the status it saw where it can, and reads a line.
::testing::AssertionResult parent_goes_on_after(PtySession& session, Parent parent, int status) {
    if (parent == Parent::make) {
        return parent_goes_on(session, "next", "next");
    }
    return script_goes_on_after(session, status);
}

// The game's processes once it waits at its first prompt.
GameProcesses started_game(PtySession& session) {
    GameProcesses found;
    if (waits_at(session, Prompt::instructions)) {
        session.wait_until([&] {
            found = game_processes_under(session.pid());
            return found.game != 0;
        });
    }
    return found;
}

// Every end of the game: the Break key, and the signals it cannot survive,
// sent to the game or to its guardian.
enum class Target { game, guardian };

struct Ending {
    const char* name;
    int signal;  // 0: the Break key
    Target target;
};

const Ending endings[] = {
    {"Break", 0, Target::game},
    {"SIGKILL", SIGKILL, Target::game},
    {"SIGILL", SIGILL, Target::game},
    {"SIGTRAP", SIGTRAP, Target::game},
    {"SIGSYS", SIGSYS, Target::game},
    {"SIGALRM", SIGALRM, Target::game},
    {"SIGUSR1", SIGUSR1, Target::game},
    {"SIGUSR2", SIGUSR2, Target::game},
    {"SIGXCPU", SIGXCPU, Target::game},
    {"SIGXFSZ", SIGXFSZ, Target::game},
    {"SIGVTALRM", SIGVTALRM, Target::game},
    {"SIGPROF", SIGPROF, Target::game},
    {"SIGPWR", SIGPWR, Target::game},
    {"SIGTERM_to_the_guardian", SIGTERM, Target::guardian},
};

struct EndingCase {
    std::string name;
    Ending ending;
    ParentCase parent;
};

std::vector<EndingCase> ending_cases() {
    std::vector<EndingCase> cases;
    for (const Ending& ending : endings) {
        for (const ParentCase& parent : parents) {
            cases.push_back({std::string(ending.name) + "_under_" + parent.name, ending, parent});
        }
    }
    return cases;
}

class EndingTest : public ::testing::TestWithParam<EndingCase> {};

TEST_P(EndingTest, TheParentHasItsTerminalBackAndSeesHowTheGameEnded) {
    const EndingCase& row = GetParam();
    const Parents commands;
    PtySession session(under(row.parent.parent, commands));
    const GameProcesses game = started_game(session);
    ASSERT_NE(game.game, 0) << session.screen().dump();
    if (row.ending.signal == 0) {
        session.type(break_key);
    } else {
        kill(row.ending.target == Target::game ? game.game : game.guardian, row.ending.signal);
    }
    ASSERT_TRUE(parent_goes_on_after(session, row.parent.parent,
                                     row.ending.signal == 0 ? 0 : 128 + row.ending.signal));
    // An orphaned game may still be ending as its parent goes on.
    EXPECT_TRUE(ends_within(game.game, default_timeout));
    EXPECT_TRUE(ends_within(game.guardian, default_timeout));
    EXPECT_TRUE(terminal_given_back(session));
}

INSTANTIATE_TEST_SUITE_P(EveryEnd, EndingTest, ::testing::ValuesIn(ending_cases()), RowName());

// The guardian killed, which nothing can catch: the game notices at once,
// gives the terminal back and ends. The shell hears of the guardian's death
// as the game does, so only the end is waited for, not the shell's next read.
TEST(GuardianKilledTest, TheGameGivesTheTerminalBackAndEnds) {
    PtySession session(under_job_shell(JobStart::foreground));
    const GameProcesses game = started_game(session);
    ASSERT_NE(game.game, 0) << session.screen().dump();
    kill(game.guardian, SIGKILL);
    // The terminal closes once nothing holds it: the game is gone too.
    const auto exit = session.wait_for_exit();
    ASSERT_TRUE(exit.has_value()) << "the game lingers\n" << session.screen().dump();
    EXPECT_TRUE(exit->exited_with(128 + SIGKILL)) << exit->describe();
    EXPECT_TRUE(terminal_given_back(session));
}

// The script killed under an interactive shell: the game ends with it, and
// the terminal is the shell's again as it was.
TEST(ParentKilledTest, TheGameEndsAtOnceAndGivesTheTerminalBack) {
    const Parents commands;
    PtySession session(under(Parent::script_under_a_job_shell, commands));
    const pid_t script = started_job(session);
    const GameProcesses game = started_game(session);
    ASSERT_NE(game.game, 0) << session.screen().dump();
    kill(script, SIGKILL);
    // The terminal closes only once nothing holds it: the game and its
    // guardian are gone too.
    const auto exit = session.wait_for_exit();
    ASSERT_TRUE(exit.has_value()) << "the game lingers\n" << session.screen().dump();
    EXPECT_TRUE(exit->exited_with(128 + SIGKILL)) << exit->describe();
    EXPECT_TRUE(terminal_given_back(session));
}

// A stop from outside, from a user's kill or a job-control shell's: the
// shell has its terminal back; its fg brings the game back as it was, and
// the Break key still ends it.
enum class Job { game, script };

struct StopCase {
    const char* name;
    int signal;
    Job job;
};

const StopCase stop_cases[] = {
    {"SIGTSTP_to_the_game_as_the_job", SIGTSTP, Job::game},
    {"SIGSTOP_to_the_game_as_the_job", SIGSTOP, Job::game},
    {"SIGTSTP_to_the_game_under_sh", SIGTSTP, Job::script},
    {"SIGSTOP_to_the_game_under_sh", SIGSTOP, Job::script},
};

class StopTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopTest, TheShellHasItsTerminalAndFgBringsTheGameBackAsItWas) {
    const StopCase& row = GetParam();
    const Parents commands;
    PtySession session(row.job == Job::game ? under_job_shell(JobStart::foreground)
                                            : under(Parent::script_under_a_job_shell, commands));
    ASSERT_GT(started_job(session), 0);
    ASSERT_TRUE(reach(session, Prompt::guess));
    const pid_t game = game_process(session);
    ASSERT_GT(game, 0);
    const ExpectedScreen before_the_stop = ExpectedScreen::shown_on(session.screen());

    kill(game, row.signal);
    ASSERT_TRUE(job_stopped(session)) << session.screen().dump();
    EXPECT_EQ(settings_difference(session.settings_at_start(), session.settings_now()), "");
    EXPECT_TRUE(session.screen().cursor_visible());
    EXPECT_TRUE(session.screen().probe_autowrap()) << "autowrap is off";
    session.screen().feed("\x1b[H\x1b[2Jsomething else ran here");

    session.send_signal(SIGUSR1);  // the shell's fg
    ASSERT_TRUE(shows(session, before_the_stop)) << "the screen of before the stop is not back";
    EXPECT_EQ(session.settings_now().c_lflag & (ICANON | ECHO), 0u) << "raw mode again";
    session.type(break_key);
    if (row.job == Job::game) {
        EXPECT_TRUE(ends_with_status_0(session));
    } else {
        EXPECT_TRUE(script_goes_on_after(session, 0));
    }
    EXPECT_TRUE(terminal_given_back(session));
}

INSTANTIATE_TEST_SUITE_P(FromOutside, StopTest, ::testing::ValuesIn(stop_cases), RowName());

// With no job-control shell above, nobody could continue a stopped game:
// it goes on at once, and the user is never locked out.
class StopWithoutJobControlTest : public ::testing::TestWithParam<ParentCase> {};

TEST_P(StopWithoutJobControlTest, TheGameGoesOnAndTheBreakKeyStillEndsIt) {
    const ParentCase& row = GetParam();
    const Parents commands;
    PtySession session(under(row.parent, commands));
    ASSERT_TRUE(reach(session, Prompt::guess));
    const pid_t game = game_process(session);
    ASSERT_GT(game, 0);
    const ExpectedScreen before_the_stop = ExpectedScreen::shown_on(session.screen());
    session.screen().feed("\x1b[H\x1b[2Jscribbled");
    kill(game, SIGSTOP);
    ASSERT_TRUE(shows(session, before_the_stop)) << "the game is not back";
    ASSERT_TRUE(answer(session, going_on_from(Prompt::guess))) << "the game does not go on";
    session.type(break_key);
    EXPECT_TRUE(script_goes_on_after(session, 0));
    EXPECT_TRUE(terminal_given_back(session));
}

const ParentCase without_job_control[] = {
    {"sh_leading_the_session", Parent::script},
    {"script_and_sh", Parent::script_under_script},
};

INSTANTIATE_TEST_SUITE_P(NoJobControl, StopWithoutJobControlTest,
                         ::testing::ValuesIn(without_job_control), RowName());

// A terminal that takes no output (a stalled link, a stuck pane) cannot keep
// a game that is told to end alive: the settings go back without waiting,
// and the sequence that would restore the screen is given up.
struct BlockedCase {
    const char* name;
    int signal;
    Target target;
};

const BlockedCase blocked_cases[] = {
    {"SIGTERM_to_the_game", SIGTERM, Target::game},
    {"SIGHUP_to_the_game", SIGHUP, Target::game},
    {"SIGTERM_to_the_guardian", SIGTERM, Target::guardian},
    {"SIGHUP_to_the_guardian", SIGHUP, Target::guardian},
    {"SIGKILL_to_the_game", SIGKILL, Target::game},
};

class BlockedTerminalTest : public ::testing::TestWithParam<BlockedCase> {};

TEST_P(BlockedTerminalTest, TheGameAndItsGuardianEndWithoutWaitingForTheTerminal) {
    const BlockedCase& row = GetParam();
    PtySession session(game_options());
    const GameProcesses game = started_game(session);
    ASSERT_NE(game.game, 0);
    session.stop_taking_output();
    session.type("1");  // its echo waits for the terminal
    const auto sent = std::chrono::steady_clock::now();
    kill(row.target == Target::game ? game.game : game.guardian, row.signal);
    const bool ended =
        session.wait_until([&] { return has_ended(game.game) && has_ended(game.guardian); });
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - sent);
    session.take_output_again();
    ASSERT_TRUE(ended) << "still running while the terminal takes no output";
    std::printf("[ figures  ] %s: both processes gone %lld us after the signal\n", row.name,
                static_cast<long long>(took.count()));
    const auto exit = session.wait_for_exit();
    ASSERT_TRUE(exit.has_value());
    EXPECT_TRUE(exit->killed_by(row.signal)) << exit->describe();
    EXPECT_EQ(settings_difference(session.settings_at_start(), session.settings_now()), "");
}

INSTANTIATE_TEST_SUITE_P(OutputStopped, BlockedTerminalTest, ::testing::ValuesIn(blocked_cases),
                         RowName());

}  // namespace
}  // namespace e2e
