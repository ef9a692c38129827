// The two star printers: the rating of a wrong guess and the win banner.
#pragma once

#include "console/console.h"
#include "x87/number.h"

namespace game {

// The banner loop's counter and hidden copies live for the whole run.
struct BannerLoopVariables {
    x87::Number banner_star = 0;
    x87::Number banner_limit = 0;
    x87::Number banner_step = 0;
};

// One to seven stars for the distance of a wrong guess, then a line end.
void rate_guess(x87::Number distance, console::Console& console);

// Fifty stars and "!!!", then a line end.
void print_win_banner(BannerLoopVariables& variables, console::Console& console);

}  // namespace game
