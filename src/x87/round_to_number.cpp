// The rounding of an Extended value for storing: one rounding to single
// precision, and no value instead of an infinity.
#include "x87/round_to_number.h"

#include <cmath>

namespace x87 {

std::optional<Number> round_to_number(Extended value) {
    // The conversion rounds to nearest, ties to even, and gives subnormals and zero quietly.
    const auto rounded = static_cast<Number>(value);
    if (std::isinf(rounded)) {
        return std::nullopt;
    }
    return rounded;
}

}  // namespace x87
