// The scripts of the whole-run benchmark, with the prompts the game shows
// after each answer, and the short game's transcript for its byte floor.
#include "script.h"

#include <array>
#include <span>
#include <string_view>

namespace bench {

namespace {

constexpr std::string_view title_prompt = "? ";
constexpr std::string_view seed_prompt = "Random Number Seed? ";
constexpr std::string_view guess_prompt = "Tvuj odhad = ? ";
constexpr std::string_view win_prompt = "Chces (Ano,Ne) ? ";
constexpr std::string_view loss_prompt = "Chces znovu (Ano,Ne)? ";

// A guess that misses prints its rating line, a blank line and the next prompt.
constexpr int rows_after_a_miss = 3;
// The fifteenth miss: rating, blank line, the "Sorry" line, the replay question.
constexpr int rows_after_the_last_miss = 4;

Line answer(std::string_view typed, std::string_view next_prompt, int printed_rows = 0) {
    return {std::string(typed), enter_key, std::string(next_prompt), printed_rows};
}

Line last_answer(std::string_view typed, char end_key = enter_key) {
    return {std::string(typed), end_key, std::nullopt, 0};
}

Script game_script(std::string name, std::vector<Line> lines, std::size_t idle_before_line) {
    return {std::move(name), std::string(title_prompt), std::move(lines), idle_before_line};
}

// The lines of one screen, each but the last followed by CR LF.
std::size_t screen_text_floor(std::span<const std::string_view> screen) {
    constexpr std::size_t line_end = 2;
    std::size_t bytes = (screen.size() - 1) * line_end;
    for (const std::string_view line : screen) {
        bytes += line.size();
    }
    return bytes;
}

}  // namespace

Script floor_title_script() {
    return game_script("floor", {last_answer("0")}, 0);
}

Script title_script() {
    return game_script("(a) title, 0, Break", {last_answer("0", break_key)}, 0);
}

Script short_game_script() {
    return game_script("(b) short game, won at 4",
                       {
                           answer("0", seed_prompt),
                           answer("42", guess_prompt),
                           answer("500", guess_prompt),
                           answer("900", guess_prompt),
                           answer("920", guess_prompt),
                           answer("918", win_prompt),
                           last_answer("ne"),
                       },
                       2);
}

Script lost_game_script() {
    constexpr std::array<std::string_view, 15> misses{"500",  "750", "875", "940", "910",
                                                      "925",  "915", "921", "919", "1",
                                                      "1000", "0",   "999", "800", "917"};
    std::vector<Line> lines{answer("0", seed_prompt), answer("42", guess_prompt)};
    for (std::size_t index = 0; index + 1 < misses.size(); ++index) {
        lines.push_back(answer(misses[index], guess_prompt, rows_after_a_miss));
    }
    lines.push_back(answer(misses.back(), loss_prompt, rows_after_the_last_miss));
    // Idle at the replay question, with the screen scrolled.
    const std::size_t idle_before_line = lines.size();
    lines.push_back(last_answer("ne"));
    return game_script("(c) lost game, 15 misses", std::move(lines), idle_before_line);
}

Script repeated_games_script(int games) {
    std::vector<Line> lines{answer("0", seed_prompt)};
    for (int game = 0; game < games; ++game) {
        lines.push_back(answer("42", guess_prompt));
        lines.push_back(answer("918", win_prompt));
        lines.push_back(answer("ano", seed_prompt));
    }
    lines.push_back(last_answer("", break_key));
    return game_script("20 games in a row", std::move(lines), 1);
}

std::size_t short_game_text_floor() {
    // The two screens of the short game as they stand before each clear.
    constexpr std::array<std::string_view, 8> first_screen{
        "Blikotary - hadani cisel", "", "Chces instrukce (1=ano,0=ne)?", "? 0", "", "", "",
        "Random Number Seed? 42"};
    constexpr std::array<std::string_view, 15> second_screen{
        "O.K. myslim si cislo.Muzes zacit hadat.",
        "",
        "Tvuj odhad = ? 500",
        "*",
        "",
        "Tvuj odhad = ? 900",
        "***",
        "",
        "Tvuj odhad = ? 920",
        "******",
        "",
        "Tvuj odhad = ? 918",
        "**************************************************!!!",
        "Uhadl jsi ho na  4  pokusu!! Pojd si zahrat znovu ...",
        "Chces (Ano,Ne) ? ne"};
    constexpr std::size_t clear = std::string_view("\x1b[H\x1b[2J").size();
    constexpr std::size_t clears = 3;  // at the start, after the seed, after "ne"
    return screen_text_floor(first_screen) + screen_text_floor(second_screen) + clears * clear;
}

}  // namespace bench
