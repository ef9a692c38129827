// The budgets of the whole run and how they are reported.
#include "budget.h"

#include <algorithm>
#include <cstdio>

namespace bench {

namespace {

// The times are held against the guarded floor, the least a guardian and its
// game can do, as the median over the rounds of the ratio of the game's run to
// the guarded floor's run of the same round; memory too is held against it.
//
// Over a series, a figure is flat when its slope makes it grow by no more
// than its limit from the first game to the last, and a game's time when a
// game played late takes no more than that over one played early; a figure
// that falls is flat too.
constexpr BudgetTable default_budgets{{
    {BudgetName::title_shown, "title_shown", "title shown <= %gx guarded floor", 1.10},
    {BudgetName::peak_memory, "peak_memory", "peak memory <= %gx guarded floor", 1.5},
    {BudgetName::idle, "idle", "idle at a prompt: <= %g ticks and wake-ups", 0},
    {BudgetName::echo_bytes, "echo_bytes", "echo of one key <= %g bytes", 16},
    {BudgetName::warm_echo, "warm_echo", "warm echo <= %gx guarded floor", 1.10},
    {BudgetName::first_echo_soon, "first_echo_soon",
     "first key's echo, typed 50 ms in, <= %gx guarded floor", 1.25},
    {BudgetName::first_echo_late, "first_echo_late",
     "first key's echo, typed after idling, <= %gx guarded floor", 1.25},
    {BudgetName::echo_instructions, "echo_instructions", "echo of one key <= %g instructions",
     6000},
    {BudgetName::break_to_exit, "break_to_exit", "Break to all gone <= %gx guarded floor", 1.25},
    {BudgetName::short_game_bytes, "short_game_bytes", "short game bytes <= %gx its text", 1.2},
    {BudgetName::scroll_overhead, "scroll_overhead", "scrolling miss <= its new text + %g bytes",
     16},
    {BudgetName::flat_bytes, "flat_bytes", "bytes per game grow <= %g of a game's", 0.01},
    {BudgetName::flat_time, "flat_time", "time per game grows <= %g of a game's", 0.10},
    {BudgetName::flat_memory, "flat_memory", "memory grows <= %g kB over the series", 8},
    {BudgetName::concurrent_memory, "concurrent_memory",
     "many games at their first prompt: <= %g KiB PSS each", 96},
    {BudgetName::concurrent_idle, "concurrent_idle",
     "many games at their first prompt: <= %g wake-ups", 0},
    {BudgetName::stalled_end, "stalled_end",
     "told to end on a terminal taking no output: all gone <= %g ms", 100},
}};

std::string rule_with_limit(const Budget& budget) {
    char text[120];
    std::snprintf(text, sizeof text, budget.rule, budget.limit);
    return text;
}

}  // namespace

Budgets::Budgets() : m_budgets(default_budgets) {}

bool Budgets::set(std::string_view option, double limit) {
    const auto budget =
        std::find_if(m_budgets.begin(), m_budgets.end(),
                     [option](const Budget& each) { return each.option == option; });
    if (budget == m_budgets.end()) {
        return false;
    }
    budget->limit = limit;
    return true;
}

std::string Budgets::options() const {
    std::string names;
    for (const Budget& budget : m_budgets) {
        if (!names.empty()) {
            names += ' ';
        }
        names += budget.option;
    }
    return names;
}

void Budgets::check(BudgetName name, std::string_view applied_to, const std::string& figures,
                    const std::function<bool(double limit)>& keeps) {
    const Budget& budget = *std::find_if(m_budgets.begin(), m_budgets.end(),
                                         [name](const Budget& each) { return each.name == name; });
    const bool pass = keeps(budget.limit);
    ++m_checked;
    m_failed += pass ? 0 : 1;
    const std::string label = rule_with_limit(budget) + " (" + std::string(applied_to) + ")";
    std::printf("  %-4s %-64s %s\n", pass ? "PASS" : "FAIL", label.c_str(), figures.c_str());
}

}  // namespace bench
