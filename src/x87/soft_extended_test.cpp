// SoftExtended against the x87 itself: every result bit for bit equal to the
// hardware long double's, on a table of edge cases and on seeded random operands.
#include "x87/soft_extended.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "x87/extended_math.h"
#include "x87/testing_extended.h"

// Only where long double is the x87 format is there a hardware to compare with;
// elsewhere the software format is Extended itself, held to the same tables.
#if LDBL_MANT_DIG == 64

namespace x87 {
namespace {

using Limits = std::numeric_limits<long double>;

std::string bits(SoftExtended value) {
    return bits_text(value.sign_exponent(), value.significand());
}

// Compares the representation, not the value: +0 and -0 differ here, and a NaN matches a NaN with
// the same sign and payload, where operator== would say the opposite in both cases. A long double
// argument converts through the implicit constructor, so callers can pass a hardware result
// directly.
bool same_bits(SoftExtended left, SoftExtended right) {
    return left.sign_exponent() == right.sign_exponent() &&
           left.significand() == right.significand();
}

long double hardware(SoftExtended value) {
    return static_cast<long double>(value);
}

// Stops a random run after a few reported differences.
class Mismatches {
  public:
    // Only the random loops ask this. The edge tables run to their end and report every mismatch,
    // and if they alone reach five, the random run after them does not start.
    bool too_many() const { return m_count >= 5; }
    // ADD_FAILURE is not fatal, so the run goes on after a report and the count decides when to
    // stop.
    void add(const std::string& what) {
        ++m_count;
        ADD_FAILURE() << what;
    }

  private:
    int m_count = 0;
};

// Values where the format has its edges: signed zeros, subnormals of the
// extended format and of float and double, the ends of each range, the
// largest and smallest significands, ties at the 64th bit and NaNs.
std::vector<long double> edge_values() {
    // Several entries matter in pairs. The spacing above 1 is 2^-63, so 1 + 0x1p-64 is a tie that
    // goes down to 1, while 1 + 0x3p-64 is one and a half steps, a tie that goes up to two steps.
    std::vector<long double> values{
        0.0L,
        1.0L,
        2.0L,
        3.0L,
        0.5L,
        1.5L,
        10.0L,
        1000.0L,
        0.1L,
        1.0L / 3,
        1 + Limits::epsilon(),
        1 - Limits::epsilon() / 2,
        2 - Limits::epsilon(),
        0x1p-64L,
        0x1p-63L,
        0x3p-64L,
        0x1.8p63L,
        0x1p64L,
        18446744073709551615.0L,
        9223372036854775807.0L,
        0x1p-1074L,  // the smallest double subnormal
        0x1p-149L,   // the smallest float subnormal
        0x1p-126L,
        0x1p-150L,
        static_cast<long double>(std::numeric_limits<float>::max()),
        static_cast<long double>(std::numeric_limits<double>::max()),
        Limits::max(),
        Limits::max() / 2,
        Limits::min(),
        Limits::min() * (1 + Limits::epsilon()),
        Limits::min() - Limits::denorm_min(),  // the largest subnormal
        Limits::denorm_min(),
        Limits::denorm_min() * 3,
        Limits::min() / 2,
        Limits::infinity(),
        Limits::quiet_NaN(),
        hardware(SoftExtended::from_bits(0x7FFF, 0xA000000000000001)),  // signalling
        hardware(SoftExtended::from_bits(0x7FFF, 0xE000000000000000)),
    };
    // The size is taken before the loop because the loop appends to the same vector; a condition
    // on values.size() would never become false. Negating the 38 entries gives 76, among them -0,
    // -infinity and NaNs with the other sign.
    const std::size_t count = values.size();
    for (std::size_t index = 0; index < count; ++index) {
        values.push_back(-values[index]);
    }
    return values;
}

// Random operands that reach every path: mostly values of nearby exponents
// (carries, cancellation, ties), with significands whose low bits are often
// zero or all ones; now and then any valid bit pattern at all.
class RandomOperands {
  public:
    // The standard fixes the output of mt19937_64 for a given seed, so a failure comes back with
    // the same operands on the next run.
    explicit RandomOperands(std::uint64_t seed) : m_generator(seed) {}

    SoftExtended any() {
        // The low 16 bits of one draw give sign and exponent together, so each exponent is equally
        // likely, and the two special ones, 0 and 0x7FFF, each come up about once in 32768 draws.
        const auto sign_exponent = static_cast<std::uint16_t>(m_generator());
        const int biased = sign_exponent & SoftExtended::exponent_mask;
        std::uint64_t significand = this->significand();
        if (biased == 0) {
            significand >>= 1 + m_generator() % 64;  // subnormal or zero
        } else if (biased == SoftExtended::exponent_mask && m_generator() % 2 == 0) {
            // With the exponent all ones, the bare integer bit is infinity. In the other half of
            // the cases the drawn significand stays, which is a NaN unless its fraction happens to
            // be zero.
            significand = SoftExtended::integer_bit;  // infinity
        }
        return SoftExtended::from_bits(sign_exponent, significand);
    }

    // A value within a few binades of 2^exponent.
    SoftExtended near(int exponent) {
        // The spread of 0 to 7 less 4 moves the exponent by -4 to +3: near(0) gives magnitudes
        // from 2^-4 to just below 2^4.
        const int spread = static_cast<int>(m_generator() % 8);
        const int biased = exponent + SoftExtended::exponent_bias + spread - 4;
        // significand() sets the integer bit, which is valid only with a biased exponent from 1 to
        // 0x7FFE. Outside that range any() takes over and its result need not be near the exponent
        // asked for: near(-16445) reaches at most biased -59, so it is any() each time.
        if (biased <= 0 || biased >= SoftExtended::exponent_mask) {
            return any();
        }
        const std::uint16_t sign = m_generator() % 2 == 0 ? 0 : SoftExtended::sign_bit;
        return SoftExtended::from_bits(static_cast<std::uint16_t>(sign | biased), significand());
    }

    // A pair of operands; the second is often close to the first in exponent
    // or equal to it in its high bits.
    std::pair<SoftExtended, SoftExtended> pair() {
        if (m_generator() % 16 == 0) {
            // A braced list is evaluated from left to right, so the draws keep their order and the
            // pair is the same with every compiler.
            return {any(), any()};
        }
        const SoftExtended first = near(exponent_around_one());
        // The first operand may itself have come from any(), so this can be -16383 or 16384. That
        // needs no check here, as near() handles exponents off the ends.
        const int first_exponent =
            (first.sign_exponent() & SoftExtended::exponent_mask) - SoftExtended::exponent_bias;
        switch (m_generator() % 4) {
            case 0:
                // Exponents a few binades apart make additions carry and subtractions cancel
                // several leading bits.
                return {first, near(first_exponent)};
            case 1:
                // Gaps of up to 133 binades go well past the 64 bits of the significand, so the
                // smaller operand of a sum can lie wholly below the last bit and count only for
                // the rounding.
                return {first, near(first_exponent - static_cast<int>(m_generator() % 130))};
            case 2: {
                // The mask covers at most the low 63 bits, so the integer bit comes from the first
                // operand and still fits the exponent they share. A shift of 0 gives an empty mask
                // and equal significands: the exact cancellation to zero and the equal comparison.
                const std::uint64_t low_mask = (std::uint64_t{1} << (m_generator() % 64)) - 1;
                const std::uint64_t significand =
                    (first.significand() & ~low_mask) | (this->significand() & low_mask);
                // This is a mask for the XOR below, not the sign itself: half of the time the
                // second operand gets the opposite sign, so both sums and differences meet the
                // cancellation.
                const std::uint16_t sign = m_generator() % 2 == 0 ? 0 : SoftExtended::sign_bit;
                return {first,
                        SoftExtended::from_bits(
                            static_cast<std::uint16_t>(first.sign_exponent() ^ sign), significand)};
            }
            default:
                // Two independent exponents, each sometimes at an end of the range, bring products
                // and quotients to overflow and underflow.
                return {first, near(exponent_around_one())};
        }
    }

    // Mostly moderate exponents, sometimes near the ends of the range.
    int exponent_around_one() {
        // Five draws in eight give -100 to 99. The others give -16382 to -16243 at the bottom of
        // the normal range, 16314 to 16383 at the top, or the whole range from -16383 to 16384.
        switch (m_generator() % 8) {
            case 0:
                return -16382 + static_cast<int>(m_generator() % 140);
            case 1:
                return 16383 - static_cast<int>(m_generator() % 70);
            case 2:
                return static_cast<int>(m_generator() % 32768) - 16383;
            default:
                return static_cast<int>(m_generator() % 200) - 100;
        }
    }

    // A value below 2^bits. The full width is a case of its own because shifting a 64-bit value by
    // 64 is undefined; a width of 0 gives an empty mask and so 0.
    std::uint64_t integer(int bits) {
        return bits >= 64 ? m_generator() : m_generator() & ((std::uint64_t{1} << bits) - 1);
    }

    std::uint64_t raw() { return m_generator(); }

  private:
    // With the integer bit; the low bits are often all zeros or all ones.
    std::uint64_t significand() {
        std::uint64_t bits = m_generator() | SoftExtended::integer_bit;
        const auto low = static_cast<unsigned>(m_generator() % 64);
        // Low zeros make exact results and ties likely, low ones make long carries. At low = 63
        // the first case leaves only the integer bit, a power of two, and the second sets all 64
        // bits; at low = 0 both leave the draw as it was.
        switch (m_generator() % 4) {
            case 0:
                return bits & ~((std::uint64_t{1} << low) - 1);
            case 1:
                return bits | ((std::uint64_t{1} << low) - 1);
            default:
                return bits;
        }
    }

    // Each draw advances this one state, so adding or removing a draw anywhere changes all
    // operands after it for the same seed.
    std::mt19937_64 m_generator;
};

constexpr int random_pairs = 200'000;
constexpr int random_arguments = 100'000;

// One operation, soft and hard, on the edge table (every pair) and on random pairs.
template <typename Operation>
void check_binary(const char* name, Operation operation, std::uint64_t seed) {
    SCOPED_TRACE(name);
    Mismatches mismatches;
    // The operation is a generic lambda: the same expression is compiled once for SoftExtended and
    // once for long double. The long double result then converts back to SoftExtended so that the
    // bits can be compared.
    const auto check = [&](SoftExtended left, SoftExtended right) {
        const SoftExtended soft = operation(left, right);
        const SoftExtended hard = operation(hardware(left), hardware(right));
        if (!same_bits(soft, hard)) {
            mismatches.add(bits(left) + ' ' + name + ' ' + bits(right) + " gives " + bits(soft) +
                           ", the x87 " + bits(hard));
        }
    };
    const std::vector<long double> edges = edge_values();
    // All 76 by 76 ordered pairs, so each pair of different values is tried both ways round, which
    // matters for subtraction, division and the choice between two NaNs.
    for (const long double left : edges) {
        for (const long double right : edges) {
            check(left, right);
        }
    }
    RandomOperands operands(seed);
    for (int sample = 0; sample < random_pairs && !mismatches.too_many(); ++sample) {
        const auto [left, right] = operands.pair();
        check(left, right);
    }
}

TEST(SoftExtended, AddsAsTheHardwareDoes) {
    // The last argument is the seed; each test has its own, so the operations do not all see the
    // same operands.
    check_binary(
        "+", [](auto left, auto right) { return left + right; }, 1);
}

TEST(SoftExtended, SubtractsAsTheHardwareDoes) {
    check_binary(
        "-", [](auto left, auto right) { return left - right; }, 2);
}

TEST(SoftExtended, MultipliesAsTheHardwareDoes) {
    check_binary(
        "*", [](auto left, auto right) { return left * right; }, 3);
}

TEST(SoftExtended, DividesAsTheHardwareDoes) {
    check_binary(
        "/", [](auto left, auto right) { return left / right; }, 4);
}

TEST(SoftExtended, CompoundAssignmentsAndNegationAreTheOperations) {
    RandomOperands operands(5);
    for (int sample = 0; sample < 1000; ++sample) {
        const auto [left, right] = operands.pair();
        SoftExtended soft = left;
        long double hard = hardware(left);
        // Each step works on the result of the one before, and only the end is compared. For 1 and
        // 2 the chain goes 3, 6, 5, 2.5 and, negated, -2.5.
        soft += right;
        hard += hardware(right);
        soft *= right;
        hard *= hardware(right);
        soft -= left;
        hard -= hardware(left);
        soft /= right;
        hard /= hardware(right);
        soft = -soft;
        hard = -hard;
        ASSERT_TRUE(same_bits(soft, hard)) << bits(left) << ' ' << bits(right);
    }
}

TEST(SoftExtended, ComparesAsTheHardwareDoes) {
    Mismatches mismatches;
    const auto check = [&](SoftExtended left, SoftExtended right) {
        const long double a = hardware(left);
        const long double b = hardware(right);
        // All six operators are checked because with a NaN they are not each other's negation:
        // both < and >= are false. SoftExtended declares only <=> and ==, and the language derives
        // the rest from these.
        const bool agree = (left < right) == (a < b) && (left <= right) == (a <= b) &&
                           (left == right) == (a == b) && (left != right) == (a != b) &&
                           (left >= right) == (a >= b) && (left > right) == (a > b);
        if (!agree) {
            mismatches.add(bits(left) + " against " + bits(right));
        }
    };
    const std::vector<long double> edges = edge_values();
    for (const long double left : edges) {
        for (const long double right : edges) {
            check(left, right);
        }
    }
    RandomOperands operands(6);
    for (int sample = 0; sample < random_pairs && !mismatches.too_many(); ++sample) {
        const auto [left, right] = operands.pair();
        check(left, right);
    }
}

TEST(SoftExtended, WideningFromFloatDoubleAndIntegersIsTheHardwareLoad) {
    RandomOperands operands(7);
    Mismatches mismatches;
    std::uint64_t raw = 0;
    const auto check = [&](SoftExtended soft, long double hard, const char* what) {
        if (!same_bits(soft, hard)) {
            mismatches.add(std::string(what) + " from " + std::to_string(raw) + " widens to " +
                           bits(soft) + ", the x87 " + bits(hard));
        }
    };
    for (int sample = 0; sample < random_pairs && !mismatches.too_many(); ++sample) {
        raw = operands.raw();
        // The float takes the low 32 bits of the draw and the double all 64, so any pattern can
        // occur, subnormals and NaNs included. memcpy moves the bits without a conversion of the
        // value.
        const auto single_bits = static_cast<std::uint32_t>(raw);
        float single = 0;
        double wide = 0;
        std::memcpy(&single, &single_bits, sizeof single);
        std::memcpy(&wide, &raw, sizeof wide);
        check(single, single, "float");
        check(wide, wide, "double");
        // Widths from 0 to 64 bits give small integers as often as large ones. At full width the
        // top bit may be set, which makes the signed value negative; the casts to int and int16
        // keep the low bits and turn negative sooner.
        const std::uint64_t magnitude = operands.integer(static_cast<int>(raw % 65));
        const auto signed_value = static_cast<std::int64_t>(magnitude);
        check(magnitude, static_cast<long double>(magnitude), "uint64");
        check(signed_value, static_cast<long double>(signed_value), "int64");
        check(static_cast<int>(signed_value),
              static_cast<long double>(static_cast<int>(signed_value)), "int");
        check(static_cast<std::int16_t>(signed_value),
              static_cast<long double>(static_cast<std::int16_t>(signed_value)), "int16");
    }
    // The magnitude 2^63 does not fit a signed 64-bit integer, and random draws would hardly ever
    // hit this value.
    check(std::numeric_limits<std::int64_t>::lowest(),
          static_cast<long double>(std::numeric_limits<std::int64_t>::lowest()), "lowest int64");
}

TEST(SoftExtended, TheStoreToFloatRoundsOnceAsTheHardwareDoes) {
    const auto check = [](SoftExtended value) {
        const float soft = static_cast<float>(value);
        const auto hard = static_cast<float>(hardware(value));
        std::uint32_t soft_bits = 0;
        std::uint32_t hard_bits = 0;
        // The floats are compared as bits, since == would take +0 for -0 and find every NaN
        // different from itself.
        std::memcpy(&soft_bits, &soft, sizeof soft);
        std::memcpy(&hard_bits, &hard, sizeof hard);
        return soft_bits == hard_bits;
    };
    for (const long double value : edge_values()) {
        EXPECT_TRUE(check(value)) << bits(value);
    }
    // Around the float range: subnormal singles, the tie at the top, overflow.
    for (const long double value :
         {0x1p-150L, 0x1.000001p-150L, 0x1.8p-149L, 0x1.fffffep-127L, 0x1.ffffffp-127L,
          0x1.ffffffp127L, 0x1.fffffefffp127L, 0x1p128L, 1 + 0x1p-24L, 1 + 0x3p-24L}) {
        // 0x1p-150 lies halfway between 0 and the smallest subnormal and goes to 0;
        // 0x1.000001p-150 is just above and goes up. At the top, 0x1.ffffffp127 is the tie that
        // becomes infinity, and 0x1.fffffefffp127, just below it, stays the largest float.
        EXPECT_TRUE(check(value)) << bits(value);
        EXPECT_TRUE(check(-value)) << bits(value);
    }
    RandomOperands operands(8);
    int failures = 0;
    for (int sample = 0; sample < random_arguments && failures < 5; ++sample) {
        // Exponents from -164 to 142 once near() adds its spread, which overshoots the float
        // range, 2^-149 to just under 2^128, at both ends.
        const SoftExtended value = operands.near(static_cast<int>(operands.raw() % 300) - 160);
        if (!check(value)) {
            ++failures;
            ADD_FAILURE() << bits(value);
        }
    }
}

TEST(SoftExtended, TruncatesToIntegersAsTheHardwareDoes) {
    RandomOperands operands(9);
    for (int sample = 0; sample < random_arguments; ++sample) {
        // Within the range of each type: beyond it the conversion is undefined.
        const SoftExtended value = operands.near(static_cast<int>(operands.raw() % 70) - 6);
        // The exponents run from -10 to 66, from fractions that truncate to 0 to values too large
        // for 64 bits, which the conditions below leave out.
        const long double hard = hardware(value);
        if (hard >= 0 && hard < 0x1p64L) {
            ASSERT_EQ(static_cast<std::uint64_t>(value), static_cast<std::uint64_t>(hard))
                << bits(value);
        }
        // The lower bound is one less than the lowest int because truncation goes toward zero:
        // -2147483648.5 is still in range and gives -2147483648.
        if (hard > -0x1p31L - 1 && hard < 0x1p31L) {
            ASSERT_EQ(static_cast<int>(value), static_cast<int>(hard)) << bits(value);
        }
        // At 2^63 neighbouring values are 1 apart, so this bound admits -2^63 itself and nothing
        // below it.
        if (hard > -0x1p63L - 1 && hard < 0x1p63L) {
            ASSERT_EQ(static_cast<long>(value), static_cast<long>(hard)) << bits(value);
        }
    }
}

// One function, soft and hard, on the edge table and on random arguments.
template <typename Function>
void check_function(const char* name, Function function, std::uint64_t seed, int low_exponent,
                    int high_exponent) {
    SCOPED_TRACE(name);
    Mismatches mismatches;
    const auto check = [&](SoftExtended argument) {
        const auto soft = function(argument);
        const auto hard = function(hardware(argument));
        bool same = false;
        // The result is declared const auto, so decltype gives a const type and the test has to
        // name const SoftExtended. Results that are bool, int or long are compared by value in the
        // other branch.
        if constexpr (std::is_same_v<decltype(soft), const SoftExtended>) {
            same = same_bits(soft, hard);
        } else {
            same = soft == hard;
        }
        if (!same) {
            mismatches.add(std::string(name) + ' ' + bits(argument));
        }
    };
    for (const long double argument : edge_values()) {
        check(argument);
    }
    RandomOperands operands(seed);
    // The 1 makes the upper exponent part of the draw: -3 to 66 is 70 exponents.
    const auto span = static_cast<std::uint64_t>(high_exponent - low_exponent + 1);
    for (int sample = 0; sample < random_arguments && !mismatches.too_many(); ++sample) {
        check(operands.near(low_exponent + static_cast<int>(operands.raw() % span)));
    }
}

TEST(SoftExtended, RoundsToWholeNumbersAsTheHardwareDoes) {
    // From exponent 63 up a value has no fraction bits left and must come back unchanged; the low
    // end gives values below one half, where the sign decides between results such as 0 and -1.
    check_function(
        "floor", [](auto value) { return floor(value); }, 10, -3, 66);
    check_function(
        "trunc", [](auto value) { return trunc(value); }, 11, -3, 66);
    check_function(
        "nearbyint", [](auto value) { return nearbyint(value); }, 12, -3, 66);
    // lround's result must fit a long.
    check_function(
        "lround", [](auto value) { return fabs(value) < 0x1p62L ? lround(value) : 0; }, 13, -3, 61);
}

TEST(SoftExtended, ClassifiesAsTheHardwareDoes) {
    // Below the normal exponents near() falls back to any(), so zeros, infinities, NaNs and
    // subnormals are met for certain only through the edge table.
    check_function(
        "ilogb", [](auto value) { return ilogb(value); }, 14, -16445, 16383);
    check_function(
        "fabs", [](auto value) { return fabs(value); }, 15, -16445, 16383);
    check_function(
        "isfinite", [](auto value) { return isfinite(value); }, 16, -16445, 16383);
    check_function(
        "signbit", [](auto value) { return signbit(value); }, 17, -16445, 16383);
}

TEST(SoftExtended, ConstantsFromBitsAreTheRoundedLiterals) {
    // The second entry can be worked by hand: 0xBFFE is the sign with biased exponent 16382, so
    // 2^-1, and the significand 0xC000000000000000 is 1.5, together -0.75.
    const std::pair<SoftExtended, long double> constants[] = {
        {extended_from_bits<SoftExtended>(0x3FFD, 0x9A209A84FBCFF799),
         0.3010299956639811952137388947244930267682L},
        {extended_from_bits<SoftExtended>(0xBFFE, 0xC000000000000000), -0.75L},
    };
    for (const auto& [soft, literal] : constants) {
        EXPECT_TRUE(same_bits(soft, literal)) << bits(soft);
        // The same two fields are also built as a long double and must give the same literal, so a
        // constant written as bits has one value in both types.
        const long double hard =
            extended_from_bits<long double>(soft.sign_exponent(), soft.significand());
        EXPECT_TRUE(same_bits(hard, literal)) << bits(hard);
    }
}

}  // namespace
}  // namespace x87

#endif  // LDBL_MANT_DIG == 64
