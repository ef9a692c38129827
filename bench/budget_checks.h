// The budgets of the interleaved runs: the times round by round against the
// guarded floor, memory and idling for each script, the bytes of the echoes,
// the short game and the scrolled rows.
#pragma once

#include "budget.h"
#include "interleaved_runs.h"

namespace bench {

// Prints the round-by-round ratios, then each budget's line.
void check_interleaved_budgets(Budgets& budgets, const InterleavedRuns& runs);

}  // namespace bench
