// ExpectedScreen: what a player should see, written in a test as a literal
// block of rows from row 1 down, with the cursor, which a player always sees
// when a test looks: at a prompt and after the end. Rows left out are blank;
// blanks at the end of a row cannot be told from empty cells.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "e2e/terminal_emulator.h"

namespace e2e::game {

class ExpectedScreen {
  public:
    // One line of `block` per row; a line break at its very start is skipped,
    // so that a raw literal may begin on the line after its opening.
    ExpectedScreen(std::string_view block, CursorPosition cursor);
    explicit ExpectedScreen(std::vector<std::string> rows, CursorPosition cursor);

    // The screen as it stood when the player had typed up to `cursor`: the
    // rows above as here, its own row up to the cursor, nothing below.
    ExpectedScreen up_to(CursorPosition cursor) const;
    // The screen after the output window, rows 1 to 24, scrolled up one row,
    // as the line end on its last row does.
    ExpectedScreen scrolled(CursorPosition cursor) const;

    CursorPosition cursor() const { return m_cursor; }
    const std::vector<std::string>& rows() const { return m_rows; }

    // Every difference from what `terminal` shows, one per line; empty when
    // it shows this screen.
    std::string difference(const TerminalEmulator& terminal) const;

  private:
    std::vector<std::string> m_rows;
    CursorPosition m_cursor;
};

}  // namespace e2e::game
