// A program run with no terminal at all: a new session without a controlling
// terminal, standard input from /dev/null, standard output and error caught;
// or a server started so and left running.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "e2e/harness/pty_session.h"

namespace e2e {

struct DetachedRun {
    ExitStatus exit;
    std::string standard_output;
    std::string standard_error;
};

// Nothing when the program did not end within the timeout (it is killed).
std::optional<DetachedRun> run_detached(std::vector<std::string> command,
                                        std::vector<std::string> environment,
                                        std::chrono::milliseconds timeout = default_timeout);

// Starts the program in the background, its output and errors appended to
// `log`, in this process's environment; -1 when it could not be started.
pid_t start_detached(std::vector<std::string> command, const std::string& log);

}  // namespace e2e
