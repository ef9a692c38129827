// Running the game as a job of job_shell and talking to the shell through its
// terminal: it says "job <pid> started" when it starts its job, "job <pid>
// stopped" when the job stops, and, when asked, "left: ..." with what the job
// left unread. It brings the job to the foreground on SIGUSR1, like "fg".
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "e2e/harness/pty_session.h"

namespace e2e {

enum class JobStart { foreground, background };
enum class AfterTheJob { nothing, say_what_is_left };

// `command` as a job of the shell. The shell keeps the terminal open, as a
// login shell does, also while the job holds no descriptor of it.
PtyOptions under_job_shell(JobStart start, AfterTheJob after = AfterTheJob::nothing,
                           const std::vector<std::string>& command = {BLIKOTARY});

// The job's process id once the shell has said it; 0 when it does not in time.
pid_t started_job(PtySession& session);

// Whether the shell says in time that its job has stopped.
bool job_stopped(PtySession& session);

// Whether the shell found exactly `expected` unread after the job, control
// bytes written as ^X.
::testing::AssertionResult left_for_the_shell(PtySession& session, std::string_view expected);

}  // namespace e2e
