// Powers of ten in extended precision, shared by number printing and parsing:
// exact up to 10^18, the steps from log2(10) rounded once each up to 10^306
// (a table), and beyond that the same steps computed.
#pragma once

#include <cstdint>

#include "console/extended_math.h"
#include "console/number.h"

namespace console {

// The largest power of ten taken from the exact table.
inline constexpr int largest_exact_power_of_ten = 18;
// The largest power of ten a parsed number can need: an exponent part keeps
// the decimal exponent within +-306.
inline constexpr int largest_parsed_power_of_ten = 306;

// An Extended value as its x87 bits: sign and biased exponent, then the
// explicit significand.
struct ExtendedBits {
    std::uint16_t sign_exponent = 0;
    std::uint64_t significand = 0;
    friend bool operator==(const ExtendedBits&, const ExtendedBits&) = default;
};

// 10^exponent for an exponent of 0 or more.
Extended power_of_ten(int exponent);

// value * 10^exponent as one rounded operation: a multiplication by 10^exponent,
// or for a negative exponent a division by 10^-exponent.
Extended scale_by_power_of_ten(Extended value, int exponent);

// log2(10) = 3.32192809488736234787... rounded to the 64-bit significand.
template <typename Value>
inline constexpr Value log2_of_ten = extended_from_bits<Value>(0x4000, 0xD49A784BCD1B8AFE);

// 10^k = 2^t with t = k * log2(10) = i + f, as the square of 2^(f/2) scaled
// by 2^i. The 2^x step here rounds twice (2^x - 1, then the 1 added), so a
// few results lie two or three units of the last place from those of a 2^x
// rounded once; the parsed range takes the once-rounded ones from the table.
// Printing uses these beyond that range, where its last digit may be off
// anyway. A template over the format, so that the software format can be
// held to the hardware one.
template <typename Value>
Value computed_power_of_ten(int exponent) {
    const Value t = exponent * log2_of_ten<Value>;
    const Value whole = floor(t);
    const Value half_fraction_power = exp2((t - whole) / 2);
    return ldexp(half_fraction_power * half_fraction_power, static_cast<int>(whole));
}

}  // namespace console
