// The few statistics the benchmarks print: medians, quartiles, extremes and the
// slope of per-game figures. No values give a NaN, which the tables print as "-".
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

namespace bench {

inline constexpr double no_figure = std::numeric_limits<double>::quiet_NaN();

inline double median(std::vector<double> values) {
    if (values.empty()) {
        return no_figure;
    }
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1) {
        return *middle;
    }
    return (*middle + *std::max_element(values.begin(), middle)) / 2;
}

inline double maximum(const std::vector<double>& values) {
    return values.empty() ? no_figure : *std::max_element(values.begin(), values.end());
}

inline double minimum(const std::vector<double>& values) {
    return values.empty() ? no_figure : *std::min_element(values.begin(), values.end());
}

// The value a `fraction` of the way from the lowest to the highest, between
// the two nearest values.
inline double quantile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return no_figure;
    }
    std::sort(values.begin(), values.end());
    const double at = fraction * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(at);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

// A figure's median and how far it spreads: its quartiles and its extremes.
struct Spread {
    double median = no_figure;
    double lower_quartile = no_figure;
    double upper_quartile = no_figure;
    double lowest = no_figure;
    double highest = no_figure;
    std::size_t count = 0;
};

inline Spread spread(const std::vector<double>& values) {
    return {median(values),  quantile(values, 0.25), quantile(values, 0.75),
            minimum(values), maximum(values),        values.size()};
}

// The slope through (1, y1), (2, y2), ... as the median of the slopes between
// every pair of points (Theil-Sen), so one slow game among twenty, a moment
// when the machine was busy, does not tilt it.
inline double slope(const std::vector<double>& values) {
    std::vector<double> slopes;
    for (std::size_t first = 0; first < values.size(); ++first) {
        for (std::size_t second = first + 1; second < values.size(); ++second) {
            slopes.push_back((values[second] - values[first]) /
                             static_cast<double>(second - first));
        }
    }
    return median(slopes);
}

}  // namespace bench
