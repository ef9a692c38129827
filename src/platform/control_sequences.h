// The terminal control sequences this program writes: a fixed ECMA-48 / xterm
// subset that every terminal in use understands. Nothing else is ever sent:
// no alternate screen, no erase of the scrollback, no input protocols.
#pragma once

#include <string>
#include <string_view>

namespace platform {

struct Ecma48 {
    static constexpr std::string_view reset_attributes = "\x1b[m";
    static constexpr std::string_view hide_cursor = "\x1b[?25l";
    static constexpr std::string_view show_cursor = "\x1b[?25h";
    static constexpr std::string_view autowrap_off = "\x1b[?7l";
    static constexpr std::string_view autowrap_on = "\x1b[?7h";
    static constexpr std::string_view erase_display = "\x1b[2J";
    static constexpr std::string_view erase_line_tail = "\x1b[K";
    // Rows 1 to 24 scroll; row 25 stays put. Setting it homes the cursor.
    static constexpr std::string_view window_scroll_region = "\x1b[1;24r";
    static constexpr std::string_view reset_scroll_region = "\x1b[r";
    static constexpr char carriage_return = '\r';
    static constexpr char line_feed = '\n';
    static constexpr char backspace = '\b';
    static constexpr char bell = '\a';
};

// The final byte of each relative cursor move.
enum class Direction : char { up = 'A', down = 'B', right = 'C', left = 'D' };

// The cursor to an absolute row and column, counted from 1; a parameter of 1
// is left out.
inline void append_cursor_position(std::string& out, int row, int column) {
    out += "\x1b[";
    if (row != 1 || column != 1) {
        out += std::to_string(row);
    }
    if (column != 1) {
        out += ';';
        out += std::to_string(column);
    }
    out += 'H';
}

// The cursor `count` cells in one direction; a count of 1 is left out.
inline void append_cursor_step(std::string& out, Direction direction, int count) {
    out += "\x1b[";
    if (count != 1) {
        out += std::to_string(count);
    }
    out += static_cast<char>(direction);
}

}  // namespace platform
