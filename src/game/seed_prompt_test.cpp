/*
 * Feeds typed lines through the scripted platform into the seed prompt and checks what reaches the
 * generator and the screen. The fixture shares one console and one generator within a test, so the
 * tests that loop put the generator into a known state before each prompt. The cases cover
 * ordinary seeds, an overflowing seed, the screen layout and a break in mid-entry.
 */
#include "game/seed_prompt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "console/testing_platform.h"
#include "console/testing_screen.h"

namespace game {
namespace {

class SeedPromptTest : public ::testing::Test {
  protected:
    std::string row(int number) const { return console::trimmed_row(console.screen(), number); }

    console::ScriptedPlatform platform;
    console::Console console{80, platform};
    generator::RandomGenerator generator;
};

TEST_F(SeedPromptTest, TypedSeedsGiveTheirStatesDrawsAndSecrets) {
    struct Case {
        std::string typed;
        std::uint32_t seeded;
        std::uint32_t drawn;
        std::uint32_t last_draw;
        double value;
        int secret;
    };
    // Typing 1 stores the bits 0x3F800000; one draw makes the state 0x3D800001, whose upper 31
    // bits are 515899392. Divided by 2^31 that is 0.240234375, so the secret is 1 + 240 = 241.
    // 16777217 has no single of its own and rounds to 16777216, hence the equal rows, while -0
    // differs from 0 by its sign bit alone.
    const Case cases[] = {
        {"0", 0x00000000, 0x00000001, 0, 0, 1},
        {"", 0x00000000, 0x00000001, 0, 0, 1},
        {"letters", 0x00000000, 0x00000001, 0, 0, 1},
        {" 5", 0x00000000, 0x00000001, 0, 0, 1},
        {"1e-50", 0x00000000, 0x00000001, 0, 0, 1},
        {"1", 0x3F800000, 0x3D800001, 515899392, 0.240234375, 241},
        {"-1", 0xBF800000, 0xBD800001, 1589641216, 0.740234375, 741},
        {"0.1", 0x3DCCCCCD, 0x9D01B402, 1317067265, 0.6133072381, 614},
        {"12345", 0x4640E400, 0xF4D47401, 2053782016, 0.9563667774, 957},
        {"12345 ", 0x4640E400, 0xF4D47401, 2053782016, 0.9563667774, 957},
        {"16777217", 0x4B800000, 0x79800001, 1019215872, 0.474609375, 475},
        {"16777216", 0x4B800000, 0x79800001, 1019215872, 0.474609375, 475},
        {"-0", 0x80000000, 0x80000001, 1073741824, 0.5, 501},
        {"349802", 0x48AACD40, 0xE72B0241, 1939177760, 0.90300001204, 904},
        {"-98063", 0xC7BF8780, 0xE49BA581, 1917702848, 0.89299997687, 893},
        {"42", 0x42280000, 0xEAC80001, 1969487872, 0.9171142578125, 918},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Resets both the state and the last draw, so no case can pass on values left by the one
        // before.
        generator.begin_run();
        platform.type(c.typed + "\r");
        prompt_for_seed(console, generator);
        EXPECT_EQ(generator.generator_state(), c.seeded);
        // A positive argument draws without reseeding, so the value depends on the typed seed
        // alone.
        const double value = generator.random_value(1);
        EXPECT_EQ(generator.generator_state(), c.drawn);
        EXPECT_EQ(generator.last_draw(), c.last_draw);
        EXPECT_NEAR(value, c.value, 1e-10);
        // From the unrounded value: rounded to a single first, 349802 and
        // -98063 would give 903 and 894.
        EXPECT_EQ(1 + static_cast<int>(std::floor(value * 1000.0L)), c.secret);
    }
    EXPECT_EQ(console.take_pending_error(), std::nullopt);
}

TEST_F(SeedPromptTest, SeedBeyondTheSingleRangeLeavesTheStateAndTheOverflowPending) {
    for (const char* typed : {"1e39", "-1e39"}) {
        // Gives the state a known pattern, 0x3F800000. The failed store leaves the prompt's local
        // seed holding those same bits, and set_seed then writes them back unchanged.
        generator.set_seed(1);
        platform.type(std::string(typed) + "\r");
        prompt_for_seed(console, generator);
        EXPECT_EQ(generator.generator_state(), 0x3F800000u) << typed;
        EXPECT_EQ(console.take_pending_error(), console::ErrorNumber::overflow) << typed;
    }
}

TEST_F(SeedPromptTest, PromptEndsTheLineFirstAndLeavesTheCursorAfterTheSeed) {
    console.screen().write_text("x");
    platform.type("42\r");
    prompt_for_seed(console, generator);
    EXPECT_EQ(row(1), "x");
    EXPECT_EQ(row(2), "Random Number Seed? 42");
    // The prompt takes 20 columns and the seed 2, so the cursor waits in column 23; the prompt
    // itself ends no line after the input.
    EXPECT_EQ(console.screen().cursor(), (console::Position{2, 23}));
}

TEST_F(SeedPromptTest, ABreakWhileTypingLeavesTheGeneratorUntouched) {
    platform.type("12");
    // No carriage return was typed, so the line stays unfinished and the break arrives while the
    // console waits for more. The exception leaves the prompt before set_seed, its last step, is
    // reached.
    platform.on_wait = [&] { platform.break_requested = true; };
    generator.begin_run();
    EXPECT_THROW(prompt_for_seed(console, generator), console::RunEnded);
    EXPECT_EQ(generator.generator_state(), generator::RandomGenerator::start_state);
    EXPECT_EQ(row(2), "Random Number Seed? 12");
}

}  // namespace
}  // namespace game
