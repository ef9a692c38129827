// The program: the real terminal as the console's platform, and the run
// from its start-up checks to the terminal given back.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "game/machine.h"
#include "platform/terminal.h"
#include "runtime/settings.h"

namespace {

constexpr int status_played = 0;

// Every end of the run comes back here, with exit status 0.
int start_program(platform::Terminal& terminal) {
    // Read as the console always did; this hardware offers neither choice,
    // so neither setting changes anything here.
    [[maybe_unused]] const runtime::Settings settings = runtime::read_settings(environ);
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

int main() {
    platform::Terminal terminal(std::getenv("TERM"));
    if (!terminal.usable()) {
        const std::string_view reason = terminal.unusable_reason();
        std::fprintf(stderr, "%.*s\n", static_cast<int>(reason.size()), reason.data());
        return status_played;
    }
    return start_program(terminal);
}
