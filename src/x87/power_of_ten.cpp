// Powers of ten in extended precision: exact up to 10^18, then the table of
// the once-rounded steps up to 10^306.
#include "x87/power_of_ten.h"

#include <array>
#include <cstddef>

#include "x87/extended_math.h"

namespace x87 {
namespace {

// Each entry is a whole number below 2^53 times a power of two, so the doubles are exact.
constexpr std::array<double, largest_exact_power_of_ten + 1> exact_powers{
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
    1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};

constexpr std::size_t tabled_power_count = largest_parsed_power_of_ten - largest_exact_power_of_ten;

constexpr std::array<ExtendedBits, tabled_power_count> tabled_power_bits{{
#include "x87/power_of_ten_table.inc"
}};

// Built once, at the first use: the hardware format is built from bits by
// exact halvings and doublings, too many for every parse.
const std::array<Extended, tabled_power_count>& tabled_powers() {
    static const std::array<Extended, tabled_power_count> powers = [] {
        std::array<Extended, tabled_power_count> built;
        for (std::size_t index = 0; index < tabled_power_count; ++index) {
            built[index] = extended_from_bits(tabled_power_bits[index].sign_exponent,
                                              tabled_power_bits[index].significand);
        }
        return built;
    }();
    return powers;
}

Extended power_of_ten(int exponent) {
    if (exponent <= largest_exact_power_of_ten) {
        return exact_powers[static_cast<std::size_t>(exponent)];
    }
    return tabled_powers()[static_cast<std::size_t>(exponent - largest_exact_power_of_ten - 1)];
}

}  // namespace

Extended scale_by_power_of_ten(Extended value, DecimalExponent exponent) {
    const int scale = exponent.value();
    return scale >= 0 ? value * power_of_ten(scale) : value / power_of_ten(-scale);
}

}  // namespace x87
