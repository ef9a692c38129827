// ExpectedScreen: what a terminal should show, as rows from row 1 down and the
// cursor: written in a test as a literal block, taken from the console's
// model, or taken from a terminal to see it come back after a redraw. Rows
// left out are blank; blanks at the end of a row cannot be told from empty cells.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "e2e/harness/terminal_emulator.h"
#include "games/reader/expected_games.h"

namespace e2e {

// What the cursor's visibility must be; a player sees it whenever a test
// looks, at a prompt and after the end.
enum class CursorLook { shown, hidden, either };

class ExpectedScreen {
  public:
    // One line of `block` per row; a line break at its very start is skipped,
    // so that a raw literal may begin on the line after its opening.
    ExpectedScreen(std::string_view block, CursorPosition cursor,
                   CursorLook look = CursorLook::shown);
    ExpectedScreen(std::vector<std::string> rows, CursorPosition cursor,
                   CursorLook look = CursorLook::shown);

    // What `terminal` shows now, for comparing with what it shows later.
    static ExpectedScreen shown_on(const TerminalEmulator& terminal);

    // The screen as it stood when the player had typed up to `cursor`: the
    // rows above as here, its own row up to the cursor, nothing below.
    ExpectedScreen up_to(CursorPosition cursor) const;
    // The screen after the output window, rows 1 to 24, scrolled up one row,
    // as the line end on its last row does.
    ExpectedScreen scrolled(CursorPosition cursor) const;
    ExpectedScreen with_look(CursorLook look) const;

    CursorPosition cursor() const { return m_cursor; }
    const std::vector<std::string>& rows() const { return m_rows; }

    // Every difference from what `terminal` shows, one per line; empty when
    // it shows this screen. A row is compared padded with blanks to the
    // terminal's width, so a row written too long shows as a difference too.
    std::string difference(const TerminalEmulator& terminal) const;

  private:
    std::vector<std::string> m_rows;
    CursorPosition m_cursor;
    CursorLook m_look;
};

// The expected games' screen of that name, the cursor at `cursor`.
ExpectedScreen expected_screen(std::string_view name, CursorPosition cursor);
// The screen a step of an expected game waits for.
ExpectedScreen expected_screen_of(const games::Step& step);

}  // namespace e2e
