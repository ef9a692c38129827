// SoftExtended: the x87 80-bit extended format computed in software, for
// machines whose long double is another format. Each operation works on the
// exact operands in 128-bit integers and rounds once, as the x87 does with its
// default control word.
#include "x87/soft_extended.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace x87 {
namespace {

// Both targets have it; __extension__ keeps -Wpedantic quiet about it.
__extension__ typedef unsigned __int128 Wide;

constexpr std::uint64_t quiet_bit = SoftExtended::integer_bit >> 1;
constexpr std::uint64_t half = SoftExtended::integer_bit;  // of a 64-bit fraction
constexpr int lowest_exponent = 1 - SoftExtended::exponent_bias;
constexpr int highest_exponent = SoftExtended::exponent_bias;

enum class Kind { zero, finite, infinity, nan };

// A value taken apart: significand * 2^(exponent - 63), the significand
// normalised (top bit set) for a finite value, subnormals included.
struct Unpacked {
    Kind kind = Kind::zero;
    bool negative = false;
    int exponent = 0;
    std::uint64_t significand = 0;
};

Unpacked unpack(SoftExtended value) {
    Unpacked unpacked;
    unpacked.negative = (value.sign_exponent() & SoftExtended::sign_bit) != 0;
    const int biased = value.sign_exponent() & SoftExtended::exponent_mask;
    const std::uint64_t significand = value.significand();
    if (biased == SoftExtended::exponent_mask) {
        unpacked.kind = significand << 1 == 0 ? Kind::infinity : Kind::nan;
        unpacked.significand = significand;
        return unpacked;
    }
    if (significand == 0) {
        return unpacked;
    }
    const int shift = std::countl_zero(significand);
    unpacked.kind = Kind::finite;
    unpacked.exponent =
        (biased == 0 ? lowest_exponent : biased - SoftExtended::exponent_bias) - shift;
    unpacked.significand = significand << shift;
    return unpacked;
}

std::uint16_t sign_of(bool negative) {
    return negative ? SoftExtended::sign_bit : 0;
}

SoftExtended signed_zero(bool negative) {
    return SoftExtended::from_bits(sign_of(negative), 0);
}

SoftExtended signed_infinity(bool negative) {
    return SoftExtended::from_bits(
        static_cast<std::uint16_t>(sign_of(negative) | SoftExtended::exponent_mask),
        SoftExtended::integer_bit);
}

// What an invalid operation gives: the x87's "real indefinite".
SoftExtended default_nan() {
    return SoftExtended::from_bits(SoftExtended::sign_bit | SoftExtended::exponent_mask,
                                   SoftExtended::integer_bit | quiet_bit);
}

SoftExtended quieted(SoftExtended nan) {
    return SoftExtended::from_bits(nan.sign_exponent(), nan.significand() | quiet_bit);
}

// The x87's choice between NaN operands: a quiet one before a signalling one,
// else the larger significand, else the positive one; the result is always quiet.
SoftExtended propagated_nan(SoftExtended left, SoftExtended right) {
    const bool left_nan = unpack(left).kind == Kind::nan;
    const bool right_nan = unpack(right).kind == Kind::nan;
    if (!left_nan || !right_nan) {
        return quieted(left_nan ? left : right);
    }
    const bool left_quiet = (left.significand() & quiet_bit) != 0;
    const bool right_quiet = (right.significand() & quiet_bit) != 0;
    if (left_quiet != right_quiet) {
        return quieted(left_quiet ? left : right);
    }
    if (left.significand() != right.significand()) {
        return quieted(right.significand() > left.significand() ? right : left);
    }
    return quieted(signbit(left) ? right : left);
}

int leading_zeros(Wide value) {
    const auto high = static_cast<std::uint64_t>(value >> 64);
    return high != 0 ? std::countl_zero(high)
                     : 64 + std::countl_zero(static_cast<std::uint64_t>(value));
}

// A right shift that keeps, in the lowest bit, whether any bit shifted out was set.
Wide shifted_right_sticky(Wide value, int count) {
    if (count <= 0) {
        return value;
    }
    if (count >= 128) {
        return value != 0 ? 1 : 0;
    }
    const Wide lost = value & ((Wide{1} << count) - 1);
    return (value >> count) | (lost != 0 ? 1 : 0);
}

// The one rounding of every operation: wide * 2^(exponent - 127) to the 64-bit
// significand, to nearest, ties to even; too small for a normal number it
// becomes subnormal, too large it becomes infinity.
SoftExtended rounded(bool negative, int exponent, Wide wide) {
    if (wide == 0) {
        return signed_zero(negative);
    }
    const int shift = leading_zeros(wide);
    wide <<= shift;
    exponent -= shift;
    if (exponent < lowest_exponent) {
        wide = shifted_right_sticky(wide, lowest_exponent - exponent);
        exponent = lowest_exponent;
    }
    auto significand = static_cast<std::uint64_t>(wide >> 64);
    const auto rest = static_cast<std::uint64_t>(wide);
    if (rest > half || (rest == half && (significand & 1) != 0)) {
        if (++significand == 0) {
            significand = SoftExtended::integer_bit;
            ++exponent;
        }
    }
    if (exponent > highest_exponent) {
        return signed_infinity(negative);
    }
    const int biased =
        (significand & SoftExtended::integer_bit) != 0 ? exponent + SoftExtended::exponent_bias : 0;
    return SoftExtended::from_bits(static_cast<std::uint16_t>(sign_of(negative) | biased),
                                   significand);
}

bool magnitude_below(const Unpacked& left, const Unpacked& right) {
    return left.exponent != right.exponent ? left.exponent < right.exponent
                                           : left.significand < right.significand;
}

// Two finite non-zero values of any signs, the larger magnitude first.
SoftExtended added(const Unpacked& larger, const Unpacked& smaller) {
    // One bit of headroom above the significands takes the carry of a sum.
    const Wide big = Wide{larger.significand} << 63;
    const Wide small =
        shifted_right_sticky(Wide{smaller.significand} << 63, larger.exponent - smaller.exponent);
    if (larger.negative == smaller.negative) {
        return rounded(larger.negative, larger.exponent + 1, big + small);
    }
    if (big == small) {
        return signed_zero(false);  // an exact cancellation is +0 when rounding to nearest
    }
    return rounded(larger.negative, larger.exponent + 1, big - small);
}

enum class Rounding { toward_zero, down, to_nearest_even, to_nearest_away };

SoftExtended to_integral(SoftExtended value, Rounding rounding) {
    const Unpacked unpacked = unpack(value);
    if (unpacked.kind == Kind::nan) {
        return quieted(value);
    }
    if (unpacked.kind != Kind::finite || unpacked.exponent >= 63) {
        return value;
    }
    // The whole part in the high half, the fraction in the low half.
    const Wide split =
        shifted_right_sticky(Wide{unpacked.significand} << 64, 63 - unpacked.exponent);
    auto whole = static_cast<std::uint64_t>(split >> 64);
    const auto fraction = static_cast<std::uint64_t>(split);
    bool up = false;
    switch (rounding) {
        case Rounding::toward_zero:
            break;
        case Rounding::down:
            up = unpacked.negative && fraction != 0;
            break;
        case Rounding::to_nearest_even:
            up = fraction > half || (fraction == half && (whole & 1) != 0);
            break;
        case Rounding::to_nearest_away:
            up = fraction >= half;
            break;
    }
    whole += up ? 1 : 0;
    // Negating keeps the sign of a zero result: floor(-0.5) is -1, trunc(-0.5) is -0.
    const SoftExtended magnitude(whole);
    return unpacked.negative ? -magnitude : magnitude;
}

}  // namespace

#if LDBL_MANT_DIG == 64
SoftExtended::SoftExtended(long double value) {
    unsigned char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    std::memcpy(&m_significand, bytes, sizeof m_significand);
    std::memcpy(&m_sign_exponent, bytes + sizeof m_significand, sizeof m_sign_exponent);
}

SoftExtended::operator long double() const {
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &m_significand, sizeof m_significand);
    std::memcpy(bytes + sizeof m_significand, &m_sign_exponent, sizeof m_sign_exponent);
    long double value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}
#endif

SoftExtended::operator float() const {
    constexpr std::uint32_t float_infinity = 0x7F800000;
    constexpr int lowest_float_exponent = -126;
    constexpr int highest_float_exponent = 127;
    const Unpacked unpacked = unpack(*this);
    const std::uint32_t sign = unpacked.negative ? 0x80000000U : 0;
    std::uint32_t bits = 0;
    switch (unpacked.kind) {
        case Kind::zero:
            bits = sign;
            break;
        case Kind::infinity:
            bits = sign | float_infinity;
            break;
        case Kind::nan:
            // The top of the fraction goes along, and the result is quiet.
            bits = sign | float_infinity | 0x400000 |
                   static_cast<std::uint32_t>((m_significand >> 40) & 0x7FFFFF);
            break;
        case Kind::finite: {
            if (unpacked.exponent > highest_float_exponent) {
                bits = sign | float_infinity;
                break;
            }
            // 24 bits for a normal single, fewer for a subnormal one.
            const int shift = 40 + std::max(0, lowest_float_exponent - unpacked.exponent);
            const Wide split = shifted_right_sticky(Wide{unpacked.significand} << 64, shift);
            auto kept = static_cast<std::uint32_t>(split >> 64);
            const auto rest = static_cast<std::uint64_t>(split);
            kept += rest > half || (rest == half && (kept & 1) != 0) ? 1 : 0;
            // The hidden bit of a normal single adds one to its exponent field,
            // and a carry out of the significand another: both are right.
            const int field = std::max(0, unpacked.exponent - lowest_float_exponent);
            const std::uint32_t magnitude = (static_cast<std::uint32_t>(field) << 23) + kept;
            bits = sign | std::min(magnitude, float_infinity);
            break;
        }
    }
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

SoftExtended::Truncated SoftExtended::truncated() const {
    const Unpacked unpacked = unpack(*this);
    Truncated whole;
    whole.negative = unpacked.negative;
    if (unpacked.kind == Kind::nan || unpacked.kind == Kind::infinity || unpacked.exponent > 63) {
        whole.out_of_range = true;
    } else if (unpacked.kind == Kind::finite && unpacked.exponent >= 0) {
        whole.magnitude = unpacked.significand >> (63 - unpacked.exponent);
    }
    return whole;
}

SoftExtended operator+(SoftExtended left, SoftExtended right) {
    const Unpacked a = unpack(left);
    const Unpacked b = unpack(right);
    if (a.kind == Kind::nan || b.kind == Kind::nan) {
        return propagated_nan(left, right);
    }
    if (a.kind == Kind::infinity) {
        return b.kind == Kind::infinity && a.negative != b.negative ? default_nan() : left;
    }
    if (b.kind == Kind::infinity) {
        return right;
    }
    if (a.kind == Kind::zero) {
        return b.kind == Kind::zero ? signed_zero(a.negative && b.negative) : right;
    }
    if (b.kind == Kind::zero) {
        return left;
    }
    return magnitude_below(a, b) ? added(b, a) : added(a, b);
}

SoftExtended operator-(SoftExtended left, SoftExtended right) {
    if (unpack(right).kind == Kind::nan) {
        return propagated_nan(left, right);  // a NaN keeps its sign
    }
    return left + -right;
}

SoftExtended operator*(SoftExtended left, SoftExtended right) {
    const Unpacked a = unpack(left);
    const Unpacked b = unpack(right);
    if (a.kind == Kind::nan || b.kind == Kind::nan) {
        return propagated_nan(left, right);
    }
    const bool negative = a.negative != b.negative;
    if (a.kind == Kind::infinity || b.kind == Kind::infinity) {
        return a.kind == Kind::zero || b.kind == Kind::zero ? default_nan()
                                                            : signed_infinity(negative);
    }
    if (a.kind == Kind::zero || b.kind == Kind::zero) {
        return signed_zero(negative);
    }
    return rounded(negative, a.exponent + b.exponent + 1, Wide{a.significand} * b.significand);
}

SoftExtended operator/(SoftExtended left, SoftExtended right) {
    const Unpacked a = unpack(left);
    const Unpacked b = unpack(right);
    if (a.kind == Kind::nan || b.kind == Kind::nan) {
        return propagated_nan(left, right);
    }
    const bool negative = a.negative != b.negative;
    if (a.kind == b.kind && (a.kind == Kind::infinity || a.kind == Kind::zero)) {
        return default_nan();
    }
    if (a.kind == Kind::infinity || b.kind == Kind::zero) {
        return signed_infinity(negative);
    }
    if (a.kind == Kind::zero || b.kind == Kind::infinity) {
        return signed_zero(negative);
    }
    // a/b = wide * 2^(exponent - 127): 64 quotient bits from each of two long
    // divisions, and whether a remainder is left.
    const Wide numerator = Wide{a.significand} << 63;
    const Wide high = numerator / b.significand;
    const Wide next = (numerator % b.significand) << 64;
    const Wide low = next / b.significand;
    const Wide sticky = next % b.significand != 0 ? 1 : 0;
    return rounded(negative, a.exponent - b.exponent, (high << 64) | low | sticky);
}

std::partial_ordering operator<=>(SoftExtended left, SoftExtended right) {
    const Unpacked a = unpack(left);
    const Unpacked b = unpack(right);
    if (a.kind == Kind::nan || b.kind == Kind::nan) {
        return std::partial_ordering::unordered;
    }
    if (a.kind == Kind::zero && b.kind == Kind::zero) {
        return std::partial_ordering::equivalent;
    }
    if (a.negative != b.negative) {
        return a.negative ? std::partial_ordering::less : std::partial_ordering::greater;
    }
    // Zero, finite, infinity rank in that order; finite magnitudes by exponent, then significand.
    std::partial_ordering by_magnitude = static_cast<int>(a.kind) <=> static_cast<int>(b.kind);
    if (by_magnitude == 0 && a.kind == Kind::finite) {
        by_magnitude =
            a.exponent != b.exponent ? a.exponent <=> b.exponent : a.significand <=> b.significand;
    }
    return a.negative ? 0 <=> by_magnitude : by_magnitude;
}

SoftExtended floor(SoftExtended value) {
    return to_integral(value, Rounding::down);
}

SoftExtended trunc(SoftExtended value) {
    return to_integral(value, Rounding::toward_zero);
}

SoftExtended nearbyint(SoftExtended value) {
    return to_integral(value, Rounding::to_nearest_even);
}

long lround(SoftExtended value) {
    return static_cast<long>(to_integral(value, Rounding::to_nearest_away));
}

int ilogb(SoftExtended value) {
    const Unpacked unpacked = unpack(value);
    switch (unpacked.kind) {
        case Kind::zero:
            return FP_ILOGB0;
        case Kind::infinity:
            return INT_MAX;
        case Kind::nan:
            return FP_ILOGBNAN;
        case Kind::finite:
            break;
    }
    return unpacked.exponent;
}

SoftExtended fabs(SoftExtended value) {
    return SoftExtended::from_bits(
        static_cast<std::uint16_t>(value.sign_exponent() & SoftExtended::exponent_mask),
        value.significand());
}

bool isfinite(SoftExtended value) {
    return (value.sign_exponent() & SoftExtended::exponent_mask) != SoftExtended::exponent_mask;
}

bool signbit(SoftExtended value) {
    return (value.sign_exponent() & SoftExtended::sign_bit) != 0;
}

}  // namespace x87
