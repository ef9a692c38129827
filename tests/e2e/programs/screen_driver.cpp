// screen_driver: runs the screen script of a seed through the real platform
// layer, as the game would: the model presented through the Terminal at the
// script's points, then one key wait through the Console. What ended the
// wait is shown on the screen, then the Terminal ends the run; nothing ever
// goes to standard output.
//
//   screen_driver SEED
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "console/console.h"
#include "e2e/harness/screen_script.h"
#include "platform/terminal.h"
#include "platform/terminal_restore.h"
#include "platform/tty_device.h"

namespace {

// The Terminal, except that a break comes back to the driver, which shows it
// before the Terminal ends the run.
class BreakReturns final : public console::Platform {
  public:
    explicit BreakReturns(platform::Terminal& terminal) : m_terminal(terminal) {}

    std::optional<console::KeyCode> next_key() override { return m_terminal.next_key(); }
    void let_typed_keys_in() override { m_terminal.let_typed_keys_in(); }
    void wait_for_key() override { m_terminal.wait_for_key(); }
    void discard_typed_ahead() override { m_terminal.discard_typed_ahead(); }
    void present(const console::Screen& screen) override { m_terminal.present(screen); }
    bool take_break_request() override { return m_terminal.take_break_request(); }
    [[noreturn]] void end_run(const console::Screen&) override { throw console::RunEnded{}; }

  private:
    platform::Terminal& m_terminal;
};

[[noreturn]] void run_script(std::uint32_t seed, platform::Terminal& terminal,
                             console::Console& console) {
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
    terminal.end_run(screen);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: screen_driver SEED\n", stderr);
        return 2;
    }
    const auto seed = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10));
    platform::TtyDevice tty(std::getenv("TERM"));
    if (!tty.is_open()) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(tty.failure().size()),
                     tty.failure().data());
        return 0;
    }
    platform::TerminalRestore& restore = platform::TerminalRestore::create_shared(tty.saved());
    platform::Terminal terminal(std::move(tty), restore);
    terminal.take();
    BreakReturns break_returns(terminal);
    console::Console console(terminal.width(), break_returns);
    try {
        run_script(seed, terminal, console);
    } catch (const platform::TerminalGone&) {
        // As the game does: a terminal that is gone ends the run normally.
    }
    terminal.give_back();
    return 0;
}
