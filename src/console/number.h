// The two numeric types of the console: the single-precision variables of the
// game and the x87 extended format in which its expressions are evaluated.
#pragma once

#include <limits>

namespace console {

using Number = float;
using Extended = long double;

static_assert(std::numeric_limits<Number>::is_iec559 && std::numeric_limits<Number>::digits == 24,
              "Number must be IEEE 754 single precision");
static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended must be the x87 80-bit format with a 64-bit significand");

}  // namespace console
