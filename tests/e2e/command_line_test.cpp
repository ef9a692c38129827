// The command line as a shell passes it: the usage and the version on
// standard output with status 0, anything else refused on standard error
// with status 2; neither needs a terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/harness/detached_process.h"

namespace e2e {
namespace {

TEST(CommandLineTest, HelpAndVersionAnswerOnStandardOutputAndAnythingElseIsRefused) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string standard_output;
        std::string standard_error_starts;
    };
    const std::string usage = "Usage: blikotary [--help | --version]\n";
    const Case cases[] = {
        {{"--help"}, 0, usage, ""},
        {{"-h"}, 0, usage, ""},
        {{"--version"}, 0, "blikotary 1.0.0\n", ""},
        {{"--bogus"}, 2, "", "blikotary: unrecognised option '--bogus'\n" + usage},
        {{"seed"}, 2, "", "blikotary: unexpected argument 'seed'\n" + usage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        std::vector<std::string> command{BLIKOTARY};
        command.insert(command.end(), c.arguments.begin(), c.arguments.end());
        const auto run = run_detached(command, {"TERM=xterm-256color"});
        ASSERT_TRUE(run.has_value()) << "still running";
        EXPECT_TRUE(run->exit.exited_with(c.status)) << run->exit.describe();
        EXPECT_TRUE(run->standard_output.starts_with(c.standard_output)) << run->standard_output;
        EXPECT_EQ(run->standard_output.empty(), c.standard_output.empty());
        EXPECT_TRUE(run->standard_error.starts_with(c.standard_error_starts))
            << run->standard_error;
        EXPECT_EQ(run->standard_error.empty(), c.standard_error_starts.empty());
    }
}

}  // namespace
}  // namespace e2e
