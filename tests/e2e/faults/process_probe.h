// What /proc says of a running process: its CPU time, peak memory, state and
// children; and, from getrusage(), the CPU time of the children this process
// has reaped, which covers a child's whole life once it has ended.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>

namespace e2e::faults {

using Microseconds = std::chrono::microseconds;

// The CPU time a running process has used so far; nothing when /proc has no
// figure for it.
std::optional<Microseconds> cpu_time_of(pid_t pid);

// The peak resident set size (VmHWM) of a running process, in KiB.
std::optional<long> peak_resident_kib(pid_t pid);

// The state letter of /proc/<pid>/stat: R, S, t (stopped by a tracer), ...
std::optional<char> state_of(pid_t pid);

// Whether the process is in `state` or enters it within the timeout; looks
// again and again, for states that no output announces.
bool reaches_state(pid_t pid, char state, std::chrono::milliseconds timeout);

// The first child of a process; nothing while it has none.
std::optional<pid_t> first_child_of(pid_t pid);

// User and system time of every child reaped so far.
Microseconds reaped_children_cpu_time();

}  // namespace e2e::faults
