// KeyEvent: a key press as the page's keyboard events describe it, and what it
// means to the console: a PC key, the break, or nothing of the console's.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/key_code.h"

namespace web {

// The modifiers held, as bits; AltGr, which types characters, counts as none.
namespace held {
inline constexpr unsigned shift = 1;
inline constexpr unsigned ctrl = 2;
inline constexpr unsigned alt = 4;
}  // namespace held

struct KeyEvent {
    // The key's name ("Enter", "ArrowLeft", "F5") when it types no character,
    // else empty and `character` is the Unicode code point it types.
    std::string_view name;
    char32_t character = 0;
    // The key's place on the keyboard ("KeyQ", "Digit1", "Backslash").
    std::string_view place;
    unsigned modifiers = 0;
};

enum class KeyMeaning : std::uint8_t { none, key, break_request };

struct ConsoleKey {
    KeyMeaning meaning = KeyMeaning::none;
    console::KeyCode key;
};

ConsoleKey console_key(const KeyEvent& event);

// A character of text pasted or typed into the page's input box, as a
// terminal's paste types it: a line break is Enter, a tab is Tab.
console::KeyCode typed_key(char32_t character);

}  // namespace web
