// Game transcripts: the whole game on the screen model, one typed answer each
// time the game waits for a key, compared row by row with the expected screen.
#include "game/game_flow.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "console/testing_platform.h"
#include "console/testing_screen.h"
#include "game/machine.h"

namespace game {
namespace {

using console::Position;
using Rows = std::vector<std::string>;

Rows screen_rows(const console::Screen& screen) {
    Rows rows;
    for (int row = 1; row <= console::Screen::rows; ++row) {
        rows.push_back(console::trimmed_row(screen, row));
    }
    return rows;
}

// An expected screen written as a block of lines; rows not written are blank.
// Blanks at the ends of rows do not show on a screen, so they are not compared.
Rows screen_block(std::string_view block) {
    Rows rows;
    std::istringstream lines{std::string(block)};
    for (std::string line; std::getline(lines, line);) {
        line.erase(line.find_last_not_of(' ') + 1);
        rows.push_back(line);
    }
    rows.resize(console::Screen::rows);
    return rows;
}

struct Transcript {
    std::vector<Rows> at_wait;  // the screen each time the game waited for a key
    Rows final_screen;
    Position final_cursor;
    bool ended = false;  // the run's own end, not running out of answers
    std::uint32_t generator_state = 0;
    GameVariables variables;
    std::size_t keys_left = 0;
};

// What a wait does besides typing the next answer.
using OnWait = std::function<void(std::size_t wait, bool& break_requested)>;

// Plays a fresh run. Each answer is typed when the game waits for a key; "\r"
// is Enter, and the bytes after an Enter are typed ahead of the next statement.
Transcript play(const std::vector<std::string>& answers, const OnWait& on_wait = {}) {
    console::ScriptedPlatform platform;
    Machine machine{80, platform};
    Transcript transcript;
    std::size_t next = 0;
    platform.on_wait = [&] {
        transcript.at_wait.push_back(screen_rows(machine.console.screen()));
        if (on_wait) {
            on_wait(transcript.at_wait.size() - 1, platform.break_requested);
        }
        if (next < answers.size()) {
            platform.type(answers[next++]);
        }
    };
    try {
        machine.run();
        transcript.ended = true;
    } catch (const console::ScriptExhausted&) {
    }
    transcript.final_screen = screen_rows(machine.console.screen());
    transcript.final_cursor = machine.console.screen().cursor();
    transcript.generator_state = machine.generator.generator_state();
    transcript.variables = machine.flow.variables();
    transcript.keys_left = platform.keys.size();
    return transcript;
}

std::vector<std::string> won_game_then(const std::string& replay) {
    return {"0\r", "42\r", "918\r", replay + "\r"};
}

// A game lost with the seed 0 (secret 1), then the replay answer.
std::vector<std::string> lost_game_then(const std::string& replay) {
    std::vector<std::string> answers{"0\r", "0\r"};
    for (int guess = 2; guess <= 16; ++guess) answers.push_back(std::to_string(guess) + "\r");
    answers.push_back(replay + "\r");
    return answers;
}

TEST(Game, ShortGameWonAtTheFourthAttempt) {
    const Transcript t =
        play({"0", "\r", "42", "\r", "500\r", "900\r", "920\r", "918", "\r", "ne", "\r"});
    ASSERT_EQ(t.at_wait.size(), 11u);
    EXPECT_EQ(t.at_wait[0], screen_block(R"(Blikotary - hadani cisel

Chces instrukce (1=ano,0=ne)?
? )"));
    EXPECT_EQ(t.at_wait[3], screen_block(R"(Blikotary - hadani cisel

Chces instrukce (1=ano,0=ne)?
? 0



Random Number Seed? 42)"));
    EXPECT_EQ(t.at_wait[10], screen_block(R"(O.K. myslim si cislo.Muzes zacit hadat.

Tvuj odhad = ? 500
*

Tvuj odhad = ? 900
***

Tvuj odhad = ? 920
******

Tvuj odhad = ? 918
**************************************************!!!
Uhadl jsi ho na  4  pokusu!! Pojd si zahrat znovu ...
Chces (Ano,Ne) ? ne)"));
    EXPECT_TRUE(t.ended);
    EXPECT_EQ(t.final_screen, screen_block("")) << "any answer but ano clears the screen";
    EXPECT_EQ(t.final_cursor, (Position{1, 1}));
    EXPECT_EQ(t.variables.secret, 918);
}

TEST(Game, LostGameScrollsAndRevealsTheNumber) {
    std::vector<std::string> answers{"0\r", "42\r"};
    answers.insert(answers.end(), 14, "1\r");
    answers.push_back("917\r");
    answers.push_back("ne\r");
    const Transcript t = play(answers);
    EXPECT_EQ(t.at_wait.back(), screen_block(R"(
Tvuj odhad = ? 1
*

Tvuj odhad = ? 1
*

Tvuj odhad = ? 1
*

Tvuj odhad = ? 1
*

Tvuj odhad = ? 1
*

Tvuj odhad = ? 1
*

Tvuj odhad = ? 917
*******

Sorry , to uz bylo  15  pokusu.Myslel jsem si cislo  918 
Chces znovu (Ano,Ne)? )"));
    EXPECT_TRUE(t.ended);
    EXPECT_EQ(t.final_screen[22], "Chces znovu (Ano,Ne)? ne") << "ne leaves the screen as it is";
    EXPECT_EQ(t.final_cursor, (Position{24, 1}));
    EXPECT_EQ(t.variables.attempt, 16);
}

TEST(Game, InstructionsForAnyAnswerButZero) {
    const std::string instructions = R"(Blikotary - hadani cisel

Chces instrukce (1=ano,0=ne)?
? ANSWER
Na zacatku si vymyslim cele cislo v rozsahu  1 az  1000 
Ty se pak pokousis toto cislo uhadnout kazdy tvuj
odhad ja ohodnotim jednou nebo vice hvezdickama (*)
Dostanes tim vic hvezdicek ,cim blize bude tvuj odhad
k cislu ktere si myslim.Jedna hvezdicka znamena daleko
sedm hvezdicek znamena tesne vedle ! Na uhadnuti cisla mas  15 pokusu



Random Number Seed? )";
    for (const std::string answer : {"1", "2", "-1", "0.5"}) {
        std::string expected = instructions;
        expected.replace(expected.find("ANSWER"), 6, answer);
        EXPECT_EQ(play({answer + "\r"}).final_screen, screen_block(expected)) << answer;
    }
    for (const std::string answer : {"0", "", "ne", "ano"}) {
        EXPECT_EQ(play({answer + "\r"}).final_screen[7], "Random Number Seed?") << answer;
    }
}

TEST(Game, ReplayAfterAWinGoesStraightToTheSeedPrompt) {
    const Transcript t = play({"1\r", "42\r", "918\r", "ano\r", "0\r", "1\r"});
    ASSERT_EQ(t.at_wait.size(), 7u);
    EXPECT_EQ(t.at_wait[4], screen_block(R"(O.K. myslim si cislo.Muzes zacit hadat.

Tvuj odhad = ? 918
**************************************************!!!
Uhadl jsi ho na  1  pokusu!! Pojd si zahrat znovu ...
Chces (Ano,Ne) ? ano



Random Number Seed? )"));
    EXPECT_EQ(t.at_wait[6][2], "Tvuj odhad = ? 1") << "the seed 0 gives the secret 1";
    EXPECT_EQ(t.at_wait[6][3], "**************************************************!!!");
}

TEST(Game, ReplayAnswersAreComparedExactly) {
    struct Case {
        std::vector<std::string> answers;
        bool ends;
    };
    const Case cases[] = {
        {won_game_then("Ano"), true},   {won_game_then("a"), true},
        {won_game_then(""), true},      {won_game_then("ano "), true},
        {won_game_then(" ano"), false}, {lost_game_then("Ne"), false},
        {lost_game_then("n"), false},   {lost_game_then(""), false},
        {lost_game_then("ne"), true},
    };
    for (const Case& c : cases) {
        const Transcript t = play(c.answers);
        const std::string& answer = c.answers.back();
        EXPECT_EQ(t.ended, c.ends) << answer;
        if (!c.ends) {
            EXPECT_EQ(t.final_screen[static_cast<std::size_t>(t.final_cursor.row - 1)],
                      "Random Number Seed?")
                << answer;
        }
    }
}

TEST(Game, WinAtTheFifteenthAttemptIsAWin) {
    std::vector<std::string> answers{"0\r", "0\r"};
    for (int guess = 2; guess <= 15; ++guess) answers.push_back(std::to_string(guess) + "\r");
    answers.push_back("1\r");
    const Transcript t = play(answers);
    EXPECT_EQ(t.final_screen[22], "Uhadl jsi ho na  15  pokusu!! Pojd si zahrat znovu ...");
}

TEST(Game, ErrorReportsAtTheirCheckPoints) {
    struct Case {
        std::vector<std::string> answers;
        std::string block;
    };
    const Case cases[] = {
        {{"1e39\r"}, R"(Blikotary - hadani cisel

Chces instrukce (1=ano,0=ne)?
? 1e39

Error 6  at pgm-ctr: 66 )"},
        {{"0\r", "1e39\r"}, R"(
Error 6  at pgm-ctr: 198 )"},
        {{"0\r", "-1e39\r"}, R"(
Error 6  at pgm-ctr: 198 )"},
        {{"0\r", "42\r", "1e39\r"}, R"(O.K. myslim si cislo.Muzes zacit hadat.

Tvuj odhad = ? 1e39

Error 6  at pgm-ctr: 282 )"},
        {{"0\r", "42\r", "3.4028236E38\r"}, R"(O.K. myslim si cislo.Muzes zacit hadat.

Tvuj odhad = ? 3.4028236E38

Error 6  at pgm-ctr: 282 )"},
    };
    for (const Case& c : cases) {
        const Transcript t = play(c.answers);
        EXPECT_TRUE(t.ended) << c.answers.back();
        EXPECT_EQ(t.final_screen, screen_block(c.block)) << c.answers.back();
    }
}

TEST(Game, LargestSingleAndTinyGuessesAreRatedWithoutAnError) {
    const Transcript t = play({"0\r", "42\r", "3.4028235E38\r", "1e-50\r"});
    EXPECT_FALSE(t.ended);
    EXPECT_EQ(t.final_screen[3], "*");
    EXPECT_EQ(t.final_screen[5], "Tvuj odhad = ? 1e-50");
    EXPECT_EQ(t.final_screen[6], "*");
    EXPECT_EQ(t.variables.guess, 0);
}

TEST(Game, SpaceTypedAheadOfAnAttemptEndsTheProgramAtOnce) {
    const Transcript t = play({"0\r", "42\r "});
    EXPECT_TRUE(t.ended);
    EXPECT_EQ(t.final_screen, screen_block("O.K. myslim si cislo.Muzes zacit hadat."));
}

TEST(Game, OtherKeyTypedAheadIsTakenByThePoll) {
    const Transcript t = play({"0\r", "42\r5", "00\r", "918abc\r"});
    EXPECT_EQ(t.final_screen[2], "Tvuj odhad = ? 00") << "the poll took the 5";
    EXPECT_EQ(t.final_screen[3], "*");
    EXPECT_EQ(t.final_screen[5], "Tvuj odhad = ? 918abc") << "the number alone counts";
    EXPECT_EQ(t.final_screen[7], "Uhadl jsi ho na  2  pokusu!! Pojd si zahrat znovu ...");
}

TEST(Game, BreakAtTheSeedPromptLeavesTheTypedPartAndTheGenerator) {
    const Transcript t = play({"0\r", "4", "zz"}, [](std::size_t wait, bool& flag) {
        if (wait == 2) flag = true;
    });
    EXPECT_TRUE(t.ended);
    EXPECT_EQ(t.final_screen[7], "Random Number Seed? 4");
    EXPECT_EQ(t.final_cursor, (Position{8, 22}));
    EXPECT_EQ(t.generator_state, numbers::RandomGenerator::start_state);
    EXPECT_EQ(t.keys_left, 0u) << "a break discards the keys typed ahead";
}

}  // namespace
}  // namespace game
