// What every way out of a run must leave behind: the terminal as it was found
// and nothing on it but what the program may write.
#pragma once

#include <gtest/gtest.h>

#include "e2e/pty_session.h"

namespace e2e::faults {

// The settings of before the start, the cursor shown, no scroll region left,
// autowrap on, no bell, and no byte or sequence in the output outside the
// program's own. It writes to the emulator to probe it, so only for the end
// of a test.
::testing::AssertionResult terminal_given_back(PtySession& session);

// Whether line feeds at the bottom row scroll the whole screen, as with no
// scroll region set; writes to the bottom rows of the emulator.
bool scroll_region_reset(TerminalEmulator& screen);

// Answers "ne" at the replay prompt after a win, which ends the game; under
// the job-control shell, which passes the job's status on, the run must end
// with status 0 and the terminal given back.
void expect_ne_ends_with_the_terminal_given_back(PtySession& session);

}  // namespace e2e::faults
