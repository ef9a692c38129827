// The terminal's foreground process group. The game holds one of its own for
// its run, so that the Break key's signal reaches the game alone and not the
// program that started it (make, a script) nor its guardian; the group it
// found in the foreground gets the terminal back on every way out.
#pragma once

#include <sys/types.h>

#include <optional>

namespace platform {

// In the foreground of `tty_fd` and in a group shared with its parent, the
// caller leads a new group and gives it the foreground. Returns the group
// that had the foreground, to give it back to; nothing when nothing changed
// (it already leads a group, or it is in the background).
std::optional<pid_t> take_foreground(int tty_fd);

// Hands the foreground to `group`, as a shell does for a job, also from the
// background.
void give_foreground_to(int tty_fd, pid_t group);

}  // namespace platform
