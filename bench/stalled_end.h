// A game told to end while its terminal takes no output (a stalled link, a
// stuck pane): how long until every process of it is gone.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct StalledEnd {
    std::string what;       // the signal and whom it was sent to
    double slowest_ms = 0;  // of the runs, the longest from the signal to the last process gone
};

std::vector<StalledEnd> run_stalled_ends(const std::string& game, int runs);

}  // namespace bench
