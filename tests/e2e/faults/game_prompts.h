// The game's prompts as a terminal shows them, and the answers that lead from
// the start of a run to each, so a fault can be injected exactly while the
// line editor waits at one of them.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "e2e/pty_session.h"

namespace e2e::faults {

enum class Prompt { instructions, seed, guess, replay_after_win, replay_after_loss };

inline constexpr std::array<Prompt, 5> every_prompt{Prompt::instructions, Prompt::seed,
                                                    Prompt::guess, Prompt::replay_after_win,
                                                    Prompt::replay_after_loss};

inline constexpr int attempts_per_game = 15;

// For test names and messages.
std::string_view name_of(Prompt prompt);
std::string prompt_test_name(const ::testing::TestParamInfo<Prompt>& info);
// For GoogleTest's messages about a failing row.
void PrintTo(Prompt prompt, std::ostream* out);

// Whether the line editor waits at `prompt` with nothing typed yet: the cursor
// is shown right after the prompt's text, which is all its row holds.
bool waits_at(const TerminalEmulator& screen, Prompt prompt);

// The prompt the line editor waits at, if it waits at one with an empty line.
std::optional<Prompt> waiting_prompt(const TerminalEmulator& screen);

// Types `line` and Enter, then waits until the game waits at `next`. The
// output must grow first, so the prompt just answered never counts as the
// next one, even when both look the same.
::testing::AssertionResult answer(PtySession& session, std::string_view line, Prompt next,
                                  std::chrono::milliseconds timeout = default_timeout);

// From the start of a fresh run to `prompt`: no instructions, the seed 42
// (secret 918), then a hit or fifteen misses for the replay questions.
::testing::AssertionResult reach(PtySession& session, Prompt prompt,
                                 std::chrono::milliseconds timeout = default_timeout);

// A line typed at a prompt and the prompt it leads to.
struct Reply {
    std::string_view line;
    Prompt next;
};

// What the game takes at `prompt` and goes on from, after reach(): a guess
// misses, a replay answer plays on.
Reply going_on_from(Prompt prompt);

}  // namespace e2e::faults
