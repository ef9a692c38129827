// The conversion of typed text to a number: the decimal form with sign, point
// and exponent, and the 16-bit whole numbers written after an ampersand.
#include "console/parse_number.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "x87/power_of_ten.h"

namespace console {
namespace {

constexpr int largest_mantissa_digits = 18;
constexpr int largest_exponent_digits_value = 324;
constexpr unsigned largest_based_number = 0xFFFF;
constexpr int not_a_digit = 36;

// The characters of the number, taken one at a time and never beyond their end.
class Reader {
  public:
    explicit Reader(std::string_view characters) : m_characters(characters) {}

    // The next character, or NUL at the end (no NUL belongs to a number).
    char peek() const { return m_position < m_characters.size() ? m_characters[m_position] : '\0'; }
    void skip() { ++m_position; }
    bool take(char wanted) {
        const bool found = peek() == wanted;
        m_position += found ? 1 : 0;
        return found;
    }
    std::size_t position() const { return m_position; }

  private:
    std::string_view m_characters;
    std::size_t m_position = 0;
};

char upper_case(char character) {
    return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A')
                                                : character;
}

// The worth of a digit of any base: 0 to 9, then the letters of either case from 10.
int digit_worth(char character) {
    const char upper = upper_case(character);
    if (upper >= '0' && upper <= '9') {
        return upper - '0';
    }
    return upper >= 'A' && upper <= 'Z' ? upper - 'A' + 10 : not_a_digit;
}

struct BaseLetter {
    char letter;
    int base;
};
constexpr std::array<BaseLetter, 4> base_letters{{{'H', 16}, {'O', 8}, {'Q', 8}, {'B', 2}}};

// Without a known letter the base is 8 and the character is left to be a digit.
int take_base(Reader& reader) {
    const char letter = upper_case(reader.peek());
    const auto* found =
        std::find_if(base_letters.begin(), base_letters.end(),
                     [letter](const BaseLetter& entry) { return entry.letter == letter; });
    if (found == base_letters.end()) {
        return 8;
    }
    reader.skip();
    return found->base;
}

// &H, &O, &Q, &B or & alone, then digits of that base forming 16 bits read as
// a signed two's complement number.
ParsedNumber parse_based(Reader& reader) {
    reader.skip();
    const int base = take_base(reader);
    unsigned number = 0;
    bool any_digit = false;
    for (int worth = digit_worth(reader.peek()); worth < base; worth = digit_worth(reader.peek())) {
        number = std::min(number * static_cast<unsigned>(base) + static_cast<unsigned>(worth),
                          largest_based_number + 1);
        any_digit = true;
        reader.skip();
    }
    if (!any_digit || number > largest_based_number) {
        return {0, reader.position()};
    }
    return {
        static_cast<x87::Extended>(static_cast<std::int16_t>(static_cast<std::uint16_t>(number))),
        reader.position()};
}

// One optional "+" or "-": the factor it stands for.
int take_sign(Reader& reader) {
    if (reader.take('-')) {
        return -1;
    }
    reader.take('+');
    return 1;
}

bool is_decimal_digit(char character) {
    return character >= '0' && character <= '9';
}

// All digits before and after the point as one whole number, with their counts.
struct Mantissa {
    std::uint64_t digits = 0;
    int count = 0;
    int fraction_count = 0;
};

int take_digits(Reader& reader, Mantissa& mantissa) {
    int taken = 0;
    while (is_decimal_digit(reader.peek())) {
        // Beyond 18 digits the number is rejected, so the value no longer matters.
        if (mantissa.count < largest_mantissa_digits) {
            mantissa.digits = mantissa.digits * 10 + static_cast<unsigned>(reader.peek() - '0');
        }
        ++mantissa.count;
        ++taken;
        reader.skip();
    }
    return taken;
}

Mantissa take_mantissa(Reader& reader) {
    Mantissa mantissa;
    take_digits(reader, mantissa);
    if (reader.take('.')) {
        mantissa.fraction_count = take_digits(reader, mantissa);
    }
    return mantissa;
}

enum class ExponentPart { absent, given, rejected };

struct Exponent {
    ExponentPart part = ExponentPart::absent;
    int value = 0;
};

// E or D in either case, an optional sign, at least one digit; digits beyond
// the limit are still consumed.
Exponent take_exponent(Reader& reader) {
    if (!(reader.take('E') || reader.take('e') || reader.take('D') || reader.take('d'))) {
        return {};
    }
    const int sign = take_sign(reader);
    if (!is_decimal_digit(reader.peek())) {
        return {ExponentPart::rejected};
    }
    int magnitude = 0;
    while (is_decimal_digit(reader.peek())) {
        magnitude =
            std::min(magnitude * 10 + (reader.peek() - '0'), largest_exponent_digits_value + 1);
        reader.skip();
    }
    if (magnitude > largest_exponent_digits_value) {
        return {ExponentPart::rejected};
    }
    return {ExponentPart::given, sign * magnitude};
}

ParsedNumber parse_decimal(Reader& reader) {
    const bool negative = take_sign(reader) < 0;
    const Mantissa mantissa = take_mantissa(reader);
    if (mantissa.count == 0) {
        return {0, reader.position()};
    }
    const Exponent exponent = take_exponent(reader);
    const int decimal_exponent = exponent.value - mantissa.fraction_count;
    const bool exponent_in_range = exponent.part == ExponentPart::absent ||
                                   (exponent.part == ExponentPart::given &&
                                    std::abs(decimal_exponent) <= x87::largest_parsed_power_of_ten);
    if (mantissa.count > largest_mantissa_digits || !exponent_in_range) {
        return {0, reader.position()};
    }
    const x87::Extended magnitude = x87::scale_by_power_of_ten(
        static_cast<x87::Extended>(mantissa.digits), x87::DecimalExponent(decimal_exponent));
    return {negative ? -magnitude : magnitude, reader.position()};
}

}  // namespace

ParsedNumber parse_number(std::string_view characters) {
    Reader reader(characters);
    return reader.peek() == '&' ? parse_based(reader) : parse_decimal(reader);
}

}  // namespace console
