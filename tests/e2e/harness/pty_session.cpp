// PtySession: openpty() first, so the settings before the start are read
// before the program could change them; the child becomes a session leader
// with the pseudo-terminal as its controlling terminal, as in a terminal
// window. A pidfd lets one poll() wait for output and for the exit alike.
// Output is timed as it is read, before the emulator takes it.
#include "e2e/harness/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace e2e {

namespace {

[[noreturn]] void fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

void redirect(const std::string& path, int target) {
    if (path.empty()) {
        return;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
        dup2(fd, target);
        ::close(fd);
    }
}

// In the child, before exec: a clean signal state, so that what the test
// runner ignores or blocks is not inherited, and no core files from the
// crash tests unless asked for.
void prepare_child(bool core_dumps) {
    for (int signal = 1; signal < NSIG; ++signal) {
        ::signal(signal, SIG_DFL);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    rlimit core{0, 0};
    if (core_dumps) {
        getrlimit(RLIMIT_CORE, &core);
        core.rlim_cur = core.rlim_max;
    }
    setrlimit(RLIMIT_CORE, &core);
}

}  // namespace

std::vector<char*> exec_pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

bool ExitStatus::exited_with(int code) const {
    return WIFEXITED(status) && WEXITSTATUS(status) == code;
}

bool ExitStatus::killed_by(int signal) const {
    return WIFSIGNALED(status) && WTERMSIG(status) == signal;
}

std::string ExitStatus::describe() const {
    if (WIFEXITED(status)) {
        return "exit status " + std::to_string(WEXITSTATUS(status));
    }
    if (WIFSIGNALED(status)) {
        return std::string("killed by signal ") + strsignal(WTERMSIG(status));
    }
    return "wait status " + std::to_string(status);
}

void allow_descriptors_for(int sessions) {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    const auto wanted = static_cast<rlim_t>(4 * sessions + 64);
    limit.rlim_cur = std::max(limit.rlim_cur, std::min(limit.rlim_max, wanted));
    setrlimit(RLIMIT_NOFILE, &limit);
}

PtySession::PtySession(const PtyOptions& options) : m_screen(options.rows, options.columns) {
    std::vector<std::string> command = options.command;
    std::vector<std::string> environment = options.environment;
    const std::vector<char*> argv = exec_pointers(command);
    const std::vector<char*> envp = exec_pointers(environment);

    winsize size{};
    size.ws_row = static_cast<unsigned short>(options.rows);
    size.ws_col = static_cast<unsigned short>(options.columns);
    int slave = -1;
    if (openpty(&m_master, &slave, nullptr, nullptr, &size) != 0) {
        fail("openpty");
    }
    tcgetattr(m_master, &m_settings_at_start);

    m_started_at = Clock::now();
    m_pid = fork();
    if (m_pid < 0) {
        fail("fork");
    }
    if (m_pid == 0) {
        ::close(m_master);
        login_tty(slave);
        redirect(options.stdout_path, STDOUT_FILENO);
        redirect(options.stderr_path, STDERR_FILENO);
        prepare_child(options.core_dumps);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    ::close(slave);
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    fcntl(m_master, F_SETFD, FD_CLOEXEC);
    m_pidfd = static_cast<int>(syscall(SYS_pidfd_open, m_pid, 0));
    if (m_pidfd < 0) {
        fail("pidfd_open");
    }
}

PtySession::~PtySession() {
    if (!m_exit) {
        kill(m_pid, SIGKILL);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }
    ::close(m_pidfd);
    if (m_master >= 0) {
        ::close(m_master);
    }
}

termios PtySession::settings_now() const {
    // On Linux the master side reports the settings of the terminal side.
    termios settings{};
    tcgetattr(m_master, &settings);
    return settings;
}

void PtySession::type(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_master, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EAGAIN) {
                // The program reads slowly; let it catch up.
                pollfd master{m_master, POLLOUT, 0};
                poll(&master, 1, static_cast<int>(default_timeout.count()));
                continue;
            }
            fail("typing");
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void PtySession::send_signal(int signal) {
    kill(m_pid, signal);
}

void PtySession::resize(int rows, int columns) {
    read_available();
    m_screen.resize(rows, columns);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(m_master, TIOCSWINSZ, &size);
}

void PtySession::hang_up() {
    read_available();
    ::close(m_master);
    m_master = -1;
    m_master_closed = true;
}

namespace {

// Flow control applies to the terminal's own side, opened without making it
// anyone's controlling terminal.
void flow(int master, int action) {
    const int terminal = ::open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal >= 0) {
        tcflow(terminal, action);
        ::close(terminal);
    }
}

}  // namespace

void PtySession::stop_taking_output() {
    read_available();
    flow(m_master, TCOOFF);
}

void PtySession::take_output_again() {
    flow(m_master, TCOON);
}

void PtySession::read_available() {
    while (!m_master_closed) {
        std::array<char, 4096> buffer;
        const ssize_t got = ::read(m_master, buffer.data(), buffer.size());
        if (got > 0) {
            m_last_output_at = Clock::now();
            if (!m_first_output_at) {
                m_first_output_at = m_last_output_at;
            }
            const std::string_view bytes(buffer.data(), static_cast<std::size_t>(got));
            m_output += bytes;
            m_screen.feed(bytes);
            type(m_screen.take_replies());
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else if (got < 0 && errno == EAGAIN) {
            return;
        } else {
            // EIO: every process has closed the terminal side.
            m_master_closed = true;
            m_closed_at = Clock::now();
        }
    }
}

void PtySession::reap() {
    if (m_exit) {
        return;
    }
    int status = 0;
    rusage usage{};
    if (wait4(m_pid, &status, WNOHANG, &usage) == m_pid) {
        m_exit = ExitStatus{status};
        m_exited_at = Clock::now();
        m_usage_at_exit = usage;
    }
}

bool PtySession::finished() const {
    return m_master_closed && m_exit.has_value();
}

bool PtySession::wait_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        read_available();
        reap();
        if (done()) {
            return true;
        }
        // Rounded up, so that a wait of a millisecond or less still waits.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (finished() || left.count() <= 0) {
            return false;
        }
        std::array<pollfd, 2> watched{
            {{m_master_closed ? -1 : m_master, POLLIN, 0}, {m_exit ? -1 : m_pidfd, POLLIN, 0}}};
        poll(watched.data(), watched.size(), static_cast<int>(left.count()));
    }
}

bool PtySession::wait_for_text(std::string_view text, std::chrono::milliseconds timeout) {
    return wait_until([&] { return m_screen.shows_text(text); }, timeout);
}

std::optional<ExitStatus> PtySession::wait_for_exit(std::chrono::milliseconds timeout) {
    wait_until([this] { return finished(); }, timeout);
    return m_exit;
}

}  // namespace e2e
