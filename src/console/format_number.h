// The printed form of a number: a sign position, the digits, one blank.
#pragma once

#include <optional>

#include "console/number.h"
#include "console/text.h"

namespace console {

// The text of a print item's number, or nothing for an infinity or a NaN.
std::optional<Text> format_number(Extended value);

}  // namespace console
