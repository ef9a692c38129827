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

}  // namespace e2e::faults
