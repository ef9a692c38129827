// InterleavedRuns: the runs of the whole-run benchmark. The game and the two
// floors run the same script by turns, so that each round's three runs meet
// the same load of the machine; the game alone plays the longer games.
#pragma once

#include <vector>

#include "options.h"
#include "script.h"
#include "script_runner.h"

namespace bench {

using Runs = std::vector<RunFigures>;

// One script run by the three programs; the i-th run of each is of round i.
struct RoundRuns {
    Script script;
    Runs game;
    Runs guarded_floor;
    Runs floor;
};

struct InterleavedRuns {
    RoundRuns start;       // start_script(): the start, the first key soon, Break
    RoundRuns title;       // title_script(): the same, the first key after idling
    RoundRuns title_only;  // title_only_script(): the start and Break, many times
    // The game's own longer scripts, with the title's floors as reference.
    Script short_game;
    Runs short_game_runs;
    Script lost_game;
    Runs lost_game_runs;
};

// The runs of an idle round: the title script's three, the short game's and
// the lost game's.
constexpr int idle_round_runs = 5;

// Both floors and the game held in memory meanwhile, after a discarded run
// of each that warms the caches.
InterleavedRuns run_interleaved(const Options& options);

}  // namespace bench
