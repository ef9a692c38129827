// The whole-run benchmark: the game and the floor program, each on a fresh
// 80x25 pseudo-terminal, typed to as a player types, runs alternating game and
// floor. Prints the medians, the ratios game/floor and the budgets; then the
// instructions of one echo, counted under callgrind.
//
//   whole_run GAME FLOOR [--runs N] [--idle-seconds S] [--series-runs R]
//                        [--concurrent-games G] [--budget NAME=LIMIT]...
//
// The floor and the game's title script do the same visible work: the title,
// "0" echoed, then the Break key ends the program. The floor runs are also the
// reference for the start-up, memory, idle and echo figures of the short and
// the lost game; their bytes are held against their own text instead. Both
// programs' files stay in memory while the runs go on. The exit status is 1
// when a budget fails, 2 for a wrong call.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "budget.h"
#include "concurrent_games.h"
#include "held_in_memory.h"
#include "stalled_end.h"
#include "e2e/harness/process_sample.h"
#include "e2e/harness/pty_session.h"
#include "e2e/harness/terminal_emulator.h"
#include "instruction_count.h"
#include "script_runner.h"
#include "statistics.h"

namespace bench {

namespace {

constexpr const char* valgrind_path = "/usr/bin/valgrind";
// Keys typed at the first prompt in the shorter of the two counted runs: the
// longer one's stay on the prompt's row, where the runner sees each echo.
constexpr int counted_keys = 36;

struct Options {
    std::string game;
    std::string floor;
    int runs = 9;
    double idle_seconds = 3;
    int series_runs = 3;
    int series_games = 20;
    int concurrent_games = 300;
    double quiet_seconds = 5;
    Budgets budgets;
};

using Runs = std::vector<RunFigures>;

// One figure of each run, of each echo, or of each line's end key.
template <typename Figure>
std::vector<double> per_run(const Runs& runs, Figure figure) {
    std::vector<double> values;
    for (const RunFigures& run : runs) {
        values.push_back(static_cast<double>(figure(run)));
    }
    return values;
}

template <typename Figure>
std::vector<double> per_echo(const Runs& runs, Figure figure) {
    std::vector<double> values;
    for (const RunFigures& run : runs) {
        for (const EchoFigures& echo : run.echoes) {
            values.push_back(static_cast<double>(figure(echo)));
        }
    }
    return values;
}

enum class LineKind { leading_to_a_prompt, last };

std::vector<double> end_key_times(const Runs& runs, LineKind kind) {
    std::vector<double> values;
    for (const RunFigures& run : runs) {
        for (std::size_t index = 0; index < run.lines.size(); ++index) {
            const bool last = index + 1 == run.lines.size();
            if (last == (kind == LineKind::last)) {
                values.push_back(run.lines[index].end_key_ms);
            }
        }
    }
    return values;
}

// The median echo latency of one run.
double echo_us(const RunFigures& run) {
    return median(per_echo(Runs{run}, [](const EchoFigures& echo) { return echo.latency_us; }));
}

double first_echo_us(const RunFigures& run) {
    return run.echoes.empty() ? no_figure : run.echoes.front().latency_us;
}

struct Summary {
    double first_byte_ms = 0;
    double first_prompt_ms = 0;
    double echo_us = 0;
    double first_echo_us = 0;
    double echo_bytes_median = 0;
    double echo_bytes_max = 0;
    double enter_to_prompt_ms = 0;
    double last_key_to_end_ms = 0;
    double total_bytes = 0;
    double peak_resident_kb = 0;
    double own_peak_kb = 0;
    double idle_ticks_median = 0;
    double idle_ticks_max = 0;
    double idle_cpu_us = 0;
    double idle_wakeups_median = 0;
    double idle_wakeups_max = 0;
    double idle_bytes_max = 0;
    double failed_exits = 0;
    double unknown_sequences = 0;
};

Summary summarise(const Runs& runs) {
    Summary summary;
    summary.first_byte_ms =
        median(per_run(runs, [](const RunFigures& run) { return run.first_byte_ms; }));
    summary.first_prompt_ms =
        median(per_run(runs, [](const RunFigures& run) { return run.first_prompt_ms; }));
    summary.echo_us =
        median(per_echo(runs, [](const EchoFigures& echo) { return echo.latency_us; }));
    summary.first_echo_us = median(per_run(runs, first_echo_us));
    const auto echo_bytes = per_echo(runs, [](const EchoFigures& echo) { return echo.bytes; });
    summary.echo_bytes_median = median(echo_bytes);
    summary.echo_bytes_max = maximum(echo_bytes);
    summary.enter_to_prompt_ms = median(end_key_times(runs, LineKind::leading_to_a_prompt));
    summary.last_key_to_end_ms = median(end_key_times(runs, LineKind::last));
    summary.total_bytes =
        median(per_run(runs, [](const RunFigures& run) { return run.total_bytes; }));
    summary.peak_resident_kb =
        median(per_run(runs, [](const RunFigures& run) { return run.peak_resident_kb; }));
    summary.own_peak_kb =
        median(per_run(runs, [](const RunFigures& run) { return run.own_peak_kb; }));
    const auto ticks = per_run(runs, [](const RunFigures& run) { return run.idle.cpu_ticks; });
    summary.idle_ticks_median = median(ticks);
    summary.idle_ticks_max = maximum(ticks);
    summary.idle_cpu_us =
        median(per_run(runs, [](const RunFigures& run) { return run.idle.cpu_ns / 1000; }));
    const auto wakeups = per_run(runs, [](const RunFigures& run) { return run.idle.wakeups; });
    summary.idle_wakeups_median = median(wakeups);
    summary.idle_wakeups_max = maximum(wakeups);
    summary.idle_bytes_max =
        maximum(per_run(runs, [](const RunFigures& run) { return run.idle.bytes; }));
    summary.failed_exits = 0;
    for (const RunFigures& run : runs) {
        summary.failed_exits += run.exit_status == 0 ? 0 : 1;
    }
    summary.unknown_sequences =
        maximum(per_run(runs, [](const RunFigures& run) { return run.unknown_sequences; }));
    return summary;
}

// Whether a script does the floor's work, so that its bytes compare too.
enum class Work { floors, more };
enum class Ratio { shown, same_work_only, omitted };

struct TableRow {
    const char* label;
    double Summary::*field;
    int decimals;
    Ratio ratio;
};

// The rows of each script's table.
constexpr TableRow table_rows[] = {
    {"spawn -> first byte (ms)", &Summary::first_byte_ms, 3, Ratio::shown},
    {"spawn -> first prompt shown (ms)", &Summary::first_prompt_ms, 3, Ratio::shown},
    {"echo latency, median (us)", &Summary::echo_us, 1, Ratio::shown},
    {"first key's echo, median (us)", &Summary::first_echo_us, 1, Ratio::shown},
    {"echo bytes, median", &Summary::echo_bytes_median, 0, Ratio::shown},
    {"echo bytes, max", &Summary::echo_bytes_max, 0, Ratio::shown},
    {"Enter -> next prompt shown (ms)", &Summary::enter_to_prompt_ms, 3, Ratio::omitted},
    {"last key -> terminal closed (ms)", &Summary::last_key_to_end_ms, 3, Ratio::shown},
    {"bytes written, whole run", &Summary::total_bytes, 0, Ratio::same_work_only},
    {"peak RSS, wait4 ru_maxrss (kB)", &Summary::peak_resident_kb, 0, Ratio::shown},
    {"peak RSS, VmHWM before last key (kB)", &Summary::own_peak_kb, 0, Ratio::shown},
    {"idle: CPU ticks, median", &Summary::idle_ticks_median, 0, Ratio::omitted},
    {"idle: CPU ticks, max", &Summary::idle_ticks_max, 0, Ratio::omitted},
    {"idle: CPU time, median (us)", &Summary::idle_cpu_us, 1, Ratio::omitted},
    {"idle: wake-ups, median", &Summary::idle_wakeups_median, 0, Ratio::omitted},
    {"idle: wake-ups, max", &Summary::idle_wakeups_max, 0, Ratio::omitted},
    {"idle: bytes written, max", &Summary::idle_bytes_max, 0, Ratio::omitted},
    {"runs not ending with status 0", &Summary::failed_exits, 0, Ratio::omitted},
    {"sequences the terminal did not know", &Summary::unknown_sequences, 0, Ratio::omitted},
};

void print_figure(double value, int decimals) {
    if (std::isnan(value)) {
        std::printf(" %12s", "-");
    } else {
        std::printf(" %12.*f", decimals, value);
    }
}

bool ratio_shown(Ratio ratio, Work work) {
    return ratio == Ratio::shown || (ratio == Ratio::same_work_only && work == Work::floors);
}

void print_table(const Script& script, Work work, const Summary& game, const Summary& floor) {
    const std::string title = script.name + ": " + script.description;
    std::printf("\n%-40s %12s %12s %11s\n", title.c_str(), "game", "floor", "game/floor");
    for (const TableRow& row : table_rows) {
        const double mine = game.*row.field;
        const double theirs = floor.*row.field;
        std::printf("  %-38s", row.label);
        print_figure(mine, row.decimals);
        print_figure(theirs, row.decimals);
        if (ratio_shown(row.ratio, work) && theirs > 0 && !std::isnan(mine)) {
            std::printf(" %11.2f", mine / theirs);
        }
        std::printf("\n");
    }
}

std::string format(const char* pattern, double first, double second = 0, double third = 0) {
    char text[160];
    std::snprintf(text, sizeof text, pattern, first, second, third);
    return text;
}

// (c): the frames of the misses typed on the bottom row, where every row they
// print scrolls in.
struct ScrollFigures {
    double frame_bytes = 0;
    double text_bytes = 0;
    double worst_excess = 0;  // frame bytes beyond the text of the new rows
};

ScrollFigures scroll_figures(const Runs& runs, const Script& script) {
    std::vector<double> frames;
    std::vector<double> texts;
    std::vector<double> excesses;
    for (const RunFigures& run : runs) {
        for (std::size_t index = 0; index < run.lines.size(); ++index) {
            const LineFigures& line = run.lines[index];
            if (line.typed_on_bottom_row && script.lines[index].printed_rows > 0) {
                frames.push_back(static_cast<double>(line.end_key_bytes));
                texts.push_back(static_cast<double>(line.printed_rows_text));
                excesses.push_back(frames.back() - texts.back());
            }
        }
    }
    return {median(frames), median(texts), maximum(excesses)};
}

struct ScriptRuns {
    Script script;
    Work work;
    Runs runs;
    Runs floor_runs;  // the floor's run right after each of `runs`
};

// The scripts of the game, each run against the floor's.
struct GameRuns {
    ScriptRuns title;
    ScriptRuns short_game;
    ScriptRuns lost_game;

    std::array<ScriptRuns*, 3> each() { return {&title, &short_game, &lost_game}; }
    std::array<const ScriptRuns*, 3> each() const { return {&title, &short_game, &lost_game}; }
};

// Memory and idling, each script against the floor.
void check_script_budgets(Budgets& budgets, const ScriptRuns& game, const Summary& floor) {
    const Summary summary = summarise(game.runs);
    const std::string& name = game.script.name;
    budgets.check(
        BudgetName::peak_memory, "ru_maxrss, " + name,
        format("%.0f kB vs %.0f kB: %.2fx", summary.peak_resident_kb, floor.peak_resident_kb,
               summary.peak_resident_kb / floor.peak_resident_kb),
        [&](double limit) { return summary.peak_resident_kb <= limit * floor.peak_resident_kb; });
    budgets.check(BudgetName::peak_memory, "VmHWM, " + name,
                  format("%.0f kB vs %.0f kB: %.2fx", summary.own_peak_kb, floor.own_peak_kb,
                         summary.own_peak_kb / floor.own_peak_kb),
                  [&](double limit) { return summary.own_peak_kb <= limit * floor.own_peak_kb; });
    budgets.check(BudgetName::idle, name,
                  format("max %.0f ticks, max %.0f wake-ups", summary.idle_ticks_max,
                         summary.idle_wakeups_max),
                  [&](double limit) {
                      return summary.idle_ticks_max <= limit && summary.idle_wakeups_max <= limit;
                  });
}

// A figure of the game against the floor's, pair by pair: each game run with
// the floor run right after it, which met the same load of the machine.
struct Paired {
    double ratio = 0;  // the median of the pairs' ratios
    std::size_t pairs = 0;
    double game = 0;  // the medians of the figure, for the record
    double floor = 0;
};

template <typename Figure>
Paired paired(const std::vector<const ScriptRuns*>& scripts, Figure figure) {
    std::vector<double> ratios;
    std::vector<double> games;
    std::vector<double> floors;
    for (const ScriptRuns* script : scripts) {
        for (std::size_t index = 0; index < script->runs.size(); ++index) {
            games.push_back(figure(script->runs[index]));
            floors.push_back(figure(script->floor_runs[index]));
            ratios.push_back(games.back() / floors.back());
        }
    }
    return {median(ratios), ratios.size(), median(games), median(floors)};
}

void check_paired(Budgets& budgets, BudgetName name, std::string_view applied_to,
                  const char* unit, const Paired& figures) {
    char text[160];
    std::snprintf(text, sizeof text, "%.2fx, median of %zu pairs (%.4g %s vs %.4g %s)",
                  figures.ratio, figures.pairs, figures.game, unit, figures.floor, unit);
    budgets.check(name, applied_to, text, [&](double limit) { return figures.ratio <= limit; });
}

void check_budgets(Budgets& budgets, const GameRuns& games, const Runs& floor_runs) {
    const Summary floor = summarise(floor_runs);
    std::printf("\nBudgets\n");
    Runs all_games;
    for (const ScriptRuns* game : games.each()) {
        check_script_budgets(budgets, *game, floor);
        all_games.insert(all_games.end(), game->runs.begin(), game->runs.end());
    }
    const Summary every_game = summarise(all_games);
    budgets.check(BudgetName::echo_bytes, "all keys",
                  format("max %.0f bytes, median %.0f", every_game.echo_bytes_max,
                         every_game.echo_bytes_median),
                  [&](double limit) { return every_game.echo_bytes_max <= limit; });
    const auto each = games.each();
    const std::vector<const ScriptRuns*> every_script(each.begin(), each.end());
    // Every script starts the same way, so all of them count; a start-up is
    // short enough for the machine's load to move it by more than the budget,
    // which only pairs of runs side by side leave out.
    check_paired(budgets, BudgetName::start_up, "every script", "ms",
                 paired(every_script, [](const RunFigures& run) { return run.first_byte_ms; }));
    check_paired(budgets, BudgetName::echo_latency, "each run's median", "us",
                 paired(every_script, echo_us));
    check_paired(budgets, BudgetName::first_echo_latency, "first prompt", "us",
                 paired(every_script, first_echo_us));
    // Only the title script ends on the Break key.
    check_paired(budgets, BudgetName::break_to_exit, games.title.script.name, "ms",
                 paired({&games.title},
                        [](const RunFigures& run) { return run.lines.back().end_key_ms; }));
    const Summary short_game = summarise(games.short_game.runs);
    const auto text_floor = static_cast<double>(short_game_text_floor());
    budgets.check(BudgetName::short_game_bytes, games.short_game.script.name,
                  format("%.0f bytes vs %.0f: %.2fx", short_game.total_bytes, text_floor,
                         short_game.total_bytes / text_floor),
                  [&](double limit) { return short_game.total_bytes <= limit * text_floor; });
    const ScrollFigures scroll = scroll_figures(games.lost_game.runs, games.lost_game.script);
    budgets.check(BudgetName::scroll_overhead, games.lost_game.script.name,
                  format("median %.0f bytes for %.0f of text; worst excess %.0f",
                         scroll.frame_bytes, scroll.text_bytes, scroll.worst_excess),
                  [&](double limit) { return scroll.worst_excess <= limit; });
}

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
    budgets.check(
        name, "the series",
        format((std::string("slope %.4f ") + unit + "/game, %.4f over games 2..%.0f").c_str(),
               slope(from_game_two(values)), grows, static_cast<double>(values.size())),
        [&](double limit) { return grows <= limit * per_game; });
}

void print_series(Budgets& budgets, const Runs& runs, int games) {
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

[[noreturn]] void usage(const char* program, const Budgets& budgets) {
    std::fprintf(stderr,
                 "usage: %s GAME FLOOR [--runs N] [--idle-seconds S] [--series-runs R]\n"
                 "       [--concurrent-games G] [--budget NAME=LIMIT]...\n"
                 "budgets: %s\n",
                 program, budgets.options().c_str());
    std::exit(2);
}

// The whole text as a number; nothing when it holds anything else.
std::optional<double> number(std::string_view text) {
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (copy.empty() || end != copy.c_str() + copy.size()) {
        return std::nullopt;
    }
    return value;
}

// Every option takes a value; an unknown option, a missing or malformed
// value, or an unknown budget is a wrong call.
Options parse_options(int argc, char** argv) {
    Options options;
    if (argc < 3) {
        usage(argv[0], options.budgets);
    }
    options.game = argv[1];
    options.floor = argv[2];
    for (int index = 3; index < argc; index += 2) {
        const std::string_view name = argv[index];
        if (index + 1 == argc) {
            usage(argv[0], options.budgets);
        }
        const std::string_view value = argv[index + 1];
        if (name == "--budget") {
            const auto equals = value.find('=');
            const auto limit =
                equals == std::string_view::npos ? std::nullopt : number(value.substr(equals + 1));
            if (!limit || !options.budgets.set(value.substr(0, equals), *limit)) {
                usage(argv[0], options.budgets);
            }
            continue;
        }
        const auto figure = number(value);
        if (!figure) {
            usage(argv[0], options.budgets);
        }
        if (name == "--runs") {
            options.runs = static_cast<int>(*figure);
        } else if (name == "--idle-seconds") {
            options.idle_seconds = *figure;
        } else if (name == "--series-runs") {
            options.series_runs = static_cast<int>(*figure);
        } else if (name == "--concurrent-games") {
            options.concurrent_games = static_cast<int>(*figure);
        } else {
            usage(argv[0], options.budgets);
        }
    }
    return options;
}

Clock::duration seconds(double value) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(value));
}

// What a forked child holds before it executes anything: the pages fork
// copies from this runner, with a terminal emulator alive as at the start of
// every run. A child's ru_maxrss never falls below it.
long fork_copy_kb() {
    const e2e::PtyOptions window;
    const e2e::TerminalEmulator terminal(window.rows, window.columns);
    const pid_t child = fork();
    if (child == 0) {
        pause();
        _exit(0);
    }
    const long resident = e2e::sample_process(child).resident_kb;
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return resident;
}

void print_notes(const Options& options) {
    std::printf("whole run: %s against the floor %s\n", options.game.c_str(),
                options.floor.c_str());
    std::printf("%d runs of each script, alternating with the floor; idle %.1f s at a prompt\n",
                options.runs, options.idle_seconds);
    std::printf(
        "a forked child holds %ld kB before exec, which its ru_maxrss includes (read from\n"
        "approximate counters); VmHWM before the last key is the image's own, exact\n",
        fork_copy_kb());
}

// The instructions of one echo, from two runs under callgrind.
void check_echo_instructions(Budgets& budgets, const std::string& game) {
    std::fprintf(stderr, "counting instructions under callgrind\n");
    const EchoInstructions counted = count_echo_instructions(valgrind_path, game, counted_keys);
    char text[160];
    std::snprintf(text, sizeof text, "%.0f per key (%d keys: %llu, %d: %llu; the rest %.0f)",
                  counted.per_key(), counted.keys, static_cast<unsigned long long>(counted.fewer),
                  2 * counted.keys, static_cast<unsigned long long>(counted.more),
                  counted.around_the_keys());
    budgets.check(BudgetName::echo_instructions, "callgrind", text,
                  [&](double limit) { return counted.per_key() <= limit; });
}

void check_concurrent(Budgets& budgets, const ConcurrentFigures& figures) {
    std::printf("\n%d games at their first prompt together: %.1f KiB PSS each (%.1f processes "
                "each), %ld wake-ups in %.0f s\n",
                figures.games, figures.proportional_kb_per_game, figures.processes_per_game,
                figures.wake_ups, figures.quiet_seconds);
    const std::string applied_to = std::to_string(figures.games) + " games";
    char text[80];
    std::snprintf(text, sizeof text, "%.1f KiB", figures.proportional_kb_per_game);
    budgets.check(BudgetName::concurrent_memory, applied_to, text,
                  [&](double limit) { return figures.proportional_kb_per_game <= limit; });
    std::snprintf(text, sizeof text, "%ld in %.0f s", figures.wake_ups, figures.quiet_seconds);
    budgets.check(BudgetName::concurrent_idle, applied_to, text, [&](double limit) {
        return static_cast<double>(figures.wake_ups) <= limit;
    });
}

void check_stalled_ends(Budgets& budgets, const std::vector<StalledEnd>& ends) {
    std::printf("\n");
    for (const StalledEnd& end : ends) {
        char text[80];
        std::snprintf(text, sizeof text, "slowest %.1f ms", end.slowest_ms);
        budgets.check(BudgetName::stalled_end, end.what, text,
                      [&](double limit) { return end.slowest_ms <= limit; });
    }
}

int run(Options options) {
    print_notes(options);
    const Script floor_script = title_script();
    GameRuns games{{title_script(), Work::floors, {}, {}},
                   {short_game_script(), Work::more, {}, {}},
                   {lost_game_script(), Work::more, {}, {}}};
    const auto idle = seconds(options.idle_seconds);
    {
        const HeldInMemory game_file(options.game);
        const HeldInMemory floor_file(options.floor);
        for (const HeldInMemory* file : {&game_file, &floor_file}) {
            if (!file->problem().empty()) {
                std::printf("not held in memory, so a start may read from disk: %s\n",
                            file->problem().c_str());
            }
        }
        // One discarded run of each warms the caches and the dynamic loader.
        run_script({options.floor}, floor_script, {});
        run_script({options.game}, games.title.script, {});
        for (int round = 1; round <= options.runs; ++round) {
            std::fprintf(stderr, "round %d of %d\n", round, options.runs);
            for (ScriptRuns* game : games.each()) {
                game->runs.push_back(run_script({options.game}, game->script, idle));
                game->floor_runs.push_back(run_script({options.floor}, floor_script, idle));
            }
        }
    }
    Runs floor_runs;
    for (const ScriptRuns* game : games.each()) {
        floor_runs.insert(floor_runs.end(), game->floor_runs.begin(), game->floor_runs.end());
    }
    const Summary floor = summarise(floor_runs);
    for (const ScriptRuns* game : games.each()) {
        print_table(game->script, game->work, summarise(game->runs), floor);
    }
    std::printf("\nshort game text floor: %zu bytes (text + 2 per line end + 7 per clear)\n",
                short_game_text_floor());
    check_budgets(options.budgets, games, floor_runs);
    check_echo_instructions(options.budgets, options.game);
    Runs series_runs;
    const Script series = repeated_games_script(options.series_games);
    for (int round = 1; round <= options.series_runs; ++round) {
        std::fprintf(stderr, "series %d of %d\n", round, options.series_runs);
        series_runs.push_back(run_script({options.game}, series, {}));
    }
    print_series(options.budgets, series_runs, options.series_games);
    std::fprintf(stderr, "%d games at once\n", options.concurrent_games);
    check_concurrent(options.budgets, run_concurrent_games(options.game, options.concurrent_games,
                                                           options.quiet_seconds));
    std::fprintf(stderr, "ends on a stalled terminal\n");
    check_stalled_ends(options.budgets, run_stalled_ends(options.game, options.runs));
    const Budgets& budgets = options.budgets;
    std::printf("\n%d of %d budgets failed\n", budgets.failed(), budgets.checked());
    return budgets.failed() == 0 ? 0 : 1;
}

}  // namespace

}  // namespace bench

int main(int argc, char** argv) {
    // Line by line, so the tables and the progress on stderr never interleave.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    try {
        return bench::run(bench::parse_options(argc, argv));
    } catch (const bench::SessionFailed& failure) {
        std::fprintf(stderr, "whole_run: %s\n", failure.what());
        return 1;
    }
}
