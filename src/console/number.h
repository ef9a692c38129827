// The console's two numeric types, from the arithmetic's own room: the game's
// single-precision variables and the x87 extended format its expressions are
// evaluated in.
#pragma once

#include "x87/number.h"

namespace console {

using x87::Extended;
using x87::Number;

}  // namespace console
