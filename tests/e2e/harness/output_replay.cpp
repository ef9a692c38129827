// One byte at a time: a terminal may show the screen after any of them.
#include "e2e/harness/output_replay.h"

namespace e2e {

std::optional<bool> cursor_shown_when(std::string_view output, int rows, int columns,
                                      const Moment& moment) {
    TerminalEmulator terminal(rows, columns);
    for (const char byte : output) {
        terminal.feed(std::string_view(&byte, 1));
        if (moment(terminal)) {
            return terminal.cursor_visible();
        }
    }
    return std::nullopt;
}

}  // namespace e2e
