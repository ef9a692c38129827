// Talking to job_shell through its terminal: it says "job <pid> started" when
// it starts its job and "job <pid> stopped" when the job stops.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

#include "e2e/pty_session.h"

namespace e2e {

// The job's process id once the shell has said it; 0 when it does not in time.
inline pid_t started_job(PtySession& session) {
    pid_t job = 0;
    session.wait_until([&] {
        const auto said = session.output().find("job ");
        return said != std::string::npos &&
               std::sscanf(session.output().c_str() + said, "job %d started", &job) == 1;
    });
    return job;
}

// Whether the shell says in time that its job has stopped.
inline bool job_stopped(PtySession& session) { return session.wait_for_text(" stopped"); }

}  // namespace e2e
