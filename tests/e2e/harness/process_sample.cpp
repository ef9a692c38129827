// ProcessSample: read from the text files of /proc; a field that cannot be read
// stays 0, which the caller sees as an implausible figure rather than a crash.
#include "e2e/harness/process_sample.h"

#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

namespace {

// Empty once the process is gone, also when it goes while being read.
std::string proc_file(pid_t pid, const char* name) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/" + name);
    try {
        // A file that did not open yields an empty string here without throwing; the catch is for
        // a read that fails after the opening.
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    } catch (const std::ios_base::failure&) {
        return {};
    }
}

// A "Name:   value" line of /proc/<pid>/status.
long status_field(const std::string& status, const std::string& name) {
    // The newline in front ties the name to the start of a line; without it
    // "voluntary_ctxt_switches" would also match inside "nonvoluntary_ctxt_switches". A field on
    // the very first line is therefore not found.
    const auto at = status.find("\n" + name + ":");
    if (at == std::string::npos) {
        return 0;
    }
    // The 2 covers the newline and the colon. For "VmRSS:   1234 kB" stol skips the blanks, reads
    // 1234 and stops before the unit.
    return std::stol(status.substr(at + name.size() + 2));
}

void read_stat(pid_t pid, ProcessSample& sample) {
    const std::string stat = proc_file(pid, "stat");
    // The command name may hold blanks; the fields after it may not.
    const auto name_end = stat.rfind(')');
    // Also the way out for a process that is gone, whose text is empty; the sample keeps its
    // defaults, with '?' as the state.
    if (name_end == std::string::npos) {
        return;
    }
    // Skips ") ", so that "7 (a) b) S 1" leaves "S 1": the search from the end passes over a ")"
    // inside the name.
    std::istringstream fields(stat.substr(name_end + 2));
    const std::vector<std::string> after_name{std::istream_iterator<std::string>(fields),
                                              std::istream_iterator<std::string>()};
    // Field 3 is the state, 10 and 12 minflt and majflt, 14 and 15 utime
    // and stime.
    constexpr std::size_t state = 0;
    // An index here is the field's number less 3, as the state, field 3, comes first: 10 - 3 = 7.
    constexpr std::size_t minor_faults = 7;
    constexpr std::size_t major_faults = 9;
    constexpr std::size_t utime = 11;
    constexpr std::size_t stime = 12;
    // stime is the highest index used, so this one check covers all the others.
    if (after_name.size() > stime) {
        sample.state = after_name[state].front();
        sample.cpu_ticks = std::stol(after_name[utime]) + std::stol(after_name[stime]);
        sample.page_faults =
            std::stol(after_name[minor_faults]) + std::stol(after_name[major_faults]);
    }
}

}  // namespace

// The files are read one after another, so the figures are not from a single instant, and a
// process that ends in between can leave some of them at 0.
ProcessSample sample_process(pid_t pid) {
    ProcessSample sample;
    read_stat(pid, sample);
    std::istringstream(proc_file(pid, "schedstat")) >> sample.cpu_ns;
    const std::string status = proc_file(pid, "status");
    sample.context_switches = status_field(status, "voluntary_ctxt_switches") +
                              status_field(status, "nonvoluntary_ctxt_switches");
    sample.resident_kb = status_field(status, "VmRSS");
    sample.anonymous_kb = status_field(status, "RssAnon");
    sample.resident_peak_kb = status_field(status, "VmHWM");
    sample.tracer = static_cast<pid_t>(status_field(status, "TracerPid"));
    return sample;
}

namespace {

// '?' is the default that stays when stat could not be read, which here counts as gone.
bool ended_state(char state) {
    return state == '?' || state == 'Z';
}

// Whether the process's state meets `wanted` now or within the timeout.
bool state_within(pid_t pid, const std::function<bool(char)>& wanted,
                  std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The state is looked at before the clock, so a timeout of zero still gets one look.
    while (!wanted(sample_process(pid).state)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        // Yields rather than sleeps, so that a state held only briefly is less likely to be
        // missed.
        std::this_thread::yield();
    }
    return true;
}

}  // namespace

bool reaches_state(pid_t pid, char state, std::chrono::milliseconds timeout) {
    return state_within(
        pid, [state](char now) { return now == state; }, timeout);
}

bool has_ended(pid_t pid) {
    return ended_state(sample_process(pid).state);
}

bool ends_within(pid_t pid, std::chrono::milliseconds timeout) {
    return state_within(pid, ended_state, timeout);
}

std::optional<pid_t> first_child_of(pid_t pid) {
    std::istringstream children(
        proc_file(pid, ("task/" + std::to_string(pid) + "/children").c_str()));
    pid_t child = 0;
    if (children >> child) {
        return child;
    }
    return std::nullopt;
}

ProcessSample sample_process_tree(pid_t root) {
    ProcessSample whole;
    for (const pid_t process : process_tree(root)) {
        const ProcessSample part = sample_process(process);
        // '?' and 'S' give way to the next process's state, while any other state stays. S, R, S
        // gives R, and S, S gives S.
        whole.state = whole.state == '?' || whole.state == 'S' ? part.state : whole.state;
        whole.cpu_ticks += part.cpu_ticks;
        whole.cpu_ns += part.cpu_ns;
        whole.context_switches += part.context_switches;
        whole.page_faults += part.page_faults;
        whole.resident_kb += part.resident_kb;
        whole.anonymous_kb += part.anonymous_kb;
        // The peaks may have come at different times, so their sum could exceed what was ever in
        // use together.
        whole.resident_peak_kb = std::max(whole.resident_peak_kb, part.resident_peak_kb);
    }
    return whole;
}

long proportional_kb_of_tree(pid_t root) {
    long total = 0;
    for (const pid_t process : process_tree(root)) {
        // A process that ended after the tree was listed adds 0.
        total += status_field(proc_file(process, "smaps_rollup"), "Pss");
    }
    return total;
}

std::vector<pid_t> process_tree(pid_t root) {
    std::vector<pid_t> tree{root};
    // The list grows while it is walked, so it goes by index: push_back may move the elements and
    // would invalidate iterators. Appending at the end puts each generation after the one before,
    // and the loop ends when no process adds a child. A root that is gone still stays in the list.
    for (std::size_t at = 0; at < tree.size(); ++at) {
        std::istringstream children(
            proc_file(tree[at], ("task/" + std::to_string(tree[at]) + "/children").c_str()));
        for (pid_t child = 0; children >> child;) {
            tree.push_back(child);
        }
    }
    return tree;
}

std::chrono::microseconds reaped_children_cpu_time() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto micro = [](const timeval& time) {
        // Whole seconds and the remainder together: 2 s and 500 µs give 2,000,500.
        return std::chrono::microseconds{time.tv_sec * 1'000'000L + time.tv_usec};
    };
    return micro(usage.ru_utime) + micro(usage.ru_stime);
}

}  // namespace e2e
