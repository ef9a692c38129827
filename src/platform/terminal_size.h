// The terminal's size and what it means for the screen: the width W fixed at
// start, whether the window can show the screen, and how many rows it draws.
#pragma once

namespace platform {

struct TerminalSize {
    int rows = 24;
    int columns = 80;
    friend constexpr bool operator==(TerminalSize, TerminalSize) = default;
};

// What a size reported as zero (a pseudo-terminal nobody sized) is taken for.
inline constexpr TerminalSize assumed_size{24, 80};

// W from the columns at start: 80 when there are at least 80, else 40.
int screen_width_for(int columns);

// Whether a window of this size shows a screen W wide; else the notice shows.
bool shows_screen(TerminalSize size, int width);

// The rows of the screen drawn: 25, or 24 when the window has only 24.
int drawn_rows(TerminalSize size);

}  // namespace platform
