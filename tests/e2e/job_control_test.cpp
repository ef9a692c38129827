// The game as a job of a job-control shell, since a stop signal does not stop
// a process group that no shell looks after. Suspended at any prompt it gives
// the terminal back until it is continued, then redraws and goes on; started
// in the background, its first touch of the terminal stops it before it
// changes anything, and brought to the foreground it plays as if started there.
// Under make, which does no job control, the shell's job is make's: a stop
// stops it whole, and make has the terminal at the end.
#include <gtest/gtest.h>
#include <signal.h>

#include "e2e/harness/game_session.h"
#include "e2e/harness/job_shell_client.h"
#include "e2e/harness/one_cpu.h"
#include "e2e/harness/parent_process.h"
#include "e2e/harness/process_sample.h"
#include "e2e/harness/row_name.h"
#include "e2e/harness/terminal_given_back.h"
#include "e2e/harness/terminal_keys.h"
#include "e2e/harness/terminal_settings.h"

namespace e2e {
namespace {

using e2e::PrintTo;

class SuspendTest : public ::testing::TestWithParam<Prompt> {
  protected:
    void SetUp() override { run_on_one_cpu(); }
};

TEST_P(SuspendTest, StoppedItLeavesTheTerminalAsFoundContinuedItRedrawsAndGoesOn) {
    const Prompt prompt = GetParam();
    PtySession session(under_job_shell(JobStart::foreground));
    const pid_t job = started_job(session);
    ASSERT_GT(job, 0);
    ASSERT_TRUE(reach(session, prompt));
    const ExpectedScreen before_the_stop = ExpectedScreen::shown_on(session.screen());

    kill(job, SIGTSTP);
    ASSERT_TRUE(job_stopped(session)) << session.screen().dump();
    EXPECT_EQ(settings_difference(session.settings_at_start(), session.settings_now()), "");
    EXPECT_TRUE(session.screen().cursor_visible());
    // These probes draw on the terminal, as whatever runs meanwhile does.
    EXPECT_TRUE(scroll_region_reset(session.screen())) << "a scroll region is left set";
    EXPECT_TRUE(session.screen().probe_autowrap()) << "autowrap is off";
    session.screen().feed("\x1b[H\x1b[2Jsomething else ran here");

    session.send_signal(SIGUSR1);  // the shell's fg
    ASSERT_TRUE(shows(session, before_the_stop)) << "the screen of before the stop is not back";
    EXPECT_EQ(session.settings_now().c_lflag & (ICANON | ECHO), 0u) << "raw mode again";

    ASSERT_TRUE(answer(session, going_on_from(prompt))) << "the game goes on";
    kill(job, SIGTERM);
    ASSERT_TRUE(session.wait_for_exit().has_value());
    EXPECT_TRUE(terminal_given_back(session));
}

INSTANTIATE_TEST_SUITE_P(AtEveryPrompt, SuspendTest, ::testing::ValuesIn(every_prompt), RowName());

TEST(BackgroundStartTest, ItStopsUntouchedThenPlaysAfterFg) {
    PtySession session(under_job_shell(JobStart::background));
    ASSERT_GT(started_job(session), 0);
    ASSERT_TRUE(job_stopped(session)) << session.screen().dump();
    EXPECT_EQ(settings_difference(session.settings_at_start(), session.settings_now()), "");
    EXPECT_EQ(session.output().find('\x1b'), std::string::npos)
        << "the program wrote from the background";
    EXPECT_TRUE(session.screen().cursor_visible());

    session.send_signal(SIGUSR1);  // the shell's fg
    ASSERT_TRUE(reach(session, Prompt::replay_after_win));
    ASSERT_TRUE(answer(session, no_more_games));
    EXPECT_TRUE(ends_with_status_0(session)) << "the shell passes the job's status on";
    EXPECT_TRUE(terminal_given_back(session));
}

PtyOptions make_as_a_job(JobStart start, const Parents& parents) {
    PtyOptions options = under_job_shell(start, AfterTheJob::nothing, parents.make());
    give_the_usual_path(options);
    return options;
}

TEST(SuspendUnderMakeTest, TheShellSeesItsJobStoppedAndFgBringsTheGameBack) {
    const Parents parents;
    PtySession session(make_as_a_job(JobStart::foreground, parents));
    const pid_t make = started_job(session);
    ASSERT_GT(make, 0);
    ASSERT_TRUE(waits_at(session, Prompt::instructions));
    const std::optional<pid_t> game = first_child_of(make);
    ASSERT_TRUE(game.has_value());

    kill(*game, SIGTSTP);
    ASSERT_TRUE(job_stopped(session)) << "make must stop with the game\n"
                                      << session.screen().dump();
    EXPECT_EQ(settings_difference(session.settings_at_start(), session.settings_now()), "");
    session.send_signal(SIGUSR1);  // the shell's fg
    ASSERT_TRUE(waits_at(session, Prompt::instructions)) << "the game is back";
    ASSERT_TRUE(answer(session, going_on_from(Prompt::instructions)));
    session.type(break_key);
    EXPECT_TRUE(parent_goes_on(session, "hi", "hi"));
}

TEST(BackgroundStartUnderMakeTest, ItWaitsForFgAndMakeHasTheTerminalAfter) {
    const Parents parents;
    PtySession session(make_as_a_job(JobStart::background, parents));
    ASSERT_GT(started_job(session), 0);
    ASSERT_TRUE(job_stopped(session)) << session.screen().dump();
    session.send_signal(SIGUSR1);  // the shell's fg
    ASSERT_TRUE(waits_at(session, Prompt::instructions));
    session.type(break_key);
    EXPECT_TRUE(parent_goes_on(session, "hi", "hi"));
}

}  // namespace
}  // namespace e2e
