// TerminalRestore: only calls that are safe in a signal handler. SIGTTOU is
// held back throughout, since the giver may be in the background by then
// (a shell took the terminal) and must not stop there.
#include "platform/terminal_restore.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <system_error>

namespace platform {

namespace {

long now_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000 + now.tv_nsec / 1'000'000;
}

// Whether every byte went within the limit; never blocks in write().
bool write_within(int fd, const char* bytes, std::size_t length, long limit_ms) {
    // The game's own descriptor is non-blocking already.
    const int flags = fcntl(fd, F_GETFL);
    const bool blocking = flags >= 0 && (flags & O_NONBLOCK) == 0;
    if (blocking) {
        fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    }
    const long deadline = now_ms() + limit_ms;
    while (length > 0) {
        const ssize_t written = ::write(fd, bytes, length);
        if (written > 0) {
            bytes += written;
            length -= static_cast<std::size_t>(written);
            continue;
        }
        const long left = deadline - now_ms();
        if (written == 0 || (errno != EAGAIN && errno != EINTR) || left <= 0) {
            break;
        }
        pollfd terminal{fd, POLLOUT, 0};
        ::poll(&terminal, 1, static_cast<int>(left));
    }
    if (blocking) {
        fcntl(fd, F_SETFL, flags);
    }
    return length == 0;
}

}  // namespace

TerminalRestore& TerminalRestore::create_shared(const termios& saved) {
    void* const page = mmap(nullptr, sizeof(TerminalRestore), PROT_READ | PROT_WRITE,
                            MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) {
        throw std::system_error(errno, std::generic_category(), "shared restore");
    }
    // Lives until both processes have ended.
    return *new (page) TerminalRestore(saved);
}

void TerminalRestore::set_restore_sequence(std::string_view bytes) {
    const auto next = static_cast<std::size_t>(1 - m_restore_current);
    const std::size_t length = std::min(bytes.size(), restore_capacity);
    std::copy_n(bytes.begin(), length, m_restore[next].begin());
    m_restore_length[next] = length;
    m_restore_current = static_cast<std::sig_atomic_t>(next);
}

void TerminalRestore::give_back(int tty_fd) {
    if (m_taken == 0) {
        return;
    }
    m_taken = 0;
    sigset_t tty_output;
    sigemptyset(&tty_output);
    sigaddset(&tty_output, SIGTTOU);
    sigset_t before;
    sigprocmask(SIG_BLOCK, &tty_output, &before);
    const auto current = static_cast<std::size_t>(m_restore_current);
    const bool drained =
        write_within(tty_fd, m_restore[current].data(), m_restore_length[current], write_limit_ms);
    // Waiting for the output to drain would wait for a terminal that takes none.
    const int when = drained ? TCSADRAIN : TCSANOW;
    while (tcsetattr(tty_fd, when, &m_saved) != 0 && errno == EINTR) {
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace platform
