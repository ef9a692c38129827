// The prompts of the game, as the tests and the benchmark wait for them, and
// the way to each of them along the sample games of the expected games; what
// a window too small shows.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "e2e/harness/expected_screen.h"

namespace e2e {

enum class Prompt { instructions, seed, guess, replay_after_win, replay_after_loss };

inline constexpr std::array<Prompt, 5> every_prompt{Prompt::instructions, Prompt::seed,
                                                    Prompt::guess, Prompt::replay_after_win,
                                                    Prompt::replay_after_loss};

// The prompt's text: all its row holds up to the cursor when the game waits there.
std::string_view prompt_text(Prompt prompt);
// A name that is also a valid test name.
std::string_view name_of(Prompt prompt);

// A line typed, with Enter, and the prompt the game waits at next; nothing
// when the line ends the run.
struct Reply {
    std::string_view line;
    std::optional<Prompt> next;
};

// "ne" at a replay question ends the run.
inline constexpr Reply no_more_games{"ne", std::nullopt};

// The replies of the sample games of the expected games, each with the
// prompt that follows it: the short game (seed 42, secret 918, a hit at the
// fourth attempt, "ne") and the lost game (fifteen misses, "ne").
std::span<const Reply> short_game();
std::span<const Reply> lost_game();

// The replies of a sample game from the start of a run up to `prompt`.
std::span<const Reply> replies_up_to(Prompt prompt);

// What the game takes at `prompt` and goes on from: a guess misses, a replay
// answer plays on.
Reply going_on_from(Prompt prompt);

// The first screen of every run, the cursor behind its "? " at row 4, column 3.
ExpectedScreen title_screen();

// What a window too small for a console `width` wide shows instead.
std::string window_notice(int width);

}  // namespace e2e
