// The seed prompt of every game: the typed line seeds the generator.
#pragma once

#include "console/console.h"
#include "generator/random_generator.h"

namespace game {

// Ends the line, writes "Random Number Seed? ", reads a line and seeds the
// generator with it; a seed beyond the single range leaves the state as it was
// and the overflow error pending.
void prompt_for_seed(console::Console& console, generator::RandomGenerator& generator);

}  // namespace game
