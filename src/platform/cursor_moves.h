// The cheapest bytes that take the terminal's cursor from where it is known to
// be to where it must go: CR, LF, BS, the relative moves, rewriting cells the
// terminal already shows, or the absolute move when nothing else is known.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/screen.h"

namespace platform {

// Appends the move from `from` (nothing when the cursor's place is unknown) to
// `to`. `target_row` is what the terminal shows in the target row, column 1
// first, so that moving right may rewrite those cells; empty when unknown.
// Relative moves stay inside the output window, where a line feed below the
// bottom row can never scroll and none leaves the scroll region.
void append_cursor_move(std::string& out, std::optional<console::Position> from,
                        console::Position to, std::string_view target_row);

}  // namespace platform
