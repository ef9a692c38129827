// The whole-run benchmark: the game, the guarded floor and the floor program,
// each on a fresh 80x25 pseudo-terminal, typed to as a player types, run by
// turns. Prints the medians, the ratios to both floors round by round with
// their spread, and the budgets; then the instructions of one echo under
// callgrind, the series of games, many games at once and the ends on a
// stalled terminal. The options are in options.cpp.
//
// The floors and the game's start and title scripts do the same visible work:
// the title, "0000" echoed, then the Break key ends the program. The guarded
// floor does what any guardian and its game must (a fork, the terminal
// handed between them); the times and memory are held against it, and the
// floor shows what that costs. The exit status is 1 when a budget fails, 2
// for a wrong call.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "budget_checks.h"
#include "concurrent_games.h"
#include "e2e/harness/process_sample.h"
#include "e2e/harness/terminal_emulator.h"
#include "instruction_count.h"
#include "interleaved_runs.h"
#include "options.h"
#include "series_report.h"
#include "stalled_end.h"
#include "summary.h"

namespace bench {

namespace {

constexpr const char* valgrind_path = "/usr/bin/valgrind";
// Keys typed at the first prompt in the shorter of the two counted runs: the
// longer one's stay on the prompt's row, where the runner sees each echo.
constexpr int counted_keys = 36;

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
    std::printf("whole run: %s against the guarded floor %s and the floor %s\n",
                options.game.c_str(), options.guarded_floor.c_str(), options.floor.c_str());
    std::printf(
        "%d rounds of the title alone and %d quick rounds, the three programs by turns; %d\n"
        "rounds idle %.1f s at a prompt, each run of a round idling %.1f s after the one before\n",
        options.title_runs, options.start_runs, options.runs, options.idle_seconds,
        options.idle_seconds / idle_round_runs);
    std::printf(
        "a forked child holds %ld kB before exec, which its ru_maxrss includes (read from\n"
        "approximate counters); VmHWM before the last key is the image's own, exact\n",
        fork_copy_kb());
}

void print_tables(const InterleavedRuns& runs) {
    const Summary guarded_floor = summarise(runs.title.guarded_floor);
    const Summary floor = summarise(runs.title.floor);
    for (const RoundRuns* round : {&runs.title_only, &runs.start, &runs.title}) {
        print_table(round->script, Work::floors, summarise(round->game),
                    summarise(round->guarded_floor), summarise(round->floor));
    }
    print_table(runs.short_game, Work::more, summarise(runs.short_game_runs), guarded_floor, floor);
    print_table(runs.lost_game, Work::more, summarise(runs.lost_game_runs), guarded_floor, floor);
    std::printf("\nshort game text floor: %zu bytes (text + 2 per line end + 7 per clear)\n",
                short_game_text_floor());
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

void print_concurrent(const char* program, const ConcurrentFigures& figures) {
    std::printf(
        "%d %s at their first prompt together: %.1f KiB PSS each (%.1f processes "
        "each), %ld wake-ups in %.0f s\n",
        figures.games, program, figures.proportional_kb_per_game, figures.processes_per_game,
        figures.wake_ups, figures.quiet_seconds);
}

// The floors' figures are for reference: what a guardian costs at the least.
void check_concurrent(Budgets& budgets, const Options& options) {
    std::printf("\n");
    const auto many = [&](const std::string& program) {
        std::fprintf(stderr, "%d of %s at once\n", options.concurrent_games, program.c_str());
        return run_concurrent_games(program, options.concurrent_games, options.quiet_seconds);
    };
    const ConcurrentFigures figures = many(options.game);
    print_concurrent("games", figures);
    print_concurrent("guarded floors", many(options.guarded_floor));
    print_concurrent("floors", many(options.floor));
    const std::string applied_to = std::to_string(figures.games) + " games";
    char text[80];
    std::snprintf(text, sizeof text, "%.1f KiB", figures.proportional_kb_per_game);
    budgets.check(BudgetName::concurrent_memory, applied_to, text,
                  [&](double limit) { return figures.proportional_kb_per_game <= limit; });
    std::snprintf(text, sizeof text, "%ld in %.0f s", figures.wake_ups, figures.quiet_seconds);
    budgets.check(BudgetName::concurrent_idle, applied_to, text,
                  [&](double limit) { return static_cast<double>(figures.wake_ups) <= limit; });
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
    const InterleavedRuns runs = run_interleaved(options);
    print_tables(runs);
    Budgets& budgets = options.budgets;
    check_interleaved_budgets(budgets, runs);
    check_echo_instructions(budgets, options.game);
    SeriesRuns series_runs;
    for (int round = 1; round <= options.series_runs; ++round) {
        std::fprintf(stderr, "series %d of %d\n", round, options.series_runs);
        series_runs.push_back(run_series(options.game, options.series_games));
    }
    report_series(budgets, series_runs, options.series_games);
    check_concurrent(budgets, options);
    std::fprintf(stderr, "ends on a stalled terminal\n");
    check_stalled_ends(budgets, run_stalled_ends(options.game, options.runs));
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
