// Guardian: it blocks every signal it cares for and takes them one at a time
// with sigwaitinfo(), so it has no handlers and no wake-ups while the game
// plays. Signals sent to it from outside go to the game, whose end it then
// shares; the game learns of the guardian's death from the kernel. It keeps
// the terminal open until the game has given it back for good, so that a
// terminal the game leaves behind can still be given back, and lets it go
// at once then, so that nothing holds the terminal open once the game ended.
#include "platform/guardian.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <utility>

#include "platform/core_out_of_sight.h"
#include "platform/default_action.h"

namespace platform {

namespace {

// What a user or a terminal may send to the process it started; each goes on
// to the game: every signal that would end a process (those the game ignores,
// such as SIGPIPE, then end neither), the stop, so that the game stops and the
// guardian with it, and a resize. The real-time signals go on too. A fault of
// the guardian's own is not held back by its mask and ends it, which the game
// then notices.
constexpr std::array relayed{SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT,
                             SIGBUS,  SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE,
                             SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM,
                             SIGPROF, SIGIO,   SIGPWR,    SIGSYS,  SIGTSTP, SIGWINCH};
// The guardian learns this way that its parent died; the game, that its
// guardian did.
constexpr int parent_died = SIGHUP;
constexpr int guardian_died = SIGTERM;
// From the game: nothing is left to give back. The same signal from anyone
// else is only relayed.
const int given_back_for_good = SIGRTMIN;

// In the game, its guardian; 0 in a game without one.
pid_t guardian_of_the_game = 0;
// In the game, the mask it had before the fork, until let_signals_in().
sigset_t game_mask;
bool signals_held = false;

sigset_t watched_signals() {
    sigset_t watched;
    sigemptyset(&watched);
    for (const int signal : relayed) {
        sigaddset(&watched, signal);
    }
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
        sigaddset(&watched, signal);
    }
    sigaddset(&watched, SIGCHLD);
    // A stop for touching the terminal: from the terminal, the group's; from
    // anyone else, the job's.
    sigaddset(&watched, SIGTTIN);
    sigaddset(&watched, SIGTTOU);
    return watched;
}

// Sent by the game with kill(), whose sender the kernel writes itself: a
// queued signal's sender is whatever its sender claims.
bool from_the_game(const siginfo_t& info, pid_t game) {
    return info.si_code == SI_USER && info.si_pid == game;
}

[[noreturn]] void end_as(int status) {
    if (WIFSIGNALED(status)) {
        // The game's core, if any, is the one worth having; the shell is
        // told of it all the same.
        if (WCOREDUMP(status)) {
            die_dumping_out_of_sight(WTERMSIG(status));
        }
        die_without_core(WTERMSIG(status));
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

// Stopped as the terminal stopped the guardian's group, by the signal's own
// default action, then holding it back again once continued.
void stop_by(int signal) {
    raise_with_default_action(signal);
    sigset_t again;
    sigemptyset(&again);
    sigaddset(&again, signal);
    sigprocmask(SIG_BLOCK, &again, nullptr);
}

// The game's stop is the job's: the shell's job is the guardian's group,
// stopped whole (make, a script with it), so that a job-control shell sees it
// stopped and its fg continues it. Nobody could continue an orphaned group,
// so the kernel does not stop it, and the game goes on at once.
void stop_with_the_job() {
    set_default_action(SIGTSTP);
    kill(-getpgrp(), SIGTSTP);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    // Delivered, and the stop taken, as the mask opens.
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    sigprocmask(SIG_BLOCK, &stop, nullptr);
}

// Stopped for touching the terminal from the background: the terminal stopped
// the whole group, the guardian with it, and the group's fg continues it.
bool stopped_with_the_group(int status) {
    const int signal = WSTOPSIG(status);
    return signal == SIGTTIN || signal == SIGTTOU;
}

// Sent by the terminal itself to the whole process group: the game gets its
// own, and the guardian follows the game's stop.
bool from_the_terminal(const siginfo_t& info) {
    switch (info.si_signo) {
        case SIGINT:
        case SIGQUIT:
        case SIGTSTP:
            return info.si_code == SI_KERNEL;
        default:
            return false;
    }
}

void close_all_but(int kept) {
    if (kept > 0) {
        close_range(0, static_cast<unsigned>(kept) - 1, 0);
    }
    close_range(static_cast<unsigned>(kept) + 1, ~0U, 0);
}

[[noreturn]] void guard(pid_t game, pid_t parent, int tty_fd, TerminalRestore& restore,
                        const sigset_t& watched) {
    close_all_but(tty_fd);
    prctl(PR_SET_PDEATHSIG, parent_died);
    bool parent_alive = getppid() == parent;
    for (;;) {
        // Nobody above is left to give the terminal to: the game ends now,
        // and the terminal is given back to whoever has taken it.
        if (!parent_alive) {
            kill(game, SIGKILL);
        }
        siginfo_t info{};
        const int signal = sigwaitinfo(&watched, &info);
        if (signal == given_back_for_good && from_the_game(info, game)) {
            ::close(tty_fd);
        } else if (signal == SIGCHLD) {
            int status = 0;
            while (waitpid(game, &status, WUNTRACED | WNOHANG) == game) {
                restore.give_back(tty_fd);
                if (!WIFSTOPPED(status)) {
                    end_as(status);
                }
                if (stopped_with_the_group(status)) {
                    continue;
                }
                stop_with_the_job();
                // Continued with its job, or at once where nobody could.
                kill(game, SIGCONT);
            }
        } else if (signal == SIGTTIN || signal == SIGTTOU) {
            // The terminal's own stops the group; a continue that comes
            // before this stop is taken drops the signal still held back.
            if (info.si_code == SI_KERNEL) {
                stop_by(signal);
            } else {
                // A stop sent to the guardian is the job's: the game stops,
                // and its stop then stops the job, as above.
                kill(game, SIGSTOP);
            }
        } else if (signal > 0 && !from_the_terminal(info)) {
            parent_alive = getppid() == parent;
            kill(game, signal);
        }
    }
}

}  // namespace

void start_guardian(int tty_fd, TerminalRestore& restore) {
    // Children that are not waited for would leave nothing to wait for.
    set_default_action(SIGCHLD);
    const sigset_t watched = watched_signals();
    sigset_t before;
    sigprocmask(SIG_BLOCK, &watched, &before);
    const pid_t parent = getppid();
    const pid_t guardian = getpid();
    // One thread, so none of fork()'s handlers is needed, and the pages
    // they would touch stay shared.
    const pid_t game = _Fork();
    if (game < 0) {
        sigprocmask(SIG_SETMASK, &before, nullptr);
        return;
    }
    if (game == 0) {
        prctl(PR_SET_PDEATHSIG, guardian_died);
        game_mask = before;
        signals_held = true;
        if (getppid() != guardian) {
            raise(guardian_died);
            let_signals_in();
        }
        guardian_of_the_game = guardian;
        return;
    }
    guard(game, parent, tty_fd, restore, watched);
}

void let_signals_in() {
    if (std::exchange(signals_held, false)) {
        sigprocmask(SIG_SETMASK, &game_mask, nullptr);
    }
}

void tell_guardian_given_back_for_good() {
    if (guardian_of_the_game > 0) {
        kill(guardian_of_the_game, given_back_for_good);
    }
}

void continue_guardian() {
    if (guardian_of_the_game > 0) {
        kill(guardian_of_the_game, SIGCONT);
    }
}

}  // namespace platform
