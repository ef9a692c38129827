// PtySession: forkpty() for the terminal, poll() for every wait, so a program
// that never answers fails the run instead of hanging it.
#include "pty_session.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace bench {

namespace {

// Rounds up so that the last 0.4 ms of a wait becomes 1 ms; a 0 would make poll() return at once
// and the caller's loop spin. A deadline already past gives 0, because a negative timeout makes
// poll() wait forever.
int milliseconds_rounded_up(Clock::duration duration) {
    const auto whole = std::chrono::ceil<std::chrono::milliseconds>(duration).count();
    return static_cast<int>(std::max<long long>(whole, 0));
}

[[noreturn]] void run_child(const std::string& program) {
    const char* const environment[] = {"TERM=xterm", "PATH=/usr/bin:/bin", nullptr};
    execle(program.c_str(), program.c_str(), static_cast<char*>(nullptr), environment);
    // Reached only when the exec fails; _exit() leaves the parent's copied stdio buffers and exit
    // handlers alone.
    _exit(127);
}

}  // namespace

PtySession::PtySession(const std::string& program) {
    winsize size{};
    size.ws_row = TerminalMirror::rows;
    size.ws_col = TerminalMirror::columns;
    // Taken before the fork, so times measured from it include the fork and the exec.
    m_spawned_at = Clock::now();
    m_pid = forkpty(&m_master, nullptr, nullptr, &size);
    if (m_pid < 0) {
        throw SessionFailed(std::string("forkpty: ") + std::strerror(errno));
    }
    if (m_pid == 0) {
        run_child(program);
    }
}

PtySession::~PtySession() {
    // A reaped pid may already belong to another process, so only an unreaped child is signalled.
    if (!m_reaped) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    close(m_master);
}

Clock::time_point PtySession::send(std::string_view bytes) {
    // Taken before the first write, so a latency counted from here includes the write itself.
    const auto at = Clock::now();
    while (!bytes.empty()) {
        const ssize_t written = write(m_master, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR) {
            throw SessionFailed(std::string("write to the terminal: ") + std::strerror(errno));
        }
        // A short write leaves the rest for the next round; an interrupted one returns -1, removes
        // nothing and is tried again.
        bytes.remove_prefix(static_cast<std::size_t>(std::max<ssize_t>(written, 0)));
    }
    return at;
}

bool PtySession::read_some(Clock::duration limit) {
    if (m_closed) {
        return false;
    }
    pollfd master{m_master, POLLIN, 0};
    const int ready = poll(&master, 1, milliseconds_rounded_up(limit));
    if (ready <= 0) {
        return false;
    }
    std::array<char, 4096> buffer;
    const ssize_t got = read(m_master, buffer.data(), buffer.size());
    if (got <= 0) {
        // EIO: every descriptor of the terminal's other side is closed.
        m_closed = got == 0 || errno != EINTR;
        m_closed_at = Clock::now();
        return false;
    }
    // One stamp serves the whole chunk of up to 4096 bytes; anything beyond that waits for the
    // next call.
    m_last_read_at = Clock::now();
    if (!m_first_byte_at) {
        m_first_byte_at = m_last_read_at;
    }
    m_bytes_read += static_cast<std::size_t>(got);
    m_mirror.feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
    return true;
}

Clock::time_point PtySession::wait_until(const std::function<bool(const TerminalMirror&)>& done,
                                         std::string_view what) {
    const std::size_t start = m_bytes_read;
    const auto deadline = Clock::now() + timeout;
    // Without the byte count, a screen that already satisfied the condition before a key was sent
    // would pass for its echo. The condition is tested before the closed flag, so a program's last
    // output still counts.
    while (m_bytes_read == start || !done(m_mirror)) {
        if (m_closed || Clock::now() >= deadline) {
            throw SessionFailed("no " + std::string(what) + " within " +
                                std::to_string(timeout.count()) + " s");
        }
        read_some(deadline - Clock::now());
    }
    return m_last_read_at;
}

void PtySession::settle(std::chrono::milliseconds quiet) {
    // Each chunk restarts the quiet time: with 50 ms, output at 0 and 40 ms ends the wait at about
    // 90 ms.
    while (read_some(quiet)) {
    }
}

std::size_t PtySession::read_during(Clock::duration duration) {
    const std::size_t start = m_bytes_read;
    const auto end = Clock::now() + duration;
    // A read returns as soon as output comes, so the loop goes on with the time that is left.
    for (auto now = Clock::now(); now < end; now = Clock::now()) {
        read_some(end - now);
    }
    return m_bytes_read - start;
}

ProgramExit PtySession::wait_for_exit() {
    const auto deadline = Clock::now() + timeout;
    // The output is drained before the child is reaped, since a child blocked on a full terminal
    // could not exit.
    while (!m_closed) {
        if (Clock::now() >= deadline) {
            throw SessionFailed("the program did not end within " +
                                std::to_string(timeout.count()) + " s");
        }
        read_some(deadline - Clock::now());
    }
    ProgramExit exit;
    exit.terminal_closed = m_closed_at;
    if (wait4(m_pid, &exit.status, 0, &exit.usage) != m_pid) {
        throw SessionFailed(std::string("wait4: ") + std::strerror(errno));
    }
    // Tells the destructor that the pid is no longer this session's to kill.
    m_reaped = true;
    return exit;
}

}  // namespace bench
