// Comparing what a terminal shows with the Screen model it should show: the
// model in the top-left corner, blanks around it, the cursor at the model's.
#pragma once

#include <string>
#include <string_view>

#include "console/screen.h"
#include "e2e/terminal_emulator.h"

namespace e2e {

// A model row as a terminal shows it: bytes outside printable ASCII appear
// as '?'.
std::string shown_row(const console::Screen& screen, int row);

enum class CursorCheck { position_and_visibility, position_only };

// Every difference, one per line; empty when the terminal shows the model.
std::string screen_difference(const console::Screen& model, const TerminalEmulator& terminal,
                              CursorCheck cursor = CursorCheck::position_and_visibility);

// What a program's terminal output must never contain, one finding per line:
// control bytes other than ESC, CR, LF, BS and BEL, an ESC that starts no
// control sequence, bytes outside ASCII, and the sequences left out on
// purpose (alternate screen, erase of the scrollback, bracketed paste,
// keyboard protocols).
std::string output_violations(std::string_view bytes);

}  // namespace e2e
