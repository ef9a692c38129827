// The key table: one entry for every terminal variant of a key, each saying who
// sends it, and the PC key it stands for.
#include "platform/key_table.h"

#include "console/pc_keyboard.h"

namespace platform {

namespace {

using console::character_key;
using console::function_key;
using console::KeyCode;
using console::Modifier;
using console::PcKey;
using namespace console::pc_key;

struct KeyVariant {
    Prefix prefix;
    std::uint8_t final_byte;  // the byte itself for Prefix::none
    std::uint16_t number;     // the first parameter of a "~" key; 0 for the others
    PcKey key;
};

constexpr KeyVariant key_variants[] = {
    // Control bytes; every other one is the PC's own code already.
    {Prefix::none, 0x7f, 0, backspace},  // Backspace on most terminals
    {Prefix::none, 0x08, 0, backspace},  // Backspace on some, Ctrl+Backspace and Ctrl-H on others
    {Prefix::none, 0x00, 0, ctrl_2},     // Ctrl-Space and Ctrl-@ send NUL, the PC's Ctrl+2

    // Cursor keys in normal cursor mode (ESC [).
    {Prefix::csi, 'A', 0, up},
    {Prefix::csi, 'B', 0, down},
    {Prefix::csi, 'C', 0, right},
    {Prefix::csi, 'D', 0, left},
    // The same in application mode (ESC O), left on by an editor that did not clean up.
    {Prefix::ss3, 'A', 0, up},
    {Prefix::ss3, 'B', 0, down},
    {Prefix::ss3, 'C', 0, right},
    {Prefix::ss3, 'D', 0, left},

    // Home and End come in four families.
    {Prefix::csi, 'H', 0, home},  // xterm, VTE, Konsole in normal mode; modified keys
    {Prefix::csi, 'F', 0, end},
    {Prefix::ss3, 'H', 0, home},  // the same terminals in application mode
    {Prefix::ss3, 'F', 0, end},
    {Prefix::csi, '~', 1, home},  // Linux console, tmux, PuTTY, VT220 (Find)
    {Prefix::csi, '~', 4, end},   // the same (Select)
    {Prefix::csi, '~', 7, home},  // rxvt and urxvt
    {Prefix::csi, '~', 8, end},

    // The editing keypad, the same everywhere (VT220).
    {Prefix::csi, '~', 2, insert},
    {Prefix::csi, '~', 3, del},
    {Prefix::csi, '~', 5, page_up},
    {Prefix::csi, '~', 6, page_down},

    // F1-F4 have three forms.
    {Prefix::ss3, 'P', 0, function_key(1)},  // xterm, VTE, Konsole, tmux
    {Prefix::ss3, 'Q', 0, function_key(2)},
    {Prefix::ss3, 'R', 0, function_key(3)},
    {Prefix::ss3, 'S', 0, function_key(4)},
    {Prefix::csi, 'P', 0, function_key(1)},  // xterm with a modifier: ESC [ 1 ; 2 P
    {Prefix::csi, 'Q', 0, function_key(2)},
    // No CSI R: "ESC [ row ; column R" is also a cursor position report, and a
    // stray report must never turn into a key. Modified F3 is swallowed instead.
    {Prefix::csi, 'S', 0, function_key(4)},
    {Prefix::csi, '~', 11, function_key(1)},  // rxvt, PuTTY, VT100-style terminals
    {Prefix::csi, '~', 12, function_key(2)},
    {Prefix::csi, '~', 13, function_key(3)},
    {Prefix::csi, '~', 14, function_key(4)},
    {Prefix::linux_console, 'A', 0, function_key(1)},  // the Linux console's own F1-F5
    {Prefix::linux_console, 'B', 0, function_key(2)},
    {Prefix::linux_console, 'C', 0, function_key(3)},
    {Prefix::linux_console, 'D', 0, function_key(4)},
    {Prefix::linux_console, 'E', 0, function_key(5)},
    // F5-F12 are VT220 numbers everywhere; 16 and 22 were gaps on the VT220 keyboard.
    {Prefix::csi, '~', 15, function_key(5)},
    {Prefix::csi, '~', 17, function_key(6)},
    {Prefix::csi, '~', 18, function_key(7)},
    {Prefix::csi, '~', 19, function_key(8)},
    {Prefix::csi, '~', 20, function_key(9)},
    {Prefix::csi, '~', 21, function_key(10)},
    {Prefix::csi, '~', 23, f11},
    {Prefix::csi, '~', 24, f12},

    {Prefix::csi, 'Z', 0, back_tab},  // Shift+Tab, sent as back-tab by every terminal

    // The numeric keypad in application mode (left on like the cursor keys)
    // sends ESC O and a letter; the PC keypad types the character.
    {Prefix::ss3, 'M', 0, enter},
    {Prefix::ss3, 'j', 0, character_key('*')},
    {Prefix::ss3, 'k', 0, character_key('+')},
    {Prefix::ss3, 'l', 0, character_key('+')},  // the Linux console's keypad + (VT100 comma)
    {Prefix::ss3, 'm', 0, character_key('-')},
    {Prefix::ss3, 'n', 0, character_key('.')},
    {Prefix::ss3, 'o', 0, character_key('/')},
    {Prefix::ss3, 'p', 0, character_key('0')},
    {Prefix::ss3, 'q', 0, character_key('1')},
    {Prefix::ss3, 'r', 0, character_key('2')},
    {Prefix::ss3, 's', 0, character_key('3')},
    {Prefix::ss3, 't', 0, character_key('4')},
    {Prefix::ss3, 'u', 0, character_key('5')},
    {Prefix::ss3, 'v', 0, character_key('6')},
    {Prefix::ss3, 'w', 0, character_key('7')},
    {Prefix::ss3, 'x', 0, character_key('8')},
    {Prefix::ss3, 'y', 0, character_key('9')},
};

std::optional<PcKey> find_key(Prefix prefix, std::uint8_t final_byte, std::uint16_t number) {
    for (const KeyVariant& variant : key_variants) {
        if (variant.prefix == prefix && variant.final_byte == final_byte &&
            variant.number == number) {
            return variant.key;
        }
    }
    return std::nullopt;
}

// xterm and its followers send 1 + a mask of Shift 1, Alt 2, Ctrl 4, Meta 8;
// the PC has no Meta. Anything larger is no modifier of ours.
std::optional<Modifier> modifier_of(std::uint16_t parameter) {
    constexpr std::uint16_t largest = 16;
    if (parameter > largest) {
        return std::nullopt;
    }
    const unsigned mask = parameter > 1 ? parameter - 1u : 0u;
    if ((mask & 2u) != 0) {
        return Modifier::alt;
    }
    if ((mask & 4u) != 0) {
        return Modifier::ctrl;
    }
    return (mask & 1u) != 0 ? Modifier::shift : Modifier::none;
}

// "~" keys (the VT220 form) are named by their number and carry the modifier
// after it; the others are named by the final byte and carry the modifier last
// (ESC [ 1 ; 5 A, or the older ESC O 5 A).
constexpr bool numbered(std::uint8_t final_byte) {
    return final_byte == '~';
}

std::uint16_t modifier_parameter(std::uint8_t final_byte,
                                 std::span<const std::uint16_t> parameters) {
    if (numbered(final_byte)) {
        return parameters.size() > 1 ? parameters[1] : 1;
    }
    return parameters.empty() ? 1 : parameters.back();
}

}  // namespace

KeyCode control_key(std::uint8_t byte) {
    const std::optional<PcKey> key = find_key(Prefix::none, byte, 0);
    return key ? key->with(Modifier::none) : KeyCode::of_character(byte);
}

std::optional<KeyCode> sequence_key(Prefix prefix, std::uint8_t final_byte,
                                    std::span<const std::uint16_t> parameters) {
    const std::optional<PcKey> key = find_key(
        prefix, final_byte, numbered(final_byte) && !parameters.empty() ? parameters[0] : 0);
    const std::optional<Modifier> modifier =
        modifier_of(modifier_parameter(final_byte, parameters));
    if (!key || !modifier) {
        return std::nullopt;
    }
    return key->with(*modifier);
}

}  // namespace platform
