// RandomGenerator: the 32-bit linear congruential generator and the seed
// prompt that sets its state.
#pragma once

#include <cstdint>

#include "console/line_input.h"
#include "console/number.h"
#include "console/run_control.h"
#include "console/screen.h"

namespace numbers {

class RandomGenerator {
  public:
    static constexpr std::uint32_t start_state = 0xFFFFFFFFu;
    static constexpr std::uint32_t multiplier = 134775813u;  // 0x08088405
    static constexpr std::uint32_t increment = 1u;

    RandomGenerator(console::Screen& screen, console::LineInput& input, console::RunControl& run);

    void begin_run();
    // Ends the line, writes "Random Number Seed? ", reads a line and seeds.
    void prompt_for_seed();
    void set_seed(console::Extended seed);
    // A draw's value last_draw * 2^-31, exactly; by the sign of x as documented.
    double random_value(console::Extended x);
    double random_value() { return random_value(1); }

    std::uint32_t generator_state() const { return m_state; }
    std::uint32_t last_draw() const { return m_last_draw; }

  private:
    void advance_state();
    double value() const;

    console::Screen& m_screen;
    console::LineInput& m_input;
    console::RunControl& m_run;
    std::uint32_t m_state = start_state;
    std::uint32_t m_last_draw = 0;
};

}  // namespace numbers
