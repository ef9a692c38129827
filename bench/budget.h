// Budgets: the limits the whole run must keep. Each limit is written once, in
// the table of budget.cpp, and every line that reports a budget prints its
// rule from that limit; a run with a failed budget is a failed run.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace bench {

enum class BudgetName {
    title_shown,
    peak_memory,
    idle,
    echo_bytes,
    warm_echo,
    first_echo_soon,
    first_echo_late,
    echo_instructions,
    break_to_exit,
    short_game_bytes,
    scroll_overhead,
    flat_bytes,
    flat_time,
    flat_memory,
    concurrent_memory,
    concurrent_idle,
    stalled_end,
};

struct Budget {
    BudgetName name;
    const char* option;  // its name for --budget
    const char* rule;    // a printf format for the limit
    double limit;
};

using BudgetTable = std::array<Budget, 17>;

class Budgets {
  public:
    Budgets();

    // Sets the limit of the budget named `option`; false when there is none.
    bool set(std::string_view option, double limit);
    // The names --budget takes, separated by blanks.
    std::string options() const;

    // Prints PASS or FAIL, the rule with its limit, what it was applied to and
    // the figures; `keeps` says whether the figures keep a given limit.
    void check(BudgetName name, std::string_view applied_to, const std::string& figures,
               const std::function<bool(double limit)>& keeps);
    int checked() const { return m_checked; }
    int failed() const { return m_failed; }

  private:
    BudgetTable m_budgets;
    int m_checked = 0;
    int m_failed = 0;
};

}  // namespace bench
