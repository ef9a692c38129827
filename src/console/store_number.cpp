// The assignment of an Extended value to a Number variable: one rounding to
// single precision, and an overflow fault instead of an infinity.
#include "console/store_number.h"

#include <cmath>

namespace console {

void store_number(Extended value, Number& target, RunControl& run) {
    // The conversion rounds to nearest, ties to even, and gives subnormals and zero quietly.
    const auto rounded = static_cast<Number>(value);
    if (std::isinf(rounded)) {
        run.record_numeric_fault(FaultKind::overflow, OperationKind::other);
        return;
    }
    target = rounded;
}

}  // namespace console
