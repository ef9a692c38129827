// The series: many games in a row in one run of the game, each game's bytes,
// response time, CPU time and memory, and whether they stay flat.
#pragma once

#include "budget.h"
#include "interleaved_runs.h"

namespace bench {

// Prints the per-game figures of `runs` of repeated_games_script(games) and
// checks that bytes, time and memory do not grow from game to game.
void report_series(Budgets& budgets, const Runs& runs, int games);

}  // namespace bench
