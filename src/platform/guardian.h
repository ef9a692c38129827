// The guardian: the process the shell started stays where the shell put it,
// in the shell's process group, and runs the game as its child in that group.
// It carries only the terminal's descriptor and the shared restore: it gives
// the terminal back the moment the game ends or stops, and ends the way the
// game ended, as `script` and `sudo` do for their child.
#pragma once

#include "platform/terminal_restore.h"

namespace platform {

// Forks the game and returns in it; the calling process becomes its guardian
// and never returns. When no child can be started it returns at once, with
// nothing changed, and the game plays unguarded. The game starts with the
// signals the guardian watches held back: each one sent meanwhile waits
// until let_signals_in(), once the game's handlers are in place.
void start_guardian(int tty_fd, TerminalRestore& restore);

// In the game: the signals held back since the fork come in, and from then
// on each signal as it is sent. Once; nothing happens in a game without a
// guardian.
void let_signals_in();

// In the game, once the terminal is given back for good: the guardian lets
// its descriptor go at once, so that nothing holds the terminal open once
// the game has ended.
void tell_guardian_given_back_for_good();

// In the game, at its end: a guardian stopped alone (SIGSTOP) where nobody
// would continue it goes on, to end with the game. Safe in a signal handler.
void continue_guardian();

}  // namespace platform
