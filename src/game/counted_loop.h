// CountedLoop: a loop with a counter, and a limit and a step taken once at
// entry into hidden copies; tested before every pass, the step added after it.
#pragma once

#include "console/console.h"
#include "console/number.h"

namespace game {

struct LoopCheckPoints {
    console::ProgramPosition entry;
    console::ProgramPosition step_sign;   // first half of the test; covers the advance
    console::ProgramPosition comparison;  // second half of the test
};

class CountedLoop {
  public:
    CountedLoop(console::Number& counter, console::Number& limit, console::Number& step,
                console::Console& console, LoopCheckPoints check_points);

    void enter(console::Extended start, console::Extended limit, console::Extended step);
    // While the step's sign bit is clear a pass runs while counter <= limit,
    // otherwise while counter >= limit.
    bool test();
    void advance();

  private:
    console::Number& m_counter;
    console::Number& m_limit;
    console::Number& m_step;
    console::Console& m_console;
    LoopCheckPoints m_check_points;
};

}  // namespace game
