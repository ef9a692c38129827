// A program run with no terminal at all: a new session without a controlling
// terminal, standard input from /dev/null, standard output and error caught.
#pragma once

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

}  // namespace e2e
