// Powers of ten in extended precision, shared by number printing and parsing:
// exact from a table up to 10^18, larger ones built from log2(10).
#include "console/power_of_ten.h"

#include <array>

namespace console {
namespace {

// Each entry is a whole number below 2^53 times a power of two, so the doubles are exact.
constexpr std::array<double, largest_exact_power_of_ten + 1> exact_powers{
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
    1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};

}  // namespace

Extended power_of_ten(int exponent) {
    if (exponent <= largest_exact_power_of_ten) {
        return exact_powers[static_cast<std::size_t>(exponent)];
    }
    return computed_power_of_ten<Extended>(exponent);
}

Extended scale_by_power_of_ten(Extended value, int exponent) {
    return exponent >= 0 ? value * power_of_ten(exponent) : value / power_of_ten(-exponent);
}

}  // namespace console
