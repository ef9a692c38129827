// The program: the command line and the settings, the terminal opened, the
// guardian started, then the game over the terminal as the console's
// platform, from its start-up checks to the terminal given back.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <utility>

#include "game/machine.h"
#include "invocation/command_line.h"
#include "invocation/settings.h"
#include "platform/guardian.h"
#include "platform/terminal.h"
#include "platform/terminal_restore.h"
#include "platform/tty_device.h"

namespace {

constexpr int status_played = 0;
constexpr int status_cannot_start = 1;
constexpr int status_refused = 2;

void print(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

// The run's own ends exit inside the terminal's end of the run, with status
// 0; only a terminal that went away comes back here.
int play(platform::Terminal& terminal) {
    std::unique_ptr<game::Machine> machine;
    try {
        machine = std::make_unique<game::Machine>(terminal.width(), terminal);
    } catch (const std::bad_alloc&) {
        terminal.write_message("Program too big to fit in memory");
        return status_played;
    }
    try {
        terminal.take();
        machine->run();
    } catch (const platform::TerminalGone&) {
        // Nobody is left to see the end; it is a normal end all the same.
    }
    try {
        terminal.give_back();
    } catch (const platform::TerminalGone&) {
    }
    return status_played;
}

// The answer to a command line that asks for no game: its exit status.
std::optional<int> answer_command_line(int argc, char** argv) {
    const invocation::CommandLine command_line = invocation::read_command_line(
        std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)));
    switch (command_line.request) {
        case invocation::Request::show_usage:
            print(stdout, invocation::usage_text);
            return EXIT_SUCCESS;
        case invocation::Request::show_version:
            print(stdout, "blikotary " BLIKOTARY_VERSION "\n");
            return EXIT_SUCCESS;
        case invocation::Request::refuse:
            std::fprintf(stderr, "blikotary: %s\n", command_line.problem.c_str());
            print(stderr, invocation::usage_text);
            return status_refused;
        case invocation::Request::play:
            break;
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> status = answer_command_line(argc, argv)) {
        return *status;
    }
    // Read as the console always did; this hardware offers neither choice,
    // so neither setting changes anything here.
    [[maybe_unused]] const invocation::Settings settings = invocation::read_settings(environ);
    platform::TtyDevice tty(std::getenv("TERM"));
    if (!tty.is_open()) {
        const std::string_view reason = tty.failure();
        std::fprintf(stderr, "%.*s\n", static_cast<int>(reason.size()), reason.data());
        return status_cannot_start;
    }
    platform::TerminalRestore& restore = platform::TerminalRestore::create_shared(tty.saved());
    // Returns in the game; the process the shell started stays behind in it.
    platform::start_guardian(tty.fd(), restore);
    platform::Terminal terminal(std::move(tty), restore);
    return play(terminal);
}
