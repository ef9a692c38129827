// Powers of ten in extended precision, shared by number printing and parsing:
// exact from a table up to 10^18, larger ones built from log2(10).
#pragma once

#include "console/extended_math.h"
#include "console/number.h"

namespace console {

// The largest power of ten taken from the exact table.
inline constexpr int largest_exact_power_of_ten = 18;

// 10^exponent for an exponent of 0 or more.
Extended power_of_ten(int exponent);

// value * 10^exponent as one rounded operation: a multiplication by 10^exponent,
// or for a negative exponent a division by 10^-exponent.
Extended scale_by_power_of_ten(Extended value, int exponent);

// log2(10) = 3.32192809488736234787... rounded to the 64-bit significand.
template <typename Value>
inline constexpr Value log2_of_ten = extended_from_bits<Value>(0x4000, 0xD49A784BCD1B8AFE);

// 10^k = 2^t with t = k * log2(10) = i + f. 2^f is the square of 2^(f/2): the
// half keeps the argument within the range of the x87 2^x step, and this order
// of steps fixes the last bits of the result. A template over the format, so
// that the software format can be held to the hardware one.
template <typename Value>
Value computed_power_of_ten(int exponent) {
    const Value t = exponent * log2_of_ten<Value>;
    const Value whole = floor(t);
    const Value half_fraction_power = exp2((t - whole) / 2);
    return ldexp(half_fraction_power * half_fraction_power, static_cast<int>(whole));
}

}  // namespace console
