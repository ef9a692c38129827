// Standard descriptors that a careless parent hands over: output to a full
// device, input from nothing, error output closed. The game uses none of
// them; it plays on its terminal as ever and gives it back. It runs as a job
// of the shell, which holds the terminal meanwhile: with all three changed,
// nothing else would, and the terminal would hang up before the game opens it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/harness/game_session.h"
#include "e2e/harness/job_shell_client.h"
#include "e2e/harness/row_name.h"
#include "e2e/harness/terminal_given_back.h"

namespace e2e {
namespace {

using e2e::PrintTo;

struct DescriptorCase {
    const char* name;
    std::vector<std::string> launcher_changes;
};

const DescriptorCase descriptor_cases[] = {
    {"stdout_to_dev_full", {"stdout=full"}},
    {"stdin_from_dev_null", {"stdin=null"}},
    {"stderr_closed", {"stderr=closed"}},
    {"all_three", {"stdin=null", "stdout=full", "stderr=closed"}},
};

class DescriptorTest : public ::testing::TestWithParam<DescriptorCase> {};

TEST_P(DescriptorTest, GamePlaysNormallyOnItsTerminal) {
    PtySession session(under_job_shell(JobStart::foreground, AfterTheJob::nothing,
                                       launched_game(GetParam().launcher_changes)));
    ASSERT_TRUE(reach(session, Prompt::replay_after_win));
    EXPECT_TRUE(shows(session, expected_screen("short_game", {15, 18}).up_to({15, 18})));

    ASSERT_TRUE(answer(session, no_more_games));
    EXPECT_TRUE(ends_with_status_0(session)) << "the shell passes the job's status on";
    EXPECT_TRUE(terminal_given_back(session));
}

INSTANTIATE_TEST_SUITE_P(Inherited, DescriptorTest, ::testing::ValuesIn(descriptor_cases),
                         RowName());

}  // namespace
}  // namespace e2e
