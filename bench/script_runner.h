// run_script: one run of a program through a script on a fresh 80x25
// pseudo-terminal read back through libvterm, and every figure measured on
// the way.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "e2e/harness/process_sample.h"
#include "e2e/harness/pty_session.h"
#include "script.h"

namespace bench {

using Clock = e2e::Clock;

// The program did not do in time what the script waited for.
class SessionFailed : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct EchoFigures {
    double latency_us = 0;  // key written -> the character shown
    std::size_t bytes = 0;  // everything written in answer to the key
};

struct LineFigures {
    double end_key_ms = 0;  // Enter (or Break) -> the next prompt, or the end
    double echoes_ms = 0;   // the echo latencies of the line's keys, summed
    std::size_t end_key_bytes = 0;
    std::size_t line_bytes = 0;  // all output of the line, echoes included
    bool typed_on_bottom_row = false;
    std::size_t printed_rows_text = 0;  // text of the rows the line brought in at the bottom
    // After the line, unless it ended the program.
    long resident_kb = 0;
    std::uint64_t cpu_ns = 0;  // the program's CPU time so far
};

struct IdleFigures {
    long cpu_ticks = 0;
    std::uint64_t cpu_ns = 0;
    long wakeups = 0;  // context switches
    std::size_t bytes = 0;
};

// Every process of the program counts: the one started and its descendants.
struct RunFigures {
    double first_byte_ms = 0;     // spawn -> first byte on the terminal
    double first_prompt_ms = 0;   // spawn -> the first prompt shown
    long start_faults = 0;        // page faults up to the first prompt
    double start_cpu_us = 0;      // CPU time up to the first prompt
    long faults_after_start = 0;  // page faults from the first prompt to the last key
    std::vector<EchoFigures> echoes;
    std::vector<LineFigures> lines;
    IdleFigures idle;
    std::size_t total_bytes = 0;
    long peak_resident_kb = 0;  // ru_maxrss from wait4()
    long own_peak_kb = 0;       // the highest VmHWM just before the last key
    int exit_status = -1;       // the exit code, or -1 for a death by signal
    int unknown_sequences = 0;  // what the terminal did not know
};

// The program's path and its arguments; a tool that runs the program comes
// first, with the program among its arguments.
using Command = std::vector<std::string>;

// One run, line by line: started when made, and waiting at the first prompt,
// so that runs of two programs can take turns.
class ScriptRun {
  public:
    ScriptRun(const Command& command, const Script& script, Clock::duration idle);

    bool finished() const;
    // Up to `count` lines, fewer when the script ends before.
    void answer_lines(std::size_t count);
    // Answers the lines before the one the script idles before, then starts
    // the idle time once the program sleeps; that line waits out the rest of
    // it. Runs of several programs can so idle at the same time.
    void start_idling();
    // Once start_idling() has run.
    Clock::time_point idle_began() const { return *m_idle_ends - m_idle; }
    const RunFigures& figures() const { return m_figures; }

  private:
    void answer_next_line();
    IdleFigures finish_idling();

    e2e::PtySession m_session;
    const Script& m_script;
    Clock::duration m_idle;
    std::size_t m_next = 0;
    std::string m_prompt;
    RunFigures m_figures;
    std::optional<Clock::time_point> m_idle_ends;  // from start_idling() on
    e2e::ProcessSample m_before_idle;
};

RunFigures run_script(const Command& command, const Script& script, Clock::duration idle);

}  // namespace bench
