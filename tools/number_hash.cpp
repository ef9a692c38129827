// Prints one hash over the numbers as this machine computes them: every power
// of ten the table reaches, and seeded random singles printed, read back and
// stored. Every machine must print the same line as every other.
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <string_view>

#include "console/format_number.h"
#include "console/parse_number.h"
#include "x87/power_of_ten.h"
#include "x87/round_to_number.h"

namespace {

constexpr int random_values = 200'000;

// FNV-1a over bytes fed in one order on every machine, whatever its byte order.
class Hash {
  public:
    void add_byte(std::uint8_t byte) { m_value = (m_value ^ byte) * 0x100000001B3; }
    void add(std::uint64_t value, int bytes) {
        for (int index = 0; index < bytes; ++index) {
            add_byte(static_cast<std::uint8_t>(value >> (8 * index)));
        }
    }
    void add(x87::Extended value) {
        const x87::SoftExtended bits(value);
        add(bits.sign_exponent(), 2);
        add(bits.significand(), 8);
    }
    void add(std::string_view text) {
        add(text.size(), 1);
        for (const char character : text) {
            add_byte(static_cast<std::uint8_t>(character));
        }
    }
    std::uint64_t value() const { return m_value; }

  private:
    std::uint64_t m_value = 0xCBF29CE484222325;
};

}  // namespace

int main() {
    Hash hash;
    int powers = 0;
    for (int exponent = -x87::largest_parsed_power_of_ten;
         exponent <= x87::largest_parsed_power_of_ten; ++exponent) {
        hash.add(x87::scale_by_power_of_ten(1, x87::DecimalExponent(exponent)));
        ++powers;
    }
    // std::mt19937 gives the same sequence everywhere.
    std::mt19937 generator(1987);
    int values = 0;
    while (values < random_values) {
        const auto bits = static_cast<std::uint32_t>(generator());
        x87::Number value = 0;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) {
            continue;
        }
        ++values;
        const std::optional<console::Text> text = console::format_number(value);
        std::string_view field = text ? std::string_view(*text) : std::string_view();
        hash.add(field);
        field.remove_prefix(field.empty() || field.front() != ' ' ? 0 : 1);
        const console::ParsedNumber parsed = console::parse_number(field);
        hash.add(parsed.value);
        hash.add(parsed.consumed, 1);
        const std::optional<x87::Number> stored = x87::round_to_number(parsed.value);
        std::uint32_t stored_bits = 0;
        if (stored) {
            std::memcpy(&stored_bits, &*stored, sizeof stored_bits);
        }
        hash.add(stored ? 1 : 0, 1);
        hash.add(stored_bits, 4);
    }
    std::printf("numbers hash %016" PRIX64 " over %d powers of ten and %d values\n", hash.value(),
                powers, values);
    return 0;
}
