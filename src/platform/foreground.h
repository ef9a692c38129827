// The terminal's foreground process group. The game holds one of its own for
// its run, so that the Break key's signal reaches the game alone and not the
// program that started it (make, a script); the group it found in the
// foreground gets the terminal back on every way out.
#pragma once

#include <sys/types.h>

#include <optional>

namespace platform {

// In the foreground of `tty_fd` and in a group shared with its parent, the
// caller leads a new group and gives it the foreground. Returns the group
// that had the foreground, to give it back to; nothing when nothing changed
// (a job-control shell gave the caller a group of its own, or it already
// leads one).
std::optional<pid_t> take_foreground(int tty_fd);

// Gives the foreground to `group` if the caller's group holds it. Safe in a
// signal handler.
void give_foreground_back(int tty_fd, pid_t group);

}  // namespace platform
