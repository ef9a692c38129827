// Nothing to show the screen on: no controlling terminal at all, or one that
// calls itself dumb. One clear line on standard error, status 1, and the
// terminal, where there is one, untouched.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e/detached_process.h"
#include "e2e/faults/row_name.h"
#include "e2e/faults/runs.h"
#include "e2e/terminal_settings.h"

namespace e2e::faults {
namespace {

using faults::PrintTo;

// One row of the table. The name becomes part of the test name through RowName, so it has to be a
// valid and unique test name.
struct DetachedCase {
    const char* name;
    std::vector<std::string> environment;
};

// TERM usable, unset and dumb: with no controlling terminal the outcome has to be the same for all
// three.
const DetachedCase detached_cases[] = {
    {"TERM_xterm", {"TERM=xterm-256color"}},
    {"no_TERM", {}},
    {"TERM_dumb", {"TERM=dumb"}},
};

// Reads the file whole, without newline translation. A file that cannot be opened gives an empty
// string, which one_clear_line() then rejects.
std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// One line of text with its line end, and nothing else.
::testing::AssertionResult one_clear_line(const std::string& text) {
    // The size test comes first because back() needs a non-empty string; it also turns away a lone
    // line end. With the last byte a line end and the count 1, no other line end can be inside, so
    // "a\nb\n" fails. The printable range then rules out escape sequences, a carriage return
    // before the line end and bytes beyond ASCII.
    if (text.size() > 1 && text.back() == '\n' && std::count(text.begin(), text.end(), '\n') == 1 &&
        std::all_of(text.begin(), text.end() - 1,
                    [](char byte) { return byte >= 32 && byte <= 126; })) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "standard error: \"" << text << "\"";
}

class NoControllingTerminalTest : public ::testing::TestWithParam<DetachedCase> {};

TEST_P(NoControllingTerminalTest, OneLineOnStandardErrorAndStatus1) {
    const auto run = run_detached({BLIKOTARY}, GetParam().environment);
    ASSERT_TRUE(run.has_value()) << "still running";
    EXPECT_TRUE(run->exit.exited_with(1)) << run->exit.describe();
    EXPECT_TRUE(one_clear_line(run->standard_error));
    EXPECT_EQ(run->standard_output, "");
}

INSTANTIATE_TEST_SUITE_P(Detached, NoControllingTerminalTest, ::testing::ValuesIn(detached_cases),
                         RowName());

TEST(DumbTerminalTest, OneLineOnStandardErrorStatus1AndTheTerminalUntouched) {
    PtyOptions options = game_options();
    options.environment = {"TERM=dumb"};
    // Standard error goes to a file, so the message cannot mix with the terminal output that is
    // expected to stay empty below. The process id keeps test processes running side by side
    // apart.
    options.stderr_path = ::testing::TempDir() + "dumb_stderr." + std::to_string(getpid());
    PtySession session(options);
    // The exit is awaited before the file is read, so that the whole message is in it.
    const auto exit = session.wait_for_exit();
    ASSERT_TRUE(exit.has_value()) << "still running";
    EXPECT_TRUE(exit->exited_with(1)) << exit->describe();
    EXPECT_TRUE(one_clear_line(read_file(options.stderr_path)));
    std::remove(options.stderr_path.c_str());
    EXPECT_EQ(session.output(), "") << "nothing is written to the terminal";
    EXPECT_EQ(settings_difference(session.settings_at_start(), session.settings_now()), "");
}

}  // namespace
}  // namespace e2e::faults
