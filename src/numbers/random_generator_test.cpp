/*
 * Seeds the generator by typed lines, by set_seed() and by negative arguments, and compares its
 * state, last draw and value with fixed numbers. A typed line passes from the scripted source
 * through the key queue and the line input to prompt_for_seed(). Seeds out of range leave their
 * faults in the run control, where the tests read them.
 */
#include "numbers/random_generator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "console/scripted_key_source.h"
#include "console/testing_run_control.h"
#include "console/testing_screen.h"

namespace numbers {
namespace {

class RandomGeneratorTest : public ::testing::Test {
  protected:
    std::string row(int number) const { return console::trimmed_row(screen, number); }
    // Maps a value from 0 up to but not including 1 onto 1 to 1000: 0.5 gives 501, and the largest
    // draw, just under 1, gives 1000.
    int secret_from(double value) { return 1 + static_cast<int>(std::floor(value * 1000.0L)); }

    console::TestingRunControl run;
    console::ScriptedKeySource source;
    console::CountingScreenSink sink;
    console::Screen screen{80, run};
    console::KeyQueue keys{source, sink, run};
    console::LineInput input{screen, keys, run};
    RandomGenerator generator{screen, input, run};
};

TEST_F(RandomGeneratorTest, TypedSeedsGiveTheirStatesDrawsAndSecrets) {
    struct Case {
        std::string typed;
        std::uint32_t seeded;
        std::uint32_t drawn;
        std::uint32_t last_draw;
        double value;
        int secret;
    };
    // The seeded state is the bit pattern of the seed as a single: 1 is 0x3F800000, which one step
    // turns into 0x3D800001, halved to 515899392, so the value is 0.240234375 and the secret 241.
    // 16777217 has no single of its own and rounds to 16777216, -0 keeps just its sign bit, and
    // 1e-50 becomes 0 without a fault.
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
        // Back to the start state, so that a seed that was not stored shows up as 0xFFFFFFFF and
        // not as the state of the case before.
        generator.begin_run();
        source.type(c.typed + "\r");
        generator.prompt_for_seed();
        EXPECT_EQ(generator.generator_state(), c.seeded);
        const double value = generator.random_value(1);
        EXPECT_EQ(generator.generator_state(), c.drawn);
        EXPECT_EQ(generator.last_draw(), c.last_draw);
        EXPECT_NEAR(value, c.value, 1e-10);
        // Exact equality holds because a 31-bit integer divided by a power of two loses nothing in
        // a double.
        EXPECT_EQ(value, std::ldexp(static_cast<double>(generator.last_draw()), -31));
        EXPECT_EQ(secret_from(value), c.secret);
    }
    EXPECT_TRUE(run.faults.empty());
}

TEST_F(RandomGeneratorTest, StartStateDrawsLikeAnyOther) {
    generator.begin_run();
    EXPECT_EQ(generator.generator_state(), 0xFFFFFFFFu);
    const double value = generator.random_value();
    // All ones is -1 modulo 2^32, so the step gives 1 - 0x08088405, wrapped to 32 bits.
    EXPECT_EQ(generator.generator_state(), 0xF7F77BFCu);
    EXPECT_EQ(generator.last_draw(), 2080095742u);
    EXPECT_EQ(secret_from(value), 969);
}

TEST_F(RandomGeneratorTest, SuccessiveDrawsAfterSeedZero) {
    generator.set_seed(0);
    // State 0 steps to 1, whose lowest bit the shift drops, so the first value is 0.
    const std::uint32_t states[] = {0x00000001, 0x08088406, 0xDC6DAC1F, 0x33DC589C};
    const double values[] = {0, 0.0313799395, 0.8610484670, 0.2025809651};
    for (int draw = 0; draw < 4; ++draw) {
        EXPECT_NEAR(generator.random_value(7), values[draw], 1e-10);
        EXPECT_EQ(generator.generator_state(), states[draw]);
    }
}

TEST_F(RandomGeneratorTest, NegativeArgumentReseedsAndZeroRepeatsTheLastValue) {
    const double first = generator.random_value(-1);
    EXPECT_EQ(generator.random_value(-1), first);
    EXPECT_EQ(generator.last_draw(), 1589641216u);
    const std::uint32_t state = generator.generator_state();
    EXPECT_EQ(generator.random_value(0), first);
    // Negative zero compares equal to 0, so it neither reseeds nor draws.
    EXPECT_EQ(generator.random_value(-0.0L), first);
    EXPECT_EQ(generator.generator_state(), state);
}

TEST_F(RandomGeneratorTest, SeedBeyondTheSingleRangeLeavesTheStateAndAFault) {
    for (const char* typed : {"1e39", "-1e39"}) {
        // Sets a known state to keep: set_seed() begins with the current state's bits, so a store
        // that fails puts the same pattern back.
        generator.set_seed(1);
        source.type(std::string(typed) + "\r");
        generator.prompt_for_seed();
        EXPECT_EQ(generator.generator_state(), 0x3F800000u) << typed;
    }
    ASSERT_EQ(run.faults.size(), 2u);
    EXPECT_EQ(run.faults[0].fault, console::FaultKind::overflow);
}

TEST_F(RandomGeneratorTest, PromptEndsTheLineFirstAndLeavesTheCursorAfterTheSeed) {
    screen.write_text("x");
    source.type("42\r");
    generator.prompt_for_seed();
    EXPECT_EQ(row(1), "x");
    EXPECT_EQ(row(2), "Random Number Seed? 42");
    // The prompt takes 20 columns and the seed 2, which leaves the cursor in column 23.
    EXPECT_EQ(screen.cursor(), (console::Position{2, 23}));
}

}  // namespace
}  // namespace numbers
