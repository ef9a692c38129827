// RandomGenerator: the 32-bit linear congruential generator whose state a
// seed's single-precision bit pattern sets.
#pragma once

#include <cstdint>

#include "x87/number.h"

namespace generator {

class RandomGenerator {
  public:
    static constexpr std::uint32_t start_state = 0xFFFFFFFFu;
    static constexpr std::uint32_t multiplier = 134775813u;  // 0x08088405
    static constexpr std::uint32_t increment = 1u;

    void begin_run();
    // The state becomes the seed's bit pattern; the last draw stays.
    void set_seed(x87::Number seed);
    // A draw's value last_draw * 2^-31, exactly. A positive x draws once; a
    // negative one seeds with x, then draws; zero repeats the last value.
    double random_value(x87::Number x);

    std::uint32_t generator_state() const { return m_state; }
    std::uint32_t last_draw() const { return m_last_draw; }

  private:
    void advance_state();
    double value() const;

    std::uint32_t m_state = start_state;
    std::uint32_t m_last_draw = 0;
};

}  // namespace generator
