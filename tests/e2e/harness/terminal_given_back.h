// What every way out of a run must leave behind: the terminal as it was found
// and nothing on it but what the game may write.
#pragma once

#include <gtest/gtest.h>

#include "e2e/harness/pty_session.h"

namespace e2e {

// The settings of before the start, the cursor shown, no scroll region left,
// autowrap on, never the alternate screen, no bell, and no byte or sequence
// in the output outside the game's own. It writes to the emulator to probe
// it, so it comes after every other look at the screen.
::testing::AssertionResult terminal_given_back(PtySession& session);

// Whether line feeds at the bottom row scroll the whole screen, as with no
// scroll region set; writes to the bottom rows of the emulator.
bool scroll_region_reset(TerminalEmulator& screen);

}  // namespace e2e
