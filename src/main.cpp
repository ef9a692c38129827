// The program: the real terminal wired into the console, then start_program.
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "game/machine.h"
#include "platform/terminal.h"
#include "runtime/start_program.h"

namespace {

// What start-up needs from this process: the terminal and the run's objects.
class TerminalHost final : public runtime::ProgramHost {
  public:
    explicit TerminalHost(platform::Terminal& terminal) : m_terminal(terminal) {}

    void install_handlers() override { m_terminal.install_handlers(m_break_requested); }
    void remove_handlers() override { m_terminal.remove_handlers(); }
    void obtain_memory() override {
        m_machine = std::make_unique<game::Machine>(m_terminal.width(), m_terminal, m_terminal,
                                                    m_break_requested);
        m_terminal.show(m_machine->screen);
    }
    void take_console() override { m_terminal.take_console(); }
    void run_game() override {
        try {
            m_machine->flow.run();
        } catch (const platform::TerminalGone&) {
            // Nobody is left to see the end; it is a normal end all the same.
        }
    }
    void give_back_console() override {
        try {
            m_terminal.give_back_console();
        } catch (const platform::TerminalGone&) {
        }
    }
    void write_message(std::string_view message) override { m_terminal.write_message(message); }

private:
    platform::Terminal& m_terminal;
    std::atomic<bool> m_break_requested{false};
    std::unique_ptr<game::Machine> m_machine;
};

}  // namespace

int main() {
    platform::Terminal terminal(std::getenv("TERM"));
    if (!terminal.usable()) {
        const std::string_view reason = terminal.unusable_reason();
        std::fprintf(stderr, "%.*s\n", static_cast<int>(reason.size()), reason.data());
        return 0;
    }
    TerminalHost host(terminal);
    return runtime::start_program(environ, host);
}
