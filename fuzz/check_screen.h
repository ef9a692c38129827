// What every screen must look like, whatever was typed or printed: printable
// bytes in the normal attribute in every cell, the cursor inside the output
// window, and row 25, which only a screen clear writes, blank.
#pragma once

#include <cstdint>

#include "check_invariant.h"
#include "console/screen.h"

namespace fuzz {

inline void check_cursor(const console::Screen& screen) {
    const console::Position cursor = screen.cursor();
    check_invariant(cursor.row >= 1 && cursor.row <= console::Screen::window_rows,
                    "the cursor stays in rows 1-24");
    check_invariant(cursor.column >= 1 && cursor.column <= screen.width(),
                    "the cursor stays in columns 1-W");
}

inline void check_screen(const console::Screen& screen) {
    using console::Screen;
    check_cursor(screen);
    for (int row = 1; row <= Screen::rows; ++row) {
        for (int column = 1; column <= screen.width(); ++column) {
            const std::uint8_t byte = screen.character(row, column);
            check_invariant(byte >= 32 && byte <= 126, "every cell holds a byte 32-126");
            check_invariant(row < Screen::rows || byte == Screen::blank, "row 25 stays blank");
        }
    }
}

}  // namespace fuzz
