// The line editor on the real terminal, with the keys as a player's terminal
// sends them, at the first prompt of the game: what is typed and erased shows
// at once, keys with no meaning leave no trace, and the game goes on. That
// the control keys arrive as keys is the screen driver's test.
#include <gtest/gtest.h>

#include <string>

#include "e2e/harness/game_session.h"

namespace e2e {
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

// The first screen with `line` typed and answered, the seed prompt
// `line_breaks` line breaks after the last row of the line.
ExpectedScreen seed_prompt_after(std::string_view line, std::size_t line_breaks,
                                 CursorPosition cursor) {
    return ExpectedScreen(title_rows_with(line) + std::string(line_breaks, '\n') +
                              std::string(prompt_text(Prompt::seed)),
                          cursor);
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
    ASSERT_TRUE(waits_at(session, Prompt::instructions));
    session.type(typed);
    // `typed` ends with a character, whose echo shows that every key before
    // it was taken.
    ASSERT_TRUE(shows(session, title_with(line)));
    session.type("\r");
    EXPECT_TRUE(waits_at(session, Prompt::seed)) << "the game goes on";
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
    const Key keys[] = {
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
    ASSERT_TRUE(waits_at(session, Prompt::instructions));
    session.type("123");
    ASSERT_TRUE(shows(session, title_with("123")));
    session.type("\x1b");
    ASSERT_TRUE(shows(session, title_with(""))) << "erased once no sequence follows";
    session.type("\r");
    // The answer is empty, so no instructions: the seed prompt three rows down.
    EXPECT_TRUE(shows(session, seed_prompt_after("", 4, {8, 21})));
}

// 78 characters behind "? " fill row 4 and wrap; the erase steps back over
// the row end.
TEST(Keyboard, EraseAtColumnOneRemovesTheCharacterAtTheEndOfTheRowAbove) {
    const std::string line(78, 'a');
    PtySession session(game_options());
    ASSERT_TRUE(waits_at(session, Prompt::instructions));
    session.type(line);
    ASSERT_TRUE(shows(session, ExpectedScreen(title_rows_with(line), {5, 1})));
    session.type("\x7f");
    const std::string shortened = line.substr(1);
    ASSERT_TRUE(shows(session, ExpectedScreen(title_rows_with(shortened), {4, 80})));
    session.type("b");
    ASSERT_TRUE(shows(session, ExpectedScreen(title_rows_with(shortened + "b"), {5, 1})));
    session.type("\r");
    // The line end leaves row 5, where the cursor had wrapped to, empty.
    EXPECT_TRUE(shows(session, seed_prompt_after(shortened + "b", 5, {9, 21})));
}

}  // namespace
}  // namespace e2e
