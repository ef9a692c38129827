// The rounding of an Extended value for storing it in a Number variable.
#pragma once

#include <optional>

#include "x87/number.h"

namespace x87 {

// To single precision, to nearest, ties to even; nothing when the magnitude
// goes beyond the largest finite single, which is an overflow.
std::optional<Number> round_to_number(Extended value);

}  // namespace x87
