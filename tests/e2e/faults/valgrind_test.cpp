// One whole game under valgrind's memcheck: no invalid access, no use of
// uninitialised memory, no definite leak. Valgrind runs the program on the
// pseudo-terminal as the player would, only much slower.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "e2e/faults/game_prompts.h"
#include "e2e/faults/runs.h"
#include "e2e/faults/terminal_given_back.h"

namespace e2e::faults {
namespace {

constexpr const char* valgrind_path = "/usr/bin/valgrind";
// The limit for each single wait, not for the whole game.
constexpr auto valgrind_timeout = std::chrono::seconds(120);
// Valgrind exits with this when it found errors, and otherwise passes on the program's own status,
// so it must differ from the 0 of a normal end. It is text because it is spliced into an option.
constexpr const char* error_status = "99";

std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(ValgrindTest, WholeGameHasNoMemoryErrorAndNoDefiniteLeak) {
#ifdef BLIKOTARY_SANITIZED
    // The skip returns from the test, so nothing below it runs in such a build.
    GTEST_SKIP() << "valgrind cannot run a binary built with AddressSanitizer";
#endif
    if (access(valgrind_path, X_OK) != 0) {
        GTEST_SKIP() << "valgrind is not installed";
    }
    // Valgrind reports into a file of its own; on the terminal its lines would disturb the prompts
    // and count as foreign output.
    const std::string log = ::testing::TempDir() + "valgrind." + std::to_string(getpid());
    PtyOptions options = game_options();
    options.command = {valgrind_path,       std::string("--error-exitcode=") + error_status,
                       "--leak-check=full", "--errors-for-leak-kinds=definite",
                       "--log-file=" + log, BLIKOTARY};
    PtySession session(options);

    // Instructions, a miss, a win, a new game, a loss, the end.
    ASSERT_TRUE(reach(session, Prompt::instructions, valgrind_timeout));
    ASSERT_TRUE(answer(session, "1", Prompt::seed, valgrind_timeout));
    ASSERT_TRUE(answer(session, "42", Prompt::guess, valgrind_timeout));
    // With seed 42 the number is 918, so 500 misses and the guess prompt comes again.
    ASSERT_TRUE(answer(session, "500", Prompt::guess, valgrind_timeout));
    ASSERT_TRUE(answer(session, "918", Prompt::replay_after_win, valgrind_timeout));
    ASSERT_TRUE(answer(session, "ano", Prompt::seed, valgrind_timeout));
    ASSERT_TRUE(answer(session, "42", Prompt::guess, valgrind_timeout));
    // Uses up all attempts but one, starting at 1 to stay away from 918. With 10 attempts, say, it
    // sends 1 to 9 and the 917 below is the tenth and last miss.
    for (int attempt = 1; attempt < attempts_per_game; ++attempt) {
        ASSERT_TRUE(answer(session, std::to_string(attempt), Prompt::guess, valgrind_timeout));
    }
    ASSERT_TRUE(answer(session, "917", Prompt::replay_after_loss, valgrind_timeout));
    // No prompt follows this answer, so it is only typed and the exit is awaited instead.
    session.type("ne\r");

    const auto exit = session.wait_for_exit(valgrind_timeout);
    ASSERT_TRUE(exit.has_value()) << session.screen().dump();
    // Read only after the exit, when the summary is complete, and kept in memory so that the
    // failure messages can show it.
    const std::string report = read_file(log);
    std::remove(log.c_str());
    EXPECT_TRUE(exit->exited_with(0)) << exit->describe() << "\n" << report;
    EXPECT_NE(report.find("ERROR SUMMARY: 0 errors"), std::string::npos) << report;
    // Equal positions mean that the first figure is 0 bytes. With "definitely lost: 48 bytes" the
    // second search finds nothing and the two differ. A report without a leak summary, as when
    // every block was freed, gives npos twice and passes.
    EXPECT_EQ(report.find("definitely lost: "), report.find("definitely lost: 0 bytes")) << report;
    EXPECT_TRUE(terminal_given_back(session));
}

}  // namespace
}  // namespace e2e::faults
