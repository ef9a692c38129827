// Foreground: handing the terminal between process groups is what a shell
// does for each job; SIGTTOU is held back meanwhile, since the group that
// asks for the terminal is, for that moment, in its background.
#include "platform/foreground.h"

#include <signal.h>
#include <unistd.h>

namespace platform {

void give_foreground_to(int tty_fd, pid_t group) {
    sigset_t tty_output;
    sigemptyset(&tty_output);
    sigaddset(&tty_output, SIGTTOU);
    sigset_t before;
    sigprocmask(SIG_BLOCK, &tty_output, &before);
    tcsetpgrp(tty_fd, group);
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

std::optional<pid_t> take_foreground(int tty_fd) {
    const pid_t found = tcgetpgrp(tty_fd);
    const pid_t self = getpid();
    // In the background the terminal is not the game's to take.
    if (found != getpgrp() || getpgrp() == self || setpgid(0, 0) != 0) {
        return std::nullopt;
    }
    give_foreground_to(tty_fd, self);
    return found;
}

}  // namespace platform
