// Script: what the benchmark types into a program, line by line, and what it
// waits for after each line; and the scripts of the whole-run benchmark, made
// from the sample games of the end-to-end tests.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace bench {

inline constexpr char enter_key = '\r';
inline constexpr char break_key = '\x1c';  // Ctrl-\, the console's Break

struct Line {
    std::string typed;  // each character typed once the one before it shows
    char end_key = enter_key;
    // The prompt the program waits behind next, all its row holds up to the
    // cursor; none when the program ends after this line.
    std::optional<std::string> next_prompt;
    // Rows the program prints after the line: the rows that scroll in when
    // the line was typed on the bottom row. 0 when not of interest.
    int printed_rows = 0;
};

struct Script {
    std::string name;
    std::string description;
    std::string first_prompt;
    std::vector<Line> lines;
    // The program is left idle at the prompt of this line.
    std::size_t idle_before_line = 0;
    // Unless it idles there, the first key is typed this long after the
    // first prompt was shown.
    std::chrono::milliseconds first_key_after{0};
};

// The title answered with four zeros, then the Break key: the floor programs'
// whole work, and the game's part of it; the first key typed after the
// program has idled at the prompt.
Script title_script();
// The same, the first key typed 50 ms after the prompt was shown and nothing
// idle: the start, the first key and the Break, quickly.
Script start_script();
// The title, then the Break key at once: the start and the end alone, cheap
// enough to be run many times.
Script title_only_script();
// The short game: seed 42, secret 918, hit at the fourth attempt, then "ne".
Script short_game_script();
// The lost game: seed 42 and fifteen misses, so the last ones scroll, then "ne".
Script lost_game_script();
// Seed 42 and 918 won `games` times, each followed by "ano", then the Break
// key at the next seed prompt.
Script repeated_games_script(int games);
// Lines per game of repeated_games_script, after its first line.
inline constexpr std::size_t lines_per_repeated_game = 3;

// The least a program could write for the short game: the text of every
// printed line, 2 bytes per line end and "ESC[H ESC[2J" per screen clear.
std::size_t short_game_text_floor();

}  // namespace bench
