// TerminalSignals: the signal handlers of the game and the little they may
// touch: flags, a self-pipe that wakes the key wait, and the shared restore
// prepared in advance, so that a dying game can still give the terminal back
// with nothing but write(), tcsetattr() and tcsetpgrp(). A stop needs no
// handler, since the guardian gives the terminal back for it, except the
// terminal's own stop of a game in the background, which the guardian may not
// see (it was stopped alone): the game gives the terminal back first.
#pragma once

#include <signal.h>

#include <array>
#include <csignal>
#include <cstddef>

#include "platform/terminal_restore.h"

namespace platform {

class TerminalSignals {
  public:
    // What the handlers noted since the last look.
    struct Pending {
        bool resized = false;
        bool resumed = false;
    };

    // One per process, since handlers find it through a static pointer.
    TerminalSignals(int tty_fd, TerminalRestore& restore);
    ~TerminalSignals();
    TerminalSignals(const TerminalSignals&) = delete;
    TerminalSignals& operator=(const TerminalSignals&) = delete;

    // The handlers replaced are kept for remove().
    void install();
    void remove();
    bool installed() const { return m_installed; }

    // Whether SIGINT, a break sent from outside, came since the last call.
    bool take_break_request();

    // Readable after a handler ran; the key wait polls it beside the terminal.
    // Open from the first install() on.
    int wake_fd() const { return m_wake; }
    // Empties the self-pipe, leaving the flags for take_pending().
    void drain_wake_pipe();
    // Takes the flags raised since the last call.
    Pending take_pending();
    bool resume_pending() const { return m_resumed != 0; }

    // Gives the terminal back now, as a dying game does.
    void give_back_terminal() { m_restore.give_back(m_tty_fd); }

  private:
    enum class Reaction {
        request_break,
        note_resize,
        note_resume,
        give_back_and_die,
        give_back_and_stop,
        ignore,
    };
    struct Rule {
        int signal;
        Reaction reaction;
    };
    static constexpr std::size_t handled_signals = 13;
    static const std::array<Rule, handled_signals> rules;

    static void handle(int signal, siginfo_t* info, void* context);
    void react(Reaction reaction, int signal, int code);
    // The handlers of the terminal's own stops, set again after a stop.
    void arm_stop_handlers();
    void wake();
    static struct sigaction action_for(Reaction reaction);

    int m_tty_fd;
    TerminalRestore& m_restore;
    // The self-pipe: an eventfd, one descriptor for both ends.
    int m_wake = -1;
    volatile std::sig_atomic_t m_break_requested = 0;
    volatile std::sig_atomic_t m_resized = 0;
    volatile std::sig_atomic_t m_resumed = 0;
    bool m_installed = false;
    std::array<struct sigaction, handled_signals> m_previous{};
};

}  // namespace platform
