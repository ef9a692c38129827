// What the game shows and what a player types, as the tests and the benchmark
// expect it: the prompts, the sample games that lead to each of them, and the
// screens of those games as literal blocks of rows from row 1 down.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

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

// The short game: no instructions, the seed 42 (secret 918), a hit at the
// fourth attempt, and "ne", which ends the run after a win.
inline constexpr Reply short_game[] = {
    {"0", Prompt::seed},    {"42", Prompt::guess},  {"500", Prompt::guess},
    {"900", Prompt::guess}, {"920", Prompt::guess}, {"918", Prompt::replay_after_win},
    no_more_games,
};

// The lost game: fifteen misses of 918, all different, so that every attempt
// changes the screen and the last ones scroll it; then "ne".
inline constexpr Reply lost_game[] = {
    {"0", Prompt::seed},
    {"42", Prompt::guess},
    {"1", Prompt::guess},
    {"500", Prompt::guess},
    {"854", Prompt::guess},
    {"855", Prompt::guess},
    {"886", Prompt::guess},
    {"887", Prompt::guess},
    {"902", Prompt::guess},
    {"903", Prompt::guess},
    {"910", Prompt::guess},
    {"911", Prompt::guess},
    {"914", Prompt::guess},
    {"915", Prompt::guess},
    {"916", Prompt::guess},
    {"920", Prompt::guess},
    {"917", Prompt::replay_after_loss},
    no_more_games,
};

// The replies of a sample game from the start of a run up to `prompt`.
std::span<const Reply> replies_up_to(Prompt prompt);

// What the game takes at `prompt` and goes on from: a guess misses, a replay
// answer plays on.
Reply going_on_from(Prompt prompt);

// The first screen of every run, the cursor behind its "? " at row 4, column 3.
inline constexpr std::string_view title_screen =
    "Blikotary - hadani cisel\n"
    "\n"
    "Chces instrukce (1=ano,0=ne)?\n"
    "? ";

// The first row of the instructions, which "1" at the title asks for.
inline constexpr std::string_view instructions_start = "Na zacatku si vymyslim";

// The short game's two screens, each as it stands before the screen is
// cleared: the title once the seed is typed, then the game once "ne" is.
inline constexpr std::string_view short_game_title_screen = R"(
Blikotary - hadani cisel

Chces instrukce (1=ano,0=ne)?
? 0



Random Number Seed? 42)";

inline constexpr std::string_view short_game_screen = R"(
O.K. myslim si cislo.Muzes zacit hadat.

Tvuj odhad = ? 500
*

Tvuj odhad = ? 900
***

Tvuj odhad = ? 920
******

Tvuj odhad = ? 918
**************************************************!!!
Uhadl jsi ho na  4  pokusu!! Pojd si zahrat znovu ...
Chces (Ano,Ne) ? ne)";

// The lost game's screen once "ne" is typed: scrolled, so that it begins
// with the attempt at 910.
inline constexpr std::string_view lost_game_last_rows = R"(

Tvuj odhad = ? 910
****

Tvuj odhad = ? 911
*****

Tvuj odhad = ? 914
*****

Tvuj odhad = ? 915
******

Tvuj odhad = ? 916
******

Tvuj odhad = ? 920
******

Tvuj odhad = ? 917
*******

Sorry , to uz bylo  15  pokusu.Myslel jsem si cislo  918
Chces znovu (Ano,Ne)? ne)";

// What a window too small for a console `width` wide shows instead.
std::string window_notice(int width);

}  // namespace e2e
