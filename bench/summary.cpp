// The medians, and the table's rows with the ratios each row shows.
#include "summary.h"

#include <cmath>
#include <cstdio>

#include "statistics.h"

namespace bench {

namespace {

// One figure of each run, of each echo, or of each line's end key.
template <typename Figure>
std::vector<double> per_run(const Runs& runs, Figure figure) {
    std::vector<double> values;
    for (const RunFigures& run : runs) {
        // The cast lets one helper serve times, byte counts and exit counters alike, since the
        // statistics take only doubles.
        values.push_back(static_cast<double>(figure(run)));
    }
    return values;
}

// Pools the echoes of all runs in one list, so a run with more keys weighs more: runs of 3 and 5
// echoes give 8 values, not 2.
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

// The last line's end key is timed until the program is gone, the others' until a prompt shows, so
// the two are never mixed in one median.
enum class LineKind { leading_to_a_prompt, last };

std::vector<double> end_key_times(const Runs& runs, LineKind kind) {
    std::vector<double> values;
    for (const RunFigures& run : runs) {
        for (std::size_t index = 0; index < run.lines.size(); ++index) {
            const bool last = index + 1 == run.lines.size();
            // Both sides are truth values, so a line is kept when it is last and last is wanted,
            // or neither. Of three lines, leading_to_a_prompt takes indexes 0 and 1, and last
            // takes 2.
            if (last == (kind == LineKind::last)) {
                values.push_back(run.lines[index].end_key_ms);
            }
        }
    }
    return values;
}

// When a row compares the game with the floors: for every script, only for scripts that do the
// floors' work, or never.
enum class Ratio { shown, same_work_only, omitted };

// The pointer to member lets one row read the same figure from three summaries. It fits only
// double members, so a count needs to be a double in Summary to have a row.
struct TableRow {
    const char* label;
    double Summary::*field;
    int decimals;
    Ratio ratio;
};

// The rows of each script's table; every process of a program counts. The
// longer games type other keys at other times and end otherwise.
constexpr TableRow table_rows[] = {
    {"spawn -> first byte (ms)", &Summary::first_byte_ms, 3, Ratio::shown},
    {"spawn -> title shown (ms)", &Summary::first_prompt_ms, 3, Ratio::shown},
    {"CPU time up to the title (us)", &Summary::start_cpu_us, 1, Ratio::shown},
    {"page faults up to the title", &Summary::start_faults, 0, Ratio::shown},
    {"page faults, title -> last key", &Summary::faults_after_start, 0, Ratio::omitted},
    {"first key's echo (us)", &Summary::first_echo_us, 1, Ratio::same_work_only},
    {"warm echo, median (us)", &Summary::warm_echo_us, 1, Ratio::same_work_only},
    {"echo bytes, median", &Summary::echo_bytes_median, 0, Ratio::shown},
    {"echo bytes, max", &Summary::echo_bytes_max, 0, Ratio::shown},
    {"Enter -> next prompt shown (ms)", &Summary::enter_to_prompt_ms, 3, Ratio::omitted},
    {"last key -> every process gone (ms)", &Summary::last_key_to_end_ms, 3, Ratio::same_work_only},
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

// A NaN, the mark for no values, becomes a dash of the same width, so the columns stay aligned.
void print_figure(double value, int decimals) {
    if (std::isnan(value)) {
        std::printf(" %10s", "-");
    } else {
        std::printf(" %10.*f", decimals, value);
    }
}

// A divisor of zero or NaN fails the `> 0` test, so only `mine` needs its own NaN check. 3 against
// 2 prints 1.50; without a usable ratio, blanks fill the column.
void print_ratio(double mine, double theirs) {
    if (theirs > 0 && !std::isnan(mine)) {
        std::printf(" %9.2f", mine / theirs);
    } else {
        std::printf(" %9s", "");
    }
}

bool ratio_shown(Ratio ratio, Work work) {
    return ratio == Ratio::shown || (ratio == Ratio::same_work_only && work == Work::floors);
}

}  // namespace

// NaN when the run typed no echoed key, rather than a 0 that would read as an instant echo.
double first_echo_us(const RunFigures& run) {
    return run.echoes.empty() ? no_figure : run.echoes.front().latency_us;
}

// Skips the first echo, which has its own row. Latencies of 900, 100, 120 and 110 give 110; with
// fewer than two echoes the list is empty and the median is NaN.
double warm_echo_us(const RunFigures& run) {
    std::vector<double> warm;
    for (std::size_t index = 1; index < run.echoes.size(); ++index) {
        warm.push_back(run.echoes[index].latency_us);
    }
    return median(warm);
}

// Most figures are reduced to one value per run and then to the median over the runs. Maxima and
// the exit count are used where a single odd run must stay visible. Without runs the medians and
// maxima are NaN and failed_exits stays 0.
Summary summarise(const Runs& runs) {
    Summary summary;
    summary.first_byte_ms =
        median(per_run(runs, [](const RunFigures& run) { return run.first_byte_ms; }));
    summary.first_prompt_ms =
        median(per_run(runs, [](const RunFigures& run) { return run.first_prompt_ms; }));
    summary.start_cpu_us =
        median(per_run(runs, [](const RunFigures& run) { return run.start_cpu_us; }));
    summary.start_faults =
        median(per_run(runs, [](const RunFigures& run) { return run.start_faults; }));
    summary.faults_after_start =
        median(per_run(runs, [](const RunFigures& run) { return run.faults_after_start; }));
    summary.first_echo_us = median(per_run(runs, first_echo_us));
    // A median of each run's own median, so each run weighs the same here, unlike the pooled echo
    // bytes below.
    summary.warm_echo_us = median(per_run(runs, warm_echo_us));
    const auto echo_bytes = per_echo(runs, [](const EchoFigures& echo) { return echo.bytes; });
    // median() reorders its own copy, so the same list can serve maximum() next.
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
    // The division is on integers, so each run gives whole microseconds: 1999 ns counts as 1.
    summary.idle_cpu_us =
        median(per_run(runs, [](const RunFigures& run) { return run.idle.cpu_ns / 1000; }));
    const auto wakeups = per_run(runs, [](const RunFigures& run) { return run.idle.wakeups; });
    summary.idle_wakeups_median = median(wakeups);
    summary.idle_wakeups_max = maximum(wakeups);
    summary.idle_bytes_max =
        maximum(per_run(runs, [](const RunFigures& run) { return run.idle.bytes; }));
    // A count rather than a median: one failure among twenty runs shows as 1, where a median would
    // show none. A death by signal, stored as -1, counts as well.
    for (const RunFigures& run : runs) {
        summary.failed_exits += run.exit_status == 0 ? 0 : 1;
    }
    summary.unknown_sequences =
        maximum(per_run(runs, [](const RunFigures& run) { return run.unknown_sequences; }));
    return summary;
}

// Prints one row per entry of table_rows, with the game's figure divided by each floor's; a ratio
// above 1 means the game's figure is the larger.
void print_table(const Script& script, Work work, const Summary& game, const Summary& guarded_floor,
                 const Summary& floor) {
    const std::string title = script.name + ": " + script.description;
    // The title's 40 columns equal a row's two-space indent plus its 38-column label, so change
    // these widths together.
    std::printf("\n%-40s %10s %10s %10s %9s %9s\n", title.c_str(), "game", "guarded", "floor",
                "/guarded", "/floor");
    for (const TableRow& row : table_rows) {
        const double mine = game.*row.field;
        std::printf("  %-38s", row.label);
        print_figure(mine, row.decimals);
        print_figure(guarded_floor.*row.field, row.decimals);
        print_figure(floor.*row.field, row.decimals);
        // Ratios come last in the row, so leaving them out shifts no other column.
        if (ratio_shown(row.ratio, work)) {
            print_ratio(mine, guarded_floor.*row.field);
            print_ratio(mine, floor.*row.field);
        }
        std::printf("\n");
    }
}

}  // namespace bench
