// The PC keyboard: its keys and the codes its BIOS reports for each of them with
// Shift, Ctrl or Alt held. Each platform says which of its keys is which PC
// key; this file alone holds the codes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "console/key_code.h"

namespace console {

// The modifier that picks a PC key's variant. On the PC, Alt wins over Ctrl and
// Ctrl over Shift when several are held.
enum class Modifier : std::uint8_t { none, shift, ctrl, alt };

// A PC key: a character key types one code whatever the modifiers; an extended
// key has a scan code for each Modifier, in its order.
struct PcKey {
    std::uint8_t character;
    std::array<std::uint8_t, 4> scan;

    constexpr KeyCode with(Modifier modifier) const {
        if (character != 0) {
            return KeyCode::of_character(character);
        }
        return KeyCode::extended(scan[static_cast<std::size_t>(modifier)]);
    }
};

constexpr PcKey character_key(std::uint8_t code) {
    return {code, {}};
}

constexpr PcKey extended_key(std::uint8_t plain, std::uint8_t shift, std::uint8_t ctrl,
                             std::uint8_t alt) {
    return {0, {plain, shift, ctrl, alt}};
}

// F1-F10: plain 59-68, Shift 84-93, Ctrl 94-103, Alt 104-113.
constexpr PcKey function_key(std::uint8_t number) {
    return extended_key(
        static_cast<std::uint8_t>(58 + number), static_cast<std::uint8_t>(83 + number),
        static_cast<std::uint8_t>(93 + number), static_cast<std::uint8_t>(103 + number));
}

namespace pc_key {
// Shift does not change the gray cursor keys on the PC.
inline constexpr PcKey up = extended_key(72, 72, 141, 152);
inline constexpr PcKey down = extended_key(80, 80, 145, 160);
inline constexpr PcKey left = extended_key(75, 75, 115, 155);
inline constexpr PcKey right = extended_key(77, 77, 116, 157);
inline constexpr PcKey home = extended_key(71, 71, 119, 151);
inline constexpr PcKey end = extended_key(79, 79, 117, 159);
inline constexpr PcKey page_up = extended_key(73, 73, 132, 153);
inline constexpr PcKey page_down = extended_key(81, 81, 118, 161);
inline constexpr PcKey insert = extended_key(82, 82, 146, 162);
inline constexpr PcKey del = extended_key(83, 83, 147, 163);
inline constexpr PcKey f11 = extended_key(133, 135, 137, 139);
inline constexpr PcKey f12 = extended_key(134, 136, 138, 140);
inline constexpr PcKey back_tab = extended_key(15, 15, 148, 165);  // Shift+Tab; Ctrl/Alt+Tab
inline constexpr PcKey ctrl_2 = extended_key(3, 3, 3, 3);          // Ctrl+2, also called Ctrl+@
inline constexpr PcKey backspace = character_key(8);
inline constexpr PcKey tab = character_key(9);
inline constexpr PcKey enter = character_key(13);
inline constexpr PcKey escape = character_key(27);
}  // namespace pc_key

// The key of Alt with a character of the US layout; nothing when the PC has no
// such key.
std::optional<KeyCode> alt_key(std::uint8_t character);

// The code of one typed character (a Unicode code point). The console ignores
// codes from 128 up, so every character beyond one byte has one stand-in.
inline constexpr std::uint8_t stand_in_code = 0xff;
constexpr KeyCode typed_character(char32_t code_point) {
    return KeyCode::of_character(code_point <= 0xff ? static_cast<std::uint8_t>(code_point)
                                                    : stand_in_code);
}

}  // namespace console
