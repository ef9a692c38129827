// SoftExtended: the x87 80-bit extended format computed in software, for
// machines whose long double is another format. Sign, 15-bit biased exponent
// and explicit 64-bit significand; every operation rounds once to nearest, ties
// to even, and gives the subnormals, infinities and NaNs that the x87 gives.
#pragma once

#include <bit>
#include <cfloat>
#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "x87/bit_cast.h"

namespace x87 {

class SoftExtended {
  public:
    static constexpr std::uint16_t sign_bit = 0x8000;
    static constexpr std::uint16_t exponent_mask = 0x7FFF;
    static constexpr int exponent_bias = 16383;
    static constexpr std::uint64_t integer_bit = std::uint64_t{1} << 63;

    constexpr SoftExtended() = default;

    // Widening is exact, as the x87 load is: every integer of up to 64 bits,
    // every float and double.
    template <std::integral Integer>
    constexpr SoftExtended(Integer value)
        : SoftExtended(from_magnitude(is_negative(value), magnitude_of(value))) {}
    constexpr SoftExtended(float value)
        : SoftExtended(from_binary(bit_cast<std::uint32_t>(value), float_format)) {}
    constexpr SoftExtended(double value)
        : SoftExtended(from_binary(bit_cast<std::uint64_t>(value), double_format)) {}

    // long double both ways. Where it is the hardware format, the same bits:
    // what the checks against the hardware compare. Where it is binary128 both
    // ways are exact but for the rounding of a wider significand on the way in;
    // where it is binary64, as double.
    SoftExtended(long double value);
    explicit operator long double() const;

    static constexpr SoftExtended from_bits(std::uint16_t sign_exponent,
                                            std::uint64_t significand) {
        SoftExtended value;
        value.m_sign_exponent = sign_exponent;
        value.m_significand = significand;
        return value;
    }
    constexpr std::uint16_t sign_exponent() const { return m_sign_exponent; }
    constexpr std::uint64_t significand() const { return m_significand; }

    // The store to a float: one rounding, an overflow gives infinity.
    explicit operator float() const;
    explicit operator double() const = delete;  // no silent detour through float

    // Truncation toward zero. A value out of the type's range, or a NaN, gives
    // the type's lowest value (the x87's integer indefinite for signed types).
    template <std::integral Integer>
    requires(!std::same_as<Integer, bool>) explicit operator Integer() const {
        const Truncated whole = truncated();
        constexpr auto largest = static_cast<std::uint64_t>(std::numeric_limits<Integer>::max());
        if (whole.out_of_range) {
            return std::numeric_limits<Integer>::lowest();
        }
        if (!whole.negative) {
            return whole.magnitude <= largest ? static_cast<Integer>(whole.magnitude)
                                              : std::numeric_limits<Integer>::lowest();
        }
        if constexpr (std::is_signed_v<Integer>) {
            if (whole.magnitude <= largest + 1) {
                return static_cast<Integer>(-static_cast<std::int64_t>(whole.magnitude - 1) - 1);
            }
        }
        return whole.magnitude == 0 ? Integer{0} : std::numeric_limits<Integer>::lowest();
    }

    friend SoftExtended operator+(SoftExtended left, SoftExtended right);
    friend SoftExtended operator-(SoftExtended left, SoftExtended right);
    friend SoftExtended operator*(SoftExtended left, SoftExtended right);
    friend SoftExtended operator/(SoftExtended left, SoftExtended right);
    friend constexpr SoftExtended operator-(SoftExtended value) {
        return from_bits(static_cast<std::uint16_t>(value.m_sign_exponent ^ sign_bit),
                         value.m_significand);
    }
    SoftExtended& operator+=(SoftExtended other) { return *this = *this + other; }
    SoftExtended& operator-=(SoftExtended other) { return *this = *this - other; }
    SoftExtended& operator*=(SoftExtended other) { return *this = *this * other; }
    SoftExtended& operator/=(SoftExtended other) { return *this = *this / other; }

    // Ordered by value; +0 equals -0, a NaN is unordered with everything.
    friend std::partial_ordering operator<=>(SoftExtended left, SoftExtended right);
    friend bool operator==(SoftExtended left, SoftExtended right) {
        return (left <=> right) == std::partial_ordering::equivalent;
    }

  private:
    struct BinaryFormat {
        int significand_bits;  // without the hidden bit
        int exponent_bits;
    };
    static constexpr BinaryFormat float_format{23, 8};
    static constexpr BinaryFormat double_format{52, 11};

    struct Truncated {
        bool negative = false;
        bool out_of_range = false;
        std::uint64_t magnitude = 0;
    };
    Truncated truncated() const;

    // The store to a narrower format: one rounding, an overflow gives infinity.
    std::uint64_t narrowed(BinaryFormat format) const;

    template <std::integral Integer>
    static constexpr bool is_negative(Integer value) {
        if constexpr (std::is_signed_v<Integer>) {
            return value < 0;
        } else {
            return false;
        }
    }

    template <std::integral Integer>
    static constexpr std::uint64_t magnitude_of(Integer value) {
        if constexpr (std::is_signed_v<Integer>) {
            // Negating in the unsigned type keeps the lowest value exact.
            return value < 0 ? 0 - static_cast<std::uint64_t>(value)
                             : static_cast<std::uint64_t>(value);
        } else {
            return static_cast<std::uint64_t>(value);
        }
    }

    static constexpr SoftExtended from_magnitude(bool negative, std::uint64_t magnitude) {
        const std::uint16_t sign = negative ? sign_bit : 0;
        if (magnitude == 0) {
            return from_bits(sign, 0);
        }
        const int shift = std::countl_zero(magnitude);
        return from_bits(static_cast<std::uint16_t>(sign | (exponent_bias + 63 - shift)),
                         magnitude << shift);
    }

    static constexpr SoftExtended from_binary(std::uint64_t bits, BinaryFormat format) {
        const int width = format.significand_bits + format.exponent_bits;
        const std::uint16_t sign = ((bits >> width) & 1) != 0 ? sign_bit : std::uint16_t{0};
        const std::uint64_t fraction = bits & ((std::uint64_t{1} << format.significand_bits) - 1);
        const auto biased = static_cast<int>((bits >> format.significand_bits) &
                                             ((std::uint64_t{1} << format.exponent_bits) - 1));
        const int largest_biased = (1 << format.exponent_bits) - 1;
        const int bias = (1 << (format.exponent_bits - 1)) - 1;
        const int align = 63 - format.significand_bits;
        if (biased == largest_biased) {
            // The load makes a signalling NaN quiet, as the x87 does.
            const std::uint64_t quiet = fraction == 0 ? 0 : integer_bit >> 1;
            return from_bits(static_cast<std::uint16_t>(sign | exponent_mask),
                             integer_bit | quiet | fraction << align);
        }
        if (biased != 0) {
            return from_bits(static_cast<std::uint16_t>(sign | (biased - bias + exponent_bias)),
                             integer_bit | fraction << align);
        }
        if (fraction == 0) {
            return from_bits(sign, 0);
        }
        // A subnormal of the narrow format is a normal extended value.
        const int shift = std::countl_zero(fraction);
        const int exponent = 1 - bias - (shift - (63 - format.significand_bits));
        return from_bits(static_cast<std::uint16_t>(sign | (exponent + exponent_bias)),
                         fraction << shift);
    }

    // The x87 memory layout: significand first, then sign and exponent.
    std::uint64_t m_significand = 0;
    std::uint16_t m_sign_exponent = 0;
};

// The functions of <cmath> that the console applies to its numbers, with the
// results the x87 and the C library give for the hardware format.
SoftExtended floor(SoftExtended value);
SoftExtended trunc(SoftExtended value);
SoftExtended nearbyint(SoftExtended value);  // to nearest, ties to even
long lround(SoftExtended value);             // ties away from zero
int ilogb(SoftExtended value);
SoftExtended fabs(SoftExtended value);
bool isfinite(SoftExtended value);
bool signbit(SoftExtended value);

}  // namespace x87

template <>
class std::numeric_limits<x87::SoftExtended> {
    using Value = x87::SoftExtended;

  public:
    static constexpr bool is_specialized = true;
    static constexpr bool is_signed = true;
    static constexpr int radix = 2;
    static constexpr int digits = 64;
    static constexpr bool has_infinity = true;
    static constexpr bool has_quiet_NaN = true;

    static constexpr Value max() { return Value::from_bits(0x7FFE, ~std::uint64_t{0}); }
    static constexpr Value lowest() { return Value::from_bits(0xFFFE, ~std::uint64_t{0}); }
    static constexpr Value min() { return Value::from_bits(0x0001, Value::integer_bit); }
    static constexpr Value denorm_min() { return Value::from_bits(0, 1); }
    static constexpr Value infinity() { return Value::from_bits(0x7FFF, Value::integer_bit); }
    static constexpr Value quiet_NaN() {
        return Value::from_bits(0x7FFF, Value::integer_bit | Value::integer_bit >> 1);
    }
};
