// A whole game of the real program on a pseudo-terminal with its standard
// output redirected: the game is played on the terminal alone. The screens of
// the whole games are the expected games' (expected_game_test.cpp).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "e2e/harness/files.h"
#include "e2e/harness/game_session.h"

namespace e2e {
namespace {

TEST(WholeGame, StandardOutputRedirectedToAFileStaysEmpty) {
    PtyOptions options = game_options();
    options.stdout_path = temporary_path("game_stdout");
    PtySession session(options);
    ASSERT_TRUE(waits_at(session, Prompt::instructions));
    ASSERT_TRUE(play(session, short_game())) << "the whole game is played on the terminal";
    ASSERT_TRUE(ends_with_status_0(session));
    EXPECT_EQ(read_file(options.stdout_path), "");
    std::remove(options.stdout_path.c_str());
}

}  // namespace
}  // namespace e2e
