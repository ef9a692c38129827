// The game started by a parent that does no job control, a shell script or
// make: the Break key ends the game and nothing else, and keys typed ahead
// of a normal end and never taken reach the parent.
#include <gtest/gtest.h>

#include <span>
#include <utility>

#include "e2e/harness/game_session.h"
#include "e2e/harness/parent_process.h"
#include "e2e/harness/terminal_given_back.h"
#include "e2e/harness/terminal_keys.h"

namespace e2e {
namespace {

TEST(ParentTest, BreakEndsTheGameAloneAndTheParentGoesOn) {
    const Parents parents;
    for (const auto& [parent, command] :
         {std::pair{"a shell script", parents.script()}, {"make", parents.make()}}) {
        SCOPED_TRACE(parent);
        PtySession session(under_parent(command));
        ASSERT_TRUE(waits_at(session, Prompt::instructions));
        session.type(break_key);
        EXPECT_TRUE(parent_goes_on(session, "hi", "hi"));
        EXPECT_TRUE(terminal_given_back(session));
    }
}

TEST(ParentTest, KeysTypedAheadOfANormalEndReachTheParent) {
    const Parents parents;
    PtySession session(under_parent(parents.script()));
    ASSERT_TRUE(reach(session, Prompt::replay_after_win));
    session.type("ne\rhello");
    EXPECT_TRUE(parent_goes_on(session, "", "hello")) << "the line is what was typed ahead";
}

}  // namespace
}  // namespace e2e
