// Raw mode: no line editing, echo, flow control or input translation, so Ctrl-C,
// Ctrl-Z, Ctrl-S and Ctrl-Q arrive as the codes 3, 26, 19 and 17; ISIG stays on
// for the Break key alone, and NOFLSH keeps a break from dropping typed keys
// before the program decides to.
#include "platform/raw_mode.h"

#include <unistd.h>

namespace platform {

termios raw_mode_from(const termios& saved) {
    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
    raw.c_lflag |= ISIG | NOFLSH;
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    const cc_t disabled = _POSIX_VDISABLE;
    raw.c_cc[VINTR] = break_character;
    raw.c_cc[VQUIT] = disabled;
    raw.c_cc[VSUSP] = disabled;
    raw.c_cc[VLNEXT] = disabled;
#ifdef VDSUSP
    raw.c_cc[VDSUSP] = disabled;
#endif
    // Reads never block: poll() says when a byte is there.
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    return raw;
}

}  // namespace platform
