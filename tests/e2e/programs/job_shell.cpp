// job_shell: what a job-control shell does, reduced for tests. It runs a
// program as a job in a process group of its own, in the foreground or the
// background of the terminal, says on the terminal when the job starts and
// when it stops, and on SIGUSR1 brings it to the foreground and continues it,
// like "fg". It never touches the terminal's settings, so a test sees what the
// job left there. With --then-read it says, after the job, what was typed and
// left unread for whatever runs next. Its exit status is the job's.
//
//   job_shell foreground|background [--then-read] PROGRAM ARGUMENTS...
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

volatile sig_atomic_t foreground_requested = 0;

void on_foreground_request(int) {
    foreground_requested = 1;
}
void on_child(int) {}

void say(const std::string& text) {
    const std::string line = "\r\n" + text + "\r\n";
    [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, line.data(), line.size());
}

void handle_signals() {
    // The shell hands the terminal around from the background, as shells do.
    signal(SIGTTOU, SIG_IGN);
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = on_foreground_request;
    sigaction(SIGUSR1, &action, nullptr);
    action.sa_handler = on_child;
    sigaction(SIGCHLD, &action, nullptr);
    // Held back except inside sigsuspend(), so none is missed between looks.
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGUSR1);
    sigaddset(&held, SIGCHLD);
    sigprocmask(SIG_BLOCK, &held, nullptr);
}

// The job starts only once it has its process group and, in the foreground,
// the terminal, and once the shell has said so.
pid_t start_job(char** command, bool foreground) {
    int go[2];
    if (pipe(go) != 0) {
        return -1;
    }
    const pid_t job = fork();
    if (job == 0) {
        setpgid(0, 0);
        signal(SIGTTOU, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        char byte = 0;
        close(go[1]);
        [[maybe_unused]] const ssize_t got = read(go[0], &byte, 1);
        execv(command[0], command);
        _exit(127);
    }
    setpgid(job, job);
    if (foreground) {
        tcsetpgrp(STDIN_FILENO, job);
    }
    say("job " + std::to_string(job) + " started");
    close(go[0]);
    close(go[1]);
    return job;
}

// Returns the exit status once the job has ended.
int supervise(pid_t job) {
    for (;;) {
        int status = 0;
        while (waitpid(job, &status, WUNTRACED | WNOHANG) == job) {
            if (WIFSTOPPED(status)) {
                tcsetpgrp(STDIN_FILENO, getpgrp());
                say("job " + std::to_string(job) + " stopped");
            } else if (WIFEXITED(status)) {
                return WEXITSTATUS(status);
            } else if (WIFSIGNALED(status)) {
                return 128 + WTERMSIG(status);
            }
        }
        if (foreground_requested) {
            foreground_requested = 0;
            tcsetpgrp(STDIN_FILENO, job);
            kill(-job, SIGCONT);
        }
        sigset_t waiting;
        sigemptyset(&waiting);
        sigsuspend(&waiting);
    }
}

// What the job left unread, control bytes written as ^X.
void say_what_is_left() {
    tcsetpgrp(STDIN_FILENO, getpgrp());
    fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
    char bytes[64];
    const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
    std::string left;
    for (ssize_t index = 0; index < got; ++index) {
        const char byte = bytes[index];
        if (static_cast<unsigned char>(byte) < 32) {
            left += '^';
            left += static_cast<char>(byte + 64);
        } else {
            left += byte;
        }
    }
    say("left: " + left);
}

}  // namespace

int main(int argc, char** argv) {
    const bool known_mode = argc >= 3 && (std::strcmp(argv[1], "foreground") == 0 ||
                                          std::strcmp(argv[1], "background") == 0);
    const bool then_read = known_mode && std::strcmp(argv[2], "--then-read") == 0;
    char** const command = argv + (then_read ? 3 : 2);
    if (!known_mode || *command == nullptr) {
        std::fputs("usage: job_shell foreground|background [--then-read] PROGRAM ARGUMENTS...\n",
                   stderr);
        return 2;
    }
    handle_signals();
    const pid_t job = start_job(command, std::strcmp(argv[1], "foreground") == 0);
    if (job < 0) {
        return 127;
    }
    const int status = supervise(job);
    if (then_read) {
        say_what_is_left();
    }
    return status;
}
