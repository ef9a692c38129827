// How a failed test shows a software extended value: its decimal value through
// the hardware long double of the test machine, then its bits.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>

#include "console/soft_extended.h"

namespace console {

// The x87 bits as "sign and exponent:significand" in hexadecimal.
inline std::string bits_text(std::uint16_t sign_exponent, std::uint64_t significand) {
    char text[24];
    std::snprintf(text, sizeof text, "%04X:%016llX", sign_exponent,
                  static_cast<unsigned long long>(significand));
    return text;
}

inline std::ostream& operator<<(std::ostream& out, SoftExtended value) {
    return out << static_cast<long double>(value) << " ("
               << bits_text(value.sign_exponent(), value.significand()) << ')';
}

}  // namespace console
