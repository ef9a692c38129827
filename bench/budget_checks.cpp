// The budgets of the interleaved runs, each printed with the figures it was
// held to; the times with the spread of their rounds.
#include "budget_checks.h"

#include <cstdio>

#include "pair_ratios.h"
#include "summary.h"

namespace bench {

namespace {

// Every value goes to snprintf as a double, so a pattern may hold only floating-point conversions
// such as %.0f, three at most. A pattern with fewer leaves the trailing zeros unread. The result
// is cut at 159 characters.
std::string format(const char* pattern, double first, double second = 0, double third = 0) {
    char text[160];
    std::snprintf(text, sizeof text, pattern, first, second, third);
    return text;
}

// (c): the frames of the misses typed on the bottom row, where every row they
// print scrolls in.
struct ScrollFigures {
    // Both medians are taken separately over the same misses, so their difference need not be the
    // median excess.
    double frame_bytes = 0;
    double text_bytes = 0;
    double worst_excess = 0;  // frame bytes beyond the text of the new rows
};

// Lines are matched to the script by index, so `script` must be the one these runs played and have
// at least as many lines as each run.
ScrollFigures scroll_figures(const Runs& runs, const Script& script) {
    std::vector<double> frames;
    std::vector<double> texts;
    std::vector<double> excesses;
    for (const RunFigures& run : runs) {
        for (std::size_t index = 0; index < run.lines.size(); ++index) {
            const LineFigures& line = run.lines[index];
            // The run tells where the line was typed, the script whether it prints rows; a line on
            // the bottom row that prints none has no new text to compare with.
            if (line.typed_on_bottom_row && script.lines[index].printed_rows > 0) {
                frames.push_back(static_cast<double>(line.end_key_bytes));
                texts.push_back(static_cast<double>(line.printed_rows_text));
                // A frame of 60 bytes for 50 of text gives an excess of 10, which keeps the
                // default limit of 16.
                excesses.push_back(frames.back() - texts.back());
            }
        }
    }
    return {median(frames), median(texts), maximum(excesses)};
}

// Memory and idling of one script's runs, memory against the guarded floor.
void check_script(Budgets& budgets, const std::string& name, const Runs& runs,
                  const Summary& guarded_floor) {
    const Summary summary = summarise(runs);
    // The two memory figures share one budget, so one limit governs both, yet each is counted as a
    // check of its own.
    budgets.check(BudgetName::peak_memory, "ru_maxrss, " + name,
                  format("%.0f kB vs %.0f kB: %.2fx", summary.peak_resident_kb,
                         guarded_floor.peak_resident_kb,
                         summary.peak_resident_kb / guarded_floor.peak_resident_kb),
                  [&](double limit) {
                      // The unrounded figures decide: at a limit of 1.5, 1504 kB against 1000 kB
                      // fails although the line shows 1.50x.
                      return summary.peak_resident_kb <= limit * guarded_floor.peak_resident_kb;
                  });
    budgets.check(
        BudgetName::peak_memory, "VmHWM, " + name,
        format("%.0f kB vs %.0f kB: %.2fx", summary.own_peak_kb, guarded_floor.own_peak_kb,
               summary.own_peak_kb / guarded_floor.own_peak_kb),
        [&](double limit) { return summary.own_peak_kb <= limit * guarded_floor.own_peak_kb; });
    // One limit holds for ticks and wake-ups separately, not for their sum; at the default of 0 a
    // single one of either fails.
    budgets.check(BudgetName::idle, name,
                  format("max %.0f ticks, max %.0f wake-ups", summary.idle_ticks_max,
                         summary.idle_wakeups_max),
                  [&](double limit) {
                      return summary.idle_ticks_max <= limit && summary.idle_wakeups_max <= limit;
                  });
}

// The verdict rests on the median ratio alone; the spread is printed but cannot fail the budget.
void check_ratio(Budgets& budgets, BudgetName name, const PairRatios& figure) {
    budgets.check(name, std::to_string(figure.game_to_guarded.count) + " rounds",
                  spread_text(figure.game_to_guarded),
                  [&](double limit) { return figure.game_to_guarded.median <= limit; });
}

}  // namespace

void check_interleaved_budgets(Budgets& budgets, const InterleavedRuns& runs) {
    // Both scripts start, echo and end alike; only the first key's wait differs.
    const std::vector<const RoundRuns*> both{&runs.start, &runs.title};
    // And every script starts and ends alike.
    const std::vector<const RoundRuns*> every_start{&runs.start, &runs.title, &runs.title_only};
    // Needs at least one line in each run, since back() of an empty vector is undefined.
    const auto last_key_ms = [](const RunFigures& run) { return run.lines.back().end_key_ms; };
    // The checks below pick these entries by position, so adding or moving one means changing
    // their indices too.
    const std::vector<PairRatios> ratios{
        pair_ratios("title shown", "ms", every_start,
                    [](const RunFigures& run) { return run.first_prompt_ms; }),
        pair_ratios("first key typed 50 ms in", "us", {&runs.start}, first_echo_us),
        pair_ratios("first key typed after idling", "us", {&runs.title}, first_echo_us),
        pair_ratios("warm echo", "us", both, warm_echo_us),
        pair_ratios("Break -> every process gone", "ms", every_start, last_key_ms),
    };
    print_pair_ratios(ratios);

    std::printf("\nBudgets\n");
    check_ratio(budgets, BudgetName::title_shown, ratios[0]);
    check_ratio(budgets, BudgetName::first_echo_soon, ratios[1]);
    check_ratio(budgets, BudgetName::first_echo_late, ratios[2]);
    check_ratio(budgets, BudgetName::warm_echo, ratios[3]);
    check_ratio(budgets, BudgetName::break_to_exit, ratios[4]);

    // The short and the lost game are played by the game alone, so the title script's guarded
    // floor serves as reference for all three. The start runs never idle and are not checked here.
    const Summary guarded_floor = summarise(runs.title.guarded_floor);
    check_script(budgets, runs.title.script.name, runs.title.game, guarded_floor);
    check_script(budgets, runs.short_game.name, runs.short_game_runs, guarded_floor);
    check_script(budgets, runs.lost_game.name, runs.lost_game_runs, guarded_floor);

    // A copy, so the appending leaves `runs` as it was. The title-only runs stay out, having no
    // key to echo before the Break.
    Runs every_game = runs.start.game;
    for (const Runs* more : {&runs.title.game, &runs.short_game_runs, &runs.lost_game_runs}) {
        every_game.insert(every_game.end(), more->begin(), more->end());
    }
    const Summary all = summarise(every_game);
    // The largest echo decides; the median only shows how typical it is.
    budgets.check(BudgetName::echo_bytes, "all keys",
                  format("max %.0f bytes, median %.0f", all.echo_bytes_max, all.echo_bytes_median),
                  [&](double limit) { return all.echo_bytes_max <= limit; });
    const Summary short_game = summarise(runs.short_game_runs);
    const auto text_floor = static_cast<double>(short_game_text_floor());
    // With a text of 1000 bytes the default factor of 1.2 allows 1200 for the whole game.
    budgets.check(BudgetName::short_game_bytes, runs.short_game.name,
                  format("%.0f bytes vs %.0f: %.2fx", short_game.total_bytes, text_floor,
                         short_game.total_bytes / text_floor),
                  [&](double limit) { return short_game.total_bytes <= limit * text_floor; });
    const ScrollFigures scroll = scroll_figures(runs.lost_game_runs, runs.lost_game);
    // Held to the worst miss, so a single oversized frame fails the budget even when both medians
    // look good.
    budgets.check(BudgetName::scroll_overhead, runs.lost_game.name,
                  format("median %.0f bytes for %.0f of text; worst excess %.0f",
                         scroll.frame_bytes, scroll.text_bytes, scroll.worst_excess),
                  [&](double limit) { return scroll.worst_excess <= limit; });
}

}  // namespace bench
