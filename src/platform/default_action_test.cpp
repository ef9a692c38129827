#include "platform/default_action.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

// A stop sent while the process was about to stop itself is the same stop:
// once continued, the process goes on and does not stop a second time, which
// its shell would report as a second suspension.
TEST(DefaultActionTest, AStopAlreadySentIsTakenOnce) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A group of its own, whose parent is outside it: the kernel drops
        // a stop sent to an orphaned group, as a test runner's may be.
        setpgid(0, 0);
        sigset_t stop;
        sigemptyset(&stop);
        sigaddset(&stop, SIGTSTP);
        sigprocmask(SIG_BLOCK, &stop, nullptr);
        // Sent by someone else just before the child's own.
        raise(SIGTSTP);
        raise_with_default_action(SIGTSTP);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status));
    kill(child, SIGCONT);
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    if (WIFSTOPPED(status)) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "stopped a second time";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace platform
