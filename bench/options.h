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
    int runs = 9;         // rounds of the scripts that idle
    int start_runs = 60;  // rounds of the quick start
    double idle_seconds = 5;
    // A game's time varies by a tenth from run to run, as much as the series
    // may grow: each game's median needs this many runs.
    int series_runs = 9;
    int series_games = 20;
    int concurrent_games = 300;
    double quiet_seconds = 5;
    Budgets budgets;
};

// Every option takes a value; an unknown option, a missing or malformed
// value, or an unknown budget prints the usage and exits with status 2.
Options parse_options(int argc, char** argv);

}  // namespace bench
