// The page's key events as the browser names them, each with the PC key, the
// break or nothing it means; the same codes as the terminal edition's table.
#include "web/key_event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/pc_keyboard.h"
#include "console/testing_key_code.h"

namespace web {
namespace {

using console::KeyCode;

constexpr unsigned shift = held::shift;
constexpr unsigned ctrl = held::ctrl;
constexpr unsigned alt = held::alt;

struct Case {
    KeyEvent event;
    ConsoleKey expected;
};

KeyEvent named(std::string_view name, unsigned modifiers = 0) {
    return {name, 0, name, modifiers};
}
KeyEvent typed(char32_t character, std::string_view place = "", unsigned modifiers = 0) {
    return {"", character, place, modifiers};
}
ConsoleKey ch(std::uint8_t code) {
    return {KeyMeaning::key, KeyCode::of_character(code)};
}
ConsoleKey ext(std::uint8_t scan) {
    return {KeyMeaning::key, KeyCode::extended(scan)};
}
constexpr ConsoleKey brk{KeyMeaning::break_request, {}};
constexpr ConsoleKey none{};

std::string describe(const KeyEvent& event) {
    return "name '" + std::string(event.name) + "', character " +
           std::to_string(static_cast<unsigned>(event.character)) + ", place '" +
           std::string(event.place) + "', modifiers " + std::to_string(event.modifiers);
}

void expect_keys(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const ConsoleKey key = console_key(c.event);
        EXPECT_EQ(key.meaning, c.expected.meaning) << describe(c.event);
        EXPECT_EQ(key.key, c.expected.key) << describe(c.event);
    }
}

TEST(KeyEvent, TypedCharactersAreTheirCodes) {
    expect_keys({
        {typed('a', "KeyA"), ch('a')},
        {typed('A', "KeyA", shift), ch('A')},
        {typed(' ', "Space"), ch(' ')},
        {typed('~', "Backquote", shift), ch('~')},
        // From the input element, which names no place.
        {typed('7'), ch('7')},
        // Latin-1 as its code, anything beyond as the one stand-in, as the
        // terminal's UTF-8 decoding gives them.
        {typed(0xe9, "Digit0"), ch(0xe9)},
        {typed(0x20ac, "KeyE"), ch(0xff)},
    });
}

TEST(KeyEvent, NamedKeysAreThePcKeysWithTheirModifiers) {
    expect_keys({
        {named("Enter"), ch(13)},
        {named("Backspace"), ch(8)},
        {named("Escape"), ch(27)},
        {named("Tab"), ch(9)},
        {named("Tab", shift), ext(15)},
        {named("Tab", ctrl), ext(148)},
        {named("ArrowUp"), ext(72)},
        {named("ArrowDown"), ext(80)},
        {named("ArrowLeft"), ext(75)},
        {named("ArrowRight"), ext(77)},
        {named("ArrowUp", shift), ext(72)},
        {named("ArrowLeft", ctrl), ext(115)},
        {named("ArrowLeft", alt), ext(155)},
        {named("ArrowLeft", ctrl | alt), ext(155)},  // Alt wins over Ctrl
        {named("Home"), ext(71)},
        {named("End"), ext(79)},
        {named("PageUp"), ext(73)},
        {named("PageDown"), ext(81)},
        {named("Insert"), ext(82)},
        {named("Delete"), ext(83)},
        {named("Delete", ctrl), ext(147)},
        {named("F1"), ext(59)},
        {named("F10"), ext(68)},
        {named("F1", shift), ext(84)},
        {named("F10", ctrl), ext(103)},
        {named("F10", alt), ext(113)},
        {named("F11"), ext(133)},
        {named("F12", shift), ext(136)},
    });
}

TEST(KeyEvent, CtrlAndAltWithACharacterAreThePcsCodes) {
    expect_keys({
        {typed('c', "KeyC", ctrl), ch(3)},
        {typed('C', "KeyC", ctrl | shift), ch(3)},
        {typed('z', "KeyZ", ctrl), ch(26)},
        // Ctrl with a letter goes by the layout (QWERTZ types z at KeyY) ...
        {typed('z', "KeyY", ctrl), ch(26)},
        // ... and by the place when the layout types no Latin letter there.
        {typed(0x0441, "KeyC", ctrl), ch(3)},
        {typed('[', "BracketLeft", ctrl), ch(27)},
        {typed(']', "BracketRight", ctrl), ch(29)},
        {typed('6', "Digit6", ctrl), ch(30)},
        {typed('-', "Minus", ctrl), ch(31)},
        {typed('2', "Digit2", ctrl), ext(3)},
        {typed(' ', "Space", ctrl), ch(' ')},
        {typed('1', "Digit1", ctrl), none},
        // Alt goes by the place, whatever Shift or the layout types there.
        {typed('q', "KeyQ", alt), ext(16)},
        {typed('Q', "KeyQ", alt | shift), ext(16)},
        {typed('z', "KeyY", alt), ext(21)},
        {typed('1', "Digit1", alt), ext(120)},
        {typed(' ', "Space", alt), ch(' ')},
        {typed(0xe9, "", alt), none},
    });
}

TEST(KeyEvent, CtrlWithBreakOrBackslashIsTheBreakAndNoKey) {
    expect_keys({
        {named("Pause", ctrl), brk},
        {{"Cancel", 0, "Pause", ctrl}, brk},  // Chrome's name for Ctrl+Pause
        {typed('\\', "Backslash", ctrl), brk},
        // With Shift or Alt held it is no break.
        {named("Pause", ctrl | shift), none},
        {named("Pause", ctrl | alt), none},
        {typed('|', "Backslash", ctrl | shift), ch(28)},
        {named("Pause"), none},
    });
}

TEST(KeyEvent, KeysThePcConsoleLacksMeanNothing) {
    expect_keys({
        {named("Shift", shift), none},
        {named("Control", ctrl), none},
        {named("CapsLock"), none},
        {named("Unidentified"), none},
        {named("AudioVolumeUp"), none},
    });
}

// A paste types its text: line breaks (either kind) are Enter, a tab is Tab,
// and every other character the code it types alone.
TEST(KeyEvent, PastedCharactersAreTypedKeys) {
    const struct {
        char32_t character;
        KeyCode expected;
    } cases[] = {
        {'\n', KeyCode::of_character(13)},
        {'\r', KeyCode::of_character(13)},
        {'\t', KeyCode::of_character(9)},
        {'7', KeyCode::of_character('7')},
        {' ', KeyCode::of_character(' ')},
        {0xe9, KeyCode::of_character(0xe9)},
        {0x1F600, KeyCode::of_character(console::stand_in_code)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(typed_key(c.character), c.expected) << static_cast<unsigned>(c.character);
    }
}

}  // namespace
}  // namespace web
