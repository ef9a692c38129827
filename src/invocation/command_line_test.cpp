/*
 * Checks the request and the exact problem text for a table of argument lists, from the empty one
 * that starts the game to refused ones.
 */
#include "invocation/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace invocation {
namespace {

TEST(CommandLine, TakesNoArgumentsAndAnswersHelpAndVersion) {
    struct Case {
        std::vector<const char*> arguments;
        Request request;
        std::string problem;
    };
    // Where two arguments are given, the first is named if it is bad in itself, as with -s 42;
    // only after a valid request such as --help is the second one blamed.
    const Case cases[] = {
        {{}, Request::play, ""},
        {{"-h"}, Request::show_usage, ""},
        {{"--help"}, Request::show_usage, ""},
        {{"--version"}, Request::show_version, ""},
        {{"--bogus"}, Request::refuse, "unrecognised option '--bogus'"},
        {{"-v"}, Request::refuse, "unrecognised option '-v'"},
        {{"--"}, Request::refuse, "unrecognised option '--'"},
        {{"42"}, Request::refuse, "unexpected argument '42'"},
        {{"--help", "extra"}, Request::refuse, "unexpected argument 'extra'"},
        {{"-s", "42"}, Request::refuse, "unrecognised option '-s'"},
        {{"42", "-s"}, Request::refuse, "unexpected argument '42'"},
    };
    for (const Case& c : cases) {
        const CommandLine line = read_command_line(c.arguments);
        // The empty list has no first argument to print, so the label has to test for it.
        EXPECT_EQ(line.request, c.request) << (c.arguments.empty() ? "" : c.arguments[0]);
        EXPECT_EQ(line.problem, c.problem);
    }
}

}  // namespace
}  // namespace invocation
