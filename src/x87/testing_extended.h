// How a failed test shows a number's bits: a single's in hexadecimal, and a
// software extended value's decimal value through the hardware long double of
// the test machine, then its bits.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

#include "x87/number.h"

namespace x87 {

// The x87 bits as "sign and exponent:significand" in hexadecimal.
inline std::string bits_text(std::uint16_t sign_exponent, std::uint64_t significand) {
    char text[24];
    std::snprintf(text, sizeof text, "%04X:%016llX", sign_exponent,
                  static_cast<unsigned long long>(significand));
    return text;
}

inline std::uint32_t bits_of(Number value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A single's bit pattern as text, so that a failed comparison shows them in hexadecimal.
inline std::string hex(std::uint32_t bits) {
    char text[11];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(bits));
    return text;
}

inline std::ostream& operator<<(std::ostream& out, SoftExtended value) {
    return out << static_cast<long double>(value) << " ("
               << bits_text(value.sign_exponent(), value.significand()) << ')';
}

}  // namespace x87
