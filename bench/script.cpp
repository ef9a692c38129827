// The scripts of the whole-run benchmark: the sample games' replies, each
// with the prompt the game shows after it, and the short game's screens for
// its byte floor, all from the expected games.
#include "script.h"

#include <span>
#include <string_view>

#include "e2e/harness/game_texts.h"
#include "games/reader/expected_games.h"

namespace bench {

namespace {

using e2e::Prompt;

// A guess that misses prints its rating line, a blank line and the next prompt.
constexpr int rows_after_a_miss = 3;
// The fifteenth miss: rating, blank line, the "Sorry" line, the replay question.
constexpr int rows_after_the_last_miss = 4;

Line answer(const e2e::Reply& reply, int printed_rows = 0) {
    std::optional<std::string> next;
    if (reply.next) {
        next = std::string(e2e::prompt_text(*reply.next));
    }
    return {std::string(reply.line), enter_key, next, printed_rows};
}

Line last_answer(std::string_view typed, char end_key) {
    return {std::string(typed), end_key, std::nullopt, 0};
}

Script game_script(std::string name, std::string description, std::vector<Line> lines,
                   std::size_t idle_before_line) {
    return {std::move(name), std::move(description),
            std::string(e2e::prompt_text(Prompt::instructions)), std::move(lines),
            idle_before_line};
}

// The rows of one expected screen, each but the last followed by CR LF.
std::size_t screen_text_floor(std::string_view screen) {
    constexpr std::size_t line_end = 2;
    const auto& rows = games::ExpectedGames::shared().rows(screen);
    std::size_t bytes = (rows.size() - 1) * line_end;
    for (const std::string& row : rows) {
        bytes += row.size();
    }
    return bytes;
}

const e2e::Reply& seed_42() {
    return e2e::short_game()[1];
}

const e2e::Reply& hit() {
    return e2e::short_game()[5];
}

}  // namespace

Script title_script() {
    return game_script("title", "the title, idle, 0000, Break", {last_answer("0000", break_key)},
                       0);
}

Script start_script() {
    // Idle before no line: the first key follows the prompt soon.
    Script start =
        game_script("start", "the title, 0000 at once, Break", {last_answer("0000", break_key)}, 1);
    start.first_key_after = std::chrono::milliseconds(50);
    return start;
}

Script title_only_script() {
    // Idle before no line, and the Break follows the title at once.
    return game_script("title only", "the title, Break", {last_answer("", break_key)}, 1);
}

Script short_game_script() {
    std::vector<Line> lines;
    for (const e2e::Reply& reply : e2e::short_game()) {
        lines.push_back(answer(reply));
    }
    return game_script("short game", "seed 42, won at the fourth attempt", std::move(lines), 2);
}

Script lost_game_script() {
    std::vector<Line> lines;
    for (const e2e::Reply& reply : e2e::lost_game()) {
        const bool miss = lines.size() >= 2 && reply.next;
        const int printed_rows = !miss                         ? 0
                                 : reply.next == Prompt::guess ? rows_after_a_miss
                                                               : rows_after_the_last_miss;
        lines.push_back(answer(reply, printed_rows));
    }
    // Idle at the replay question, with the screen scrolled.
    const std::size_t idle_before_line = lines.size() - 1;
    return game_script("lost game", "seed 42, fifteen misses", std::move(lines), idle_before_line);
}

Script repeated_games_script(int games) {
    std::vector<Line> lines{answer(e2e::going_on_from(Prompt::instructions))};
    for (int game = 0; game < games; ++game) {
        lines.push_back(answer(seed_42()));
        lines.push_back(answer(hit()));
        lines.push_back(answer(e2e::going_on_from(Prompt::replay_after_win)));
    }
    lines.push_back(last_answer("", break_key));
    return game_script("series", std::to_string(games) + " games in a row", std::move(lines), 1);
}

std::size_t short_game_text_floor() {
    constexpr std::size_t clear = std::string_view("\x1b[H\x1b[2J").size();
    constexpr std::size_t clears = 3;  // at the start, after the seed, after "ne"
    return screen_text_floor("title_and_seed") + screen_text_floor("short_game") + clears * clear;
}

}  // namespace bench
