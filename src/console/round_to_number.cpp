// The rounding of an Extended value for storing: one rounding to single
// precision, and no value instead of an infinity.
#include "console/round_to_number.h"

#include <cmath>

namespace console {

std::optional<Number> round_to_number(Extended value) {
    // The conversion rounds to nearest, ties to even, and gives subnormals and zero quietly.
    const auto rounded = static_cast<Number>(value);
    if (std::isinf(rounded)) {
        return std::nullopt;
    }
    return rounded;
}

}  // namespace console
