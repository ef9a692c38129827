// The guardian: the process the shell started stays where the shell put it,
// in the shell's process group, and runs the game as its child. It holds the
// terminal's restore and the foreground for whatever becomes of the game: it
// gives them back the moment the game ends or stops, and ends the way the
// game ended, as `script` and `sudo` do for their child.
#pragma once

#include "platform/console_restore.h"

namespace platform {

// Forks the game and returns in it; the calling process becomes its guardian
// and never returns. When no child can be started it returns at once, with
// nothing changed, and the game plays unguarded.
void start_guarded_game(int tty_fd, ConsoleRestore& restore);

// In the game, once the terminal is given back for good: the guardian lets
// its descriptor go at once, so the terminal is released as the game ends.
void release_guardian();

// In the game, at its end: a guardian stopped alone (SIGSTOP) where nobody
// would continue it goes on, to end with the game. Safe in a signal handler.
void continue_guardian();

}  // namespace platform
