// The terminal settings of the run, made from the ones found at start: bytes
// arrive one by one and unchanged, the terminal raises no signal of its own
// (Ctrl-\, the Break key, is a byte the program reads), and output bytes go
// out exactly as the renderer wrote them.
#pragma once

#include <termios.h>

namespace platform {

// The byte of the Break key.
inline constexpr unsigned char break_character = 0x1c;  // Ctrl-backslash

termios raw_mode_from(const termios& saved);

}  // namespace platform
