// The floating-point mode every run computes in.
#pragma once

namespace x87 {

// Round to nearest, ties to even, with a 64-bit significand: the x87's default
// control word. Faults are found where they happen (a store that overflows),
// so the traps stay masked.
void set_floating_point_mode();

}  // namespace x87
