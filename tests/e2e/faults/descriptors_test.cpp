// Standard descriptors that a careless parent hands over: output to a full
// device, input from nothing, error output closed. The game uses none of
// them; it plays on its terminal as ever and gives it back. It runs as a job
// of the shell, which holds the terminal meanwhile: with all three changed,
// nothing else would, and the terminal would hang up before the game opens it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/faults/game_prompts.h"
#include "e2e/faults/row_name.h"
#include "e2e/faults/runs.h"
#include "e2e/faults/terminal_given_back.h"

namespace e2e::faults {
namespace {

using faults::PrintTo;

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
    PtySession session(job_options("foreground", launched_game(GetParam().launcher_changes)));
    ASSERT_TRUE(reach(session, Prompt::guess));
    ASSERT_TRUE(answer(session, "500", Prompt::guess));
    EXPECT_TRUE(session.wait_for_text("Tvuj odhad = ? 500")) << session.screen().dump();
    ASSERT_TRUE(answer(session, "918", Prompt::replay_after_win));
    EXPECT_TRUE(session.wait_for_text("Uhadl jsi ho na  2  pokusu!! Pojd si zahrat znovu ..."))
        << session.screen().dump();

    expect_ne_ends_with_the_terminal_given_back(session);
}

INSTANTIATE_TEST_SUITE_P(Inherited, DescriptorTest, ::testing::ValuesIn(descriptor_cases),
                         RowName());

}  // namespace
}  // namespace e2e::faults
