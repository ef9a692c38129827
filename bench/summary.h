// Summary: the medians of a program's runs of one script, and the table that
// prints the game's beside the guarded floor's and the floor's.
#pragma once

#include "interleaved_runs.h"

namespace bench {

struct Summary {
    double first_byte_ms = 0;
    double first_prompt_ms = 0;
    double start_cpu_us = 0;
    double start_faults = 0;
    double faults_after_start = 0;
    double first_echo_us = 0;
    double warm_echo_us = 0;
    double echo_bytes_median = 0;
    double echo_bytes_max = 0;
    double enter_to_prompt_ms = 0;
    double last_key_to_end_ms = 0;
    double total_bytes = 0;
    double peak_resident_kb = 0;
    double own_peak_kb = 0;
    double idle_ticks_median = 0;
    double idle_ticks_max = 0;
    double idle_cpu_us = 0;
    double idle_wakeups_median = 0;
    double idle_wakeups_max = 0;
    double idle_bytes_max = 0;
    double failed_exits = 0;
    double unknown_sequences = 0;
};

Summary summarise(const Runs& runs);

// The first key's echo of a run, and the median of its other keys' echoes.
double first_echo_us(const RunFigures& run);
double warm_echo_us(const RunFigures& run);

// Whether a script does the floors' work, so that its bytes compare too.
enum class Work { floors, more };

void print_table(const Script& script, Work work, const Summary& game, const Summary& guarded_floor,
                 const Summary& floor);

}  // namespace bench
