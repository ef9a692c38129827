// TerminalEmulator: an independent terminal (libvterm) that the bytes a program
// writes are fed into, so tests look at what a user would see: the text of
// each row, the cursor and its visibility, not the bytes themselves.
#pragma once

#include <string>
#include <string_view>

#include "games/reader/cursor_position.h"

struct VTerm;
struct VTermScreen;

namespace e2e {

using games::CursorPosition;

// What libvterm reports through its callbacks.
struct EmulatorEvents {
    bool cursor_visible = true;
    bool alternate_screen_used = false;
    int bells = 0;
    // Control characters and sequences libvterm has no meaning for.
    int unknown_sequences = 0;
    std::string replies;
};

class TerminalEmulator {
  public:
    TerminalEmulator(int rows, int columns);
    ~TerminalEmulator();
    TerminalEmulator(const TerminalEmulator&) = delete;
    TerminalEmulator& operator=(const TerminalEmulator&) = delete;

    void feed(std::string_view bytes);
    void resize(int rows, int columns);

    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    // One row, exactly columns() characters; an empty cell is a blank and a
    // character outside ASCII is '?'.
    std::string row_text(int row) const;
    // Whether some row holds `text`.
    bool shows_text(std::string_view text) const;
    // Every row, one per line, for failure messages.
    std::string dump() const;
    CursorPosition cursor() const;
    bool cursor_visible() const { return m_events.cursor_visible; }
    // Whether the cursor is shown right after `text`, which is all its row
    // holds: how a line editor waits behind its prompt and what was typed.
    bool cursor_waits_after(std::string_view text) const;
    bool alternate_screen_used() const { return m_events.alternate_screen_used; }
    int bells() const { return m_events.bells; }
    int unknown_sequences() const { return m_events.unknown_sequences; }
    // What the terminal would answer the program (replies to queries).
    std::string take_replies();

    // Whether autowrap is on: writes into the last column of row 1 and one
    // more character, so only for the end of a test.
    bool probe_autowrap();

  private:
    VTerm* m_vterm;
    VTermScreen* m_screen;
    int m_rows;
    int m_columns;
    EmulatorEvents m_events;
};

}  // namespace e2e
