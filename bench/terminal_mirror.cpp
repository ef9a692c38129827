// TerminalMirror: an ECMA-48 parser reduced to cursor position, erase, scroll
// region, autowrap and cursor visibility, with xterm's margins and wrap rules.
#include "terminal_mirror.h"

#include <algorithm>
#include <charconv>

namespace bench {

namespace {

constexpr char escape_byte = '\x1b';

// Digits, ';' and '?' lie below '@', so they are collected as parameters until a byte in this
// range ends the sequence.
bool is_final_byte(char byte) {
    return byte >= '@' && byte <= '~';
}

}  // namespace

TerminalMirror::TerminalMirror() {
    m_cells.fill(' ');
}

// The state and the collected parameters outlive the call, so a sequence may be split between two
// reads: "ESC[2" in one and "J" in the next still clears the screen.
void TerminalMirror::feed(std::string_view bytes) {
    for (const char byte : bytes) {
        switch (m_state) {
            case State::ground:
                ground(byte);
                break;
            case State::escape:
                escape(byte);
                break;
            case State::control_sequence:
                control_sequence(byte);
                break;
        }
    }
}

// With a wrap pending the cursor stands on the last glyph rather than after it: 80 glyphs leave
// m_column at 79, and the extra 1 makes the length 80. The view points into m_cells, so a later
// feed() can change what it shows.
std::string_view TerminalMirror::text_before_cursor() const {
    const auto length = static_cast<std::size_t>(m_column + (m_wrap_pending ? 1 : 0));
    return std::string_view(m_cells.data() + m_row * columns, length);
}

// The row must be 1 to 25, as nothing checks it here. A blank row gives an empty view.
std::string_view TerminalMirror::row_text(int row) const {
    std::string_view text(m_cells.data() + (row - 1) * columns, columns);
    const auto last = text.find_last_not_of(' ');
    return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

void TerminalMirror::ground(char byte) {
    switch (byte) {
        case escape_byte:
            m_state = State::escape;
            break;
        case '\r':
            m_column = 0;
            m_wrap_pending = false;
            break;
        case '\n':
            line_feed();
            break;
        case '\b':
            m_column = std::max(m_column - (m_wrap_pending ? 0 : 1), 0);
            m_wrap_pending = false;
            break;
        case '\a':
            break;
        default:
            if (byte >= ' ' && byte <= '~') {
                put(byte);
            } else {
                // Counted byte by byte, without moving the cursor: a two-byte UTF-8 character adds
                // 2.
                ++m_unknown;
            }
            break;
    }
}

void TerminalMirror::escape(char byte) {
    if (byte == '[') {
        m_parameters.clear();
        m_state = State::control_sequence;
        return;
    }
    ++m_unknown;
    m_state = State::ground;
}

void TerminalMirror::control_sequence(char byte) {
    if (!is_final_byte(byte)) {
        m_parameters.push_back(byte);
        return;
    }
    m_state = State::ground;
    if (!m_parameters.empty() && m_parameters.front() == '?') {
        m_parameters.erase(0, 1);
        execute_private(byte);
    } else {
        execute(byte);
    }
}

// Skips `index` semicolons, then reads the digits that follow. A missing, empty, zero or
// overflowing parameter gives the fallback: for "5;" index 0 gives 5 and index 1 the fallback.
int TerminalMirror::parameter(std::size_t index, int fallback) const {
    std::string_view rest = m_parameters;
    for (std::size_t skipped = 0; skipped < index; ++skipped) {
        const auto separator = rest.find(';');
        if (separator == std::string_view::npos) {
            return fallback;
        }
        rest.remove_prefix(separator + 1);
    }
    int value = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    return error != std::errc{} || value == 0 ? fallback : value;
}

void TerminalMirror::execute(char final_byte) {
    // Relative moves stop at the scroll margins when they start inside them.
    const int upper = m_row >= m_top ? m_top : 0;
    // With margins at rows 5 and 20, counted from 0, a move down by 30 stops at 20 from row 10,
    // but at 24 from row 22, which is already below the region.
    const int lower = m_row <= m_bottom ? m_bottom : rows - 1;
    switch (final_byte) {
        case 'H':
        case 'f':
            move_to(parameter(0, 1) - 1, parameter(1, 1) - 1);
            break;
        case 'A':
            move_to(std::max(m_row - parameter(0, 1), upper), m_column);
            break;
        case 'B':
            move_to(std::min(m_row + parameter(0, 1), lower), m_column);
            break;
        case 'C':
            move_to(m_row, m_column + parameter(0, 1));
            break;
        case 'D':
            move_to(m_row, m_column - parameter(0, 1));
            break;
        case 'J':
            // Mode 3 would erase the scrollback, which nothing here may do.
            if (parameter(0, 0) > 2) {
                ++m_unknown;
            } else {
                erase_display(parameter(0, 0));
            }
            break;
        case 'K':
            erase_line(parameter(0, 0));
            break;
        case 'r':
            m_top = parameter(0, 1) - 1;
            // Without parameters the region is the whole screen again, rows 0 to 24.
            m_bottom = std::min(parameter(1, rows), rows) - 1;
            move_to(0, 0);
            break;
        case 'm':
            // Cells hold characters without attributes, so this is accepted and not counted as
            // unknown.
            break;
        default:
            ++m_unknown;
            break;
    }
}

void TerminalMirror::execute_private(char final_byte) {
    const bool set = final_byte == 'h';
    if (final_byte != 'h' && final_byte != 'l') {
        ++m_unknown;
        return;
    }
    switch (parameter(0, 0)) {
        case 7:
            m_autowrap = set;
            break;
        case 25:
            m_cursor_visible = set;
            break;
        default:
            ++m_unknown;
            break;
    }
}

// The wrap is put off until another glyph comes: the 80th stays in column 79 and only the 81st
// moves to the next row, so a full bottom row does not scroll by itself. With autowrap off,
// further glyphs overwrite the last column.
void TerminalMirror::put(char glyph) {
    if (m_wrap_pending) {
        m_column = 0;
        line_feed();
    }
    cell(m_row, m_column) = glyph;
    if (m_column < columns - 1) {
        ++m_column;
    } else {
        m_wrap_pending = m_autowrap;
    }
}

// Only the bottom margin scrolls. Below the region the cursor moves down as far as the last row
// and then stays there.
void TerminalMirror::line_feed() {
    m_wrap_pending = false;
    if (m_row == m_bottom) {
        scroll_up();
    } else if (m_row < rows - 1) {
        ++m_row;
    }
}

void TerminalMirror::scroll_up() {
    const auto first = m_cells.begin() + m_top * columns;
    // The ranges overlap, which std::copy allows because the destination begins before the source.
    // The top row of the region is lost, and rows outside it stay as they are.
    std::copy(first + columns, m_cells.begin() + (m_bottom + 1) * columns, first);
    blank(m_bottom, 0, columns - 1);
    ++m_scrolls;
}

void TerminalMirror::move_to(int row, int column) {
    m_row = std::clamp(row, 0, rows - 1);
    m_column = std::clamp(column, 0, columns - 1);
    m_wrap_pending = false;
}

void TerminalMirror::erase_display(int mode) {
    const int first_row = mode == 0 ? m_row + 1 : 0;
    const int last_row = mode == 1 ? m_row - 1 : rows - 1;
    for (int row = first_row; row <= last_row; ++row) {
        blank(row, 0, columns - 1);
    }
    // The loop left out the cursor's row, which is erased only in part: at row 10, mode 0 blanks
    // rows 11 to 24 above and the rest of row 10 here. Mode 2 has already blanked every row.
    if (mode != 2) {
        erase_line(mode);
    }
}

void TerminalMirror::erase_line(int mode) {
    switch (mode) {
        case 0:
            blank(m_row, m_column, columns - 1);
            break;
        case 1:
            blank(m_row, 0, m_column);
            break;
        default:
            blank(m_row, 0, columns - 1);
            break;
    }
}

// Both columns are included; a first column beyond the last blanks nothing.
void TerminalMirror::blank(int row, int first_column, int last_column) {
    for (int column = first_column; column <= last_column; ++column) {
        cell(row, column) = ' ';
    }
}

}  // namespace bench
