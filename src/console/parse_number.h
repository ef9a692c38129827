// The conversion of typed text to a number: decimal with sign, point and
// exponent, or a 16-bit whole number after an ampersand.
#pragma once

#include <cstddef>
#include <string_view>

#include "x87/number.h"

namespace console {

struct ParsedNumber {
    x87::Extended value = 0;
    // How many characters the conversion consumed from the start of its input.
    std::size_t consumed = 0;
};

// Reads at most characters.size() characters; never fails (no number gives 0).
ParsedNumber parse_number(std::string_view characters);

}  // namespace console
