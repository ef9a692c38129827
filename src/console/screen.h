// Screen: the console's 25 rows of W cells and its cursor, and the writes
// through which output becomes visible; a pure model. Rows and columns count from 1 at the
// top left; rows 1 to 24 are the output window, row 25 lies outside it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace console {

struct Position {
    int row = 1;
    int column = 1;
    friend constexpr bool operator==(Position, Position) = default;
};

enum class CursorVisibility { hidden, shown };

// What a display shows for a cell's byte: only printable ASCII as it is, so
// screen content can never become a control of the display.
constexpr char displayed_glyph(std::uint8_t byte) {
    return byte >= 32 && byte <= 126 ? static_cast<char>(byte) : '?';
}

class Screen {
  public:
    static constexpr int rows = 25;
    static constexpr int window_rows = 24;
    static constexpr std::uint8_t blank = ' ';

    // The width is 80, or 40 on a display that shows 40 columns at start.
    explicit Screen(int width);

    // A print item's text: the fit rule, then the text.
    void print_item(std::string_view text);
    void end_line();
    void clear_screen();
    // Control bytes act, every other byte is shown; no fit rule.
    void write_text(std::string_view bytes);
    void write_char(std::uint8_t byte);

    int width() const { return m_width; }
    Position cursor() const { return m_cursor; }
    std::uint8_t character(int row, int column) const { return m_characters[index(row, column)]; }
    // One row's characters, column 1 first.
    std::span<const std::uint8_t> row_characters(int row) const {
        return {m_characters.data() + index(row, 1), static_cast<std::size_t>(m_width)};
    }
    // One row's characters as text, for transcripts and tests.
    std::string row_text(int row) const;

    // The display's cursor: hidden while the program runs, shown while a line
    // is typed.
    CursorVisibility cursor_visibility() const { return m_cursor_visibility; }
    void set_cursor_visibility(CursorVisibility visibility) { m_cursor_visibility = visibility; }

    // Counters that only grow, so that a renderer can tell what happened since
    // it last looked without the screen keeping track of who looks.
    std::uint64_t scroll_count() const { return m_scroll_count; }
    std::uint64_t beep_count() const { return m_beep_count; }
    // Grows at every change of a cell; a row's stamp is the count its last
    // change left, so the rows changed since a look are those stamped later.
    std::uint64_t change_count() const { return m_change_count; }
    std::uint64_t row_changed_at(int row) const {
        return m_row_changed_at[static_cast<std::size_t>(row - 1)];
    }

  private:
    std::size_t index(int row, int column) const {
        return static_cast<std::size_t>((row - 1) * m_width + (column - 1));
    }
    void apply_fit_rule(std::size_t length);
    void put_visible(std::uint8_t byte);
    void new_line();
    void scroll_window();
    void blank_rows(int first, int last);
    void mark_changed(int first_row, int last_row);

    int m_width;
    std::vector<std::uint8_t> m_characters;
    std::uint64_t m_change_count = 0;
    std::array<std::uint64_t, rows> m_row_changed_at{};
    Position m_cursor;
    CursorVisibility m_cursor_visibility = CursorVisibility::hidden;
    std::uint64_t m_scroll_count = 0;
    std::uint64_t m_beep_count = 0;
};

}  // namespace console
