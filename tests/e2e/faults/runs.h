// How the tests start the game: on an 80x25 terminal of its own, directly,
// through the fault launcher, or as a job of the job-control shell.
#pragma once

#include <sched.h>

#include <string>
#include <vector>

#include "e2e/job_shell_client.h"
#include "e2e/pty_session.h"

namespace e2e::faults {

// Pins this process, and so every child it starts from now on, to the CPU it
// runs on. On one CPU the test reads a frame as soon as the program writes it,
// as on a one-core machine, so a signal sent then meets the program right
// after the write: the moments between two of its steps become reachable.
inline void run_on_one_cpu() {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);
}

inline PtyOptions game_options() {
    PtyOptions options;
    options.command = {BLIKOTARY};
    return options;
}

// The game through the fault launcher, with its `changes`, e.g. "stdout=full".
inline std::vector<std::string> launched_game(const std::vector<std::string>& changes) {
    std::vector<std::string> command{FAULT_LAUNCHER};
    command.insert(command.end(), changes.begin(), changes.end());
    command.insert(command.end(), {"--", BLIKOTARY});
    return command;
}

inline PtyOptions launched_game_options(const std::vector<std::string>& changes) {
    PtyOptions options = game_options();
    options.command = launched_game(changes);
    return options;
}

// `command` as a job of the shell; `mode` is "foreground" or "background".
// The shell keeps the terminal open, as a login shell does, also while the
// job holds no descriptor of it.
inline PtyOptions job_options(const char* mode, std::vector<std::string> command = {BLIKOTARY}) {
    PtyOptions options = game_options();
    options.command = {JOB_SHELL, mode};
    options.command.insert(options.command.end(), command.begin(), command.end());
    return options;
}

}  // namespace e2e::faults
