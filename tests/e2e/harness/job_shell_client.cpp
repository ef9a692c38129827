// The shell's words are read from the screen, where it writes them on rows
// of their own.
#include "e2e/harness/job_shell_client.h"

#include <cstdio>

namespace e2e {

// Builds the command line that runs the game under the job shell, and picks the shell's answers
// out of the session. The job's process id is parsed from the raw output, while what the job left
// unread is taken from a row of the screen.
PtyOptions under_job_shell(JobStart start, AfterTheJob after,
                           const std::vector<std::string>& command) {
    PtyOptions options;
    options.command = {JOB_SHELL, start == JobStart::foreground ? "foreground" : "background"};
    if (after == AfterTheJob::say_what_is_left) {
        options.command.emplace_back("--then-read");
    }
    options.command.insert(options.command.end(), command.begin(), command.end());
    return options;
}

pid_t started_job(PtySession& session) {
    pid_t job = 0;
    session.wait_until([&] {
        // Looks at the first "job " in the whole output, so it finds the first job the shell
        // announced.
        const auto said = session.output().find("job ");
        return said != std::string::npos &&
               std::sscanf(session.output().c_str() + said, "job %d started", &job) == 1;
    });
    return job;
}

bool job_stopped(PtySession& session) {
    return session.wait_for_text(" stopped");
}

::testing::AssertionResult left_for_the_shell(PtySession& session, std::string_view expected) {
    constexpr std::string_view said = "left: ";
    if (!session.wait_for_text(said)) {
        return ::testing::AssertionFailure() << "the shell said nothing\n"
                                             << session.screen().dump();
    }
    const std::string whole = std::string(said) + std::string(expected);
    for (int row = 1; row <= session.screen().rows(); ++row) {
        const std::string text = session.screen().row_text(row);
        if (text.starts_with(said)) {
            // Only blanks may follow the expected text: with "ab" expected, "left: ab" padded to
            // the width of the row passes and "left: abc" fails.
            const bool same = text.starts_with(whole) &&
                              text.find_first_not_of(' ', whole.size()) == std::string::npos;
            return same ? ::testing::AssertionSuccess()
                        : ::testing::AssertionFailure() << "the shell found |" << text << "|";
        }
    }
    return ::testing::AssertionFailure() << session.screen().dump();
}

}  // namespace e2e
