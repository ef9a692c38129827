// One whole game under valgrind's memcheck: no invalid access, no use of
// uninitialised memory, no definite leak. Valgrind runs the program on the
// pseudo-terminal as the player would, only much slower.
#include <gtest/gtest.h>
#include <unistd.h>

#include <span>
#include <string>

#include "e2e/harness/files.h"
#include "e2e/harness/game_session.h"
#include "e2e/harness/terminal_given_back.h"

namespace e2e {
namespace {

constexpr const char* valgrind_path = "/usr/bin/valgrind";
constexpr auto valgrind_timeout = std::chrono::seconds(120);
constexpr const char* error_status = "99";

// A sample game from its seed on, its last reply left out.
std::span<const Reply> from_the_seed(std::span<const Reply> game) {
    return game.subspan(1, game.size() - 2);
}

TEST(ValgrindTest, WholeGameHasNoMemoryErrorAndNoDefiniteLeak) {
#ifdef BLIKOTARY_SANITIZED
    GTEST_SKIP() << "valgrind cannot run a binary built with AddressSanitizer";
#endif
    if (access(valgrind_path, X_OK) != 0) {
        GTEST_SKIP() << "valgrind is not installed";
    }
    const std::string log = temporary_path("valgrind");
    PtyOptions options = game_options();
    options.command = {valgrind_path,       std::string("--error-exitcode=") + error_status,
                       "--leak-check=full", "--errors-for-leak-kinds=definite",
                       "--log-file=" + log, BLIKOTARY};
    PtySession session(options);

    // The instructions, the short game won, a new game, the lost game, the end.
    ASSERT_TRUE(waits_at(session, Prompt::instructions, valgrind_timeout));
    ASSERT_TRUE(answer(session, {"1", Prompt::seed}, valgrind_timeout));
    ASSERT_TRUE(play(session, from_the_seed(short_game()), valgrind_timeout));
    ASSERT_TRUE(answer(session, going_on_from(Prompt::replay_after_win), valgrind_timeout));
    ASSERT_TRUE(play(session, from_the_seed(lost_game()), valgrind_timeout));
    ASSERT_TRUE(answer(session, no_more_games));

    const auto exit = session.wait_for_exit(valgrind_timeout);
    ASSERT_TRUE(exit.has_value()) << session.screen().dump();
    const std::string report = read_file(log);
    std::remove(log.c_str());
    EXPECT_TRUE(exit->exited_with(0)) << exit->describe() << "\n" << report;
    EXPECT_NE(report.find("ERROR SUMMARY: 0 errors"), std::string::npos) << report;
    EXPECT_EQ(report.find("definitely lost: "), report.find("definitely lost: 0 bytes")) << report;
    EXPECT_TRUE(terminal_given_back(session));
}

}  // namespace
}  // namespace e2e
