// Options: what the whole-run benchmark is told on its command line, the
// programs it runs and how long, and the budgets' limits.
#pragma once

#include <string>

#include "budget.h"

namespace bench {

struct Options {
    std::string game;
    std::string guarded_floor;
    std::string floor;
    // Rounds of the scripts that idle, which idle together: a key after
    // idling is one figure a round, and its ratio spreads by half.
    int runs = 20;
    // Rounds of the quick start, whose keys also give the warm echo: its ratio
    // spreads by a third from round to round.
    int start_runs = 150;
    // A start's ratio to the guarded floor's spreads by a quarter from round
    // to round: a median steady to about 0.01 takes hundreds of rounds.
    int title_runs = 400;
    double idle_seconds = 5;
    // Each run times series_games - 1 late games against early ones; over
    // this many runs the ratio's median is steady to about 0.02.
    int series_runs = 5;
    int series_games = 20;  // the fresh run's; the aged run plays twice as many
    int concurrent_games = 300;
    double quiet_seconds = 5;
    Budgets budgets;
};

// Every option takes a value; an unknown option, a missing or malformed
// value, or an unknown budget prints the usage and exits with status 2.
Options parse_options(int argc, char** argv);

}  // namespace bench
