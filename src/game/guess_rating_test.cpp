/*
 * Runs both star printers against a scripted platform and reads the result back from the console's
 * screen. The fixture builds the console on the platform, so the platform has to be declared
 * first. Each test compares the trimmed first row and then the cursor, which shows that the stars
 * were followed by one line end.
 */
#include "game/guess_rating.h"

#include <gtest/gtest.h>

#include <string>

#include "console/testing_platform.h"
#include "console/testing_screen.h"

namespace game {
namespace {

class GuessRatingTest : public ::testing::Test {
  protected:
    console::ScriptedPlatform platform;
    console::Console console{80, platform};
    console::Screen& screen = console.screen();
};

TEST_F(GuessRatingTest, DistanceBandsGiveOneToSevenStarsOnOneLine) {
    struct Case {
        x87::Number distance;
        int stars;
    };
    // Each threshold appears with a distance just under it, such as 32 for 2 stars and 31 for 3;
    // 2.5 and 1.99 show that fractions are not rounded first.
    const Case cases[] = {
        {1e30f, 1}, {1000, 1}, {64, 1}, {63, 2},   {32, 2}, {31, 3},    {16, 3}, {15, 4},   {8, 4},
        {7, 5},     {4, 5},    {3, 6},  {2.5f, 6}, {2, 6},  {1.99f, 7}, {1, 7},  {0.5f, 7},
    };
    for (const Case& c : cases) {
        screen.clear_screen();
        rate_guess(c.distance, console);
        EXPECT_EQ(console::trimmed_row(screen, 1),
                  std::string(static_cast<std::size_t>(c.stars), '*'))
            << c.distance;
        EXPECT_EQ(screen.cursor(), (console::Position{2, 1})) << "exactly one line end";
    }
}

TEST_F(GuessRatingTest, BannerIsFiftyStarsAndThreeExclamationMarks) {
    BannerLoopVariables variables;
    print_win_banner(variables, console);
    EXPECT_EQ(console::trimmed_row(screen, 1), std::string(50, '*') + "!!!");
    EXPECT_EQ(screen.cursor(), (console::Position{2, 1}));
    // The counter finishes one step past the limit, because the fifty-first test is the one that
    // fails.
    EXPECT_EQ(variables.banner_star, 51);
    EXPECT_EQ(variables.banner_limit, 50);
    EXPECT_EQ(variables.banner_step, 1);
}

}  // namespace
}  // namespace game
