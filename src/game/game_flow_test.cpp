// Game transcripts: the whole game on the screen model. The expected games of
// tests/games, which the terminal and the page play too, are played here on
// the model; the tests after them check what only the model shows (the
// variables, the generator, the keys left) and answers no expected game types.
#include "game/game_flow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "console/pc_keyboard.h"
#include "console/testing_platform.h"
#include "console/testing_screen.h"
#include "game/machine.h"
#include "games/reader/expected_games.h"
#include "games/reader/without_trailing_blanks.h"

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
        rows.push_back(games::without_trailing_blanks(line));
    }
    rows.resize(console::Screen::rows);
    return rows;
}

// The PC key each key name of the expected games stands for.
struct NamedKey {
    std::string_view name;
    console::PcKey key;
};

const NamedKey named_keys[] = {
    {"Enter", console::pc_key::enter},    {"Backspace", console::pc_key::backspace},
    {"Left", console::pc_key::left},      {"Right", console::pc_key::right},
    {"Up", console::pc_key::up},          {"Escape", console::pc_key::escape},
    {"Tab", console::pc_key::tab},        {"Space", console::character_key(' ')},
    {"F1", console::function_key(1)},     {"Delete", console::pc_key::del},
    {"Home", console::pc_key::home},      {"End", console::pc_key::end},
    {"PageUp", console::pc_key::page_up},
};

// Types the keys of an input step; the Break key requests a break instead.
void type_keys(console::ScriptedPlatform& platform, const std::vector<games::Key>& keys) {
    for (const games::Key& key : keys) {
        if (key.name.empty()) {
            platform.type(std::string(1, key.character));
        } else if (key.name == "Break") {
            platform.break_requested = true;
        } else {
            const auto named = std::find_if(std::begin(named_keys), std::end(named_keys),
                                            [&](const NamedKey& k) { return k.name == key.name; });
            EXPECT_NE(named, std::end(named_keys)) << "{" << key.name << "}";
            platform.press(named->key.with(console::Modifier::none));
        }
    }
}

bool is_input(games::StepKind kind) {
    return kind == games::StepKind::answer || kind == games::StepKind::type ||
           kind == games::StepKind::ahead;
}

// The screen a step expects, as the model's rows: at `at`, the rows above the
// cursor as written, its own row up to the cursor, nothing below.
Rows expected_rows(const games::Step& step) {
    Rows rows = games::ExpectedGames::shared().rows(step.screen);
    rows.resize(console::Screen::rows);
    if (step.kind == games::StepKind::at) {
        const auto row = static_cast<std::size_t>(step.cursor.row - 1);
        rows[row].resize(
            std::min(rows[row].size(), static_cast<std::size_t>(step.cursor.column - 1)));
        rows[row] = games::without_trailing_blanks(rows[row]);
        std::fill(rows.begin() + static_cast<std::ptrdiff_t>(row) + 1, rows.end(), "");
    }
    return rows;
}

// Whether the model shows what `step` expects; a prompt is the text the cursor
// waits behind, all its row holds.
::testing::AssertionResult shows(const console::Screen& screen, const games::Step& step) {
    const Position cursor = screen.cursor();
    if (step.kind == games::StepKind::prompt) {
        const std::string text = games::without_trailing_blanks(step.text);
        const int column = static_cast<int>(step.text.size()) + 1;
        if (console::trimmed_row(screen, cursor.row) == text && cursor.column == column) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "no prompt \"" << step.text << "\" at the cursor: row " << cursor.row << " is \""
               << console::trimmed_row(screen, cursor.row) << "\", column " << cursor.column;
    }
    const Rows expected = expected_rows(step);
    const Rows shown = screen_rows(screen);
    const Position expected_cursor{step.cursor.row, step.cursor.column};
    if (shown == expected && cursor == expected_cursor) {
        return ::testing::AssertionSuccess();
    }
    auto failure = ::testing::AssertionFailure();
    failure << step.screen << " expected, the cursor at " << step.cursor.row << ','
            << step.cursor.column << "; shown, the cursor at " << cursor.row << ',' << cursor.column
            << ":\n";
    for (std::size_t row = 0; row < shown.size(); ++row) {
        failure << (shown[row] == expected[row] ? "  |" : "! |") << shown[row] << '\n';
    }
    return failure;
}

// Plays an expected run on the model: at every wait for a key the next step
// must be a wait that shows what the model shows; the input steps after it are
// typed at once, so keys typed "ahead" are typed ahead here too.
::testing::AssertionResult plays_on_model(const games::GameRun& run) {
    console::ScriptedPlatform platform;
    Machine machine{run.width, platform};
    std::size_t next = 0;
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    const auto where = [&] {
        return run.group + ".txt:" + std::to_string(run.steps[next].line) + ": ";
    };
    const auto type_inputs = [&] {
        for (; next < run.steps.size() && is_input(run.steps[next].kind); ++next) {
            type_keys(platform, run.steps[next].keys);
            if (run.steps[next].kind == games::StepKind::answer) {
                platform.press(console::pc_key::enter.with(console::Modifier::none));
            }
        }
    };
    platform.on_wait = [&] {
        if (!result || next == run.steps.size()) {
            return;  // nothing more is typed: the run stops here
        }
        const games::Step& step = run.steps[next];
        if (step.kind == games::StepKind::ended) {
            result = ::testing::AssertionFailure() << where() << "the run waits for a key";
            return;
        }
        if (auto shown = shows(machine.console.screen(), step); !shown) {
            result = ::testing::AssertionFailure() << where() << shown.message();
            return;
        }
        ++next;
        type_inputs();
    };
    type_inputs();
    bool ended = false;
    try {
        machine.run();
        ended = true;
    } catch (const console::ScriptExhausted&) {
    }
    if (!result) {
        return result;
    }
    if (ended) {
        if (next == run.steps.size() || run.steps[next].kind != games::StepKind::ended) {
            return ::testing::AssertionFailure()
                   << run.name << ": the run ended before its steps did";
        }
        if (auto shown = shows(machine.console.screen(), run.steps[next]); !shown) {
            return ::testing::AssertionFailure() << where() << shown.message();
        }
        ++next;
    }
    if (next != run.steps.size()) {
        return ::testing::AssertionFailure() << where() << "not reached";
    }
    return ::testing::AssertionSuccess();
}

TEST(Game, PlaysEveryExpectedGame) {
    for (const games::GameRun& run : games::ExpectedGames::shared().runs()) {
        EXPECT_TRUE(plays_on_model(run)) << run.group << ' ' << run.name;
    }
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

// The answer 1 is an expected game; any other answer but 0 shows them too.
TEST(Game, InstructionsForAnyAnswerButZero) {
    const std::string first_line = "Na zacatku si vymyslim cele cislo v rozsahu  1 az  1000";
    for (const std::string answer : {"2", "-1", "0.5"}) {
        const Transcript t = play({answer + "\r"});
        EXPECT_EQ(t.final_screen[4], first_line) << answer;
        EXPECT_EQ(t.final_screen[13], "Random Number Seed?") << answer;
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

TEST(Game, FifteenWrongAttemptsLeaveTheCounterAtSixteen) {
    const Transcript t = play(lost_game_then("ne"));
    EXPECT_TRUE(t.ended);
    EXPECT_EQ(t.variables.attempt, 16);
}

TEST(Game, WinAtTheFifteenthAttemptIsAWin) {
    std::vector<std::string> answers{"0\r", "0\r"};
    for (int guess = 2; guess <= 15; ++guess) answers.push_back(std::to_string(guess) + "\r");
    answers.push_back("1\r");
    const Transcript t = play(answers);
    EXPECT_EQ(t.final_screen[22], "Uhadl jsi ho na  15  pokusu!! Pojd si zahrat znovu ...");
}

// The expected games report 1e39 at each check point; a negative seed and the
// smallest guess beyond the largest single fail there as well.
TEST(Game, ErrorReportsAtTheirCheckPoints) {
    struct Case {
        std::vector<std::string> answers;
        std::size_t row;
        std::string report;
    };
    const Case cases[] = {
        {{"0\r", "-1e39\r"}, 1, "Error 6  at pgm-ctr: 198"},
        {{"0\r", "42\r", "3.4028236E38\r"}, 4, "Error 6  at pgm-ctr: 282"},
    };
    for (const Case& c : cases) {
        const Transcript t = play(c.answers);
        EXPECT_TRUE(t.ended) << c.answers.back();
        EXPECT_EQ(t.final_screen[c.row], c.report) << c.answers.back();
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

TEST(Game, OtherKeyTypedAheadIsTakenByThePoll) {
    const Transcript t = play({"0\r", "42\r5", "00\r", "918abc\r"});
    EXPECT_EQ(t.final_screen[2], "Tvuj odhad = ? 00") << "the poll took the 5";
    EXPECT_EQ(t.final_screen[3], "*");
    EXPECT_EQ(t.final_screen[5], "Tvuj odhad = ? 918abc") << "the number alone counts";
    EXPECT_EQ(t.final_screen[7], "Uhadl jsi ho na  2  pokusu!! Pojd si zahrat znovu ...");
}

// What the screen shows of a break is an expected game; the model also shows
// the generator left as it was and the keys typed ahead gone.
TEST(Game, BreakAtTheSeedPromptLeavesTheGeneratorAndDiscardsTypedKeys) {
    const Transcript t = play({"0\r", "4", "zz"}, [](std::size_t wait, bool& flag) {
        if (wait == 2) flag = true;
    });
    EXPECT_TRUE(t.ended);
    EXPECT_EQ(t.generator_state, generator::RandomGenerator::start_state);
    EXPECT_EQ(t.keys_left, 0u) << "a break discards the keys typed ahead";
}

}  // namespace
}  // namespace game
