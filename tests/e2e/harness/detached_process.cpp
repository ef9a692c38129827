// run_detached: both output pipes are read until they close, so a program
// that writes more than a pipe holds cannot stall the test.
#include "e2e/harness/detached_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <system_error>

namespace e2e {

namespace {

// Reads what is there; false once the pipe is closed.
bool read_into(int fd, std::string& out) {
    std::array<char, 4096> buffer;
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got > 0) {
        out.append(buffer.data(), static_cast<std::size_t>(got));
        return true;
    }
    // An interrupted read counts as still open, so the caller polls again; end of file (0) or
    // another error returns false.
    return got < 0 && errno == EINTR;
}

}  // namespace

std::optional<DetachedRun> run_detached(std::vector<std::string> command,
                                        std::vector<std::string> environment,
                                        std::chrono::milliseconds timeout) {
    // Built before the fork, so the child has only system calls to make before execve.
    const std::vector<char*> argv = exec_pointers(command);
    const std::vector<char*> envp = exec_pointers(environment);
    int out_pipe[2];
    int err_pipe[2];
    // The child's original descriptors close at execve, while the dup2 copies on 1 and 2 don't
    // inherit the flag and stay open.
    if (pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe");
    }
    const pid_t pid = fork();
    if (pid == 0) {
        // A new session has no controlling terminal, so the program cannot reach the test's own
        // through /dev/tty.
        setsid();
        const int null = ::open("/dev/null", O_RDONLY);
        dup2(null, STDIN_FILENO);
        dup2(out_pipe[1], STDOUT_FILENO);
        dup2(err_pipe[1], STDERR_FILENO);
        execve(argv[0], argv.data(), envp.data());
        // Reached only if execve fails; _exit skips the exit handlers and stdio buffers copied
        // from the test process.
        _exit(127);
    }
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);

    DetachedRun run;
    std::array<pollfd, 2> pipes{{{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}}};
    std::array<std::string*, 2> sinks{&run.standard_output, &run.standard_error};
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (pipes[0].fd >= 0 || pipes[1].fd >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The time left is recomputed from a fixed deadline, so steady output cannot stretch the
        // timeout.
        if (left.count() <= 0 ||
            poll(pipes.data(), pipes.size(), static_cast<int>(left.count())) <= 0) {
            break;
        }
        for (std::size_t index = 0; index < pipes.size(); ++index) {
            // Any event leads to a read, since a closed, empty pipe may report POLLHUP without
            // POLLIN.
            if (pipes[index].revents != 0 && !read_into(pipes[index].fd, *sinks[index])) {
                ::close(pipes[index].fd);
                // poll() skips negative descriptors, and the loop ends once both are -1.
                pipes[index].fd = -1;
            }
        }
    }
    const bool ended = pipes[0].fd < 0 && pipes[1].fd < 0;
    for (const pollfd& pipe : pipes) {
        if (pipe.fd >= 0) {
            ::close(pipe.fd);
        }
    }
    // Killed first, or waitpid could block on a program that outlived the deadline.
    if (!ended) {
        kill(pid, SIGKILL);
    }
    waitpid(pid, &run.exit.status, 0);
    if (!ended) {
        return std::nullopt;
    }
    return run;
}

// Returns without waiting, so the child is still to be reaped through the returned pid.
pid_t start_detached(std::vector<std::string> command, const std::string& log) {
    const std::vector<char*> argv = exec_pointers(command);
    const pid_t pid = fork();
    if (pid == 0) {
        setsid();
        const int null = ::open("/dev/null", O_RDONLY);
        // Appending keeps what the log already held.
        const int output = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        dup2(null, STDIN_FILENO);
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        execve(argv[0], argv.data(), environ);
        _exit(127);
    }
    return pid;
}

}  // namespace e2e
