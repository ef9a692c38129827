// PtySession: one run of a program on a fresh pseudo-terminal of 25 rows by 80
// columns. Keys are written to it; its output is read as it arrives, time-
// stamped and mirrored, and every wait for output ends on a generous timeout.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "terminal_mirror.h"

namespace bench {

using Clock = std::chrono::steady_clock;

// The program did not do in time what the script waited for.
class SessionFailed : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct ProgramExit {
    Clock::time_point terminal_closed;  // end of file seen after the last byte
    int status = 0;                     // as waitpid() reports it
    rusage usage{};                     // the child's own, from wait4()
};

class PtySession {
  public:
    static constexpr std::chrono::seconds timeout{10};

    // Starts `program` with TERM=xterm as the session leader of a new terminal.
    explicit PtySession(const std::string& program);
    // A child still running is killed, so a failed run leaves nothing behind.
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    pid_t pid() const { return m_pid; }
    Clock::time_point spawned_at() const { return m_spawned_at; }
    std::optional<Clock::time_point> first_byte_at() const { return m_first_byte_at; }
    std::size_t bytes_read() const { return m_bytes_read; }
    const TerminalMirror& mirror() const { return m_mirror; }

    // Returns the moment the bytes were written.
    Clock::time_point send(std::string_view bytes);
    // Reads until `done` holds on the mirror after at least one more byte; the
    // arrival time of the bytes that made it hold.
    Clock::time_point wait_until(const std::function<bool(const TerminalMirror&)>& done,
                                 std::string_view what);
    // Reads until nothing has come for `quiet`.
    void settle(std::chrono::milliseconds quiet);
    // Reads whatever comes during `duration`; the number of bytes.
    std::size_t read_during(Clock::duration duration);
    // Reads to the end of the output and reaps the child.
    ProgramExit wait_for_exit();

  private:
    // Waits up to `limit` for output and takes what is there; false when
    // nothing came or the terminal closed.
    bool read_some(Clock::duration limit);

    int m_master = -1;
    pid_t m_pid = -1;
    bool m_reaped = false;
    bool m_closed = false;
    Clock::time_point m_spawned_at;
    std::optional<Clock::time_point> m_first_byte_at;
    Clock::time_point m_last_read_at;
    Clock::time_point m_closed_at;
    std::size_t m_bytes_read = 0;
    TerminalMirror m_mirror;
};

}  // namespace bench
