// screen_driver: runs the screen script of a seed through the real platform
// layer, as the game would: the model flushed through the Terminal at the
// script's points, then one key wait through the KeyQueue. What ended the
// wait is shown on the screen; nothing ever goes to standard output.
//
//   screen_driver SEED
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/key_queue.h"
#include "console/run_control.h"
#include "console/screen.h"
#include "e2e/harness/screen_script.h"
#include "platform/terminal.h"

namespace {

struct BreakTaken {};

// The run's lifecycle reduced to the break: a break ends the wait.
class DriverRunControl final : public console::RunControl {
  public:
    explicit DriverRunControl(std::atomic<bool>& break_requested)
        : m_break_requested(break_requested) {}

    void check_break() override {
        if (m_break_requested.exchange(false)) {
            throw BreakTaken{};
        }
    }
    void record_numeric_fault(console::FaultKind, console::OperationKind) override {}
    [[noreturn]] void raise_error(console::ErrorNumber, console::ProgramPosition) override {
        std::abort();
    }

  private:
    std::atomic<bool>& m_break_requested;
};

void run_script(std::uint32_t seed, platform::Terminal& terminal, console::Screen& screen,
                console::KeyQueue& keys) {
    for (const e2e::ScreenOperation& operation : e2e::screen_script(seed, screen.width())) {
        if (operation.step == e2e::ScreenStep::flush) {
            terminal.flush();
        } else {
            e2e::apply(operation, screen);
        }
    }
    try {
        e2e::report_key(screen, keys.take_key());
    } catch (const BreakTaken&) {
        keys.discard();
        e2e::report_break(screen);
    }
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
    std::atomic<bool> break_requested{false};
    terminal.install_handlers(break_requested);
    terminal.take_console();
    DriverRunControl run(break_requested);
    console::Screen screen(terminal.width(), run);
    terminal.show(screen);
    console::KeyQueue keys(terminal, terminal, run);
    try {
        run_script(seed, terminal, screen, keys);
    } catch (const platform::TerminalGone&) {
        // As the game does: a terminal that is gone ends the run normally.
    }
    terminal.give_back_console();
    terminal.remove_handlers();
    return 0;
}
