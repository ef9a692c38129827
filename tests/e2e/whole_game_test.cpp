// Whole games of the real program on a pseudo-terminal, read back through an
// independent terminal emulator: every screen the player meets, the cursor at
// each prompt, and the terminal as it was after the end.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>

#include "e2e/harness/files.h"
#include "e2e/harness/game_session.h"
#include "e2e/harness/terminal_given_back.h"

namespace e2e {
namespace {

TEST(WholeGame, ShortGameFromTheTitleToTheEnd) {
    // Each reply of the short game: the screen as it is once the line is
    // typed, and where typing begins.
    struct Step {
        std::string_view screen;
        CursorPosition prompt;
    };
    constexpr Step steps[] = {
        {short_game_title_screen, {4, 3}}, {short_game_title_screen, {8, 21}},
        {short_game_screen, {3, 16}},      {short_game_screen, {6, 16}},
        {short_game_screen, {9, 16}},      {short_game_screen, {12, 16}},
        {short_game_screen, {15, 18}},
    };
    static_assert(std::size(steps) == std::size(short_game));
    PtySession session(game_options());
    for (std::size_t index = 0; index < std::size(steps); ++index) {
        const Step& step = steps[index];
        const std::string_view line = short_game[index].line;
        SCOPED_TRACE(line);
        const ExpectedScreen screen(step.screen, {});
        ASSERT_TRUE(shows(session, screen.up_to(step.prompt)));
        session.type(line);
        const int typed_end = step.prompt.column + static_cast<int>(line.size());
        ASSERT_TRUE(shows(session, screen.up_to({step.prompt.row, typed_end})));
        session.type("\r");
    }
    ASSERT_TRUE(ends_with_status_0(session));
    EXPECT_TRUE(shows(session, ExpectedScreen("", {1, 1})))
        << "a win answered with anything but \"ano\" clears the screen";
    EXPECT_TRUE(terminal_given_back(session));
}

// The fifteenth guess 917 misses by one; the screen has scrolled, and "ne"
// ends the run without clearing it.
TEST(WholeGame, LostGameEndsWithTheScrolledScreenLeftAfterNe) {
    const ExpectedScreen last_rows(lost_game_last_rows, {24, 25});
    PtySession session(game_options());
    ASSERT_TRUE(reach(session, Prompt::replay_after_loss));
    ASSERT_TRUE(shows(session, last_rows.up_to({24, 23})));
    session.type("ne");
    ASSERT_TRUE(shows(session, last_rows));
    session.type("\r");
    ASSERT_TRUE(ends_with_status_0(session));
    EXPECT_TRUE(shows(session, last_rows.scrolled({24, 1})))
        << "the line end after \"ne\", nothing cleared";
    EXPECT_TRUE(terminal_given_back(session));
}

// Keys typed at the seed prompt together with the seed reach the key poll
// of the first attempt before its prompt shows.
TEST(WholeGame, KeyTypedAheadIsTakenByThePollOfTheAttempt) {
    struct Case {
        const char* why;
        std::string_view typed;
        std::string_view screen;
        CursorPosition cursor;
        enum { ends, goes_on } run;
    };
    const Case cases[] = {
        {"a space ends the program at once",
         "42\r ",
         "O.K. myslim si cislo.Muzes zacit hadat.",
         {2, 1},
         Case::ends},
        {"the poll takes the 5 of 500, the guess is 00",
         "42\r500\r",
         "O.K. myslim si cislo.Muzes zacit hadat.\n\nTvuj odhad = ? 00\n*\n\nTvuj odhad = ? ",
         {6, 16},
         Case::goes_on},
    };
    for (const Case& typed_ahead : cases) {
        SCOPED_TRACE(typed_ahead.why);
        PtySession session(game_options());
        ASSERT_TRUE(reach(session, Prompt::seed));
        session.type(typed_ahead.typed);
        ASSERT_TRUE(shows(session, ExpectedScreen(typed_ahead.screen, typed_ahead.cursor)));
        if (typed_ahead.run == Case::ends) {
            EXPECT_TRUE(ends_with_status_0(session));
            EXPECT_TRUE(shows(session, ExpectedScreen(typed_ahead.screen, typed_ahead.cursor)))
                << "the screen stays as it was";
            EXPECT_TRUE(terminal_given_back(session));
        }
    }
}

TEST(WholeGame, StandardOutputRedirectedToAFileStaysEmpty) {
    PtyOptions options = game_options();
    options.stdout_path = temporary_path("game_stdout");
    PtySession session(options);
    ASSERT_TRUE(waits_at(session, Prompt::instructions));
    ASSERT_TRUE(play(session, short_game)) << "the whole game is played on the terminal";
    ASSERT_TRUE(ends_with_status_0(session));
    EXPECT_EQ(read_file(options.stdout_path), "");
    std::remove(options.stdout_path.c_str());
}

}  // namespace
}  // namespace e2e
