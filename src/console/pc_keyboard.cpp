// The PC keyboard's Alt codes: the PC reports Alt with a key by the key's place
// on the keyboard, whatever Shift does, so both characters of a key (US
// layout) give one code.
#include "console/pc_keyboard.h"

#include <string_view>

namespace console {

namespace {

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
    {"oO", KeyCode::extended(24)},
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
    {"[{", KeyCode::extended(26)},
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

}  // namespace

std::optional<KeyCode> alt_key(std::uint8_t character) {
    for (const AltKey& alt : alt_keys) {
        if (alt.characters.find(static_cast<char>(character)) != std::string_view::npos) {
            return alt.key;
        }
    }
    return std::nullopt;
}

}  // namespace console
