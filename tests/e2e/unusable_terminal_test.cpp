// Nothing to show the screen on: a terminal that calls itself dumb, no
// controlling terminal at all, or a /dev/tty that cannot be opened for
// writing. One clear line on standard error that says which, nothing on
// standard output, status 1, and the terminal, where there is one, untouched.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "e2e/harness/detached_process.h"
#include "e2e/harness/files.h"
#include "e2e/harness/game_session.h"
#include "e2e/harness/row_name.h"
#include "e2e/harness/terminal_settings.h"

namespace e2e {
namespace {

using e2e::PrintTo;

enum class Start { on_a_terminal, without_a_terminal, with_a_read_only_dev_tty };

struct UnusableCase {
    const char* name;
    Start start;
    std::vector<std::string> environment;
    // What the line says is wrong.
    const char* says;
};

const UnusableCase unusable_cases[] = {
    {"TERM_dumb", Start::on_a_terminal, {"TERM=dumb"}, "TERM=dumb"},
    {"no_terminal", Start::without_a_terminal, {"TERM=xterm-256color"}, "there is no terminal"},
    {"no_terminal_and_no_TERM", Start::without_a_terminal, {}, "there is no terminal"},
    {"no_terminal_and_TERM_dumb", Start::without_a_terminal, {"TERM=dumb"}, "TERM=dumb"},
    {"dev_tty_not_writable",
     Start::with_a_read_only_dev_tty,
     {"TERM=xterm-256color"},
     "cannot be written to"},
};

// In a mount namespace of its own, /dev/tty is a file the program may read
// and not write, mounted read-only.
constexpr const char* unshare_path = "/usr/bin/unshare";
std::vector<std::string> with_a_read_only_dev_tty() {
    return {unshare_path,
            "--map-root-user",
            "--mount",
            "/bin/sh",
            "-c",
            "mount --bind /etc/hostname /dev/tty && mount -o remount,bind,ro /dev/tty && "
            "exec \"$0\"",
            BLIKOTARY};
}

bool namespaces_allowed() {
    return access(unshare_path, X_OK) == 0 &&
           std::system("/usr/bin/unshare --map-root-user --mount true 2>/dev/null") == 0;
}

// One line of text with its line end, and nothing else.
::testing::AssertionResult one_clear_line(const std::string& text) {
    if (text.size() > 1 && text.back() == '\n' && std::count(text.begin(), text.end(), '\n') == 1 &&
        std::all_of(text.begin(), text.end() - 1,
                    [](char byte) { return byte >= 32 && byte <= 126; })) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "standard error: \"" << text << "\"";
}

// A run on a pseudo-terminal with both outputs caught in files, and whether
// the terminal was left untouched: no byte written, the settings as found.
std::optional<DetachedRun> run_on_a_terminal(std::vector<std::string> command,
                                             std::vector<std::string> environment,
                                             std::string& terminal_faults) {
    PtyOptions options = game_options();
    options.command = std::move(command);
    options.environment = std::move(environment);
    options.stdout_path = temporary_path("unusable_stdout");
    options.stderr_path = temporary_path("unusable_stderr");
    PtySession session(options);
    const auto exit = session.wait_for_exit();
    DetachedRun run{exit.value_or(ExitStatus{}), read_file(options.stdout_path),
                    read_file(options.stderr_path)};
    std::remove(options.stdout_path.c_str());
    std::remove(options.stderr_path.c_str());
    if (!session.output().empty()) {
        terminal_faults += "written to the terminal: " + session.output() + "\n";
    }
    terminal_faults += settings_difference(session.settings_at_start(), session.settings_now());
    return exit ? std::optional(run) : std::nullopt;
}

class UnusableTerminalTest : public ::testing::TestWithParam<UnusableCase> {};

TEST_P(UnusableTerminalTest, OneLineOnStandardErrorStatus1AndNothingTouched) {
    const UnusableCase& row = GetParam();
    if (row.start == Start::with_a_read_only_dev_tty && !namespaces_allowed()) {
        GTEST_SKIP() << "no user and mount namespaces here";
    }
    std::string terminal_faults;
    std::optional<DetachedRun> run;
    switch (row.start) {
        case Start::on_a_terminal:
            run = run_on_a_terminal({BLIKOTARY}, row.environment, terminal_faults);
            break;
        case Start::with_a_read_only_dev_tty:
            run = run_on_a_terminal(with_a_read_only_dev_tty(), row.environment, terminal_faults);
            break;
        case Start::without_a_terminal:
            run = run_detached({BLIKOTARY}, row.environment);
            break;
    }
    ASSERT_TRUE(run.has_value()) << "still running: it must not wait for a terminal";
    EXPECT_TRUE(run->exit.exited_with(1)) << run->exit.describe();
    EXPECT_TRUE(one_clear_line(run->standard_error));
    EXPECT_NE(run->standard_error.find(row.says), std::string::npos) << run->standard_error;
    EXPECT_EQ(run->standard_output, "");
    EXPECT_EQ(terminal_faults, "");
}

INSTANTIATE_TEST_SUITE_P(Unusable, UnusableTerminalTest, ::testing::ValuesIn(unusable_cases),
                         RowName());

}  // namespace
}  // namespace e2e
