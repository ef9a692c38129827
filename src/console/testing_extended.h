// How a failed test shows a software extended value: its decimal value through
// the hardware long double of the test machine, then its bits.
#pragma once

#include <cstdio>
#include <ostream>

#include "console/soft_extended.h"

namespace console {

inline std::ostream& operator<<(std::ostream& out, SoftExtended value) {
    char bits[24];
    std::snprintf(bits, sizeof bits, "%04X:%016llX", value.sign_exponent(),
                  static_cast<unsigned long long>(value.significand()));
    return out << static_cast<long double>(value) << " (" << bits << ')';
}

}  // namespace console
