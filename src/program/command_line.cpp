// The command line: one request at most; anything else is refused, so a typo
// never starts the game unasked.
#include "program/command_line.h"

namespace program {

CommandLine read_command_line(std::span<const char* const> arguments) {
    if (arguments.empty()) {
        return {};
    }
    const std::string_view first = arguments.front();
    if (arguments.size() > 1) {
        return {Request::refuse, "unexpected argument '" + std::string(arguments[1]) + "'"};
    }
    if (first == "-h" || first == "--help") {
        return {Request::show_usage, {}};
    }
    if (first == "--version") {
        return {Request::show_version, {}};
    }
    if (first.starts_with('-')) {
        return {Request::refuse, "unrecognised option '" + std::string(first) + "'"};
    }
    return {Request::refuse, "unexpected argument '" + std::string(first) + "'"};
}

}  // namespace program
