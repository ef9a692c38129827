// The two numeric types: the single-precision variables of the
// game and the x87 extended format in which its expressions are evaluated.
#pragma once

#include <cfloat>
#include <limits>

#include "x87/soft_extended.h"

namespace x87 {

using Number = float;

// The hardware format where long double is it (x86-64, i386); the software
// one elsewhere (arm64, riscv64, s390x and wasm32, whose long double has a
// 113-bit significand, armhf, whose has 53), or where the build asks for it
// to test it with everything that computes.
#if LDBL_MANT_DIG == 64 && !defined(BLIKOTARY_SOFT_EXTENDED)
using Extended = long double;
#else
using Extended = SoftExtended;
#endif

static_assert(std::numeric_limits<Number>::is_iec559 && std::numeric_limits<Number>::digits == 24,
              "Number must be IEEE 754 single precision");
static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended must be the x87 80-bit format with a 64-bit significand");

}  // namespace x87
