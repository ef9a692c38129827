// Raw mode: no line editing, echo, flow control, input translation or signals
// from the keyboard, so Ctrl-C, Ctrl-Z, Ctrl-S, Ctrl-Q and Ctrl-\ arrive as the
// codes 3, 26, 19, 17 and 28, and a program that shares the process group
// (make, a script) never gets a signal from them. A read waits for one byte:
// the program's own descriptor never blocks, and a parent that reads the
// terminal in the moment before the settings are given back waits for its
// key rather than finding an end of file.
#include "platform/raw_mode.h"

namespace platform {

termios raw_mode_from(const termios& saved) {
    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN | ISIG);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

}  // namespace platform
