// PtySession: a program run on a pseudo-terminal of its own, as a user would
// run it in a terminal window. Its output is read into a TerminalEmulator;
// tests type keys, resize the window, send signals, compare the terminal
// settings before and after, and collect the exit status; the benchmark
// times the output's arrival. Every wait polls the terminal with a generous
// timeout; nothing sleeps.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/harness/terminal_emulator.h"

namespace e2e {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
inline constexpr std::chrono::milliseconds default_timeout = 10s;

struct PtyOptions {
    // The program's path, then its arguments.
    std::vector<std::string> command;
    int rows = 25;
    int columns = 80;
    // The program's whole environment.
    std::vector<std::string> environment{"TERM=xterm-256color"};
    // Files for standard output and standard error instead of the terminal.
    std::string stdout_path;
    std::string stderr_path;
    // Core files allowed up to the hard limit, for the tests of a core; the
    // others dump none.
    bool core_dumps = false;
};

// How a process ended, from its wait status.
struct ExitStatus {
    int status = 0;
    bool exited_with(int code) const;
    bool killed_by(int signal) const;
    std::string describe() const;
};

// Raises this process's limit of open files enough for `sessions` sessions
// at once: a pseudo-terminal and a process watch each, and their children's.
void allow_descriptors_for(int sessions);

// The null-terminated pointer array execve() takes; `strings` must outlive it.
std::vector<char*> exec_pointers(std::vector<std::string>& strings);

class PtySession {
  public:
    explicit PtySession(const PtyOptions& options);
    // Kills the program if it still runs.
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    pid_t pid() const { return m_pid; }
    TerminalEmulator& screen() { return m_screen; }
    const TerminalEmulator& screen() const { return m_screen; }
    // Every byte the program wrote to the terminal so far.
    const std::string& output() const { return m_output; }

    // When the program was started; when its first and its latest output
    // were read; when the terminal side closed because no process held it;
    // when the program was seen to have ended.
    Clock::time_point started_at() const { return m_started_at; }
    std::optional<Clock::time_point> first_output_at() const { return m_first_output_at; }
    std::optional<Clock::time_point> last_output_at() const { return m_last_output_at; }
    std::optional<Clock::time_point> closed_at() const { return m_closed_at; }
    std::optional<Clock::time_point> exited_at() const { return m_exited_at; }
    // The program's own resource usage (wait4), once it has ended.
    const std::optional<rusage>& usage_at_exit() const { return m_usage_at_exit; }

    // The terminal's settings before the program started, and now.
    const termios& settings_at_start() const { return m_settings_at_start; }
    termios settings_now() const;

    void type(std::string_view bytes);
    void send_signal(int signal);
    // The window's new size, as a terminal window being resized: the
    // emulator first, then the kernel, which sends SIGWINCH.
    void resize(int rows, int columns);
    // Closes the terminal's master side, as a closed terminal window does.
    void hang_up();
    // The terminal stops taking output, as a stalled link or a stuck pane
    // does: a write to it blocks until output is taken again.
    void stop_taking_output();
    void take_output_again();

    // Reads output until `done` holds; false when it did not within the
    // timeout, or when nothing more can change (terminal closed, program ended).
    bool wait_until(const std::function<bool()>& done,
                    std::chrono::milliseconds timeout = default_timeout);
    bool wait_for_text(std::string_view text, std::chrono::milliseconds timeout = default_timeout);
    // Waits for the program to end and for all its output; nothing on timeout.
    std::optional<ExitStatus> wait_for_exit(std::chrono::milliseconds timeout = default_timeout);

  private:
    void read_available();
    void reap();
    bool finished() const;

    TerminalEmulator m_screen;
    int m_master = -1;
    int m_pidfd = -1;
    pid_t m_pid = -1;
    termios m_settings_at_start{};
    std::string m_output;
    bool m_master_closed = false;
    std::optional<ExitStatus> m_exit;
    Clock::time_point m_started_at;
    std::optional<Clock::time_point> m_first_output_at;
    std::optional<Clock::time_point> m_last_output_at;
    std::optional<Clock::time_point> m_closed_at;
    std::optional<Clock::time_point> m_exited_at;
    std::optional<rusage> m_usage_at_exit;
};

}  // namespace e2e
