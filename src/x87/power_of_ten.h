// Powers of ten in extended precision, shared by number printing and parsing:
// exact up to 10^18, and up to 10^306 the steps from log2(10), each rounded
// once (a generated table).
#pragma once

#include <cstdint>
#include <cstdlib>

#include "x87/number.h"

namespace x87 {

// The largest power of ten taken from the exact table.
inline constexpr int largest_exact_power_of_ten = 18;
// The largest power of ten a parsed number can need: an exponent part keeps
// the decimal exponent within +-306. Printing a single needs 10^60 at most.
inline constexpr int largest_parsed_power_of_ten = 306;

// A decimal scale within the table's reach, -306 to 306. Callers make one only
// where the range is known; anything else is a fault of the program.
class DecimalExponent {
  public:
    explicit DecimalExponent(int exponent) : m_exponent(exponent) {
        if (exponent < -largest_parsed_power_of_ten || exponent > largest_parsed_power_of_ten) {
            std::abort();
        }
    }
    int value() const { return m_exponent; }

  private:
    int m_exponent;
};

// An Extended value as its x87 bits: sign and biased exponent, then the
// explicit significand.
struct ExtendedBits {
    std::uint16_t sign_exponent = 0;
    std::uint64_t significand = 0;
    friend bool operator==(const ExtendedBits&, const ExtendedBits&) = default;
};

// value * 10^exponent as one rounded operation: a multiplication by 10^exponent,
// or for a negative exponent a division by 10^-exponent.
Extended scale_by_power_of_ten(Extended value, DecimalExponent exponent);

}  // namespace x87
