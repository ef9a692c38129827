// The waits look at the whole row the cursor is on, so an earlier prompt
// with the same text, already answered, never passes for the next one.
#include "e2e/game/player.h"

#include <string>

#include "e2e/terminal_settings.h"

namespace e2e::game {

namespace {

// Columns count from 1, so a text of n characters leaves the cursor at column n + 1: behind "? "
// that is column 3. A hidden cursor fails at once, because the game shows it only where it reads a
// line.
bool cursor_behind(const TerminalEmulator& terminal, std::string_view text) {
    const CursorPosition at = terminal.cursor();
    if (!terminal.cursor_visible() || at.column != std::ssize(text) + 1) {
        return false;
    }
    const std::string row = terminal.row_text(at.row);
    // The rest of the row must be blank. A row reading "Tvuj odhad = ? 500" therefore does not
    // match the prompt "Tvuj odhad = ? ", though it begins with it.
    return row.starts_with(text) && row.find_first_not_of(' ', text.size()) == std::string::npos;
}

}  // namespace

PtyOptions game_options(int rows, int columns) {
    PtyOptions options;
    options.command = {BLIKOTARY};
    options.rows = rows;
    options.columns = columns;
    return options;
}

::testing::AssertionResult shows(PtySession& session, const ExpectedScreen& expected) {
    // An empty difference means a match. The condition is evaluated against the current screen on
    // each check, and the failure text below computes the difference afresh from the screen as it
    // stands then.
    if (session.wait_until([&] { return expected.difference(session.screen()).empty(); })) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << expected.difference(session.screen()) << session.screen().dump();
}

::testing::AssertionResult waits_after(PtySession& session, std::string_view prompt) {
    if (session.wait_until([&] { return cursor_behind(session.screen(), prompt); })) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no line is read after \"" << prompt << "\"\n"
                                         << session.screen().dump();
}

::testing::AssertionResult answer(PtySession& session, std::string_view prompt,
                                  std::string_view line) {
    // Typing begins only once the prompt is up. Keys sent earlier could be taken by something
    // other than the line the caller means to answer.
    if (auto at_prompt = waits_after(session, prompt); !at_prompt) {
        return at_prompt;
    }
    session.type(line);
    // The echo is awaited as a longer prompt: "? " answered with "0" must leave the cursor at
    // column 4 behind "? 0". Since one row is compared, prompt and line together must stay short
    // of the row's end.
    if (auto echoed = waits_after(session, std::string(prompt) + std::string(line)); !echoed) {
        return echoed;
    }
    // Success means that Enter was sent, not that the game has acted on it. The caller's next wait
    // has to cover that.
    session.type("\r");
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult play(PtySession& session, std::span<const Answer> answers) {
    for (const Answer& next : answers) {
        // The first failure ends the sequence, as the later answers would meet the wrong prompts.
        if (auto answered = answer(session, next.prompt, next.line); !answered) {
            return answered;
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ends_with_status_0(PtySession& session) {
    const auto exit = session.wait_for_exit();
    if (!exit) {
        return ::testing::AssertionFailure() << "still running\n" << session.screen().dump();
    }
    if (!exit->exited_with(0)) {
        return ::testing::AssertionFailure() << exit->describe() << "\n" << session.screen().dump();
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult terminal_given_back(PtySession& session) {
    // Faults are collected rather than returned one at a time, so a single failure names
    // everything left changed.
    std::string faults = settings_difference(session.settings_at_start(), session.settings_now());
    if (!session.screen().cursor_visible()) {
        faults += "the cursor is hidden\n";
    }
    if (session.screen().alternate_screen_used()) {
        faults += "the alternate screen was used\n";
    }
    if (!session.screen().probe_autowrap()) {
        faults += "autowrap is off\n";
    }
    if (faults.empty()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << faults;
}

}  // namespace e2e::game
