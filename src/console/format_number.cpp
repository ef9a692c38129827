// The printed form of a number: its 16 significant digits with their decimal
// scale, laid out in whole, fixed-point or exponent form between a sign
// position and one blank.
#include "console/format_number.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "x87/extended_math.h"
#include "x87/power_of_ten.h"

namespace console {
namespace {

constexpr int significant_digits = 16;
constexpr int exponent_digits = 3;
// log10(2) = 0.30102999566398119521... rounded to the 64-bit significand.
// 10^15, exact in every format.
constexpr x87::Extended smallest_sixteen_digits = 1e15;
constexpr x87::Extended log10_of_two = x87::extended_from_bits(0x3FFD, 0x9A209A84FBCFF799);

// A magnitude as a digit run and a scale: the magnitude is about digits * 10^scale.
struct ScaledDigits {
    std::string digits;
    int scale = 0;
};

std::string digits_of_whole(x87::Extended whole) {
    return std::to_string(static_cast<std::uint64_t>(whole));
}

ScaledDigits scaled_digits(x87::Extended magnitude) {
    const int estimate = static_cast<int>(x87::lround(x87::ilogb(magnitude) * log10_of_two));
    if (estimate >= 0 && estimate < significant_digits && magnitude == x87::trunc(magnitude)) {
        return {digits_of_whole(magnitude), 0};
    }
    int scale = estimate - (significant_digits - 1);
    x87::Extended scaled = x87::scale_by_power_of_ten(magnitude, x87::DecimalExponent(-scale));
    // log10 of the magnitude minus the estimate lies in [-0.5, 0.81), so the
    // scaled value lies in [10^14.5, 10^15.81): at most one step up reaches 16 digits.
    if (scaled < smallest_sixteen_digits) {
        scaled *= 10;
        --scale;
    }
    return {digits_of_whole(x87::nearbyint(scaled)), scale};
}

// Zeros at the end of the digits after a point go, and so does a bare point.
std::string without_trailing_fraction_zeros(std::string mantissa) {
    if (mantissa.find('.') != std::string::npos) {
        mantissa.erase(mantissa.find_last_not_of('0') + 1);
        if (mantissa.back() == '.') {
            mantissa.pop_back();
        }
    }
    return mantissa;
}

std::string exponent_form(const std::string& digits, int exponent) {
    std::string mantissa = digits.substr(0, 1);
    if (digits.size() > 1) {
        mantissa += '.' + digits.substr(1);
    }
    std::string magnitude = std::to_string(std::abs(exponent));
    if (magnitude.size() < exponent_digits) {
        magnitude.insert(0, exponent_digits - magnitude.size(), '0');
    }
    return without_trailing_fraction_zeros(mantissa) + 'E' + (exponent < 0 ? '-' : '+') + magnitude;
}

std::string laid_out(const ScaledDigits& number) {
    const std::string& digits = number.digits;
    const int count = static_cast<int>(digits.size());
    if (number.scale == 0) {
        return digits;
    }
    // A positive scale only comes with 16 or 17 digits, which leave no room for its zeros.
    const int fraction = -number.scale;
    if (number.scale > 0 || fraction > significant_digits) {
        return exponent_form(digits, count - 1 + number.scale);
    }
    if (count > fraction) {
        const auto point = static_cast<std::size_t>(count - fraction);
        return without_trailing_fraction_zeros(digits.substr(0, point) + '.' +
                                               digits.substr(point));
    }
    return without_trailing_fraction_zeros(
        '.' + std::string(static_cast<std::size_t>(fraction - count), '0') + digits);
}

}  // namespace

std::optional<Text> format_number(PrintedValue printed) {
    const x87::Extended value = printed.value();
    if (!x87::isfinite(value)) {
        return std::nullopt;
    }
    if (value == 0) {
        return " 0 ";
    }
    const char sign = x87::signbit(value) ? '-' : ' ';
    return sign + laid_out(scaled_digits(x87::fabs(value))) + ' ';
}

}  // namespace console
