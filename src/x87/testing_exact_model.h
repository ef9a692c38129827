// ExactModel: the powers of ten and the decimal values that parse_number's
// steps give, computed by MPFR at the 64-bit precision with every step rounded
// to nearest, ties to even: none of the console's own arithmetic, either format.
#pragma once

#include <gmp.h>
#include <mpfr.h>

#include <array>
#include <cstdint>
#include <limits>
#include <ostream>

#include "x87/number.h"
#include "x87/power_of_ten.h"
#include "x87/soft_extended.h"
#include "x87/testing_extended.h"

namespace x87 {

// The x87 bits of an Extended of either format.
inline ExtendedBits extended_bits_of(Extended value) {
    const SoftExtended soft(value);
    return {soft.sign_exponent(), soft.significand()};
}

inline std::ostream& operator<<(std::ostream& out, ExtendedBits bits) {
    return out << bits_text(bits.sign_exponent, bits.significand);
}

// One MPFR number at the precision of the Extended significand. Within the
// Extended range (all the conversion reaches) MPFR's wider exponent changes nothing.
class ExtendedMpfr {
  public:
    ExtendedMpfr() { mpfr_init2(m_value, std::numeric_limits<Extended>::digits); }
    ~ExtendedMpfr() { mpfr_clear(m_value); }
    ExtendedMpfr(const ExtendedMpfr&) = delete;
    ExtendedMpfr& operator=(const ExtendedMpfr&) = delete;

    mpfr_ptr get() { return m_value; }

    void set(ExtendedBits bits) {
        const int exponent = (bits.sign_exponent & SoftExtended::exponent_mask) -
                             SoftExtended::exponent_bias - (significand_bits - 1);
        mpfr_set_ui_2exp(m_value, bits.significand, exponent, MPFR_RNDN);
        if ((bits.sign_exponent & SoftExtended::sign_bit) != 0) {
            mpfr_neg(m_value, m_value, MPFR_RNDN);
        }
    }

    // For zeros and normal values, the only ones the conversion gives.
    ExtendedBits bits() const {
        const std::uint16_t sign = mpfr_signbit(m_value) != 0 ? SoftExtended::sign_bit : 0;
        if (mpfr_zero_p(m_value) != 0) {
            return {sign, 0};
        }
        mpz_t significand;
        mpz_init(significand);
        const mpfr_exp_t exponent = mpfr_get_z_2exp(significand, m_value);
        mpz_abs(significand, significand);
        const ExtendedBits bits{static_cast<std::uint16_t>(sign | (exponent + significand_bits - 1 +
                                                                   SoftExtended::exponent_bias)),
                                mpz_get_ui(significand)};
        mpz_clear(significand);
        return bits;
    }

  private:
    static constexpr int significand_bits = std::numeric_limits<Extended>::digits;
    mpfr_t m_value;
};

enum class Sign { positive, negative };

class ExactModel {
  public:
    ExactModel() {
        ExtendedMpfr power;
        for (int exponent = 0; exponent <= largest_exact_power_of_ten; ++exponent) {
            mpfr_ui_pow_ui(power.get(), 10, static_cast<unsigned long>(exponent), MPFR_RNDN);
            m_powers[static_cast<std::size_t>(exponent)] = power.bits();
        }
        for (int exponent = largest_exact_power_of_ten + 1; exponent <= largest_parsed_power_of_ten;
             ++exponent) {
            m_powers[static_cast<std::size_t>(exponent)] = stepped_power_of_ten(exponent);
        }
    }

    static ExtendedBits rounded_log2_of_ten() {
        ExtendedMpfr logarithm;
        mpfr_set_ui(logarithm.get(), 10, MPFR_RNDN);
        mpfr_log2(logarithm.get(), logarithm.get(), MPFR_RNDN);
        return logarithm.bits();
    }

    // 10^k = 2^t, t = k * log2(10) = i + f, as (2^(f/2))^2 * 2^i: each step
    // rounded once.
    static ExtendedBits stepped_power_of_ten(int exponent) {
        ExtendedMpfr t;
        ExtendedMpfr whole;
        ExtendedMpfr power;
        t.set(rounded_log2_of_ten());
        mpfr_mul_si(t.get(), t.get(), exponent, MPFR_RNDN);
        mpfr_floor(whole.get(), t.get());
        mpfr_sub(t.get(), t.get(), whole.get(), MPFR_RNDN);
        mpfr_div_2ui(t.get(), t.get(), 1, MPFR_RNDN);
        mpfr_exp2(power.get(), t.get(), MPFR_RNDN);
        mpfr_sqr(power.get(), power.get(), MPFR_RNDN);
        mpfr_mul_2si(power.get(), power.get(), mpfr_get_si(whole.get(), MPFR_RNDN), MPFR_RNDN);
        return power.bits();
    }

    // For 0 to 306.
    ExtendedBits power_of_ten(int exponent) const {
        return m_powers[static_cast<std::size_t>(exponent)];
    }

    // The signed digits times 10^exponent, or divided by 10^-exponent, rounded once.
    ExtendedBits scaled(Sign sign, std::uint64_t digits, int exponent) {
        m_power.set(power_of_ten(exponent < 0 ? -exponent : exponent));
        mpfr_set_ui(m_value.get(), digits, MPFR_RNDN);
        if (exponent < 0) {
            mpfr_div(m_value.get(), m_value.get(), m_power.get(), MPFR_RNDN);
        } else {
            mpfr_mul(m_value.get(), m_value.get(), m_power.get(), MPFR_RNDN);
        }
        if (sign == Sign::negative) {
            mpfr_neg(m_value.get(), m_value.get(), MPFR_RNDN);
        }
        return m_value.bits();
    }

  private:
    std::array<ExtendedBits, largest_parsed_power_of_ten + 1> m_powers;
    ExtendedMpfr m_power;
    ExtendedMpfr m_value;
};

}  // namespace x87
