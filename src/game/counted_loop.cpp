// CountedLoop: each half of the loop test is a statement with its own check.
#include "game/counted_loop.h"

#include <cmath>

namespace game {

// Keeps references to the counter, limit and step, so the caller's variables must outlive the
// loop, and the counter can still be read after it.
CountedLoop::CountedLoop(x87::Number& counter, x87::Number& limit, x87::Number& step,
                         console::Console& console, LoopCheckPoints check_points)
    : m_counter(counter),
      m_limit(limit),
      m_step(step),
      m_console(console),
      m_check_points(check_points) {}

void CountedLoop::enter(x87::Extended start, x87::Extended limit, x87::Extended step) {
    m_console.store_number(limit, m_limit);
    m_console.store_number(step, m_step);
    m_console.store_number(start, m_counter);
    m_console.check_statement_end(m_check_points.entry);
}

// The direction comes from the sign bit, so a step of negative zero counts down. With start 1,
// limit 15 and step 1, the test passes for 1 to 15 and fails at 16.
bool CountedLoop::test() {
    const bool counts_down = std::signbit(m_step);
    m_console.check_statement_end(m_check_points.step_sign);
    const bool passes = counts_down ? m_counter >= m_limit : m_counter <= m_limit;
    m_console.check_statement_end(m_check_points.comparison);
    return passes;
}

void CountedLoop::advance() {
    // The sum is formed in extended precision and rounded at the store.
    m_console.store_number(static_cast<x87::Extended>(m_step) + m_counter, m_counter);
}

}  // namespace game
