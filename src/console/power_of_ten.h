// Powers of ten in extended precision, shared by number printing and parsing:
// exact from a table up to 10^18, larger ones built from log2(10).
#pragma once

#include "console/number.h"

namespace console {

// The largest power of ten taken from the exact table.
inline constexpr int largest_exact_power_of_ten = 18;

// 10^exponent for an exponent of 0 or more.
Extended power_of_ten(int exponent);

// value * 10^exponent as one rounded operation: a multiplication by 10^exponent,
// or for a negative exponent a division by 10^-exponent.
Extended scale_by_power_of_ten(Extended value, int exponent);

}  // namespace console
