// TtyDevice: the process's controlling terminal, /dev/tty, opened for the run
// and never standard output. Every system call of the game's run on the
// terminal is here (giving it back and the guardian make their own, safe in a
// signal handler); a terminal that has gone away ends the run through
// TerminalGone.
#pragma once

#include <termios.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/terminal_size.h"

namespace platform {

// Thrown when the terminal hangs up or fails: the run ends at once, as a
// normal end with exit status 0.
class TerminalGone : public std::runtime_error {
  public:
    TerminalGone() : std::runtime_error("the terminal is gone") {}
};

class TtyDevice {
  public:
    // Opens the terminal and reads its settings, changing nothing; when it
    // cannot be used, is_open() is false and failure() says why in one line.
    // `term` is the TERM setting, or null when there is none.
    explicit TtyDevice(const char* term);
    ~TtyDevice();
    // Moved into the Terminal once the guardian is started.
    TtyDevice(TtyDevice&& other) noexcept;
    TtyDevice(const TtyDevice&) = delete;
    TtyDevice& operator=(const TtyDevice&) = delete;
    TtyDevice& operator=(TtyDevice&&) = delete;

    bool is_open() const { return m_fd >= 0; }
    std::string_view failure() const { return m_failure; }
    int fd() const { return m_fd; }
    // The settings found at start.
    const termios& saved() const { return m_saved; }
    TerminalSize size() const;

    // Sets the terminal's settings once output is drained; input stays.
    void apply(const termios& settings) const;
    // Discards the bytes typed and not yet read.
    void discard_input() const;

    enum class WaitResult { readable, woken, timed_out };
    // Blocks until the terminal has a byte, `wake_fd` is readable or a signal
    // arrives, or for at most `timeout` milliseconds when one is given.
    WaitResult wait(int wake_fd, std::optional<int> timeout) const;
    // Whether a byte can be read at once.
    bool byte_ready() const;
    // Whether this process's group holds the terminal's foreground.
    bool in_foreground() const;
    // One byte, once a wait or byte_ready() said there is one; none when
    // another reader took it meanwhile.
    std::optional<std::uint8_t> read_byte() const;
    // Writes every byte unless `keep_going` turns false between two partial
    // writes; returns whether everything was written.
    bool write_all(std::string_view bytes, const std::function<bool()>& keep_going) const;

  private:
    int m_fd = -1;
    termios m_saved{};
    std::string m_failure;
};

}  // namespace platform
