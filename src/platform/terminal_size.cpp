// The size rules: the screen needs W columns and 24 rows; row 25 is drawn only
// where there is room for it.
#include "platform/terminal_size.h"

#include <algorithm>

#include "console/screen.h"

namespace platform {

namespace {
constexpr int wide = 80;
constexpr int narrow = 40;
}  // namespace

int screen_width_for(int columns) {
    return columns >= wide ? wide : narrow;
}

bool shows_screen(TerminalSize size, int width) {
    return size.columns >= width && size.rows >= console::Screen::window_rows;
}

int drawn_rows(TerminalSize size) {
    return std::min(size.rows, console::Screen::rows);
}

}  // namespace platform
