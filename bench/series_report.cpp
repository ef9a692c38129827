// The series' figures game by game, from the lines of each game in its runs;
// flat is judged by a slope that one slow game does not tilt.
#include "series_report.h"

#include <cstdio>
#include <string>

#include "statistics.h"

namespace bench {

namespace {

// Per-game figures of the series, game by game, each the median over the runs.
// The response time sums, over the game's keys, the time from a key written
// to its answer shown: the program's share of the game's wall time.
struct GameSeries {
    std::vector<double> bytes;
    std::vector<double> milliseconds;
    std::vector<double> resident_kb;
    std::vector<double> cpu_us;
};

GameSeries game_series(const Runs& runs, int games) {
    GameSeries series;
    for (int game = 0; game < games; ++game) {
        const std::size_t first = 1 + static_cast<std::size_t>(game) * lines_per_repeated_game;
        const std::size_t last = first + lines_per_repeated_game - 1;
        std::vector<double> bytes, times, resident, cpu;
        for (const RunFigures& run : runs) {
            double game_bytes = 0;
            for (std::size_t index = first; index <= last; ++index) {
                game_bytes += static_cast<double>(run.lines[index].line_bytes);
            }
            bytes.push_back(game_bytes);
            double response = 0;
            for (std::size_t index = first; index <= last; ++index) {
                response += run.lines[index].echoes_ms + run.lines[index].end_key_ms;
            }
            times.push_back(response);
            resident.push_back(static_cast<double>(run.lines[last].resident_kb));
            cpu.push_back(
                static_cast<double>(run.lines[last].cpu_ns - run.lines[first - 1].cpu_ns) / 1000);
        }
        series.bytes.push_back(median(bytes));
        series.milliseconds.push_back(median(times));
        series.resident_kb.push_back(median(resident));
        series.cpu_us.push_back(median(cpu));
    }
    return series;
}

// Game 1 clears the title screen, the others the screen of a won game, so
// the slope is taken from game 2 on.
std::vector<double> from_game_two(const std::vector<double>& values) {
    return {values.begin() + 1, values.end()};
}

void print_series_row(const char* label, const std::vector<double>& values, int decimals) {
    std::printf("  %-26s %10.*f %10.*f %10.*f %12.4f\n", label, decimals, values.front(), decimals,
                values[values.size() / 2 - 1], decimals, values.back(),
                slope(from_game_two(values)));
}

// How much the slope makes a figure grow from the second game to the last.
double growth(const std::vector<double>& values) {
    const std::vector<double> steady = from_game_two(values);
    return slope(steady) * static_cast<double>(steady.size() - 1);
}

void check_flat(Budgets& budgets, BudgetName name, const char* unit,
                const std::vector<double>& values, double per_game) {
    const double grows = growth(values);
    char text[160];
    std::snprintf(text, sizeof text, "slope %.4f %s/game, %.4f over games 2..%zu",
                  slope(from_game_two(values)), unit, grows, values.size());
    budgets.check(name, "the series", text,
                  [&](double limit) { return grows <= limit * per_game; });
}

}  // namespace

void report_series(Budgets& budgets, const Runs& runs, int games) {
    const GameSeries series = game_series(runs, games);
    std::printf("\n%d games in a row (seed 42, guess 918, \"ano\"), median of %zu runs\n", games,
                runs.size());
    std::printf("  %-26s %10s %10s %10s %12s\n", "per game", "game 1", "game 10", "game 20",
                "slope 2..20");
    print_series_row("bytes", series.bytes, 0);
    print_series_row("response time (ms)", series.milliseconds, 3);
    print_series_row("CPU time (us)", series.cpu_us, 1);
    print_series_row("RSS after the game (kB)", series.resident_kb, 0);
    // Bytes and time are held against a game's own, memory against a kB.
    check_flat(budgets, BudgetName::flat_bytes, "bytes", series.bytes, median(series.bytes));
    check_flat(budgets, BudgetName::flat_time, "ms", series.milliseconds,
               median(series.milliseconds));
    check_flat(budgets, BudgetName::flat_memory, "kB", series.resident_kb, 1);
}

}  // namespace bench
