// The line editor on the real terminal, with the keys as a player's terminal
// sends them, at the first prompt of the game: what is typed and erased shows
// at once, keys with no meaning leave no trace, and the game goes on.
#include <gtest/gtest.h>

#include <string>

#include "e2e/game/expected_screen.h"
#include "e2e/game/player.h"

namespace e2e::game {
namespace {

constexpr int width = 80;

// The rows of the first screen with `line` typed behind its "? ", which
// wraps at the end of each row.
std::string title_rows_with(std::string_view line) {
    const std::string typed_row = "? " + std::string(line);
    std::string rows(title_screen.substr(0, title_screen.size() - 2));
    for (std::size_t at = 0; at < typed_row.size(); at += width) {
        rows += (at == 0 ? "" : "\n") + typed_row.substr(at, width);
    }
    return rows;
}

// The first screen with a short `line` typed, the cursor behind it.
ExpectedScreen title_with(std::string_view line) {
    return ExpectedScreen(title_rows_with(line), {4, 3 + static_cast<int>(line.size())});
}

struct Key {
    const char* name;
    std::string_view bytes;
};

// Types `typed` at the first prompt, where it must show as `line`, then
// Enter, after which the game must go on to the seed.
void type_at_the_first_prompt(const std::string& typed, std::string_view line) {
    PtySession session(game_options());
    ASSERT_TRUE(waits_after(session, "? "));
    session.type(typed);
    // `typed` ends with a character, whose echo shows that every key before
    // it was taken.
    ASSERT_TRUE(shows(session, title_with(line)));
    session.type("\r");
    EXPECT_TRUE(waits_after(session, "Random Number Seed? ")) << "the game goes on";
}

TEST(Keyboard, EraseKeysAsTerminalsSendThem) {
    const Key erase_keys[] = {
        {"Backspace as DEL", "\x7f"},
        {"Backspace as BS", "\x08"},
        {"left arrow, normal cursor keys", "\x1b[D"},
        {"left arrow, application cursor keys", "\x1bOD"},
    };
    for (const Key& key : erase_keys) {
        SCOPED_TRACE(key.name);
        const std::string erase(key.bytes);
        // On the empty line first, where it must not erase the prompt.
        type_at_the_first_prompt(erase + "12" + erase + "3", "13");
    }
}

TEST(Keyboard, KeysWithoutAMeaningLeaveNoTrace) {
    // Each alone, so that Ctrl-S cannot hide behind the Ctrl-Q that would
    // resume stopped output.
    const Key keys[] = {
        {"Ctrl-C is no break", "\x03"},
        {"Ctrl-Z does not suspend", "\x1a"},
        {"Ctrl-S does not stop output", "\x13"},
        {"Ctrl-Q", "\x11"},
        {"Tab", "\t"},
        {"right arrow", "\x1b[C"},
        {"right arrow, application cursor keys", "\x1bOC"},
        {"up arrow", "\x1b[A"},
        {"F1", "\x1bOP"},
        {"Delete", "\x1b[3~"},
        {"Home", "\x1b[H"},
        {"End", "\x1b[F"},
        {"Page Up", "\x1b[5~"},
    };
    for (const Key& key : keys) {
        SCOPED_TRACE(key.name);
        type_at_the_first_prompt("5" + std::string(key.bytes) + "6", "56");
    }
}

TEST(Keyboard, EscapeAloneErasesTheLine) {
    PtySession session(game_options());
    ASSERT_TRUE(waits_after(session, "? "));
    session.type("123");
    ASSERT_TRUE(shows(session, title_with("123")));
    session.type("\x1b");
    ASSERT_TRUE(shows(session, title_with(""))) << "erased once no sequence follows";
    session.type("\r");
    // The answer is empty, so no instructions: the seed prompt three rows down.
    EXPECT_TRUE(shows(
        session, ExpectedScreen(title_rows_with("") + "\n\n\n\nRandom Number Seed? ", {8, 21})));
}

// 78 characters behind "? " fill row 4 and wrap; the erase steps back over
// the row end.
TEST(Keyboard, EraseAtColumnOneRemovesTheCharacterAtTheEndOfTheRowAbove) {
    const std::string line(78, 'a');
    PtySession session(game_options());
    ASSERT_TRUE(waits_after(session, "? "));
    session.type(line);
    ASSERT_TRUE(shows(session, ExpectedScreen(title_rows_with(line), {5, 1})));
    session.type("\x7f");
    const std::string shortened = line.substr(1);
    ASSERT_TRUE(shows(session, ExpectedScreen(title_rows_with(shortened), {4, 80})));
    session.type("b");
    ASSERT_TRUE(shows(session, ExpectedScreen(title_rows_with(shortened + "b"), {5, 1})));
    session.type("\r");
    // The line end leaves row 5, where the cursor had wrapped to, empty.
    EXPECT_TRUE(shows(
        session, ExpectedScreen(title_rows_with(shortened + "b") + "\n\n\n\n\nRandom Number Seed? ",
                                {9, 21})));
}

// Pasted in one write, as a terminal sends a paste; the line takes 255.
TEST(Keyboard, PastedLineIsCutAt255Characters) {
    std::string pasted;
    for (int index = 0; index < 300; ++index) {
        pasted.push_back(static_cast<char>('a' + index % 26));
    }
    // "? " and 255 characters: rows 4 to 6 full, 17 on row 7.
    PtySession session(game_options());
    ASSERT_TRUE(waits_after(session, "? "));
    session.type(pasted);
    const std::string kept = pasted.substr(0, 255);
    ASSERT_TRUE(shows(session, ExpectedScreen(title_rows_with(kept), {7, 18})));

    session.type("\x7fXY");
    const std::string edited = kept.substr(0, 254) + "X";
    ASSERT_TRUE(shows(session, ExpectedScreen(title_rows_with(edited), {7, 18})))
        << "one erase makes room for exactly one character";
    session.type("\r");
    EXPECT_TRUE(
        shows(session,
              ExpectedScreen(title_rows_with(edited) + "\n\n\n\nRandom Number Seed? ", {11, 21})));
}

}  // namespace
}  // namespace e2e::game
