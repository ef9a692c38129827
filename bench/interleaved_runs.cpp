// The rounds take the three programs in turn, each round starting one later,
// so that no program always runs right after another.
#include "interleaved_runs.h"

#include <array>
#include <cstdio>

#include "held_in_memory.h"

namespace bench {

namespace {

Clock::duration seconds(double value) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(value));
}

void run_round(const Options& options, RoundRuns& runs, int round, Clock::duration idle) {
    const std::array<std::pair<const std::string*, Runs*>, 3> programs{
        {{&options.game, &runs.game},
         {&options.guarded_floor, &runs.guarded_floor},
         {&options.floor, &runs.floor}}};
    for (std::size_t turn = 0; turn < programs.size(); ++turn) {
        const auto& [program, figures] =
            programs[(turn + static_cast<std::size_t>(round)) % programs.size()];
        figures->push_back(run_script({*program}, runs.script, idle));
    }
}

}  // namespace

InterleavedRuns run_interleaved(const Options& options) {
    InterleavedRuns runs{{start_script(), {}, {}, {}},
                         {title_script(), {}, {}, {}},
                         {title_only_script(), {}, {}, {}},
                         short_game_script(),
                         {},
                         lost_game_script(),
                         {}};
    const auto idle = seconds(options.idle_seconds);
    const HeldInMemory game_file(options.game);
    const HeldInMemory guarded_floor_file(options.guarded_floor);
    const HeldInMemory floor_file(options.floor);
    for (const HeldInMemory* file : {&game_file, &guarded_floor_file, &floor_file}) {
        if (!file->problem().empty()) {
            std::printf("not held in memory, so a start may read from disk: %s\n",
                        file->problem().c_str());
        }
    }
    for (const std::string* program : {&options.game, &options.guarded_floor, &options.floor}) {
        run_script({*program}, runs.start.script, {});
    }
    for (int round = 1; round <= options.start_runs; ++round) {
        if (round % 10 == 1) {
            std::fprintf(stderr, "start round %d of %d\n", round, options.start_runs);
        }
        run_round(options, runs.start, round, idle);
    }
    for (int round = 1; round <= options.title_runs; ++round) {
        if (round % 100 == 1) {
            std::fprintf(stderr, "title round %d of %d\n", round, options.title_runs);
        }
        run_round(options, runs.title_only, round, idle);
    }
    for (int round = 1; round <= options.runs; ++round) {
        std::fprintf(stderr, "round %d of %d\n", round, options.runs);
        run_round(options, runs.title, round, idle);
        runs.short_game_runs.push_back(run_script({options.game}, runs.short_game, idle));
        runs.lost_game_runs.push_back(run_script({options.game}, runs.lost_game, idle));
    }
    return runs;
}

}  // namespace bench
