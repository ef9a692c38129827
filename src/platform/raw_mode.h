// The terminal settings of the run, made from the ones found at start: bytes
// arrive one by one and unchanged, only Ctrl-\ still raises a signal (the
// Break key), and output bytes go out exactly as the renderer wrote them.
#pragma once

#include <termios.h>

namespace platform {

// The byte that raises the interrupt signal, which is the Break key.
inline constexpr unsigned char break_character = 0x1c;  // Ctrl-backslash

termios raw_mode_from(const termios& saved);

}  // namespace platform
