// The instructions the game executes to echo one typed key, counted exactly
// by callgrind rather than timed: two runs that type N and then 2N keys at the
// first prompt before the Break key differ by the work of N echoes alone.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

struct EchoInstructions {
    int keys = 0;             // N
    std::uint64_t fewer = 0;  // the whole run that types N keys
    std::uint64_t more = 0;   // the whole run that types 2N keys

    double per_key() const;
    // What the runs do besides the keys: start-up, the title, the Break and
    // the exit.
    double around_the_keys() const;
};

// Runs `game` under `valgrind`'s callgrind twice, typing `keys` and 2 x `keys`
// zeros, each once the one before it shows. Throws SessionFailed when a run
// does not go as the script says or leaves no count.
EchoInstructions count_echo_instructions(const std::string& valgrind, const std::string& game,
                                         int keys);

}  // namespace bench
