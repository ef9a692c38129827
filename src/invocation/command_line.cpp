// The command line: one request at most; anything else is refused, so a typo
// never starts the game unasked.
#include "invocation/command_line.h"

namespace invocation {

CommandLine read_command_line(std::span<const char* const> arguments) {
    if (arguments.empty()) {
        return {};
    }
    // The first argument is judged first, so that an unknown option is named
    // as such even when something follows it.
    const std::string_view first = arguments.front();
    const bool help = first == "-h" || first == "--help";
    if (!help && first != "--version") {
        const char* what =
            first.starts_with('-') ? "unrecognised option '" : "unexpected argument '";
        return {Request::refuse, what + std::string(first) + "'"};
    }
    if (arguments.size() > 1) {
        return {Request::refuse, "unexpected argument '" + std::string(arguments[1]) + "'"};
    }
    return {help ? Request::show_usage : Request::show_version, {}};
}

}  // namespace invocation
