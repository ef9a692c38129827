// Writes src/x87/power_of_ten_table.inc to standard output: the powers of
// ten that parsed numbers need beyond the exact ones, each step of their
// computation rounded once by MPFR, as x87 bit patterns.
#include <cstdio>

#include "x87/power_of_ten.h"
#include "x87/testing_exact_model.h"

int main() {
    std::printf(
        "// 10^19 to 10^306 as x87 bits (sign and biased exponent, significand):\n"
        "// t = k * log2(10), i = floor(t), f = t - i, then (2^(f/2))^2 * 2^i, every\n"
        "// step rounded to the 64-bit significand, to nearest, ties to even.\n"
        "// Written by tools/generate_power_of_ten_table.cpp; a test writes it again\n"
        "// and compares.\n");
    for (int exponent = x87::largest_exact_power_of_ten + 1;
         exponent <= x87::largest_parsed_power_of_ten; ++exponent) {
        const x87::ExtendedBits bits = x87::ExactModel::stepped_power_of_ten(exponent);
        std::printf("{0x%04X, 0x%016llX},  // 10^%d\n", bits.sign_exponent,
                    static_cast<unsigned long long>(bits.significand), exponent);
    }
    return 0;
}
