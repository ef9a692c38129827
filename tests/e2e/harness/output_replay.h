// Replaying what a program wrote, byte by byte, through a fresh terminal, to
// see the moments in between that the final screen no longer shows.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "e2e/harness/terminal_emulator.h"

namespace e2e {

using Moment = std::function<bool(const TerminalEmulator&)>;

// Whether the cursor showed at the first byte after which `moment` held, on
// a terminal of that size; nothing when it never held.
std::optional<bool> cursor_shown_when(std::string_view output, int rows, int columns,
                                      const Moment& moment);

}  // namespace e2e
