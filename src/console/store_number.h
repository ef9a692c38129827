// The assignment of an Extended value to a Number variable.
#pragma once

#include "console/number.h"
#include "console/run_control.h"

namespace console {

// Rounds to single precision, to nearest, ties to even. A magnitude beyond the
// largest finite single records an overflow and leaves the target unchanged.
void store_number(Extended value, Number& target, RunControl& run);

}  // namespace console
