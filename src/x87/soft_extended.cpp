// SoftExtended: the x87 80-bit extended format computed in software, for
// machines whose long double is another format. Each operation works on the
// exact operands in 128-bit integers built from 64-bit halves (32-bit targets
// have no wider type) and rounds once, as the x87 does with its default control
// word.
#include "x87/soft_extended.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace x87 {
namespace {

// An unsigned 128-bit integer as two halves, with only what the operations
// below need.
struct Wide {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    friend bool operator==(const Wide&, const Wide&) = default;
};

constexpr std::uint64_t low_32_bits = 0xFFFFFFFF;

bool is_zero(Wide value) {
    return value.high == 0 && value.low == 0;
}

// Shifts by 0 to 127 bits.
Wide shifted_left(Wide value, int count) {
    if (count == 0) {
        return value;
    }
    if (count >= 64) {
        return {value.low << (count - 64), 0};
    }
    return {value.high << count | value.low >> (64 - count), value.low << count};
}

Wide shifted_right(Wide value, int count) {
    if (count == 0) {
        return value;
    }
    if (count >= 64) {
        return {0, value.high >> (count - 64)};
    }
    return {value.high >> count, value.low >> count | value.high << (64 - count)};
}

Wide sum(Wide left, Wide right) {
    const std::uint64_t low = left.low + right.low;
    const std::uint64_t carry = low < left.low ? 1 : 0;
    return {left.high + right.high + carry, low};
}

Wide difference(Wide larger, Wide smaller) {
    const std::uint64_t borrow = larger.low < smaller.low ? 1 : 0;
    return {larger.high - smaller.high - borrow, larger.low - smaller.low};
}

// The full product from four 32x32 products.
Wide product(std::uint64_t left, std::uint64_t right) {
    const std::uint64_t left_low = left & low_32_bits;
    const std::uint64_t left_high = left >> 32;
    const std::uint64_t right_low = right & low_32_bits;
    const std::uint64_t right_high = right >> 32;
    const std::uint64_t low_low = left_low * right_low;
    const std::uint64_t low_high = left_low * right_high;
    const std::uint64_t high_low = left_high * right_low;
    const std::uint64_t high_high = left_high * right_high;
    // Three numbers below 2^32 cannot overflow 64 bits.
    const std::uint64_t middle =
        (low_low >> 32) + (low_high & low_32_bits) + (high_low & low_32_bits);
    return {high_high + (low_high >> 32) + (high_low >> 32) + (middle >> 32),
            middle << 32 | (low_low & low_32_bits)};
}

struct Division {
    std::uint64_t quotient = 0;
    std::uint64_t remainder = 0;
};

// A 128-bit numerator over a 64-bit divisor larger than its high half, so that
// the quotient fits 64 bits: one bit of quotient per step, as by hand.
Division divided(Wide numerator, std::uint64_t divisor) {
    Division division{0, numerator.high};
    for (int bit = 63; bit >= 0; --bit) {
        // The remainder doubled may need a 65th bit; then it exceeds the divisor.
        const bool carry = (division.remainder >> 63) != 0;
        division.remainder = division.remainder << 1 | ((numerator.low >> bit) & 1);
        division.quotient <<= 1;
        if (carry || division.remainder >= divisor) {
            division.remainder -= divisor;
            division.quotient |= 1;
        }
    }
    return division;
}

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
    return value.high != 0 ? std::countl_zero(value.high) : 64 + std::countl_zero(value.low);
}

// A right shift that keeps, in the lowest bit, whether any bit shifted out was set.
Wide shifted_right_sticky(Wide value, int count) {
    if (count <= 0) {
        return value;
    }
    if (count >= 128) {
        return {0, is_zero(value) ? 0U : 1U};
    }
    const bool lost = !is_zero(shifted_left(value, 128 - count));
    Wide kept = shifted_right(value, count);
    kept.low |= lost ? 1 : 0;
    return kept;
}

// The one rounding of every operation: wide * 2^(exponent - 127) to the 64-bit
// significand, to nearest, ties to even; too small for a normal number it
// becomes subnormal, too large it becomes infinity.
SoftExtended rounded(bool negative, int exponent, Wide wide) {
    if (is_zero(wide)) {
        return signed_zero(negative);
    }
    const int shift = leading_zeros(wide);
    wide = shifted_left(wide, shift);
    exponent -= shift;
    if (exponent < lowest_exponent) {
        wide = shifted_right_sticky(wide, lowest_exponent - exponent);
        exponent = lowest_exponent;
    }
    std::uint64_t significand = wide.high;
    const std::uint64_t rest = wide.low;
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
    const Wide big = shifted_left({0, larger.significand}, 63);
    const Wide small = shifted_right_sticky(shifted_left({0, smaller.significand}, 63),
                                            larger.exponent - smaller.exponent);
    if (larger.negative == smaller.negative) {
        return rounded(larger.negative, larger.exponent + 1, sum(big, small));
    }
    if (big == small) {
        return signed_zero(false);  // an exact cancellation is +0 when rounding to nearest
    }
    return rounded(larger.negative, larger.exponent + 1, difference(big, small));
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
    const Wide split = shifted_right_sticky({unpacked.significand, 0}, 63 - unpacked.exponent);
    std::uint64_t whole = split.high;
    const std::uint64_t fraction = split.low;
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
#elif LDBL_MANT_DIG == 113
namespace {

constexpr int quad_fraction_bits = 112;
constexpr int quad_lowest_exponent = -16382;
// What brings the fraction up under a hidden bit at the very top.
constexpr int quad_fraction_shift = 127 - quad_fraction_bits;

// The two halves in the byte order of the machine.
Wide quad_halves(long double value) {
    std::uint64_t words[2];
    std::memcpy(words, &value, sizeof words);
    return std::endian::native == std::endian::little ? Wide{words[1], words[0]}
                                                      : Wide{words[0], words[1]};
}

long double quad_value(Wide halves) {
    const std::uint64_t words[2] = {
        std::endian::native == std::endian::little ? halves.low : halves.high,
        std::endian::native == std::endian::little ? halves.high : halves.low};
    long double value = 0;
    std::memcpy(&value, words, sizeof value);
    return value;
}

}  // namespace

SoftExtended::SoftExtended(long double value) {
    const Wide halves = quad_halves(value);
    const bool negative = (halves.high >> 63) != 0;
    const auto biased = static_cast<int>((halves.high >> 48) & exponent_mask);
    const Wide fraction{halves.high & ((std::uint64_t{1} << 48) - 1), halves.low};
    if (biased == exponent_mask) {
        // The top of the fraction goes along, and a NaN is quiet, as the
        // x87's load of a narrower NaN makes it.
        const std::uint64_t top = shifted_left(fraction, quad_fraction_shift).high;
        const std::uint64_t quiet = is_zero(fraction) ? 0 : quiet_bit;
        *this = from_bits(static_cast<std::uint16_t>(sign_of(negative) | exponent_mask),
                          integer_bit | quiet | top);
        return;
    }
    // fraction * 2^(exponent - 127) once shifted to the top, the hidden bit above it.
    Wide wide = shifted_left(fraction, quad_fraction_shift);
    int exponent = quad_lowest_exponent;
    if (biased != 0) {
        wide.high |= integer_bit;
        exponent = biased - exponent_bias;
    }
    *this = rounded(negative, exponent, wide);
}

SoftExtended::operator long double() const {
    const Unpacked unpacked = unpack(*this);
    Wide halves{unpacked.negative ? std::uint64_t{1} << 63 : 0, 0};
    const std::uint64_t below_integer_bit = m_significand & ~integer_bit;
    int biased = 0;
    Wide fraction;
    switch (unpacked.kind) {
        case Kind::zero:
            break;
        case Kind::infinity:
        case Kind::nan:
            biased = exponent_mask;
            fraction = shifted_left({0, below_integer_bit}, quad_fraction_bits - 63);
            break;
        case Kind::finite: {
            if (unpacked.exponent >= quad_lowest_exponent) {
                biased = unpacked.exponent + exponent_bias;
                fraction =
                    shifted_left({0, unpacked.significand & ~integer_bit}, quad_fraction_bits - 63);
                break;
            }
            // Every x87 subnormal is a binary128 subnormal, exactly.
            const int shift = unpacked.exponent - quad_lowest_exponent + quad_fraction_bits - 63;
            fraction = shift >= 0 ? shifted_left({0, unpacked.significand}, shift)
                                  : Wide{0, unpacked.significand >> -shift};
            break;
        }
    }
    halves.high |= static_cast<std::uint64_t>(biased) << 48 | fraction.high;
    halves.low = fraction.low;
    return quad_value(halves);
}
#elif LDBL_MANT_DIG == 53
SoftExtended::SoftExtended(long double value) : SoftExtended(static_cast<double>(value)) {}

SoftExtended::operator long double() const {
    return bit_cast<double>(narrowed(double_format));
}
#else
#error "long double is neither binary64, binary128 nor the x87 format"
#endif

std::uint64_t SoftExtended::narrowed(BinaryFormat format) const {
    const int width = format.significand_bits + format.exponent_bits;
    const int bias = (1 << (format.exponent_bits - 1)) - 1;
    const int lowest_narrow_exponent = 1 - bias;
    const std::uint64_t infinity = ((std::uint64_t{1} << format.exponent_bits) - 1)
                                   << format.significand_bits;
    const std::uint64_t fraction_mask = (std::uint64_t{1} << format.significand_bits) - 1;
    const Unpacked unpacked = unpack(*this);
    const std::uint64_t sign = unpacked.negative ? std::uint64_t{1} << width : 0;
    switch (unpacked.kind) {
        case Kind::zero:
            return sign;
        case Kind::infinity:
            return sign | infinity;
        case Kind::nan:
            // The top of the fraction goes along, and the result is quiet.
            return sign | infinity | std::uint64_t{1} << (format.significand_bits - 1) |
                   ((m_significand >> (63 - format.significand_bits)) & fraction_mask);
        case Kind::finite:
            break;
    }
    if (unpacked.exponent > bias) {
        return sign | infinity;
    }
    // The hidden bit and the fraction of a normal value, fewer bits for a subnormal one.
    const int shift =
        63 - format.significand_bits + std::max(0, lowest_narrow_exponent - unpacked.exponent);
    const Wide split = shifted_right_sticky({unpacked.significand, 0}, shift);
    std::uint64_t kept = split.high;
    const std::uint64_t rest = split.low;
    kept += rest > half || (rest == half && (kept & 1) != 0) ? 1 : 0;
    // The hidden bit of a normal value adds one to its exponent field, and a
    // carry out of the significand another: both are right.
    const int field = std::max(0, unpacked.exponent - lowest_narrow_exponent);
    const std::uint64_t magnitude =
        (static_cast<std::uint64_t>(field) << format.significand_bits) + kept;
    return sign | std::min(magnitude, infinity);
}

SoftExtended::operator float() const {
    return bit_cast<float>(static_cast<std::uint32_t>(narrowed(float_format)));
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
    return rounded(negative, a.exponent + b.exponent + 1, product(a.significand, b.significand));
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
    const Division high = divided(shifted_left({0, a.significand}, 63), b.significand);
    const Division low = divided({high.remainder, 0}, b.significand);
    const std::uint64_t sticky = low.remainder != 0 ? 1 : 0;
    return rounded(negative, a.exponent - b.exponent, {high.quotient, low.quotient | sticky});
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
