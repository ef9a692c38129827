// A cursor position on the console's grid, counted from 1 at the top left:
// what the expected games write as R,C and what a terminal reports.
#pragma once

namespace games {

struct CursorPosition {
    int row = 1;
    int column = 1;
    friend constexpr bool operator==(CursorPosition, CursorPosition) = default;
};

}  // namespace games
