// The command line: the game takes no arguments, only the two requests every
// program answers, for its usage and its version.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace invocation {

enum class Request { play, show_usage, show_version, refuse };

struct CommandLine {
    Request request = Request::play;
    // For a refused command line: what was wrong, in one line.
    std::string problem;
};

CommandLine read_command_line(std::span<const char* const> arguments);

// Printed for --help, and after the problem of a refused command line.
inline constexpr std::string_view usage_text =
    "Usage: blikotary [--help | --version]\n"
    "Guess a whole number from 1 to 1000 in 15 attempts, on the old PC text console's terms.\n"
    "Enter ends a typed line, Backspace erases, Escape erases the line; Ctrl-\\ ends the game.\n";

}  // namespace invocation
