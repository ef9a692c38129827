// Keys typed ahead, under the job-control shell, which after the run reads
// what was typed and left unread: keys typed after a break do not reach
// whatever runs next, while keys the game never took do, to the byte.
#include <gtest/gtest.h>

#include <string>

#include "e2e/harness/game_session.h"
#include "e2e/harness/job_shell_client.h"
#include "e2e/harness/terminal_keys.h"
#include "games/reader/without_trailing_blanks.h"

namespace e2e {
namespace {

PtyOptions saying_what_is_left() {
    return under_job_shell(JobStart::foreground, AfterTheJob::say_what_is_left);
}

// The Break key is read in its turn: the keys typed before it are the line's,
// as typed; those after it are thrown away with the run.
TEST(TypedAhead, KeysTypedAfterABreakAreDiscarded) {
    PtySession session(saying_what_is_left());
    ASSERT_TRUE(reach(session, Prompt::guess));
    // One write: every key waits unread when the game looks.
    session.type("12" + std::string(break_key) + "xyz");
    ASSERT_TRUE(left_for_the_shell(session, ""));
    const std::string typed = std::string(prompt_text(Prompt::guess)) + "12";
    EXPECT_EQ(games::without_trailing_blanks(session.screen().row_text(3)), typed)
        << session.screen().dump();
    ASSERT_TRUE(ends_with_status_0(session));
}

// Read from the terminal are only the bytes of the keys the game takes: an
// escape sequence typed after the last of them stays whole.
TEST(TypedAhead, KeysTypedAheadOfTheEndStayForWhatRunsNext) {
    PtySession session(saying_what_is_left());
    ASSERT_TRUE(reach(session, Prompt::replay_after_win));
    session.type("ne\rx\x1b[Ay");
    ASSERT_TRUE(left_for_the_shell(session, "x^[[Ay"));
    ASSERT_TRUE(ends_with_status_0(session));
}

}  // namespace
}  // namespace e2e
