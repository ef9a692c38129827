// KeyEvent: the browser names its keys, so the page needs no byte decoder, only
// the names of the PC's keys, and the places of its keys for Ctrl and Alt.
#include "web/key_event.h"

#include <optional>

#include "console/pc_keyboard.h"

namespace web {

namespace {

using console::function_key;
using console::KeyCode;
using console::Modifier;
using console::PcKey;
using namespace console::pc_key;

struct NamedKey {
    std::string_view name;
    PcKey key;
};

constexpr NamedKey named_keys[] = {
    {"Enter", enter},
    {"Backspace", backspace},
    {"Tab", tab},  // Shift+Tab is back-tab, below
    {"Escape", escape},
    {"ArrowUp", up},
    {"ArrowDown", down},
    {"ArrowLeft", left},
    {"ArrowRight", right},
    {"Home", home},
    {"End", end},
    {"PageUp", page_up},
    {"PageDown", page_down},
    {"Insert", insert},
    {"Delete", del},
    {"F1", function_key(1)},
    {"F2", function_key(2)},
    {"F3", function_key(3)},
    {"F4", function_key(4)},
    {"F5", function_key(5)},
    {"F6", function_key(6)},
    {"F7", function_key(7)},
    {"F8", function_key(8)},
    {"F9", function_key(9)},
    {"F10", function_key(10)},
    {"F11", f11},
    {"F12", f12},
};

// The US character of a key's place.
struct Place {
    std::string_view place;
    char character;
};

constexpr Place places[] = {
    {"Digit0", '0'},      {"Digit1", '1'},       {"Digit2", '2'},    {"Digit3", '3'},
    {"Digit4", '4'},      {"Digit5", '5'},       {"Digit6", '6'},    {"Digit7", '7'},
    {"Digit8", '8'},      {"Digit9", '9'},       {"Minus", '-'},     {"Equal", '='},
    {"BracketLeft", '['}, {"BracketRight", ']'}, {"Semicolon", ';'}, {"Quote", '\''},
    {"Backquote", '`'},   {"Backslash", '\\'},   {"Comma", ','},     {"Period", '.'},
    {"Slash", '/'},       {"Space", ' '},
};

std::optional<char> place_character(std::string_view place) {
    constexpr std::string_view letter_prefix = "Key";
    if (place.size() == letter_prefix.size() + 1 && place.starts_with(letter_prefix)) {
        const char letter = place.back();
        if (letter >= 'A' && letter <= 'Z') {
            return static_cast<char>(letter - 'A' + 'a');
        }
    }
    for (const Place& entry : places) {
        if (entry.place == place) {
            return entry.character;
        }
    }
    return std::nullopt;
}

std::optional<char> typed_ascii(char32_t character) {
    if (character >= 'A' && character <= 'Z') {
        return static_cast<char>(character - 'A' + 'a');
    }
    if (character >= ' ' && character <= '~') {
        return static_cast<char>(character);
    }
    return std::nullopt;
}

// The character a key with Ctrl or Alt stands for. The PC reports Alt with a
// key by the key's place, and Ctrl with a letter as the letter its layout
// types there; a place the US keyboard lacks goes by what the key types.
std::optional<char> character_of(const KeyEvent& event, Modifier modifier) {
    const std::optional<char> typed = typed_ascii(event.character);
    const bool letter = typed && *typed >= 'a' && *typed <= 'z';
    if (modifier == Modifier::ctrl && letter) {
        return typed;
    }
    if (const std::optional<char> by_place = place_character(event.place)) {
        return by_place;
    }
    return typed;
}

Modifier modifier_of(unsigned modifiers) {
    if ((modifiers & held::alt) != 0) {
        return Modifier::alt;
    }
    if ((modifiers & held::ctrl) != 0) {
        return Modifier::ctrl;
    }
    return (modifiers & held::shift) != 0 ? Modifier::shift : Modifier::none;
}

constexpr ConsoleKey nothing{};

ConsoleKey key(KeyCode code) {
    return {KeyMeaning::key, code};
}

// Ctrl with Break (Pause, which Chrome names Cancel while Ctrl is held), or
// Ctrl with \ as in the terminal edition; with Shift or Alt it is no break.
bool is_break(const KeyEvent& event) {
    if (event.modifiers != held::ctrl) {
        return false;
    }
    return event.name == "Pause" || event.name == "Cancel" || event.place == "Pause" ||
           event.place == "Backslash" || event.character == '\\';
}

// Ctrl with a character other than a letter: the control codes of the PC.
// Ctrl+2 is an extended key there, and Ctrl with any other digit types nothing.
struct CtrlKey {
    char character;
    KeyCode key;
};

constexpr CtrlKey ctrl_keys[] = {
    {'[', KeyCode::of_character(27)},
    {'\\', KeyCode::of_character(28)},  // when Shift keeps it from being the break
    {']', KeyCode::of_character(29)},
    {'6', KeyCode::of_character(30)},
    {'-', KeyCode::of_character(31)},
    {'2', ctrl_2.with(Modifier::ctrl)},
    {' ', KeyCode::of_character(' ')},
};

std::optional<KeyCode> ctrl_key(char character) {
    if (character >= 'a' && character <= 'z') {
        return KeyCode::of_character(static_cast<std::uint8_t>(character - 'a' + 1));
    }
    for (const CtrlKey& ctrl : ctrl_keys) {
        if (ctrl.character == character) {
            return ctrl.key;
        }
    }
    return std::nullopt;
}

ConsoleKey named_key(const KeyEvent& event) {
    const Modifier modifier = modifier_of(event.modifiers);
    if (event.name == "Tab" && modifier != Modifier::none) {
        return key(back_tab.with(modifier));
    }
    for (const NamedKey& named : named_keys) {
        if (named.name == event.name) {
            return key(named.key.with(modifier));
        }
    }
    return nothing;
}

ConsoleKey character_key(const KeyEvent& event) {
    const Modifier modifier = modifier_of(event.modifiers);
    if (modifier == Modifier::alt || modifier == Modifier::ctrl) {
        const std::optional<char> character = character_of(event, modifier);
        const std::optional<KeyCode> code =
            !character                  ? std::nullopt
            : modifier == Modifier::alt ? console::alt_key(static_cast<std::uint8_t>(*character))
                                        : ctrl_key(*character);
        return code ? key(*code) : nothing;
    }
    return key(console::typed_character(event.character));
}

}  // namespace

ConsoleKey console_key(const KeyEvent& event) {
    if (is_break(event)) {
        return {KeyMeaning::break_request, {}};
    }
    return event.name.empty() ? character_key(event) : named_key(event);
}

console::KeyCode typed_key(char32_t character) {
    switch (character) {
        case '\n':
        case '\r':
            return enter.with(Modifier::none);
        case '\t':
            return tab.with(Modifier::none);
        default:
            return console::typed_character(character);
    }
}

}  // namespace web
