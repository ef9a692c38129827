// Screen: the cells, the cursor and the print rules. Every decision about where a
// byte goes is taken from the model's own cursor, never from the display.
#include "console/screen.h"

#include <algorithm>

namespace console {

namespace {

// The bytes below 32 that act instead of being shown.
enum Control : std::uint8_t {
    beep = 7,
    tab = 9,
    line_feed = 10,
    home = 11,
    form_feed = 12,
    carriage_return = 13,
    cursor_right = 28,
    cursor_left = 29,
    cursor_up = 30,
    cursor_down = 31,
};

constexpr int tab_width = 8;

}  // namespace

Screen::Screen(int width)
    : m_width(width), m_characters(static_cast<std::size_t>(rows * width), blank) {}

std::string Screen::row_text(int row) const {
    const std::span<const std::uint8_t> characters = row_characters(row);
    return {characters.begin(), characters.end()};
}

void Screen::print_item(std::string_view text) {
    apply_fit_rule(text.size());
    write_text(text);
}

// An item whose last byte would land beyond column W starts on a new row.
void Screen::apply_fit_rule(std::size_t length) {
    const auto columns_used = static_cast<std::size_t>(m_cursor.column - 1);
    if (columns_used + length > static_cast<std::size_t>(m_width)) {
        end_line();
    }
}

void Screen::end_line() {
    write_char(carriage_return);
}

void Screen::clear_screen() {
    blank_rows(1, rows);
    m_cursor = {1, 1};
}

void Screen::write_text(std::string_view bytes) {
    for (const char byte : bytes) {
        write_char(static_cast<std::uint8_t>(byte));
    }
}

void Screen::write_char(std::uint8_t byte) {
    switch (byte) {
        case beep:
            ++m_beep_count;
            break;
        case tab:
            // One to eight blanks up to the next stop at column 8k+1, each
            // written like a letter, so a tab at the row's end wraps.
            do {
                put_visible(blank);
            } while ((m_cursor.column - 1) % tab_width != 0);
            break;
        case line_feed:
        case carriage_return:
            new_line();
            break;
        case home:
            m_cursor = {1, 1};
            break;
        case form_feed:
            clear_screen();
            break;
        case cursor_right:
            if (m_cursor.column < m_width) {
                ++m_cursor.column;
            } else if (m_cursor.row < window_rows) {
                m_cursor = {m_cursor.row + 1, 1};
            }
            break;
        case cursor_left:
            if (m_cursor.column > 1) {
                --m_cursor.column;
            } else if (m_cursor.row > 1) {
                m_cursor = {m_cursor.row - 1, m_width};
            }
            break;
        case cursor_up:
            if (m_cursor.row > 1) {
                --m_cursor.row;
            }
            break;
        case cursor_down:
            if (m_cursor.row < window_rows) {
                ++m_cursor.row;
            }
            break;
        default:
            put_visible(byte);
            break;
    }
}

void Screen::put_visible(std::uint8_t byte) {
    m_characters[index(m_cursor.row, m_cursor.column)] = byte;
    mark_changed(m_cursor.row, m_cursor.row);
    if (m_cursor.column == m_width) {
        new_line();
    } else {
        ++m_cursor.column;
    }
}

void Screen::new_line() {
    m_cursor.column = 1;
    if (m_cursor.row < window_rows) {
        ++m_cursor.row;
    } else {
        // Also a cursor on row 25, which only the state at start can give.
        scroll_window();
        m_cursor.row = window_rows;
    }
}

void Screen::scroll_window() {
    const auto row_cells = static_cast<std::ptrdiff_t>(m_width);
    std::copy(m_characters.begin() + row_cells, m_characters.begin() + window_rows * row_cells,
              m_characters.begin());
    blank_rows(window_rows, window_rows);
    mark_changed(1, window_rows);
    ++m_scroll_count;
}

void Screen::blank_rows(int first, int last) {
    const auto begin = static_cast<std::ptrdiff_t>(index(first, 1));
    const auto end = static_cast<std::ptrdiff_t>(index(last + 1, 1));
    std::fill(m_characters.begin() + begin, m_characters.begin() + end, blank);
    mark_changed(first, last);
}

void Screen::mark_changed(int first_row, int last_row) {
    ++m_change_count;
    std::fill(m_row_changed_at.begin() + (first_row - 1), m_row_changed_at.begin() + last_row,
              m_change_count);
}

}  // namespace console
