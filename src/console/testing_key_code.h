// How a test shows a KeyCode in a failure message: its character code and its
// scan code.
#pragma once

#include <ostream>

#include "console/key_code.h"

namespace console {

inline void PrintTo(KeyCode key, std::ostream* out) {
    *out << "{" << int{key.character} << ", " << int{key.scan} << "}";
}

}  // namespace console
