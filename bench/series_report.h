// The series: many games in a row in one run of the game, each game's bytes,
// response time, CPU time and memory, and whether they stay flat.
#pragma once

#include "budget.h"
#include "series_runs.h"

namespace bench {

// Prints the per-game figures of the aged runs of run_series(games) and checks
// that bytes and memory do not grow from game to game, nor the time of a game
// from a fresh run's to the aged run's `games` games later.
void report_series(Budgets& budgets, const SeriesRuns& runs, int games);

}  // namespace bench
