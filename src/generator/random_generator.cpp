// RandomGenerator: seeding stores the seed's single bit pattern as the state; a
// draw advances the state and hands out last_draw * 2^-31 exactly.
#include "generator/random_generator.h"

#include "x87/bit_cast.h"

namespace generator {

namespace {
constexpr double two_to_the_31 = 2147483648.0;
}

void RandomGenerator::begin_run() {
    m_state = start_state;
    m_last_draw = 0;
}

void RandomGenerator::set_seed(x87::Number seed) {
    m_state = x87::bit_cast<std::uint32_t>(seed);
}

void RandomGenerator::advance_state() {
    m_state = m_state * multiplier + increment;
    m_last_draw = m_state >> 1;
}

double RandomGenerator::value() const {
    return m_last_draw / two_to_the_31;
}

double RandomGenerator::random_value(x87::Number x) {
    if (x < 0) {
        set_seed(x);
    }
    if (x != 0) {
        advance_state();
    }
    return value();
}

}  // namespace generator
