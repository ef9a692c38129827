// Checked by effect on the emulator where an effect shows, not by looking for
// the bytes that should have done it: a mark on the bottom row must scroll
// away, a write past the last column must wrap.
#include "e2e/harness/terminal_given_back.h"

#include "e2e/harness/foreign_output.h"
#include "e2e/harness/terminal_settings.h"

namespace e2e {

bool scroll_region_reset(TerminalEmulator& screen) {
    // Left on, a region of rows 1 to 24 would keep row 25 where it is.
    constexpr std::string_view mark = "<bottom row mark>";
    screen.feed("\x1b[" + std::to_string(screen.rows()) + ";1H" + std::string(mark) +
                std::string(static_cast<std::size_t>(screen.rows()) + 5, '\n'));
    for (int row = 1; row <= screen.rows(); ++row) {
        if (screen.row_text(row).find(mark) != std::string::npos) {
            return false;
        }
    }
    return true;
}

::testing::AssertionResult terminal_given_back(PtySession& session) {
    std::string faults;
    const std::string settings =
        settings_difference(session.settings_at_start(), session.settings_now());
    if (!settings.empty()) {
        faults += "terminal settings differ from those before the start:\n" + settings;
    }
    TerminalEmulator& screen = session.screen();
    if (!screen.cursor_visible()) {
        faults += "the cursor is hidden\n";
    }
    if (screen.alternate_screen_used()) {
        faults += "the alternate screen was used\n";
    }
    if (screen.bells() != 0) {
        faults += "the bell rang\n";
    }
    const std::string foreign = foreign_output(session.output());
    if (!foreign.empty()) {
        faults += "output outside the game's own:\n" + foreign.substr(0, 2000);
    }
    const std::string screen_shown = screen.dump();
    if (!scroll_region_reset(screen)) {
        faults += "a scroll region is left set\n";
    }
    if (!screen.probe_autowrap()) {
        faults += "autowrap is off\n";
    }
    if (faults.empty()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << faults << "the screen at the end:\n" << screen_shown;
}

}  // namespace e2e
