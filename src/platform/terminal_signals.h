// TerminalSignals: the signal handlers of the run and the little they may
// touch: flags, a self-pipe that wakes the key wait, and a restore sequence
// prepared in advance so that a dying process can still give the terminal
// back with nothing but write(), tcsetattr() and tcsetpgrp().
#pragma once

#include <signal.h>
#include <sys/types.h>
#include <termios.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstddef>
#include <string_view>

namespace platform {

class TerminalSignals {
  public:
    // What the handlers noted since the last look.
    struct Pending {
        bool resized = false;
        bool resumed = false;
    };

    // One per process, since handlers find it through a static pointer.
    // `saved` is what the restore gives back.
    TerminalSignals(int tty_fd, const termios& saved);
    ~TerminalSignals();
    TerminalSignals(const TerminalSignals&) = delete;
    TerminalSignals& operator=(const TerminalSignals&) = delete;

    // The handlers replaced are kept for remove().
    void install();
    void remove();

    // Whether SIGINT, the Break key, came since the last call.
    bool take_break_request() { return taken(m_break_requested); }

    // Readable after a handler ran; the key wait polls it beside the terminal.
    int wake_fd() const { return m_wake_read; }
    // Empties the self-pipe, leaving the flags for take_pending().
    void drain_wake_pipe();
    // Takes the flags raised since the last call.
    Pending take_pending();
    bool resume_pending() const { return m_resumed != 0; }

    // What the restore writes; at most restore_capacity bytes are kept.
    void set_restore_sequence(std::string_view bytes);
    // The group the restore gives the foreground back to; none until the
    // program took the foreground from one.
    void set_foreground_to_give_back(pid_t group) { m_foreground_to_give_back.store(group); }
    // From now on a fatal signal or a stop restores the terminal.
    void mark_console_taken() { m_console_taken = 1; }
    // Writes the restore sequence, puts the saved settings back and gives the
    // foreground back, once, unless the process is in the background, where
    // touching the terminal would stop it. Safe in a signal handler.
    void restore_console();

    static constexpr std::size_t restore_capacity = 64;

  private:
    enum class Reaction {
        request_break,
        note_resize,
        note_resume,
        restore_and_stop,
        restore_and_die,
        ignore,
    };
    struct Rule {
        int signal;
        Reaction reaction;
    };
    static constexpr std::size_t handled_signals = 12;
    static const std::array<Rule, handled_signals> rules;

    static void handle(int signal);
    void react(Reaction reaction, int signal);
    void wake();
    void stop_until_continued();
    static struct sigaction action_for(Reaction reaction);
    // Reads and clears a flag; a signal in between sets it for the next look,
    // or repeats what the caller is about to handle.
    static bool taken(volatile std::sig_atomic_t& flag) {
        const bool set = flag != 0;
        flag = 0;
        return set;
    }

    int m_tty_fd;
    termios m_saved;
    int m_wake_read = -1;
    int m_wake_write = -1;
    // The type a handler may set; a 1-byte atomic is not lock-free everywhere.
    volatile std::sig_atomic_t m_break_requested = 0;
    volatile std::sig_atomic_t m_resized = 0;
    volatile std::sig_atomic_t m_resumed = 0;
    volatile std::sig_atomic_t m_console_taken = 0;
    std::atomic<pid_t> m_foreground_to_give_back{0};
    // Two buffers: the program fills the one handlers do not read, then
    // switches, so a handler never sees half a sequence.
    std::array<std::array<char, restore_capacity>, 2> m_restore{};
    std::array<std::size_t, 2> m_restore_length{};
    std::atomic<int> m_restore_current{0};
    bool m_installed = false;
    std::array<struct sigaction, handled_signals> m_previous{};
};

}  // namespace platform
