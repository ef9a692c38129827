// The real game on a pseudo-terminal, as a player meets it: start it, wait
// for a prompt or a screen, answer, and see the run end. Every wait has the
// harness's generous timeout, or the one given.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/harness/expected_screen.h"
#include "e2e/harness/game_texts.h"
#include "e2e/harness/pty_session.h"

namespace e2e {

using games::ExpectedGames;
using games::GameRun;
using games::Step;
using games::StepKind;

// blikotary in an xterm window of that size.
PtyOptions game_options(int rows = 25, int columns = 80);

// The command that runs the game through the fault launcher with its
// `changes`, e.g. "stdout=full" or "hangup=ignored".
std::vector<std::string> launched_game(const std::vector<std::string>& changes);

// Waits until the terminal shows `expected`; a failure shows the difference
// and the whole screen.
::testing::AssertionResult shows(PtySession& session, const ExpectedScreen& expected);

// Waits until the game waits for a line right after `text`: the cursor shown
// behind it, on a row that holds nothing else.
::testing::AssertionResult waits_after(PtySession& session, std::string_view text,
                                       std::chrono::milliseconds timeout = default_timeout);
::testing::AssertionResult waits_at(PtySession& session, Prompt prompt,
                                    std::chrono::milliseconds timeout = default_timeout);

// Types the reply's line and Enter, then waits until the game waits at the
// next prompt. The output must grow first, so the prompt just answered never
// counts as the next one, even when both look the same. A reply that ends
// the run is only typed.
::testing::AssertionResult answer(PtySession& session, Reply reply,
                                  std::chrono::milliseconds timeout = default_timeout);

// Answers each in turn, from where the game waits now.
::testing::AssertionResult play(PtySession& session, std::span<const Reply> replies,
                                std::chrono::milliseconds timeout = default_timeout);

// From the start of a fresh run to `prompt`, along a sample game.
::testing::AssertionResult reach(PtySession& session, Prompt prompt,
                                 std::chrono::milliseconds timeout = default_timeout);

// The game's processes among `root` and its descendants: the one its parent
// started, its guardian, and the game, its child; a game without a guardian
// is both. Zeros while there is none.
struct GameProcesses {
    pid_t guardian = 0;
    pid_t game = 0;
};
GameProcesses game_processes_under(pid_t root);
// Whether the process runs the game's program: a guardian or a game.
bool runs_the_game(pid_t process);
// How many of `root` and its descendants run `program`, a copy of the game
// installed for a server's players.
long games_in_tree(pid_t root, const std::string& program);
// The game itself, of the guardian the session started.
pid_t game_process(const PtySession& session);

// Waits for the end of the run; a success when it exited with status 0.
::testing::AssertionResult ends_with_status_0(PtySession& session,
                                              std::chrono::milliseconds timeout = default_timeout);

// Plays the expected game `run` from the start of the session, its keys in
// the terminal encodings of `variant`; a run that ends must end with status 0
// and give the terminal back.
::testing::AssertionResult plays(PtySession& session, const GameRun& run, std::size_t variant = 0);

}  // namespace e2e
