// Keys typed ahead, under the job-control shell, which after the run reads
// what was typed and left unread: keys typed ahead of a break do not reach
// whatever runs next, while keys the game never took do, to the byte.
#include <gtest/gtest.h>

#include "e2e/harness/game_session.h"
#include "e2e/harness/job_shell_client.h"

namespace e2e {
namespace {

PtyOptions saying_what_is_left() {
    return under_job_shell(JobStart::foreground, AfterTheJob::say_what_is_left);
}

TEST(TypedAhead, KeysTypedAheadOfABreakAreDiscarded) {
    PtySession session(saying_what_is_left());
    ASSERT_TRUE(reach(session, Prompt::guess));
    // One write: the terminal raises the break while the keys wait unread.
    session.type("abc\x1c");
    ASSERT_TRUE(left_for_the_shell(session, ""));
    EXPECT_EQ(session.screen().row_text(3).find("abc"), std::string::npos)
        << "the break came before the keys were taken\n"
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
