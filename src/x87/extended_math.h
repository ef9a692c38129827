// The <cmath> functions that number printing, parsing and the game apply to
// an Extended, under one name for both formats: the C library's for the
// hardware long double, SoftExtended's own (declared with it) otherwise.
#pragma once

#include <cfloat>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <type_traits>

#include "x87/number.h"

namespace x87 {

#if LDBL_MANT_DIG == 64
// Only a long double selects these, so that no other type reaches the C
// library's long double functions by a conversion.
template <std::same_as<long double> Value>
Value floor(Value value) {
    return std::floor(value);
}
template <std::same_as<long double> Value>
Value trunc(Value value) {
    return std::trunc(value);
}
template <std::same_as<long double> Value>
Value nearbyint(Value value) {
    return std::nearbyint(value);
}
template <std::same_as<long double> Value>
long lround(Value value) {
    return std::lround(value);
}
template <std::same_as<long double> Value>
int ilogb(Value value) {
    return std::ilogb(value);
}
template <std::same_as<long double> Value>
Value fabs(Value value) {
    return std::fabs(value);
}
template <std::same_as<long double> Value>
bool isfinite(Value value) {
    return std::isfinite(value);
}
template <std::same_as<long double> Value>
bool signbit(Value value) {
    return std::signbit(value);
}
#endif

// An Extended constant from its x87 bits (sign and biased exponent, then the
// explicit significand), the same value on every target. For finite normal
// values, the only ones written this way.
template <typename Value = Extended>
constexpr Value extended_from_bits(std::uint16_t sign_exponent, std::uint64_t significand) {
    if constexpr (std::is_same_v<Value, SoftExtended>) {
        return SoftExtended::from_bits(sign_exponent, significand);
    } else {
        // Every step is exact: a 64-bit integer, then powers of two.
        auto value = static_cast<Value>(significand);
        for (int exponent =
                 (sign_exponent & SoftExtended::exponent_mask) - SoftExtended::exponent_bias - 63;
             exponent != 0; exponent += exponent < 0 ? 1 : -1) {
            value = exponent < 0 ? value / 2 : value * 2;
        }
        return (sign_exponent & SoftExtended::sign_bit) != 0 ? -value : value;
    }
}

}  // namespace x87
