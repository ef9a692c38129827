// Many games at once, as a server of many players runs them: each on a
// pseudo-terminal of its own, all waiting at the first prompt together. What
// one game costs there, every process of it counted, and whether any of them
// wakes while nobody types.
#pragma once

#include <string>

namespace bench {

struct ConcurrentFigures {
    int games = 0;
    double proportional_kb_per_game = 0;  // PSS of all of one game's processes together
    double processes_per_game = 0;
    long wake_ups = 0;  // context switches of all of them during the quiet time
    double quiet_seconds = 0;
};

// `program` is the game, or a floor program for reference.
ConcurrentFigures run_concurrent_games(const std::string& program, int games, double quiet_seconds);

}  // namespace bench
