// TerminalRestore: all it takes to give the terminal back, kept in memory that
// the game and its guardian share, so that whichever of them survives can do
// it: the settings found at start and the sequence that ends the last frame.
// Giving back never blocks for long.
#pragma once

#include <signal.h>
#include <termios.h>

#include <array>
#include <csignal>
#include <cstddef>
#include <string_view>

namespace platform {

class TerminalRestore {
  public:
    // One page shared with every child forked after it; `saved` is what the
    // terminal is given back with.
    static TerminalRestore& create_shared(const termios& saved);

    // What the restore writes; at most restore_capacity bytes are kept.
    void set_restore_sequence(std::string_view bytes);
    // From now on the terminal must be given back.
    void mark_taken() { m_taken = 1; }

    // Writes the restore sequence and puts the saved settings back, once. Written
    // without waiting on a terminal that takes no output: within the time
    // limit what fits goes, and the settings do not wait for the rest. Safe
    // in a signal handler and in any process group.
    void give_back(int tty_fd);

    static constexpr std::size_t restore_capacity = 64;
    static constexpr long write_limit_ms = 20;

  private:
    explicit TerminalRestore(const termios& saved) : m_saved(saved) {}

    termios m_saved;
    // Two buffers: the game fills the one nobody reads, then switches, so a
    // restore never sees half a sequence.
    std::array<std::array<char, restore_capacity>, 2> m_restore{};
    std::array<std::size_t, 2> m_restore_length{};
    volatile std::sig_atomic_t m_restore_current = 0;
    volatile std::sig_atomic_t m_taken = 0;
};

}  // namespace platform
