// TtyDevice: poll() decides when to read and the descriptor is the program's
// own and non-blocking, so reads never block (also in raw mode, whose reads
// wait for a byte) and a wait costs no CPU; hang-up, EIO and end of file all
// mean the terminal is gone.
#include "platform/tty_device.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {

namespace {

constexpr short gone_events = POLLHUP | POLLERR | POLLNVAL;

void check_not_gone(const pollfd& terminal) {
    if ((terminal.revents & gone_events) != 0) {
        throw TerminalGone{};
    }
}

}  // namespace

TtyDevice::TtyDevice(const char* term) {
    if (term != nullptr && std::string_view(term) == "dumb") {
        m_failure = "blikotary: this terminal (TERM=dumb) cannot show the screen";
        return;
    }
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    // Refused, rather than missing: the terminal is there, the screen cannot go to it.
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        m_failure = "blikotary: the terminal cannot be written to (/dev/tty: " +
                    std::string(std::strerror(errno)) + ")";
        return;
    }
    if (fd < 0 || tcgetattr(fd, &m_saved) != 0) {
        if (fd >= 0) {
            ::close(fd);
        }
        m_failure = "blikotary: there is no terminal to show the screen on";
        return;
    }
    m_fd = fd;
}

TtyDevice::TtyDevice(TtyDevice&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)),
      m_saved(other.m_saved),
      m_failure(std::move(other.m_failure)) {}

TtyDevice::~TtyDevice() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

TerminalSize TtyDevice::size() const {
    winsize window{};
    if (ioctl(m_fd, TIOCGWINSZ, &window) != 0) {
        return assumed_size;
    }
    return {window.ws_row != 0 ? window.ws_row : assumed_size.rows,
            window.ws_col != 0 ? window.ws_col : assumed_size.columns};
}

void TtyDevice::apply(const termios& settings) const {
    while (tcsetattr(m_fd, TCSADRAIN, &settings) != 0) {
        if (errno != EINTR) {
            throw TerminalGone{};
        }
    }
}

void TtyDevice::discard_input() const {
    tcflush(m_fd, TCIFLUSH);
}

TtyDevice::WaitResult TtyDevice::wait(int wake_fd, std::optional<int> timeout) const {
    std::array<pollfd, 2> watched{{{m_fd, POLLIN, 0}, {wake_fd, POLLIN, 0}}};
    const int ready = ::poll(watched.data(), watched.size(), timeout.value_or(-1));
    if (ready < 0) {
        // A signal: its handler has noted it, the caller looks.
        return WaitResult::woken;
    }
    check_not_gone(watched[0]);
    if ((watched[0].revents & POLLIN) != 0) {
        return WaitResult::readable;
    }
    return ready == 0 ? WaitResult::timed_out : WaitResult::woken;
}

bool TtyDevice::in_foreground() const {
    return tcgetpgrp(m_fd) == getpgrp();
}

bool TtyDevice::byte_ready() const {
    pollfd terminal{m_fd, POLLIN, 0};
    while (::poll(&terminal, 1, 0) < 0) {
        if (errno != EINTR) {
            throw TerminalGone{};
        }
    }
    check_not_gone(terminal);
    return (terminal.revents & POLLIN) != 0;
}

std::optional<std::uint8_t> TtyDevice::read_byte() const {
    for (;;) {
        unsigned char byte = 0;
        const ssize_t got = ::read(m_fd, &byte, 1);
        if (got == 1) {
            return byte;
        }
        if (got < 0 && errno == EAGAIN) {
            // Another reader took it.
            return std::nullopt;
        }
        if (got == 0 || errno != EINTR) {
            throw TerminalGone{};
        }
    }
}

bool TtyDevice::write_all(std::string_view bytes, const std::function<bool()>& keep_going) const {
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (written < 0 && errno == EAGAIN) {
            // A terminal that takes no output holds the program here, as a
            // blocking write would; a signal ends the wait for a look.
            pollfd terminal{m_fd, POLLOUT, 0};
            ::poll(&terminal, 1, -1);
            check_not_gone(terminal);
        } else if (written == 0 || errno != EINTR) {
            throw TerminalGone{};
        }
        if (!bytes.empty() && !keep_going()) {
            return false;
        }
    }
    return true;
}

}  // namespace platform
