// Fuzzes parse_number and round_to_number on any text. The text is an exactly
// sized heap copy, so AddressSanitizer sees any read past the count.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "check_invariant.h"
#include "console/parse_number.h"
#include "x87/number.h"
#include "x87/round_to_number.h"

namespace {

using console::ParsedNumber;
using fuzz::check_invariant;

constexpr std::size_t max_input = 4096;
// Halfway between the largest finite single and 2^128: from here on the
// rounding to nearest, ties to even, gives an infinity.
constexpr x87::Extended overflow_threshold = 0x1p128L - 0x1p103L;

class HeapText {
  public:
    // An empty input is fine: new char[0] is a valid block and nothing is copied. No terminator is
    // added, so a parser must go by the view's size alone.
    HeapText(const char* characters, std::size_t size)
        : m_characters(new char[size]), m_size(size) {
        std::copy_n(characters, size, m_characters.get());
    }
    // The view points into this object's block and must not outlive it.
    std::string_view view() const { return {m_characters.get(), m_size}; }

  private:
    std::unique_ptr<char[]> m_characters;
    std::size_t m_size;
};

// The same value, negative zero told apart from zero.
bool same(const ParsedNumber& a, const ParsedNumber& b) {
    // == holds between 0 and -0, hence the sign bits. A NaN equals nothing, itself included, so
    // check_parse tests for a finite value first.
    return a.value == b.value && std::signbit(a.value) == std::signbit(b.value) &&
           a.consumed == b.consumed;
}

// The result holds only a value and a count, so it outlives the copy.
ParsedNumber parse_copy(std::string_view text) {
    const HeapText copy(text.data(), text.size());
    return console::parse_number(copy.view());
}

void check_parse(std::string_view text, const ParsedNumber& parsed) {
    check_invariant(parsed.consumed <= text.size(), "no more is consumed than there is");
    check_invariant(std::isfinite(parsed.value), "a parsed value is finite");
    check_invariant(same(console::parse_number(text), parsed), "parsing is deterministic");
    // If "12abc" gives 12 with 2 consumed, "12" alone must give 12 and 2 again. The earlier bound
    // on consumed matters here, as substr would quietly shorten a count that is too large.
    check_invariant(same(parse_copy(text.substr(0, parsed.consumed)), parsed),
                    "the consumed characters alone give the same number");
    check_invariant(parsed.consumed > 0 || (parsed.value == 0 && !std::signbit(parsed.value)),
                    "nothing consumed is zero");
    if (text.starts_with('&')) {
        check_invariant(parsed.value == std::trunc(parsed.value) && parsed.value >= -32768 &&
                            parsed.value <= 32767,
                        "a number after & is a 16-bit whole number");
    }
}

bool is_nearest_single(x87::Extended value, x87::Number stored) {
    // The error may not exceed the distance to either neighbouring single. A tie passes with both:
    // 16777217 lies 1 from 16777216 and 1 from 16777218. Next to the largest single the upper
    // neighbour is infinity, whose distance is infinite, so that side passes.
    const x87::Extended error = std::fabs(value - stored);
    return error <= std::fabs(value - std::nextafter(stored, HUGE_VALF)) &&
           error <= std::fabs(value - std::nextafter(stored, -HUGE_VALF));
}

void check_store(x87::Extended value) {
    const std::optional<x87::Number> rounded = x87::round_to_number(value);
    // The threshold itself counts as an overflow, since the tie goes to 2^128.
    if (std::fabs(value) >= overflow_threshold) {
        check_invariant(!rounded, "a value beyond the singles is an overflow");
        return;
    }
    check_invariant(rounded.has_value(), "a value within the singles is no overflow");
    const x87::Number target = *rounded;
    check_invariant(std::isfinite(target), "a stored value is a finite single");
    // This covers zero too: a tiny negative value that rounds to zero must give -0.
    check_invariant(std::signbit(target) == std::signbit(value), "storing keeps the sign");
    check_invariant(is_nearest_single(value, target), "storing rounds to the nearest single");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const HeapText text(reinterpret_cast<const char*>(data), std::min(size, max_input));
    const ParsedNumber parsed = console::parse_number(text.view());
    check_parse(text.view(), parsed);
    // check_parse has already aborted on an infinity or a NaN, so only finite values are stored.
    check_store(parsed.value);
    return 0;
}
