// The ratios of each round's three runs, and their lines in the report.
#include "pair_ratios.h"

#include <cstdio>

namespace bench {

// Reduces the runs of several round groups to one figure per run, then to ratios within each
// round, and prints their spreads. The rounds of all groups are pooled, so each group weighs by
// its number of rounds. pair_ratios builds one record per figure, and print_pair_ratios later
// formats a list of them through spread_text.
PairRatios pair_ratios(std::string label, const char* unit,
                       const std::vector<const RoundRuns*>& rounds, const RunFigure& figure) {
    std::vector<double> game, guarded, floor;
    std::vector<double> game_to_guarded, game_to_floor, guarded_to_floor;
    for (const RoundRuns* runs : rounds) {
        // One index serves all three vectors, so both floors need a run for each of the game's.
        for (std::size_t round = 0; round < runs->game.size(); ++round) {
            game.push_back(figure(runs->game[round]));
            guarded.push_back(figure(runs->guarded_floor[round]));
            floor.push_back(figure(runs->floor[round]));
            // back() is this round's value, so the pushes above must come first.
            game_to_guarded.push_back(game.back() / guarded.back());
            game_to_floor.push_back(game.back() / floor.back());
            guarded_to_floor.push_back(guarded.back() / floor.back());
        }
    }
    // The median of ratios isn't the ratio of medians: game 2, 9, 4 over guarded 1, 3, 4 gives
    // ratios 2, 3, 1 with median 2, while the medians give 4/3. The unit is kept as a pointer, so
    // its text must outlive the result.
    return {std::move(label),         unit,         spread(game_to_guarded), spread(game_to_floor),
            spread(guarded_to_floor), median(game), median(guarded),         median(floor)};
}

std::string spread_text(const Spread& ratios) {
    char text[96];
    std::snprintf(text, sizeof text, "%.2fx (quartiles %.2f-%.2f, range %.2f-%.2f)", ratios.median,
                  ratios.lower_quartile, ratios.upper_quartile, ratios.lowest, ratios.highest);
    return text;
}

void print_pair_ratios(const std::vector<PairRatios>& figures) {
    std::printf("\nRound by round: the median of each round's ratio, its quartiles and range\n");
    for (const PairRatios& figure : figures) {
        std::printf("  %s, %zu rounds: game %.4g %s, guarded floor %.4g, floor %.4g\n",
                    figure.label.c_str(), figure.game_to_guarded.count, figure.game, figure.unit,
                    figure.guarded_floor, figure.floor);
        std::printf("    game/guarded floor   %s\n", spread_text(figure.game_to_guarded).c_str());
        std::printf("    game/floor           %s\n", spread_text(figure.game_to_floor).c_str());
        std::printf("    guarded floor/floor  %s\n", spread_text(figure.guarded_to_floor).c_str());
    }
}

}  // namespace bench
