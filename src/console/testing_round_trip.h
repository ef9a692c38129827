// The round trip of a Number through its printed form, for tests: printed by
// format_number, read back as an input field reads it, rounded as a store rounds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/format_number.h"
#include "console/parse_number.h"
#include "x87/round_to_number.h"
#include "x87/testing_extended.h"

namespace console {

using x87::bits_of;
using x87::hex;

// Whether a finite value comes back bit for bit, with every printed character
// but the closing blank consumed and no fault. The sign position's blank is
// skipped as an input field skips leading blanks. Negative zero prints as
// " 0 " and so comes back as +0, the one expected difference.
inline bool reads_back_exactly(x87::Number value) {
    const std::optional<Text> text = format_number(value);
    if (!text) {
        return false;
    }
    std::string_view field = *text;
    field.remove_prefix(field.front() == ' ' ? 1 : 0);
    const ParsedNumber parsed = parse_number(field);
    const std::optional<x87::Number> stored = x87::round_to_number(parsed.value);
    const x87::Number expected = value == 0 ? x87::Number{0} : value;
    return stored && bits_of(*stored) == bits_of(expected) && parsed.consumed + 1 == field.size();
}

}  // namespace console
