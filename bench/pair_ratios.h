// PairRatios: a figure of the game against the floors' round by round, each
// run with the floors' runs of the same round, which met the same load of the
// machine: the spread of the ratios game/guarded floor, game/floor and
// guarded floor/floor, with the figure's own medians for the record.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "interleaved_runs.h"
#include "statistics.h"

namespace bench {

using RunFigure = std::function<double(const RunFigures&)>;

struct PairRatios {
    std::string label;
    const char* unit;
    Spread game_to_guarded;
    Spread game_to_floor;
    Spread guarded_to_floor;
    double game = 0;
    double guarded_floor = 0;
    double floor = 0;
};

PairRatios pair_ratios(std::string label, const char* unit,
                       const std::vector<const RoundRuns*>& rounds, const RunFigure& figure);

// "1.04x (quartiles 1.01-1.08, range 0.93-1.31)".
std::string spread_text(const Spread& ratios);

void print_pair_ratios(const std::vector<PairRatios>& figures);

}  // namespace bench
