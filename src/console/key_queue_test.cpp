/*
 * Drives a KeyQueue with a scripted key source, a flush counter and a run control whose break the
 * tests raise. Keys are typed into the source first and then leave the queue by poll_key, which
 * returns at once, or by take_key, which waits.
 */
#include "console/key_queue.h"

#include <gtest/gtest.h>

#include "console/poll_key.h"
#include "console/scripted_key_source.h"
#include "console/testing_run_control.h"

namespace console {
namespace {

class KeyQueueTest : public ::testing::Test {
  protected:
    TestingRunControl run;
    ScriptedKeySource source;
    CountingScreenSink sink;
    // Declared last, because it binds references to the three members above.
    KeyQueue keys{source, sink, run};
};

TEST_F(KeyQueueTest, PollGivesTheOldestKeyAndLeavesTheRestInOrder) {
    EXPECT_EQ(poll_key(keys), "");
    source.type("5");
    source.press(KeyCode::extended(75));
    source.type("0\r");
    EXPECT_EQ(poll_key(keys), "5");
    // The length 2 keeps the leading NUL, where a plain literal would end; 0x4b is 75.
    EXPECT_EQ(poll_key(keys), std::string("\0\x4b", 2));
    EXPECT_EQ(keys.take_key(), KeyCode::of_character('0'));
    EXPECT_EQ(poll_key(keys), "\r");
    EXPECT_EQ(poll_key(keys), "");
    EXPECT_EQ(source.waits, 0) << "neither the poll nor a ready key waits";
}

TEST_F(KeyQueueTest, ControlCodesArePolledAsOneCharacter) {
    source.type("\x03\x1b\x08\t ");
    for (const char* expected : {"\x03", "\x1b", "\x08", "\t", " "}) {
        EXPECT_EQ(poll_key(keys), expected);
    }
}

TEST_F(KeyQueueTest, PollWithNoKeyLeavesABreakPendingAndWithAKeyTakesIt) {
    run.break_requested = true;
    EXPECT_EQ(poll_key(keys), "");
    EXPECT_EQ(run.break_checks, 0);
    source.type("x");
    EXPECT_THROW(poll_key(keys), BreakTaken);
}

TEST_F(KeyQueueTest, TakeKeyFlushesThenWaitsAndChecksTheBreakOnEveryTurn) {
    int turns = 0;
    source.empty_waits_allowed = 2;
    source.on_wait = [&] {
        if (++turns == 3) {
            source.type("k");
        }
    };
    EXPECT_EQ(keys.take_key(), KeyCode::of_character('k'));
    EXPECT_EQ(sink.flushes, 3);
    // Three turns find no key, flush and wait; the fourth checks once more and takes the k.
    EXPECT_EQ(run.break_checks, 4);
}

TEST_F(KeyQueueTest, DiscardForgetsTheKeysTypedAhead) {
    source.type("abc");
    // Moves the a into the queue's own slot, so discard has to clear that as well as the source.
    EXPECT_TRUE(keys.has_key());
    keys.discard();
    EXPECT_FALSE(keys.has_key());
}

}  // namespace
}  // namespace console
