/*
 * Checks the generator's state, last draw and returned value together, since a draw changes the
 * state and derives the other two from it. The tests follow a run from its start state, a sequence
 * from seed zero, the negative and zero arguments, and seeding without a draw.
 */
#include "generator/random_generator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace generator {
namespace {

int secret_from(double value) {
    return 1 + static_cast<int>(std::floor(value * 1000.0L));
}

TEST(RandomGenerator, StartStateDrawsLikeAnyOther) {
    RandomGenerator generator;
    // Moves the state off its initial value, so that begin_run has something to restore.
    generator.set_seed(5);
    generator.begin_run();
    EXPECT_EQ(generator.generator_state(), 0xFFFFFFFFu);
    const double value = generator.random_value(1);
    EXPECT_EQ(generator.generator_state(), 0xF7F77BFCu);
    EXPECT_EQ(generator.last_draw(), 2080095742u);
    EXPECT_EQ(secret_from(value), 969);
}

TEST(RandomGenerator, SuccessiveDrawsAfterSeedZeroWhateverThePositiveArgument) {
    RandomGenerator generator;
    generator.set_seed(0);
    const std::uint32_t states[] = {0x00000001, 0x08088406, 0xDC6DAC1F, 0x33DC589C};
    const double values[] = {0, 0.0313799395, 0.8610484670, 0.2025809651};
    // Only the sign matters: even the smallest positive single, 0x1p-149f, advances the state like
    // 1 does.
    const x87::Number arguments[] = {1, 7, 1e30f, 0x1p-149f};
    for (int draw = 0; draw < 4; ++draw) {
        const double value = generator.random_value(arguments[draw]);
        EXPECT_NEAR(value, values[draw], 1e-10);
        // Equality can be exact because a 31-bit integer fits a double and dividing by a power of
        // two loses nothing.
        EXPECT_EQ(value, std::ldexp(static_cast<double>(generator.last_draw()), -31)) << "exact";
        EXPECT_EQ(generator.generator_state(), states[draw]);
    }
}

TEST(RandomGenerator, NegativeArgumentReseedsAndZeroRepeatsTheLastValue) {
    RandomGenerator generator;
    const double first = generator.random_value(-1);
    // Reseeding with the same bits before the draw gives the same value again, rather than the
    // next one in the sequence.
    EXPECT_EQ(generator.random_value(-1), first);
    EXPECT_EQ(generator.last_draw(), 1589641216u);
    const std::uint32_t state = generator.generator_state();
    EXPECT_EQ(generator.random_value(0), first);
    // Negative zero is neither below zero nor unequal to it, so it neither reseeds nor draws.
    EXPECT_EQ(generator.random_value(-0.0f), first);
    EXPECT_EQ(generator.generator_state(), state);
}

TEST(RandomGenerator, SeedingKeepsTheLastDraw) {
    RandomGenerator generator;
    generator.random_value(1);
    const std::uint32_t last = generator.last_draw();
    generator.set_seed(-0.0f);
    EXPECT_EQ(generator.generator_state(), 0x80000000u);
    EXPECT_EQ(generator.last_draw(), last);
}

}  // namespace
}  // namespace generator
