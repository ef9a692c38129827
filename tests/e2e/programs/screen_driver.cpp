// screen_driver: runs the screen script of a seed through the real platform
// layer, as the game would: the model presented through the Terminal at the
// script's points, then one key wait through the Console. What ended the
// wait is shown on the screen; nothing ever goes to standard output.
//
//   screen_driver SEED
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "e2e/harness/screen_script.h"
#include "platform/terminal.h"

namespace {

void run_script(std::uint32_t seed, platform::Terminal& terminal, console::Console& console) {
    console::Screen& screen = console.screen();
    for (const e2e::ScreenOperation& operation : e2e::screen_script(seed, screen.width())) {
        if (operation.step == e2e::ScreenStep::flush) {
            terminal.present(screen);
        } else {
            e2e::apply(operation, screen);
        }
    }
    try {
        e2e::report_key(screen, console.take_key());
    } catch (const console::RunEnded&) {
        e2e::report_break(screen);
    }
    console.present();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: screen_driver SEED\n", stderr);
        return 2;
    }
    const auto seed = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10));
    platform::Terminal terminal(std::getenv("TERM"));
    if (!terminal.usable()) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(terminal.unusable_reason().size()),
                     terminal.unusable_reason().data());
        return 0;
    }
    terminal.take_console();
    console::Console console(terminal.width(), terminal);
    try {
        run_script(seed, terminal, console);
    } catch (const platform::TerminalGone&) {
        // As the game does: a terminal that is gone ends the run normally.
    }
    terminal.give_back_console();
    return 0;
}
