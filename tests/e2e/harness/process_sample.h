// ProcessSample: what /proc tells about a running child: CPU time in clock
// ticks and in nanoseconds, context switches (its wake-ups), page faults,
// memory, state;
// and the little more that tests ask of /proc and of the children reaped.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace e2e {

struct ProcessSample {
    char state = '?';           // R, S, ... from /proc/<pid>/stat
    long cpu_ticks = 0;         // utime + stime
    std::uint64_t cpu_ns = 0;   // time on a CPU, from /proc/<pid>/schedstat
    long context_switches = 0;  // voluntary + nonvoluntary
    long page_faults = 0;       // minor + major, since the process began
    long resident_kb = 0;       // VmRSS
    long anonymous_kb = 0;      // RssAnon, the part a fork copies
    long resident_peak_kb = 0;  // VmHWM: this image's own high-water mark
    pid_t tracer = 0;           // TracerPid: who holds it under ptrace, if anyone
};

// A field that cannot be read stays 0 ('?' for the state).
ProcessSample sample_process(pid_t pid);
// A program of several processes, `root` and its descendants, as one: times,
// wake-ups, faults and memory summed, the highest peak, and asleep ('S') only when
// every process is.
ProcessSample sample_process_tree(pid_t root);
// The proportional set size of `root` and its descendants: their pages, each
// shared one divided among all that share it, so that the figures of many
// programs add up to the memory they take together.
long proportional_kb_of_tree(pid_t root);

// Whether the process is in `state` or enters it within the timeout; looks
// again and again, for states that no output announces.
bool reaches_state(pid_t pid, char state, std::chrono::milliseconds timeout);
// Whether the process has ended: gone, or a zombie nobody has waited for yet.
bool has_ended(pid_t pid);
// Whether it has ended or ends within the timeout.
bool ends_within(pid_t pid, std::chrono::milliseconds timeout);

// The first child of a process; nothing while it has none.
std::optional<pid_t> first_child_of(pid_t pid);
// The process and all its descendants alive now, parents before children.
std::vector<pid_t> process_tree(pid_t root);

// User and system time of every child this process has reaped so far, which
// covers a child's whole life once it has ended.
std::chrono::microseconds reaped_children_cpu_time();

}  // namespace e2e
