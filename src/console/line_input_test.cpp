// The input statement and its line editor, driven through the console as the
// game drives it.
#include "console/line_input.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/pc_keyboard.h"
#include "console/testing_platform.h"
#include "console/testing_screen.h"

namespace console {
namespace {

constexpr KeyCode left_arrow = pc_key::left.with(Modifier::none);
constexpr KeyCode right_arrow = KeyCode::extended(77);
constexpr KeyCode delete_key = KeyCode::extended(83);
// Given by their codes, 8 and 27, not through pc_key, so the tests also hold the editor's own key
// constants to these values.
constexpr KeyCode backspace = KeyCode::of_character(8);
constexpr KeyCode escape = KeyCode::of_character(27);

class LineInputTest : public ::testing::Test {
  protected:
    std::string row(int number) const { return console::trimmed_row(screen, number); }

    // Declared before the console, which is built on it, and the console before the reference to
    // its screen; members are initialised in this order.
    ScriptedPlatform source;
    Console console{80, source};
    const Screen& screen = console.screen();
};

TEST_F(LineInputTest, StatementWritesPromptQuestionMarkLineAndOneLineEnd) {
    source.type("500\r");
    console.begin_statement("Chces znovu (Ano,Ne)");
    EXPECT_EQ(row(1), "Chces znovu (Ano,Ne)? 500");
    EXPECT_EQ(screen.cursor(), (Position{2, 1})) << "Enter writes nothing; one line end";
    EXPECT_EQ(console.line(), "500");

    // The first statement ended its line, so this one starts on row 2. Its nine characters, "no
    // mark x", leave the cursor in column 10 because no line end follows.
    source.type("x\r");
    console.begin_statement("no mark ", {QuestionMark::off, LineEnd::off});
    EXPECT_EQ(row(2), "no mark x");
    EXPECT_EQ(screen.cursor(), (Position{2, 10}));
}

TEST_F(LineInputTest, TypedLinesGiveTheirNumericAndTextFields) {
    // What one typed line gives when read as a number and, separately, as a text.
    struct Case {
        std::string typed;
        x87::Extended number;
        std::string text;
    };
    const Case cases[] = {
        {"", 0, ""},
        {"500", 500, "500"},
        {" 7 ", 7, "7 "},
        {"abc", 0, "abc"},
        {"12abc", 12, "12abc"},
        {"1,2", 1, "1"},
        {"1e3", 1000, "1e3"},
        {" ano", 0, "ano"},
        {"ano ", 0, "ano "},
        {"\"ano\"", 0, "ano"},
        {"ano,ne", 0, "ano"},
        {"\" a,b \"  ,x", 0, " a,b "},
        {"\"open quote", 0, "open quote"},
    };
    for (const Case& c : cases) {
        // The line is typed twice because a field read moves the line cursor. The first statement
        // stops at its Enter, and the second copy waits for the next statement.
        source.type(c.typed + "\r" + c.typed + "\r");
        console.begin_statement("");
        EXPECT_EQ(console.next_number(), c.number) << '"' << c.typed << '"';
        console.begin_statement("");
        EXPECT_EQ(console.next_text(), c.text) << '"' << c.typed << '"';
    }
}

TEST_F(LineInputTest, FieldsOfOneStatementReadOnFromTheSameLine) {
    source.type("12abc, next\r");
    console.begin_statement("");
    // The number takes "12" and finds no comma, so the next text starts at "abc" and takes the
    // comma with it. The last text then skips the blank and reads to the end of the line.
    EXPECT_EQ(console.next_number(), 12);
    EXPECT_EQ(console.next_text(), "abc") << "a numeric field leaves the letters in the line";
    EXPECT_EQ(console.next_text(), "next");
    EXPECT_EQ(console.next_text(), "") << "a missing field is empty";
    EXPECT_EQ(console.next_number(), 0);
}

TEST_F(LineInputTest, LineHoldsAtMost255AndTakesOneMoreAfterAnErase) {
    // Of the 300 characters 255 are kept. The erase leaves 254, "b" fills the line again and "c"
    // is dropped.
    source.type(std::string(300, 'a'));
    source.press(backspace);
    source.type("bc\r");
    console.read_line();
    EXPECT_EQ(console.line(), std::string(254, 'a') + "b");
    // 255 cells from column 1: three full rows and 15 on the fourth.
    EXPECT_EQ(row(4), std::string(14, 'a') + "b");
    EXPECT_EQ(screen.cursor(), (Position{4, 16}));
}

TEST_F(LineInputTest, ErasingNeverReachesThePrompt) {
    // These three meet an empty line. Later "ab" is followed by three erases, one more than there
    // are characters, so the last must do nothing either.
    source.press(backspace);
    source.press(left_arrow);
    source.press(escape);
    source.type("ab");
    source.press(backspace);
    source.press(left_arrow);
    source.press(left_arrow);
    source.type("\r");
    console.begin_statement("Tvuj odhad = ", {QuestionMark::on, LineEnd::off});
    EXPECT_EQ(row(1), "Tvuj odhad = ?");
    // The prompt takes 13 columns, the question mark the 14th and a blank the 15th, so input
    // starts in column 16.
    EXPECT_EQ(screen.cursor(), (Position{1, 16}));
    EXPECT_EQ(console.line(), "");
}

TEST_F(LineInputTest, EscapeErasesTheWholeLine) {
    source.type("12345");
    source.press(escape);
    source.type("\r");
    console.begin_statement("", {QuestionMark::on, LineEnd::off});
    EXPECT_EQ(console.line(), "");
    EXPECT_EQ(row(1), "?");
    EXPECT_EQ(screen.cursor(), (Position{1, 3}));
}

TEST_F(LineInputTest, EraseAtColumnOneRemovesTheCharacterAtTheEndOfTheRowAbove) {
    // Exactly 80 characters, one full row, so the erase has to step back across the row boundary
    // to reach the "z" in column 80.
    source.type(std::string(78, 'x') + "yz");
    source.press(backspace);
    source.type("\r");
    console.read_line();
    EXPECT_EQ(row(1), std::string(78, 'x') + "y");
    // The 79 characters left end in column 79, and the cursor stands on the cell just cleared.
    EXPECT_EQ(screen.cursor(), (Position{1, 80}));
    EXPECT_EQ(console.line(), std::string(78, 'x') + "y");
}

// Right arrow, Delete, F1, Tab, Ctrl+C, Ctrl+J, Ctrl+Backspace, a character
// beyond ASCII, Ctrl+A, Ctrl+left arrow.
constexpr KeyCode keys_without_effect[] = {
    right_arrow,
    delete_key,
    KeyCode::extended(59),
    KeyCode::of_character(9),
    KeyCode::of_character(3),
    KeyCode::of_character(10),
    KeyCode::of_character(127),
    KeyCode::of_character(200),
    KeyCode::of_character(1),
    pc_key::left.with(Modifier::ctrl),
};

TEST_F(LineInputTest, OtherKeysLeaveNoTrace) {
    source.type("5");
    for (const KeyCode key : keys_without_effect) {
        source.press(key);
    }
    source.type("\r");
    console.read_line();
    EXPECT_EQ(console.line(), "5");
    EXPECT_EQ(row(1), "5");
    // Column 2 is right after the "5": an ignored key must not move the cursor, even if it writes
    // nothing visible.
    EXPECT_EQ(screen.cursor(), (Position{1, 2}));
}

// What the page leaves to the browser: the keys the editor does nothing with.
TEST(LineInputKeys, ActsOnTheEditingKeysAndThePrintableOnesOnly) {
    // Shift with the left arrow counts as the plain arrow, while Ctrl with it is among the keys
    // without effect. The editor compares with the unmodified code alone, so the shifted key must
    // give that same code.
    for (const KeyCode key :
         {KeyCode::of_character(' '), KeyCode::of_character('~'), KeyCode::of_character('5'),
          left_arrow, pc_key::left.with(Modifier::shift), backspace, escape,
          KeyCode::of_character(13)}) {
        // The codes are bytes, which a stream would print as characters; the conversion to int
        // shows them as numbers.
        EXPECT_TRUE(LineInput::acts_on(key)) << int{key.character} << "/" << int{key.scan};
    }
    for (const KeyCode key : keys_without_effect) {
        EXPECT_FALSE(LineInput::acts_on(key)) << int{key.character} << "/" << int{key.scan};
    }
}

TEST_F(LineInputTest, CursorShowsOnlyWhileAKeyIsAwaited) {
    // Starts as hidden, so the later check for shown passes only if the callback really ran during
    // the wait.
    CursorVisibility while_waiting = CursorVisibility::hidden;
    source.on_wait = [&] {
        while_waiting = screen.cursor_visibility();
        // Typing the whole line inside the callback ends the read after a single wait, which is
        // why one present is expected below.
        source.type("1\r");
    };
    EXPECT_EQ(screen.cursor_visibility(), CursorVisibility::hidden);
    console.read_line();
    EXPECT_EQ(while_waiting, CursorVisibility::shown);
    EXPECT_EQ(screen.cursor_visibility(), CursorVisibility::hidden);
    EXPECT_EQ(source.presents, 1) << "the display is brought up to date before the wait";
}

TEST_F(LineInputTest, TypedAheadKeysAppearOnlyWhenTheEditorTakesThem) {
    source.type("42\r");
    // Nothing has asked the queue for a key yet, so the typed keys are still in the source and
    // have no echo.
    EXPECT_EQ(row(1), "");
    console.read_line();
    EXPECT_EQ(row(1), "42");
    EXPECT_EQ(source.waits, 0) << "an Enter typed ahead completes the line at once";
}

TEST_F(LineInputTest, ABreakWhileWaitingEndsTheReadAndLeavesTheTypedText) {
    source.type("12");
    source.on_wait = [&] {
        // The break and the "3" arrive during the same wait. The key queue checks for a break at
        // the top of each turn, before it looks for a key, so the read ends with the "3" neither
        // taken nor echoed.
        source.break_requested = true;
        source.type("3");
    };
    EXPECT_THROW(console.read_line(), RunEnded);
    // The "12" was echoed as each key was taken, before the wait began, and ending the read does
    // not wipe it.
    EXPECT_EQ(row(1), "12");
}

}  // namespace
}  // namespace console
