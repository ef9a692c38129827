// The key table: one entry for every terminal variant of a key, each saying who
// sends it, and the PC keys with the scan codes the PC BIOS reports for them.
#include "platform/key_table.h"

#include <array>
#include <string_view>

namespace platform {

namespace {

using console::KeyCode;

// The modifier that picks a PC key's variant. On the PC, Alt wins over Ctrl and
// Ctrl over Shift when several are held.
enum class Modifier : std::uint8_t { none, shift, ctrl, alt };

// A PC key: a character key types one code whatever the modifiers; an extended
// key has a scan code for each Modifier, in its order.
struct PcKey {
    std::uint8_t character;
    std::array<std::uint8_t, 4> scan;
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

// Shift does not change the gray cursor keys on the PC.
constexpr PcKey up = extended_key(72, 72, 141, 152);
constexpr PcKey down = extended_key(80, 80, 145, 160);
constexpr PcKey left = extended_key(75, 75, 115, 155);
constexpr PcKey right = extended_key(77, 77, 116, 157);
constexpr PcKey home = extended_key(71, 71, 119, 151);
constexpr PcKey end = extended_key(79, 79, 117, 159);
constexpr PcKey page_up = extended_key(73, 73, 132, 153);
constexpr PcKey page_down = extended_key(81, 81, 118, 161);
constexpr PcKey insert = extended_key(82, 82, 146, 162);
constexpr PcKey del = extended_key(83, 83, 147, 163);
constexpr PcKey f11 = extended_key(133, 135, 137, 139);
constexpr PcKey f12 = extended_key(134, 136, 138, 140);
constexpr PcKey back_tab = extended_key(15, 15, 148, 165);  // Shift+Tab; Ctrl/Alt+Tab
constexpr PcKey ctrl_2 = extended_key(3, 3, 3, 3);          // Ctrl+2, also called Ctrl+@
constexpr PcKey backspace = character_key(8);
constexpr PcKey enter = character_key(13);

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

// Alt with a character: the PC reports the key by its place on the keyboard,
// whatever Shift does, so both characters of a key (US layout) give one code.
struct AltKey {
    std::string_view characters;
    KeyCode key;
};

constexpr AltKey alt_keys[] = {
    {"qQ", KeyCode::extended(16)},
    {"wW", KeyCode::extended(17)},
    {"eE", KeyCode::extended(18)},
    {"rR", KeyCode::extended(19)},
    {"tT", KeyCode::extended(20)},
    {"yY", KeyCode::extended(21)},
    {"uU", KeyCode::extended(22)},
    {"iI", KeyCode::extended(23)},
    {"oO", KeyCode::extended(24)},  // ESC O also starts SS3: Alt+O once nothing follows
    {"pP", KeyCode::extended(25)},
    {"aA", KeyCode::extended(30)},
    {"sS", KeyCode::extended(31)},
    {"dD", KeyCode::extended(32)},
    {"fF", KeyCode::extended(33)},
    {"gG", KeyCode::extended(34)},
    {"hH", KeyCode::extended(35)},
    {"jJ", KeyCode::extended(36)},
    {"kK", KeyCode::extended(37)},
    {"lL", KeyCode::extended(38)},
    {"zZ", KeyCode::extended(44)},
    {"xX", KeyCode::extended(45)},
    {"cC", KeyCode::extended(46)},
    {"vV", KeyCode::extended(47)},
    {"bB", KeyCode::extended(48)},
    {"nN", KeyCode::extended(49)},
    {"mM", KeyCode::extended(50)},
    {"1!", KeyCode::extended(120)},
    {"2@", KeyCode::extended(121)},
    {"3#", KeyCode::extended(122)},
    {"4$", KeyCode::extended(123)},
    {"5%", KeyCode::extended(124)},
    {"6^", KeyCode::extended(125)},
    {"7&", KeyCode::extended(126)},
    {"8*", KeyCode::extended(127)},
    {"9(", KeyCode::extended(128)},
    {"0)", KeyCode::extended(129)},
    {"-_", KeyCode::extended(130)},
    {"=+", KeyCode::extended(131)},
    // The enhanced keyboard's Alt codes for the punctuation keys.
    {"[{", KeyCode::extended(26)},  // ESC [ also starts CSI: Alt+[ once nothing follows
    {"]}", KeyCode::extended(27)},
    {";:", KeyCode::extended(39)},
    {"'\"", KeyCode::extended(40)},
    {"`~", KeyCode::extended(41)},
    {"\\|", KeyCode::extended(43)},
    {",<", KeyCode::extended(51)},
    {".>", KeyCode::extended(52)},
    {"/?", KeyCode::extended(53)},
    {" ", KeyCode::of_character(' ')},  // the PC types a space for Alt+Space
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

KeyCode key_with(PcKey key, Modifier modifier) {
    if (key.character != 0) {
        return KeyCode::of_character(key.character);
    }
    return KeyCode::extended(key.scan[static_cast<std::size_t>(modifier)]);
}

}  // namespace

KeyCode control_key(std::uint8_t byte) {
    const std::optional<PcKey> key = find_key(Prefix::none, byte, 0);
    return key ? key_with(*key, Modifier::none) : KeyCode::of_character(byte);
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
    return key_with(*key, *modifier);
}

std::optional<KeyCode> alt_key(std::uint8_t character) {
    for (const AltKey& alt : alt_keys) {
        if (alt.characters.find(static_cast<char>(character)) != std::string_view::npos) {
            return alt.key;
        }
    }
    return std::nullopt;
}

}  // namespace platform
