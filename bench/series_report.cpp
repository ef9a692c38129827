// The series' figures game by game, from the lines of each game in its runs;
// flat is judged by a slope that one slow game does not tilt, and a game's
// time by its ratio to a fresh run's game played just before it.
#include "series_report.h"

#include <cstdio>
#include <string>

#include "pair_ratios.h"
#include "statistics.h"

namespace bench {

namespace {

// A game's lines in a run of repeated_games_script, counted from 0, after the
// script's first line.
std::size_t first_line(int game) {
    return 1 + static_cast<std::size_t>(game) * lines_per_repeated_game;
}

// The time from each of the game's keys written to its answer shown: the
// program's share of the game's wall time.
double response_ms(const RunFigures& run, int game) {
    double response = 0;
    for (std::size_t index = first_line(game); index < first_line(game + 1); ++index) {
        response += run.lines[index].echoes_ms + run.lines[index].end_key_ms;
    }
    return response;
}

// Per-game figures of the series, game by game, each the median over the runs.
struct GameSeries {
    std::vector<double> bytes;
    std::vector<double> milliseconds;
    std::vector<double> resident_kb;
    std::vector<double> cpu_us;
};

GameSeries game_series(const SeriesRuns& runs, int games) {
    GameSeries series;
    for (int game = 0; game < games; ++game) {
        const std::size_t first = first_line(game);
        const std::size_t last = first_line(game + 1) - 1;
        std::vector<double> bytes, times, resident, cpu;
        for (const SeriesRun& series_run : runs) {
            const RunFigures& run = series_run.aged;
            double game_bytes = 0;
            for (std::size_t index = first; index <= last; ++index) {
                game_bytes += static_cast<double>(run.lines[index].line_bytes);
            }
            bytes.push_back(game_bytes);
            times.push_back(response_ms(run, game));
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

// A game's time drifts with the load of the machine by more than it may grow
// over a series, and the load lasts seconds: so each game of the aged run is
// held against the fresh run's game just before it, `games` games earlier
// in its run, from game 2 on.
void check_time_flat(Budgets& budgets, const SeriesRuns& runs, int games) {
    std::vector<double> ratios;
    for (const SeriesRun& run : runs) {
        for (int game = 1; game < games; ++game) {
            ratios.push_back(response_ms(run.aged, games + game) / response_ms(run.fresh, game));
        }
    }
    const Spread later = spread(ratios);
    char text[160];
    std::snprintf(text, sizeof text, "game n+%d / game n %s", games, spread_text(later).c_str());
    budgets.check(BudgetName::flat_time, "the series", text,
                  [&](double limit) { return later.median - 1 <= limit; });
}

}  // namespace

void report_series(Budgets& budgets, const SeriesRuns& runs, int games) {
    const GameSeries series = game_series(runs, 2 * games);
    std::printf("\n%d games in a row (seed 42, guess 918, \"ano\"), median of %zu runs\n",
                2 * games, runs.size());
    std::printf("  %-26s %10s %10s %10s %12s\n", "per game", "game 1",
                ("game " + std::to_string(games)).c_str(),
                ("game " + std::to_string(2 * games)).c_str(), "slope");
    print_series_row("bytes", series.bytes, 0);
    print_series_row("response time (ms)", series.milliseconds, 3);
    print_series_row("CPU time (us)", series.cpu_us, 1);
    print_series_row("RSS after the game (kB)", series.resident_kb, 0);
    // Bytes are held against a game's own, memory against a kB.
    check_flat(budgets, BudgetName::flat_bytes, "bytes", series.bytes, median(series.bytes));
    check_time_flat(budgets, runs, games);
    check_flat(budgets, BudgetName::flat_memory, "kB", series.resident_kb, 1);
}

}  // namespace bench
