// The handlers: most only raise a flag and wake the key wait; the fatal ones
// give the terminal back first, with the restore prepared by the program,
// then let the signal do what it would have done.
#include "platform/terminal_signals.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <system_error>

#include "platform/default_action.h"
#include "platform/guardian.h"

namespace platform {

namespace {

// Set before the handlers are installed, cleared after they are removed.
TerminalSignals* active = nullptr;

// Whether a handler raised the flag since the last look, which lowers it. A
// second signal between the look and the lowering asks for the same thing.
bool take(volatile std::sig_atomic_t& flag) {
    if (flag == 0) {
        return false;
    }
    flag = 0;
    return true;
}

}  // namespace

const std::array<TerminalSignals::Rule, TerminalSignals::handled_signals> TerminalSignals::rules{{
    {SIGINT, Reaction::request_break},
    {SIGWINCH, Reaction::note_resize},
    {SIGCONT, Reaction::note_resume},
    {SIGTERM, Reaction::give_back_and_die},
    {SIGHUP, Reaction::give_back_and_die},
    {SIGQUIT, Reaction::give_back_and_die},
    {SIGSEGV, Reaction::give_back_and_die},
    {SIGBUS, Reaction::give_back_and_die},
    {SIGFPE, Reaction::give_back_and_die},
    {SIGABRT, Reaction::give_back_and_die},
    {SIGTTIN, Reaction::give_back_and_stop},
    {SIGTTOU, Reaction::give_back_and_stop},
    // A write to a terminal that is gone fails with EIO instead of killing.
    {SIGPIPE, Reaction::ignore},
}};

TerminalSignals::TerminalSignals(int tty_fd, TerminalRestore& restore)
    : m_tty_fd(tty_fd), m_restore(restore) {
    active = this;
}

TerminalSignals::~TerminalSignals() {
    remove();
    active = nullptr;
    if (m_wake >= 0) {
        ::close(m_wake);
    }
}

struct sigaction TerminalSignals::action_for(Reaction reaction) {
    struct sigaction action {};
    action.sa_flags = SA_RESTART;
    if (reaction == Reaction::ignore) {
        action.sa_handler = SIG_IGN;
    } else {
        action.sa_sigaction = &TerminalSignals::handle;
        action.sa_flags |= SA_SIGINFO;
    }
    // A handler runs with every other handled signal held back, so two
    // restores never interleave. Made once, by install(), before any handler.
    static const sigset_t handled = [] {
        sigset_t signals;
        sigemptyset(&signals);
        for (const Rule& rule : rules) {
            sigaddset(&signals, rule.signal);
        }
        return signals;
    }();
    action.sa_mask = handled;
    return action;
}

void TerminalSignals::install() {
    if (m_installed) {
        return;
    }
    // Made with the handlers, its only writers, and so after the first frame.
    if (m_wake < 0) {
        m_wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (m_wake < 0) {
            throw std::system_error(errno, std::generic_category(), "self-pipe");
        }
    }
    for (std::size_t index = 0; index < rules.size(); ++index) {
        const int signal = rules[index].signal;
        // Started with the hang-up ignored (nohup): the program keeps it so,
        // and a closed terminal then ends the run through its failing reads.
        if (signal == SIGHUP) {
            sigaction(signal, nullptr, &m_previous[index]);
            if (m_previous[index].sa_handler == SIG_IGN) {
                continue;
            }
        }
        // Each other handler set and the one before it read in one call.
        const struct sigaction action = action_for(rules[index].reaction);
        sigaction(signal, &action, signal == SIGHUP ? nullptr : &m_previous[index]);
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

void TerminalSignals::arm_stop_handlers() {
    const struct sigaction action = action_for(Reaction::give_back_and_stop);
    sigaction(SIGTTIN, &action, nullptr);
    sigaction(SIGTTOU, &action, nullptr);
}

void TerminalSignals::handle(int signal, siginfo_t* info, void*) {
    const int saved_errno = errno;
    TerminalSignals* const self = active;
    const auto rule = std::find_if(rules.begin(), rules.end(),
                                   [signal](const Rule& r) { return r.signal == signal; });
    if (self != nullptr && rule != rules.end()) {
        self->react(rule->reaction, signal, info != nullptr ? info->si_code : SI_USER);
    }
    errno = saved_errno;
}

void TerminalSignals::react(Reaction reaction, int signal, int code) {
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
            arm_stop_handlers();
            wake();
            break;
        case Reaction::give_back_and_die:
            give_back_terminal();
            continue_guardian();
            raise_with_default_action(signal);
            break;
        case Reaction::give_back_and_stop:
            give_back_terminal();
            if (code == SI_KERNEL) {
                // The terminal's, for a touch from the background: the call
                // that touched it is made again and stops the game by
                // itself, at once, as the kernel stops a process.
                set_default_action(SIGTTIN);
                set_default_action(SIGTTOU);
            } else {
                raise_with_default_action(signal);
            }
            break;
        case Reaction::ignore:
            break;
    }
}

void TerminalSignals::wake() {
    const std::uint64_t one = 1;
    // A full counter already wakes the wait; nothing to do when this fails.
    [[maybe_unused]] const ssize_t written = ::write(m_wake, &one, sizeof one);
}

void TerminalSignals::drain_wake_pipe() {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t got = ::read(m_wake, &count, sizeof count);
}

bool TerminalSignals::take_break_request() {
    return take(m_break_requested);
}

TerminalSignals::Pending TerminalSignals::take_pending() {
    return {take(m_resized), take(m_resumed)};
}

}  // namespace platform
