// The program: the command line, then the real terminal as the console's
// platform, and the run from its start-up checks to the terminal given back.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>

#include "game/machine.h"
#include "platform/terminal.h"
#include "program/command_line.h"
#include "program/settings.h"

namespace {

constexpr int status_played = 0;
constexpr int status_cannot_start = 1;
constexpr int status_refused = 2;

void print(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

// The run's own ends exit inside the terminal's end of the run, with status
// 0; only a terminal that went away comes back here.
int start_program(platform::Terminal& terminal) {
    // Read as the console always did; this hardware offers neither choice,
    // so neither setting changes anything here.
    [[maybe_unused]] const program::Settings settings = program::read_settings(environ);
    std::unique_ptr<game::Machine> machine;
    try {
        machine = std::make_unique<game::Machine>(terminal.width(), terminal);
    } catch (const std::bad_alloc&) {
        terminal.write_message("Program too big to fit in memory");
        return status_played;
    }
    try {
        terminal.take_console();
        machine->run();
    } catch (const platform::TerminalGone&) {
        // Nobody is left to see the end; it is a normal end all the same.
    }
    try {
        terminal.give_back_console();
    } catch (const platform::TerminalGone&) {
    }
    return status_played;
}

}  // namespace

int main(int argc, char** argv) {
    const program::CommandLine command_line = program::read_command_line(
        std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)));
    switch (command_line.request) {
        case program::Request::show_usage:
            print(stdout, program::usage_text);
            return EXIT_SUCCESS;
        case program::Request::show_version:
            print(stdout, "blikotary " BLIKOTARY_VERSION "\n");
            return EXIT_SUCCESS;
        case program::Request::refuse:
            std::fprintf(stderr, "blikotary: %s\n", command_line.problem.c_str());
            print(stderr, program::usage_text);
            return status_refused;
        case program::Request::play:
            break;
    }
    platform::Terminal terminal(std::getenv("TERM"));
    if (!terminal.usable()) {
        const std::string_view reason = terminal.unusable_reason();
        std::fprintf(stderr, "%.*s\n", static_cast<int>(reason.size()), reason.data());
        return status_cannot_start;
    }
    terminal.hand_keeping_to_guardian();
    return start_program(terminal);
}
