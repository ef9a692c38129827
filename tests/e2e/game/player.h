// What a player does with the real game on a pseudo-terminal: start it, wait
// for a prompt, type an answer once the prompt shows, and find the terminal
// as it was after the end. Every wait has the harness's generous timeout.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string_view>

#include "e2e/game/expected_screen.h"
#include "e2e/pty_session.h"

namespace e2e::game {

// blikotary in an xterm window of that size.
PtyOptions game_options(int rows = 25, int columns = 80);

// The first screen of every run, the cursor behind its "? " at row 4,
// column 3; what is typed there follows it.
inline constexpr std::string_view title_screen =
    "Blikotary - hadani cisel\n"
    "\n"
    "Chces instrukce (1=ano,0=ne)?\n"
    "? ";

// Waits until the terminal shows `expected`; a failure shows the difference
// and the whole screen.
::testing::AssertionResult shows(PtySession& session, const ExpectedScreen& expected);

// Waits until the game waits for a line right after `prompt`: the cursor is
// shown behind it, on a row that holds nothing else.
::testing::AssertionResult waits_after(PtySession& session, std::string_view prompt);

// Once `prompt` shows, types `line`, waits for its echo, then types Enter.
::testing::AssertionResult answer(PtySession& session, std::string_view prompt,
                                  std::string_view line);

struct Answer {
    std::string_view prompt;
    std::string_view line;
};
// The short game: no instructions, the seed 42 (secret 918), a hit at the
// fourth attempt, and "ne", which ends the run after a win.
inline constexpr Answer short_game[] = {
    {"? ", "0"},
    {"Random Number Seed? ", "42"},
    {"Tvuj odhad = ? ", "500"},
    {"Tvuj odhad = ? ", "900"},
    {"Tvuj odhad = ? ", "920"},
    {"Tvuj odhad = ? ", "918"},
    {"Chces (Ano,Ne) ? ", "ne"},
};
// Answers each prompt in turn.
::testing::AssertionResult play(PtySession& session, std::span<const Answer> answers);

// Waits for the end of the run; a success when it exited with status 0.
::testing::AssertionResult ends_with_status_0(PtySession& session);

// The terminal as the player had it: the same settings, the cursor shown,
// autowrap on, and never the alternate screen. Probes autowrap by writing
// into the emulator, so it comes after every look at the screen.
::testing::AssertionResult terminal_given_back(PtySession& session);

}  // namespace e2e::game
