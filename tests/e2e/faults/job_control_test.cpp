// Started in the background of a job-control shell: the first touch of the
// terminal stops the program before it changes anything, and once brought to
// the foreground it plays as if started there.
#include <gtest/gtest.h>
#include <signal.h>

#include "e2e/faults/game_prompts.h"
#include "e2e/faults/runs.h"
#include "e2e/faults/terminal_given_back.h"
#include "e2e/terminal_settings.h"

namespace e2e::faults {
namespace {

TEST(JobControlTest, StartedInTheBackgroundItStopsUntouchedThenPlaysAfterFg) {
    PtySession session(job_options("background"));
    ASSERT_GT(started_job(session), 0);
    ASSERT_TRUE(job_stopped(session)) << session.screen().dump();
    EXPECT_EQ(settings_difference(session.settings_at_start(), session.settings_now()), "");
    EXPECT_EQ(session.output().find('\x1b'), std::string::npos)
        << "the program wrote from the background";
    EXPECT_TRUE(session.screen().cursor_visible());

    session.send_signal(SIGUSR1);  // the shell's fg
    ASSERT_TRUE(reach(session, Prompt::guess));
    ASSERT_TRUE(answer(session, "918", Prompt::replay_after_win));
    expect_ne_ends_with_the_terminal_given_back(session);
}

}  // namespace
}  // namespace e2e::faults
