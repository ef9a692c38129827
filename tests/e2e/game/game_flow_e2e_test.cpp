// Whole games of the real program on a pseudo-terminal, read back through an
// independent terminal emulator: every screen the player meets, the cursor at
// each prompt, and the terminal as it was after the end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "e2e/game/expected_screen.h"
#include "e2e/game/output_replay.h"
#include "e2e/game/player.h"
#include "e2e/screen_comparison.h"

namespace e2e::game {
namespace {

// Until the seed is entered.
constexpr std::string_view before_the_seed = R"(
Blikotary - hadani cisel

Chces instrukce (1=ano,0=ne)?
? 0



Random Number Seed? 42)";

// After the seed: the hit at the fourth attempt, "ne" typed.
constexpr std::string_view short_game_screen = R"(
O.K. myslim si cislo.Muzes zacit hadat.

Tvuj odhad = ? 500
*

Tvuj odhad = ? 900
***

Tvuj odhad = ? 920
******

Tvuj odhad = ? 918
**************************************************!!!
Uhadl jsi ho na  4  pokusu!! Pojd si zahrat znovu ...
Chces (Ano,Ne) ? ne)";

const ExpectedScreen cleared("", {1, 1});

std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(WholeGame, ShortGameFromTheTitleToTheEnd) {
    struct Step {
        std::string_view screen;  // as it is once the line is typed
        CursorPosition prompt;    // where typing begins
        std::string_view line;
    };
    const Step steps[] = {
        {before_the_seed, {4, 3}, "0"},      {before_the_seed, {8, 21}, "42"},
        {short_game_screen, {3, 16}, "500"}, {short_game_screen, {6, 16}, "900"},
        {short_game_screen, {9, 16}, "920"}, {short_game_screen, {12, 16}, "918"},
        {short_game_screen, {15, 18}, "ne"},
    };
    PtySession session(game_options());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.line);
        const ExpectedScreen screen(step.screen, {});
        ASSERT_TRUE(shows(session, screen.up_to(step.prompt)));
        session.type(step.line);
        const int typed_end = step.prompt.column + static_cast<int>(step.line.size());
        ASSERT_TRUE(shows(session, screen.up_to({step.prompt.row, typed_end})));
        session.type("\r");
    }
    ASSERT_TRUE(ends_with_status_0(session));
    EXPECT_TRUE(shows(session, cleared)) << "a win answered with anything but \"ano\"";
    EXPECT_EQ(output_violations(session.output()), "");
    EXPECT_TRUE(terminal_given_back(session));
}

// The game prints with the cursor hidden, so it never runs along the rows on
// a slow line; the player sees it only where typing goes.
// Output that reaches the terminal in one short write is drawn at once; a
// repaint of a full screen may be drawn in parts, so the cursor, shown at the
// prompt, is hidden while the repaint runs and never runs along the rows.
TEST(WholeGame, LongRepaintAtAPromptIsDrawnWhileTheCursorIsHidden) {
    PtySession session(game_options());
    ASSERT_TRUE(answer(session, "? ", "1"));
    ASSERT_TRUE(waits_after(session, "Random Number Seed? "));
    const std::string typed(200, '7');
    session.type(typed);
    ASSERT_TRUE(session.wait_for_text(typed.substr(0, 60)));
    const std::size_t before_resize = session.output().size();
    // A larger window shows the same screen in its top-left corner, repainted.
    session.resize(30, 100);
    ASSERT_TRUE(session.wait_until([&] {
        return session.output().size() > before_resize + 512 && session.screen().cursor_visible();
    }));

    // The repaint alone, replayed byte by byte on a fresh terminal.
    const auto repainted_instructions = [](const TerminalEmulator& terminal) {
        return terminal.row_text(5).starts_with("Na zacatku si vymyslim");
    };
    EXPECT_EQ(cursor_shown_when(std::string_view(session.output()).substr(before_resize), 30, 100,
                                repainted_instructions),
              false);
    EXPECT_TRUE(session.screen().cursor_visible()) << "shown again at the prompt";
}

// The fifteenth guess 917 misses by one; the screen has scrolled, and "ne"
// ends the run without clearing it.
TEST(WholeGame, LostGameEndsWithTheScrolledScreenLeftAfterNe) {
    constexpr std::string_view guesses[] = {"1",   "500", "854", "855", "886", "887", "902", "903",
                                            "910", "911", "914", "915", "916", "920", "917"};
    const ExpectedScreen last_rows(R"(

Tvuj odhad = ? 910
****

Tvuj odhad = ? 911
*****

Tvuj odhad = ? 914
*****

Tvuj odhad = ? 915
******

Tvuj odhad = ? 916
******

Tvuj odhad = ? 920
******

Tvuj odhad = ? 917
*******

Sorry , to uz bylo  15  pokusu.Myslel jsem si cislo  918
Chces znovu (Ano,Ne)? ne)",
                                   {24, 25});
    PtySession session(game_options());
    ASSERT_TRUE(answer(session, "? ", "0"));
    ASSERT_TRUE(answer(session, "Random Number Seed? ", "42"));
    for (const std::string_view guess : guesses) {
        ASSERT_TRUE(answer(session, "Tvuj odhad = ? ", guess)) << guess;
    }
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
        ASSERT_TRUE(answer(session, "? ", "0"));
        ASSERT_TRUE(waits_after(session, "Random Number Seed? "));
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
    options.stdout_path = ::testing::TempDir() + "game_stdout." + std::to_string(getpid());
    PtySession session(options);
    ASSERT_TRUE(play(session, short_game)) << "the whole game is played on the terminal";
    ASSERT_TRUE(ends_with_status_0(session));
    EXPECT_EQ(read_file(options.stdout_path), "");
    std::remove(options.stdout_path.c_str());
}

TEST(Display, OneTypedCharacterShowsAtOnce) {
    PtySession session(game_options());
    ASSERT_TRUE(waits_after(session, "? "));
    session.type("7");
    EXPECT_TRUE(shows(session, ExpectedScreen(std::string(title_screen) + "7", {4, 4})));
}

// On a window of 40 to 79 columns the console is 40 columns wide: the 41st
// character of a row goes to the next one.
TEST(Display, SixtyColumnWindowRunsTheGameAtFortyColumns) {
    PtySession session(game_options(25, 60));
    ASSERT_TRUE(shows(session, ExpectedScreen(title_screen, {4, 3}))) << "the title fits";
    const std::string row_full(38, 'x');
    session.type(row_full + "y");
    EXPECT_TRUE(
        shows(session, ExpectedScreen(std::string(title_screen) + row_full + "\ny", {5, 2})));
}

}  // namespace
}  // namespace e2e::game
