// SeriesRun: many games in a row in one run of the game, and beside it a fresh
// run of the game whose games take turns with the long run's later ones, so a
// game played late is timed against an early one under the same load.
#pragma once

#include <string>
#include <vector>

#include "script_runner.h"

namespace bench {

struct SeriesRun {
    RunFigures aged;   // 2 x `games` games in a row
    RunFigures fresh;  // `games` games, the nth just before the aged run's games + nth
};

SeriesRun run_series(const std::string& game, int games);

using SeriesRuns = std::vector<SeriesRun>;

}  // namespace bench
