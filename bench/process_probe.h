// ProcessSample: what /proc tells about a running child: CPU time in clock
// ticks and in nanoseconds, context switches (its wake-ups), memory, state.
#pragma once

#include <sys/types.h>

#include <cstdint>

namespace bench {

struct ProcessSample {
    char state = '?';           // R, S, ... from /proc/<pid>/stat
    long cpu_ticks = 0;         // utime + stime
    std::uint64_t cpu_ns = 0;   // time on a CPU, from /proc/<pid>/schedstat
    long context_switches = 0;  // voluntary + nonvoluntary
    long resident_kb = 0;       // VmRSS
    long anonymous_kb = 0;      // RssAnon, the part a fork copies
    long resident_peak_kb = 0;  // VmHWM: this image's own high-water mark
};

ProcessSample sample_process(pid_t pid);

}  // namespace bench
