// Guess rating: the thresholds are tested in order, each test a statement of
// its own; every star is a print item of its own.
#include "game/guess_rating.h"

#include <array>

#include "game/counted_loop.h"

namespace game {

namespace {

struct Threshold {
    x87::Number value;
    int stars;
    console::ProgramPosition check_point;
};

constexpr std::array thresholds{
    Threshold{64, 1, 335}, Threshold{32, 2, 354}, Threshold{16, 3, 373},
    Threshold{8, 4, 392},  Threshold{4, 5, 411},  Threshold{2, 6, 430},
};
constexpr int closest_stars = 7;

constexpr x87::Extended banner_length = 50;
constexpr LoopCheckPoints banner_check_points{655, 688, 707};

// Gives the stars of the first threshold not above the distance, so the table has to stay in
// descending order. For 63, 64 > 63 holds and the loop goes on, then 32 > 63 fails and 2 is
// returned. A distance below 2 passes all six tests and falls through to closest_stars.
int stars_for(x87::Number distance, console::Console& console) {
    for (const Threshold& threshold : thresholds) {
        // Strict, so a distance equal to a threshold earns that threshold's stars: 64 gives 1, not
        // 2.
        const bool beyond = threshold.value > distance;
        // Runs before the return, so the threshold that decides the rating has its check too.
        console.check_statement_end(threshold.check_point);
        if (!beyond) {
            return threshold.stars;
        }
    }
    return closest_stars;
}

}  // namespace

void rate_guess(x87::Number distance, console::Console& console) {
    const int stars = stars_for(distance, console);
    for (int star = 0; star < stars; ++star) {
        console.print_text_item("*");
    }
    console.screen().end_line();
}

void print_win_banner(BannerLoopVariables& variables, console::Console& console) {
    CountedLoop loop(variables.banner_star, variables.banner_limit, variables.banner_step, console,
                     banner_check_points);
    for (loop.enter(1, banner_length, 1); loop.test(); loop.advance()) {
        console.print_text_item("*");
    }
    console.print_text_item("!!!");
    console.screen().end_line();
}

}  // namespace game
