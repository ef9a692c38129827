// TerminalMirror: what a terminal of 25 rows by 80 columns shows after the
// bytes a program wrote, so the benchmark can tell when a prompt or an echo is
// on the screen however the program chose to draw it. It knows the control
// subset the game and the floor use and counts everything else as unknown.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace bench {

class TerminalMirror {
  public:
    static constexpr int rows = 25;
    static constexpr int columns = 80;

    TerminalMirror();

    void feed(std::string_view bytes);

    // The cursor's row from column 1 up to the cursor.
    std::string_view text_before_cursor() const;
    // One row without its trailing blanks; rows count from 1.
    std::string_view row_text(int row) const;
    int cursor_row() const { return m_row + 1; }
    bool cursor_visible() const { return m_cursor_visible; }
    // Lines scrolled out of the scroll region since the start.
    std::size_t scrolls() const { return m_scrolls; }
    // Sequences or control bytes the mirror does not model.
    std::size_t unknown_sequences() const { return m_unknown; }

  private:
    enum class State { ground, escape, control_sequence };

    void ground(char byte);
    void escape(char byte);
    void control_sequence(char byte);
    void execute(char final_byte);
    void execute_private(char final_byte);
    int parameter(std::size_t index, int fallback) const;
    void put(char glyph);
    void line_feed();
    void scroll_up();
    void move_to(int row, int column);
    void erase_display(int mode);
    void erase_line(int mode);
    void blank(int row, int first_column, int last_column);
    char& cell(int row, int column) {
        return m_cells[static_cast<std::size_t>(row * columns + column)];
    }

    std::array<char, rows * columns> m_cells{};
    // Zero-based; the cursor may stand on the last column with a wrap pending.
    int m_row = 0;
    int m_column = 0;
    bool m_wrap_pending = false;
    int m_top = 0;
    int m_bottom = rows - 1;
    bool m_autowrap = true;
    bool m_cursor_visible = true;
    State m_state = State::ground;
    std::string m_parameters;
    std::size_t m_scrolls = 0;
    std::size_t m_unknown = 0;
};

}  // namespace bench
