// The seed prompt: the line is converted from its first character, so a
// leading blank gives 0, and nothing after the number counts.
#include "game/seed_prompt.h"

#include "console/parse_number.h"
#include "x87/bit_cast.h"

namespace game {

void prompt_for_seed(console::Console& console, generator::RandomGenerator& generator) {
    console::Screen& screen = console.screen();
    screen.end_line();
    screen.write_text("Random Number Seed? ");
    console.read_line();
    // Stored like any assignment: an overflow keeps the earlier state.
    auto seed = x87::bit_cast<x87::Number>(generator.generator_state());
    console.store_number(console::parse_number(console.line()).value, seed);
    generator.set_seed(seed);
}

}  // namespace game
