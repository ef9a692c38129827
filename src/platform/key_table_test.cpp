// The key table's rows: what terminals send for a key, and the PC key it
// stands for, each row decoded as a terminal sends it, all at once.
#include "platform/key_table.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/testing_keys.h"

namespace platform {
namespace {

using namespace std::string_literals;

// One row of the table: the bytes of one or more keys sent back to back, and the keys they must
// decode to, in that order.
struct Case {
    // A std::string carries its length, so a row can hold a NUL byte. That row needs the s suffix,
    // as a plain literal would stop at the NUL and leave the string empty.
    std::string bytes;
    Keys keys;
};

// Decodes each row in a call of its own and compares the whole key list, so an extra or a lost key
// fails as well as a wrong one. EXPECT_EQ lets the remaining rows run after a mismatch, and
// PrintToString keeps control bytes readable in the message.
void expect_keys(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(decode_whole(c.bytes), c.keys) << testing::PrintToString(c.bytes);
    }
}

// xterm sends a modifier as 1 plus the sum of Shift 1, Alt 2, Ctrl 4 and Meta 8. So 6 is Shift
// with Ctrl, and ESC [ 1;6D gives the Ctrl code 115; 7 is Alt with Ctrl, where Alt wins with 155;
// 9 is Meta alone, which leaves the plain 75. ESC [ ;5D omits the first parameter and still gives
// 115. Rows that join several sequences also check that decoding starts afresh after each final
// byte.
TEST(KeyTable, EveryKnownVariantIsItsPcKey) {
    expect_keys({
        // Control bytes: Backspace in both forms, NUL as the PC's Ctrl+2, the rest as is.
        {"\x7f", {ch(8)}},
        {"\b", {ch(8)}},
        {"\0"s, {ext(3)}},
        {"\r", {ch(13)}},
        {"\n", {ch(10)}},
        {"\t", {ch(9)}},
        {"\x03\x1a\x13\x11", {ch(3), ch(26), ch(19), ch(17)}},
        // Cursor keys in both cursor-key modes.
        {esc("[A"), {ext(72)}},
        {esc("[B"), {ext(80)}},
        {esc("[C"), {ext(77)}},
        {esc("[D"), {ext(75)}},
        {esc("OA"), {ext(72)}},
        {esc("OB"), {ext(80)}},
        {esc("OC"), {ext(77)}},
        {esc("OD"), {ext(75)}},
        // Home and End in all four families.
        {esc("[H"), {ext(71)}},
        {esc("[F"), {ext(79)}},
        {esc("OH"), {ext(71)}},
        {esc("OF"), {ext(79)}},
        {esc("[1~"), {ext(71)}},
        {esc("[4~"), {ext(79)}},
        {esc("[7~"), {ext(71)}},
        {esc("[8~"), {ext(79)}},
        // The editing keypad.
        {esc("[2~"), {ext(82)}},
        {esc("[3~"), {ext(83)}},
        {esc("[5~"), {ext(73)}},
        {esc("[6~"), {ext(81)}},
        // Function keys.
        {esc("OP"), {ext(59)}},
        {esc("OQ"), {ext(60)}},
        {esc("OR"), {ext(61)}},
        {esc("OS"), {ext(62)}},
        {esc("[P"), {ext(59)}},
        {esc("[Q"), {ext(60)}},
        {esc("[S"), {ext(62)}},
        {esc("[11~"), {ext(59)}},
        {esc("[12~"), {ext(60)}},
        {esc("[13~"), {ext(61)}},
        {esc("[14~"), {ext(62)}},
        {esc("[15~"), {ext(63)}},
        {esc("[[A"), {ext(59)}},
        {esc("[[B"), {ext(60)}},
        {esc("[[C"), {ext(61)}},
        {esc("[[D"), {ext(62)}},
        {esc("[[E"), {ext(63)}},
        {esc("[17~"), {ext(64)}},
        {esc("[18~"), {ext(65)}},
        {esc("[19~"), {ext(66)}},
        {esc("[20~"), {ext(67)}},
        {esc("[21~"), {ext(68)}},
        {esc("[23~"), {ext(133)}},
        {esc("[24~"), {ext(134)}},
        {esc("[Z"), {ext(15)}},
        // The numeric keypad in application mode types its characters.
        {esc("OM"), {ch(13)}},
        {esc("Op") + esc("Oq") + esc("Or") + esc("Os") + esc("Ot"),
         {ch('0'), ch('1'), ch('2'), ch('3'), ch('4')}},
        {esc("Ou") + esc("Ov") + esc("Ow") + esc("Ox") + esc("Oy"),
         {ch('5'), ch('6'), ch('7'), ch('8'), ch('9')}},
        {esc("Oj") + esc("Ok") + esc("Ol") + esc("Om") + esc("On") + esc("Oo"),
         {ch('*'), ch('+'), ch('+'), ch('-'), ch('.'), ch('/')}},
        // Modifiers pick the PC's variant: Alt over Ctrl over Shift; Shift and
        // Meta leave the gray keys alone.
        {esc("[1;2A"), {ext(72)}},
        {esc("[1;5A"), {ext(141)}},
        {esc("[1;3A"), {ext(152)}},
        {esc("[1;5B"), {ext(145)}},
        {esc("[1;3B"), {ext(160)}},
        {esc("[1;5D"), {ext(115)}},
        {esc("[1;5C"), {ext(116)}},
        {esc("[1;3D"), {ext(155)}},
        {esc("[1;3C"), {ext(157)}},
        {esc("[1;6D"), {ext(115)}},
        {esc("[1;7D"), {ext(155)}},
        {esc("[1;8D"), {ext(155)}},
        {esc("[1;9D"), {ext(75)}},
        {esc("[1;1D"), {ext(75)}},
        {esc("[;5D"), {ext(115)}},
        {esc("[1;5H"), {ext(119)}},
        {esc("[1;5F"), {ext(117)}},
        {esc("[1;3H"), {ext(151)}},
        {esc("[1;3F"), {ext(159)}},
        {esc("[5;5~"), {ext(132)}},
        {esc("[6;5~"), {ext(118)}},
        {esc("[5;3~"), {ext(153)}},
        {esc("[6;3~"), {ext(161)}},
        {esc("[2;5~"), {ext(146)}},
        {esc("[3;5~"), {ext(147)}},
        {esc("[2;3~"), {ext(162)}},
        {esc("[3;3~"), {ext(163)}},
        {esc("[3;2~"), {ext(83)}},
        {esc("[1;5~"), {ext(119)}},
        {esc("[1;2P"), {ext(84)}},
        {esc("[1;5Q"), {ext(95)}},
        {esc("[1;3S"), {ext(107)}},
        {esc("[15;3~"), {ext(108)}},
        {esc("[21;2~"), {ext(93)}},
        {esc("[21;5~"), {ext(103)}},
        {esc("[21;3~"), {ext(113)}},
        {esc("[23;2~"), {ext(135)}},
        {esc("[24;2~"), {ext(136)}},
        {esc("[23;5~"), {ext(137)}},
        {esc("[24;5~"), {ext(138)}},
        {esc("[23;3~"), {ext(139)}},
        {esc("[24;3~"), {ext(140)}},
        {esc("[1;5Z"), {ext(148)}},
        {esc("O5A"), {ext(141)}},  // older xterm: the modifier as the only parameter
        {esc("O2P"), {ext(84)}},
        {esc("Ol") + esc("O5l"), {ch('+'), ch('+')}},  // a modifier leaves a character alone
    });
}

// Sends the 95 codes from 0x20 to 0x7e as one string, so each byte must be a key by itself and not
// swallow its neighbour. DEL, 0x7f, lies outside the loop because it decodes as Backspace, code 8.
TEST(KeyTable, PrintableAsciiIsItself) {
    std::string bytes;
    Keys keys;
    for (unsigned char code = 0x20; code < 0x7f; ++code) {
        bytes += static_cast<char>(code);
        keys.push_back(ch(code));
    }
    EXPECT_EQ(decode_whole(bytes), keys);
}

TEST(KeyTable, ControlBytesOtherThanBackspaceAndEscapeAreTheirOwnCodes) {
    // Starts at 1 because NUL decodes to ext(3), not to character 0.
    for (unsigned char code = 1; code < 0x20; ++code) {
        // Both forms of Backspace have rows in the table test above, and ESC opens a sequence
        // instead of being a key's control byte.
        if (code != '\b' && code != '\x1b') {
            // Each byte is decoded alone; int{code} prints its number where the raw character
            // would be invisible.
            EXPECT_EQ(decode_whole(std::string(1, static_cast<char>(code))), Keys{ch(code)})
                << int{code};
        }
    }
}

// A terminal sends Alt with a key as ESC and the key's character. Scan codes run on along a
// keyboard row, so a key's code is the row's first one plus its index: e is at index 2 of the
// first row, 16 + 2 = 18, and = at index 11 of the last, 120 + 11 = 131. Shift makes no
// difference, so E gives 18 too.
TEST(KeyTable, AltWithAKeyGivesThePcAltScanCodeOfItsPlace) {
    struct Row {
        std::string_view keys;
        // Has to match keys in length and order, because one index picks the plain and the shifted
        // character of the same key.
        std::string_view shifted;
        std::uint8_t first_scan;
    };
    const Row rows[] = {
        {"qwertyuiop", "QWERTYUIOP", 16},  // ESC O alone: SS3 with nothing after it
        {"asdfghjkl", "ASDFGHJKL", 30},
        {"zxcvbnm", "ZXCVBNM", 44},
        {"1234567890-=", "!@#$%^&*()_+", 120},
    };
    std::vector<Case> cases;
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < row.keys.size(); ++i) {
            // The sum is wider than a scan code, hence the cast; the highest one, 131, still fits
            // into eight bits.
            const console::KeyCode alt = ext(static_cast<std::uint8_t>(row.first_scan + i));
            cases.push_back({esc(row.keys.substr(i, 1)), {alt}});
            cases.push_back({esc(row.shifted.substr(i, 1)), {alt}});
        }
    }
    // ESC [ normally opens a sequence, so with nothing after it, it must still come out as Alt
    // with the bracket key. Space is the one case here that stays a character.
    const Case punctuation[] = {
        {esc("["), {ext(26)}}, {esc("{"), {ext(26)}},  {esc("]"), {ext(27)}},
        {esc("}"), {ext(27)}}, {esc(";"), {ext(39)}},  {esc(":"), {ext(39)}},
        {esc("'"), {ext(40)}}, {esc("\""), {ext(40)}}, {esc("`"), {ext(41)}},
        {esc("~"), {ext(41)}}, {esc("\\"), {ext(43)}}, {esc("|"), {ext(43)}},
        {esc(","), {ext(51)}}, {esc("<"), {ext(51)}},  {esc("."), {ext(52)}},
        {esc(">"), {ext(52)}}, {esc("/"), {ext(53)}},  {esc("?"), {ext(53)}},
        {esc(" "), {ch(' ')}},
    };
    cases.insert(cases.end(), std::begin(punctuation), std::end(punctuation));
    // The rows give 2 * (10 + 9 + 7 + 12) = 76 cases and the punctuation 19, so a key dropped from
    // either shows up here.
    EXPECT_EQ(cases.size(), 95u) << "every printable character";
    expect_keys(cases);
}

}  // namespace
}  // namespace platform
