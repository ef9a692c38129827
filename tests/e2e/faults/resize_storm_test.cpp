// A window dragged about wildly: 200 sizes in a row, from far too small to
// far too large, then back to 80x25. The program must survive every one and
// show exactly the screen it showed before, then go on.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "e2e/faults/game_prompts.h"
#include "e2e/faults/runs.h"
#include "e2e/faults/screen_rows.h"

namespace e2e::faults {
namespace {

constexpr int storm_resizes = 200;

class ResizeStormTest : public ::testing::TestWithParam<Prompt> {};

TEST_P(ResizeStormTest, ExactScreenIsBackAfterTheStormAndTheGameGoesOn) {
    const Prompt prompt = GetParam();
    PtySession session(game_options());
    ASSERT_TRUE(reach(session, prompt));
    const std::vector<std::string> shown = screen_rows(session.screen());
    const CursorPosition cursor = session.screen().cursor();

    // Seeded, so a failure can be replayed.
    std::mt19937 random(20240 + static_cast<unsigned>(prompt));
    std::uniform_int_distribution<int> rows(10, 60);
    std::uniform_int_distribution<int> columns(20, 200);
    const auto storm_start = std::chrono::steady_clock::now();
    for (int resize = 0; resize < storm_resizes; ++resize) {
        session.resize(rows(random), columns(random));
    }
    session.resize(25, 80);
    const auto storm = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - storm_start);
    std::printf("[ figures  ] %d resizes at the %s prompt in %lld us\n", storm_resizes + 1,
                std::string(name_of(prompt)).c_str(), static_cast<long long>(storm.count()));

    ASSERT_TRUE(session.wait_until([&] {
        return screen_rows(session.screen()) == shown && session.screen().cursor() == cursor &&
               session.screen().cursor_visible();
    })) << "the screen of before the storm is not back:\n"
        << session.screen().dump();
    const Reply reply = going_on_from(prompt);
    EXPECT_TRUE(answer(session, reply.line, reply.next)) << "the game goes on";
}

INSTANTIATE_TEST_SUITE_P(AtEveryPrompt, ResizeStormTest, ::testing::ValuesIn(every_prompt),
                         prompt_test_name);

}  // namespace
}  // namespace e2e::faults
