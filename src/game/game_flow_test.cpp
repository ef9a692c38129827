// Game transcripts: the whole game on the screen model, one typed answer each
// time the game waits for a key, compared row by row with the expected screen.
#include "game/game_flow.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "console/scripted_key_source.h"
#include "game/machine.h"

namespace game {
namespace {

using console::Position;

std::string trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::vector<std::string> screen_rows(const console::Screen& screen) {
    std::vector<std::string> rows;
    for (int row = 1; row <= console::Screen::rows; ++row) {
        rows.push_back(trimmed(screen.row_text(row)));
    }
    return rows;
}

// An expected screen written as a block of lines; rows not written are blank.
std::vector<std::string> screen_block(std::string_view block) {
    std::vector<std::string> rows;
    std::istringstream lines{std::string(block)};
    for (std::string line; std::getline(lines, line);) {
        rows.push_back(trimmed(line));
    }
    rows.resize(console::Screen::rows);
    return rows;
}

struct Transcript {
    std::vector<std::vector<std::string>> at_wait;  // the screen each time the game waited
    std::vector<std::string> final_screen;
    Position final_cursor;
    bool ended = false;  // through end_program, not by running out of answers
};

class GameTest : public ::testing::Test {
protected:
    // Each answer is typed when the game waits; "\r" is Enter, and the bytes
    // after an Enter are typed ahead of the next statement.
    Transcript play(std::vector<std::string> answers) {
        Transcript transcript;
        std::size_t next = 0;
        source.on_wait = [&] {
            transcript.at_wait.push_back(screen_rows(machine.screen));
            if (next < answers.size()) {
                source.type(answers[next++]);
            }
        };
        try {
            machine.flow.run();
        } catch (const runtime::RunEnded&) {
            transcript.ended = true;
        } catch (const console::ScriptExhausted&) {
        }
        transcript.final_screen = screen_rows(machine.screen);
        transcript.final_cursor = machine.screen.cursor();
        return transcript;
    }

    std::atomic<bool> break_requested{false};
    console::ScriptedKeySource source;
    console::CountingScreenSink sink;
    Machine machine{80, source, sink, break_requested};
};

TEST_F(GameTest, ShortGameWonAtTheFourthAttempt) {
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
    EXPECT_EQ(machine.flow.variables().secret, 918);
}

TEST_F(GameTest, LostGameScrollsAndRevealsTheNumber) {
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
Chces znovu (Ano,Ne)?)"));
    EXPECT_TRUE(t.ended);
    EXPECT_EQ(t.final_screen[22], "Chces znovu (Ano,Ne)? ne") << "ne leaves the screen as it is";
    EXPECT_EQ(t.final_cursor, (Position{24, 1}));
    EXPECT_EQ(machine.flow.variables().attempt, 16);
}

TEST_F(GameTest, InstructionsForAnyAnswerButZero) {
    const std::string instructions = R"(Blikotary - hadani cisel

Chces instrukce (1=ano,0=ne)?
? ANSWER
Na zacatku si vymyslim cele cislo v rozsahu  1 az  1000
Ty se pak pokousis toto cislo uhadnout kazdy tvuj
odhad ja ohodnotim jednou nebo vice hvezdickama (*)
Dostanes tim vic hvezdicek ,cim blize bude tvuj odhad
k cislu ktere si myslim.Jedna hvezdicka znamena daleko
sedm hvezdicek znamena tesne vedle ! Na uhadnuti cisla mas  15 pokusu



Random Number Seed?)";
    for (const std::string answer : {"1", "2", "-1", "0.5"}) {
        Machine fresh{80, source, sink, break_requested};
        std::size_t waits = 0;
        source.on_wait = [&] { source.type(waits++ == 0 ? answer + "\r" : ""); };
        EXPECT_THROW(fresh.flow.run(), console::ScriptExhausted);
        std::string expected = instructions;
        expected.replace(expected.find("ANSWER"), 6, answer);
        EXPECT_EQ(screen_rows(fresh.screen), screen_block(expected)) << answer;
    }
    for (const std::string answer : {"0", "", "ne", "ano"}) {
        Machine fresh{80, source, sink, break_requested};
        std::size_t waits = 0;
        source.on_wait = [&] { source.type(waits++ == 0 ? answer + "\r" : ""); };
        EXPECT_THROW(fresh.flow.run(), console::ScriptExhausted);
        EXPECT_EQ(trimmed(fresh.screen.row_text(8)), "Random Number Seed?") << answer;
    }
}

TEST_F(GameTest, ReplayAfterAWinGoesStraightToTheSeedPrompt) {
    const Transcript t = play({"1\r", "42\r", "918\r", "ano\r", "0\r", "1\r"});
    ASSERT_EQ(t.at_wait.size(), 7u);
    EXPECT_EQ(t.at_wait[4], screen_block(R"(O.K. myslim si cislo.Muzes zacit hadat.

Tvuj odhad = ? 918
**************************************************!!!
Uhadl jsi ho na  1  pokusu!! Pojd si zahrat znovu ...
Chces (Ano,Ne) ? ano



Random Number Seed?)"));
    EXPECT_EQ(t.at_wait[6][2], "Tvuj odhad = ? 1") << "the seed 0 gives the secret 1";
    EXPECT_EQ(t.at_wait[6][3], "**************************************************!!!");
}

// Answers that lose a game with the seed 0 (secret 1), then the replay answer.
std::vector<std::string> lost_game_then(const std::string& replay) {
    std::vector<std::string> answers{"0\r", "0\r"};
    for (int guess = 2; guess <= 16; ++guess) answers.push_back(std::to_string(guess) + "\r");
    answers.push_back(replay + "\r");
    return answers;
}

std::vector<std::string> won_game_then(const std::string& replay) {
    return {"0\r", "42\r", "918\r", replay + "\r"};
}

TEST_F(GameTest, ReplayAnswersAreComparedExactly) {
    struct Case {
        std::vector<std::string> answers;
        bool ends;
    };
    const Case cases[] = {
        {won_game_then("Ano"), true},    {won_game_then("a"), true},
        {won_game_then(""), true},       {won_game_then("ano "), true},
        {won_game_then(" ano"), false},  {lost_game_then("Ne"), false},
        {lost_game_then("n"), false},    {lost_game_then(""), false},
        {lost_game_then("ne"), true},
    };
    for (const Case& c : cases) {
        Machine fresh{80, source, sink, break_requested};
        std::size_t next = 0;
        source.on_wait = [&] {
            if (next < c.answers.size()) source.type(c.answers[next++]);
        };
        bool ended = false;
        try {
            fresh.flow.run();
        } catch (const runtime::RunEnded&) {
            ended = true;
        } catch (const console::ScriptExhausted&) {
        }
        const std::string answer = c.answers.back();
        EXPECT_EQ(ended, c.ends) << answer;
        if (!c.ends) {
            EXPECT_EQ(trimmed(fresh.screen.row_text(fresh.screen.cursor().row)),
                      "Random Number Seed?")
                << answer;
        }
    }
}

TEST_F(GameTest, WinAtTheFifteenthAttemptIsAWin) {
    std::vector<std::string> answers{"0\r", "0\r"};
    for (int guess = 2; guess <= 15; ++guess) answers.push_back(std::to_string(guess) + "\r");
    answers.push_back("1\r");
    const Transcript t = play(answers);
    EXPECT_EQ(t.final_screen[22], "Uhadl jsi ho na  15  pokusu!! Pojd si zahrat znovu ...");
}

TEST_F(GameTest, ErrorReportsAtTheirCheckPoints) {
    struct Case {
        std::vector<std::string> answers;
        std::string block;
    };
    const Case cases[] = {
        {{"1e39\r"}, R"(Blikotary - hadani cisel

Chces instrukce (1=ano,0=ne)?
? 1e39

Error 6  at pgm-ctr: 66)"},
        {{"0\r", "1e39\r"}, R"(
Error 6  at pgm-ctr: 198)"},
        {{"0\r", "-1e39\r"}, R"(
Error 6  at pgm-ctr: 198)"},
        {{"0\r", "42\r", "1e39\r"}, R"(O.K. myslim si cislo.Muzes zacit hadat.

Tvuj odhad = ? 1e39

Error 6  at pgm-ctr: 282)"},
        {{"0\r", "42\r", "3.4028236E38\r"}, R"(O.K. myslim si cislo.Muzes zacit hadat.

Tvuj odhad = ? 3.4028236E38

Error 6  at pgm-ctr: 282)"},
    };
    for (const Case& c : cases) {
        Machine fresh{80, source, sink, break_requested};
        std::size_t next = 0;
        source.on_wait = [&] {
            if (next < c.answers.size()) source.type(c.answers[next++]);
        };
        EXPECT_THROW(fresh.flow.run(), runtime::RunEnded) << c.answers.back();
        EXPECT_EQ(screen_rows(fresh.screen), screen_block(c.block)) << c.answers.back();
    }
}

TEST_F(GameTest, LargestSingleAndTinyGuessesAreRatedWithoutAnError) {
    const Transcript t = play({"0\r", "42\r", "3.4028235E38\r", "1e-50\r"});
    EXPECT_EQ(t.final_screen[3], "*");
    EXPECT_EQ(t.final_screen[5], "Tvuj odhad = ? 1e-50");
    EXPECT_EQ(t.final_screen[6], "*");
    EXPECT_EQ(machine.flow.variables().guess, 0);
}

TEST_F(GameTest, KeysTypedAheadOfAnAttempt) {
    {
        const Transcript t = play({"0\r", "42\r "});
        EXPECT_TRUE(t.ended) << "a space polled ends the program at once";
        EXPECT_EQ(t.final_screen, screen_block("O.K. myslim si cislo.Muzes zacit hadat."));
    }
    Machine fresh{80, source, sink, break_requested};
    std::size_t next = 0;
    const std::vector<std::string> answers{"0\r", "42\r5", "00\r", "918abc\r"};
    source.on_wait = [&] {
        if (next < answers.size()) source.type(answers[next++]);
    };
    EXPECT_THROW(fresh.flow.run(), console::ScriptExhausted);
    EXPECT_EQ(trimmed(fresh.screen.row_text(3)), "Tvuj odhad = ? 00") << "the poll took the 5";
    EXPECT_EQ(trimmed(fresh.screen.row_text(4)), "*");
    EXPECT_EQ(trimmed(fresh.screen.row_text(6)), "Tvuj odhad = ? 918abc");
    EXPECT_EQ(trimmed(fresh.screen.row_text(8)), "Uhadl jsi ho na  2  pokusu!! Pojd si zahrat znovu ...");
}

TEST_F(GameTest, BreakAtTheSeedPromptLeavesTheTypedPartAndTheGenerator) {
    std::size_t waits = 0;
    source.on_wait = [&] {
        switch (waits++) {
            case 0:
                source.type("0\r");
                break;
            case 1:
                source.type("4");
                break;
            default:
                break_requested = true;
                source.type("zz");
        }
    };
    EXPECT_THROW(machine.flow.run(), runtime::RunEnded);
    EXPECT_EQ(trimmed(machine.screen.row_text(8)), "Random Number Seed? 4");
    EXPECT_EQ(machine.screen.cursor(), (Position{8, 22}));
    EXPECT_EQ(machine.generator.generator_state(), numbers::RandomGenerator::start_state);
    EXPECT_TRUE(source.keys.empty()) << "a break discards the keys typed ahead";
}

}  // namespace
}  // namespace game
