// /proc/<pid>/schedstat counts the time on a CPU in nanoseconds, finer than
// the clock ticks of /proc/<pid>/stat; getrusage() counts in microseconds.
#include "e2e/faults/process_probe.h"

#include <sys/resource.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace e2e::faults {

namespace {

std::string proc_path(pid_t pid, const char* file) {
    return "/proc/" + std::to_string(pid) + "/" + file;
}

// Empty when the process is gone, which state_of() turns into no state.
std::string stat_line(pid_t pid) {
    std::ifstream stat(proc_path(pid, "stat"));
    return {std::istreambuf_iterator<char>(stat), std::istreambuf_iterator<char>()};
}

// For example, 2 s and 500 us give 2000500 us.
Microseconds as_microseconds(const timeval& time) {
    return Microseconds{time.tv_sec * 1'000'000L + time.tv_usec};
}

}  // namespace

std::optional<Microseconds> cpu_time_of(pid_t pid) {
    std::ifstream schedstat(proc_path(pid, "schedstat"));
    long long on_cpu_ns = 0;
    // Only the first number of the line is read, the time on a CPU. The read fails both when the
    // file cannot be opened and when it holds no number.
    if (!(schedstat >> on_cpu_ns)) {
        return std::nullopt;
    }
    // The cast cuts off the rest: 1999 ns count as 1 us.
    return std::chrono::duration_cast<Microseconds>(std::chrono::nanoseconds{on_cpu_ns});
}

std::optional<long> peak_resident_kib(pid_t pid) {
    std::ifstream status(proc_path(pid, "status"));
    std::string field;
    // Goes word by word, so the label and its figure are separate reads: "VmHWM: 5120 kB" gives
    // 5120.
    while (status >> field) {
        if (field == "VmHWM:") {
            long kib = 0;
            if (status >> kib) {
                return kib;
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<char> state_of(pid_t pid) {
    // "pid (name) state ...": the name may hold blanks and parentheses.
    const std::string line = stat_line(pid);
    // The last parenthesis ends the name, since no later field holds one. In "7 (a) b) S 1" it is
    // at index 7 and the state at 9, past the blank.
    const auto name_end = line.rfind(')');
    if (name_end == std::string::npos || name_end + 2 >= line.size()) {
        return std::nullopt;
    }
    return line[name_end + 2];
}

// The state is looked at before the clock, so even a zero timeout gets one look. A process that is
// gone has no state, equals no letter and is waited for until the deadline.
bool reaches_state(pid_t pid, char state, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (state_of(pid) != state) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        // Yields instead of sleeping, so that a short-lived state is less likely to pass between
        // two looks.
        std::this_thread::yield();
    }
    return true;
}

std::optional<pid_t> first_child_of(pid_t pid) {
    // The list is kept per thread; the thread whose id equals the process id is the main one, so
    // children started by other threads are not found here.
    std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                           "/children");
    pid_t child = 0;
    if (children >> child) {
        return child;
    }
    return std::nullopt;
}

// A running total: the share of one child is the difference between a call before it is started
// and one after it is reaped.
Microseconds reaped_children_cpu_time() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return as_microseconds(usage.ru_utime) + as_microseconds(usage.ru_stime);
}

}  // namespace e2e::faults
