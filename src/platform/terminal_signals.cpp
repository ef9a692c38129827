// The handlers: most only raise a flag and wake the key wait; the fatal ones
// and the stop give the terminal back first, with the sequence prepared by
// the program, then let the signal do what it would have done.
#include "platform/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/foreground.h"

namespace platform {

namespace {

static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<TerminalSignals*>::is_always_lock_free);
static_assert(std::atomic<pid_t>::is_always_lock_free);

std::atomic<TerminalSignals*> active{nullptr};

void write_all(int fd, const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, bytes, length);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
}

// The signal's own action from now on, and nothing holding it back.
void set_default(int signal) {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, signal);
    sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
}

void set_default_and_raise(int signal) {
    set_default(signal);
    raise(signal);
}

}  // namespace

const std::array<TerminalSignals::Rule, TerminalSignals::handled_signals> TerminalSignals::rules{{
    {SIGINT, Reaction::request_break},
    {SIGWINCH, Reaction::note_resize},
    {SIGCONT, Reaction::note_resume},
    {SIGTSTP, Reaction::restore_and_stop},
    {SIGTERM, Reaction::restore_and_die},
    {SIGHUP, Reaction::restore_and_die},
    {SIGQUIT, Reaction::restore_and_die},
    {SIGSEGV, Reaction::restore_and_die},
    {SIGBUS, Reaction::restore_and_die},
    {SIGFPE, Reaction::restore_and_die},
    {SIGABRT, Reaction::restore_and_die},
    // A write to a terminal that is gone fails with EIO instead of killing.
    {SIGPIPE, Reaction::ignore},
}};

TerminalSignals::TerminalSignals(int tty_fd, const termios& saved)
    : m_tty_fd(tty_fd), m_saved(saved) {
    int ends[2];
    if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) {
        throw std::system_error(errno, std::generic_category(), "self-pipe");
    }
    m_wake_read = ends[0];
    m_wake_write = ends[1];
    active.store(this);
}

TerminalSignals::~TerminalSignals() {
    remove();
    active.store(nullptr);
    ::close(m_wake_read);
    ::close(m_wake_write);
}

struct sigaction TerminalSignals::action_for(Reaction reaction) {
    struct sigaction action {};
    action.sa_handler = reaction == Reaction::ignore ? SIG_IGN : &TerminalSignals::handle;
    // A handler runs with every other handled signal held back, so two
    // restores never interleave.
    sigemptyset(&action.sa_mask);
    for (const Rule& rule : rules) {
        sigaddset(&action.sa_mask, rule.signal);
    }
    action.sa_flags = SA_RESTART;
    return action;
}

void TerminalSignals::install() {
    if (m_installed) {
        return;
    }
    for (std::size_t index = 0; index < rules.size(); ++index) {
        const int signal = rules[index].signal;
        sigaction(signal, nullptr, &m_previous[index]);
        // Started with the hang-up ignored (nohup): the program keeps it so,
        // and a closed terminal then ends the run through its failing reads.
        if (signal == SIGHUP && m_previous[index].sa_handler == SIG_IGN) {
            continue;
        }
        const struct sigaction action = action_for(rules[index].reaction);
        sigaction(signal, &action, nullptr);
    }
    m_installed = true;
}

void TerminalSignals::remove() {
    if (!m_installed) {
        return;
    }
    for (std::size_t index = 0; index < rules.size(); ++index) {
        sigaction(rules[index].signal, &m_previous[index], nullptr);
    }
    m_installed = false;
}

void TerminalSignals::handle(int signal) {
    const int saved_errno = errno;
    TerminalSignals* const self = active.load();
    const auto rule = std::find_if(rules.begin(), rules.end(),
                                   [signal](const Rule& r) { return r.signal == signal; });
    if (self != nullptr && rule != rules.end()) {
        self->react(rule->reaction, signal);
    }
    errno = saved_errno;
}

void TerminalSignals::react(Reaction reaction, int signal) {
    switch (reaction) {
        case Reaction::request_break:
            m_break_requested = 1;
            wake();
            break;
        case Reaction::note_resize:
            m_resized = 1;
            wake();
            break;
        case Reaction::note_resume:
            m_resumed = 1;
            wake();
            break;
        case Reaction::restore_and_stop:
            restore_console();
            stop_until_continued();
            break;
        case Reaction::restore_and_die:
            restore_console();
            set_default_and_raise(signal);
            break;
        case Reaction::ignore:
            break;
    }
}

void TerminalSignals::stop_until_continued() {
    set_default(SIGTSTP);
    const pid_t found = m_foreground_to_give_back.load();
    // Under a parent that does no job control (make, a script), the shell's
    // job is the group found at start: the game goes back into it and stops
    // it whole, so the shell sees its job stopped and its "fg" continues the
    // game too.
    if (found > 0 && found != getpgrp() && setpgid(0, found) == 0) {
        kill(-found, SIGTSTP);
    } else {
        raise(SIGTSTP);
    }
    // Continued: handle the next stop the same way, and have the program take
    // the terminal again and redraw.
    const struct sigaction action = action_for(Reaction::restore_and_stop);
    sigaction(SIGTSTP, &action, nullptr);
    m_resumed = 1;
    wake();
}

void TerminalSignals::wake() {
    const char byte = 1;
    // A full pipe already wakes the wait; nothing to do when this fails.
    [[maybe_unused]] const ssize_t written = ::write(m_wake_write, &byte, 1);
}

void TerminalSignals::drain_wake_pipe() {
    char bytes[64];
    while (::read(m_wake_read, bytes, sizeof bytes) > 0) {
    }
}

TerminalSignals::Pending TerminalSignals::take_pending() {
    return {taken(m_resized), taken(m_resumed)};
}

void TerminalSignals::set_restore_sequence(std::string_view bytes) {
    const int next = 1 - m_restore_current.load();
    const std::size_t length = std::min(bytes.size(), restore_capacity);
    std::copy_n(bytes.begin(), length, m_restore[static_cast<std::size_t>(next)].begin());
    m_restore_length[static_cast<std::size_t>(next)] = length;
    m_restore_current.store(next);
}

void TerminalSignals::restore_console() {
    if (m_console_taken == 0 || tcgetpgrp(m_tty_fd) != getpgrp()) {
        return;
    }
    const auto current = static_cast<std::size_t>(m_restore_current.load());
    write_all(m_tty_fd, m_restore[current].data(), m_restore_length[current]);
    while (tcsetattr(m_tty_fd, TCSADRAIN, &m_saved) != 0 && errno == EINTR) {
    }
    if (const pid_t found = m_foreground_to_give_back.load(); found > 0) {
        give_foreground_back(m_tty_fd, found);
    }
    m_console_taken = 0;
}

}  // namespace platform
