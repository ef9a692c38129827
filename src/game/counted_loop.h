// CountedLoop: a loop with a counter, and a limit and a step taken once at
// entry into hidden copies; tested before every pass, the step added after it.
#pragma once

#include "console/console.h"
#include "x87/number.h"

namespace game {

struct LoopCheckPoints {
    console::ProgramPosition entry;
    console::ProgramPosition step_sign;   // first half of the test; covers the advance
    console::ProgramPosition comparison;  // second half of the test
};

class CountedLoop {
  public:
    CountedLoop(x87::Number& counter, x87::Number& limit, x87::Number& step,
                console::Console& console, LoopCheckPoints check_points);

    void enter(x87::Extended start, x87::Extended limit, x87::Extended step);
    // While the step's sign bit is clear a pass runs while counter <= limit,
    // otherwise while counter >= limit.
    bool test();
    void advance();

  private:
    x87::Number& m_counter;
    x87::Number& m_limit;
    x87::Number& m_step;
    console::Console& m_console;
    LoopCheckPoints m_check_points;
};

}  // namespace game
