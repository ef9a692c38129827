// RandomGenerator: seeding stores the seed's single bit pattern as the state; a
// draw advances the state and hands out last_draw * 2^-31 exactly.
#include "numbers/random_generator.h"

#include <bit>
#include <cmath>

#include "console/parse_number.h"
#include "console/store_number.h"

namespace numbers {

namespace {
constexpr double two_to_the_31 = 2147483648.0;
}

RandomGenerator::RandomGenerator(console::Screen& screen, console::LineInput& input,
                                 console::RunControl& run)
    : m_screen(screen), m_input(input), m_run(run) {}

void RandomGenerator::begin_run() {
    m_state = start_state;
    m_last_draw = 0;
}

void RandomGenerator::prompt_for_seed() {
    m_screen.end_line();
    m_screen.write_text("Random Number Seed? ");
    m_input.read_line();
    // From the line's first character: a leading blank gives 0.
    set_seed(console::parse_number(m_input.line()).value);
}

void RandomGenerator::set_seed(console::Extended seed) {
    // Seeded only if the seed could be stored; otherwise error 6 is pending.
    console::Number stored = std::bit_cast<console::Number>(m_state);
    console::store_number(seed, stored, m_run);
    m_state = std::bit_cast<std::uint32_t>(stored);
}

void RandomGenerator::advance_state() {
    m_state = m_state * multiplier + increment;
    m_last_draw = m_state >> 1;
}

double RandomGenerator::value() const {
    return m_last_draw / two_to_the_31;
}

double RandomGenerator::random_value(console::Extended x) {
    if (x < 0) {
        set_seed(x);
    }
    if (x != 0) {
        advance_state();
    }
    return value();
}

}  // namespace numbers
