#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/testing_keys.h"

namespace platform {
namespace {

using console::KeyCode;
using Ms = KeyDecoder::Milliseconds;
using namespace std::string_literals;

constexpr Ms within_timeout = KeyDecoder::escape_timeout - Ms{1};
constexpr Ms long_gap{10'000};
constexpr std::uint8_t stand_in = 0xff;

struct Case {
    std::string bytes;
    Keys keys;
};

// Feeds `bytes`, bytes[i] at times[i], taking keys as they come, and lets
// whatever is held time out at the end.
Keys decode_at(std::string_view bytes, const std::vector<Ms>& times) {
    KeyDecoder decoder;
    Keys keys;
    auto drain = [&] {
        while (const auto key = decoder.take()) {
            keys.push_back(*key);
        }
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        decoder.feed(static_cast<std::uint8_t>(bytes[i]), times[i]);
        drain();
    }
    decoder.advance_to((times.empty() ? Ms{0} : times.back()) + KeyDecoder::escape_timeout);
    drain();
    EXPECT_FALSE(decoder.holds_partial());
    return keys;
}

bool held_after(std::string_view bytes) {
    KeyDecoder decoder;
    for (const char byte : bytes) {
        decoder.feed(static_cast<std::uint8_t>(byte), Ms{0});
    }
    return decoder.holds_partial();
}

// The gap before byte i when the input is split there: any length between
// keys, and within the timeout inside one, as a terminal sends a key at once.
Ms gap_before(std::string_view bytes, std::size_t i) {
    return held_after(bytes.substr(0, i)) ? within_timeout : long_gap;
}

Keys decode_byte_by_byte(std::string_view bytes) {
    std::vector<Ms> times(bytes.size(), Ms{0});
    for (std::size_t i = 1; i < bytes.size(); ++i) {
        times[i] = times[i - 1] + gap_before(bytes, i);
    }
    return decode_at(bytes, times);
}

Keys decode_split_at(std::string_view bytes, std::size_t split) {
    std::vector<Ms> times(bytes.size(), Ms{0});
    std::fill(times.begin() + static_cast<std::ptrdiff_t>(split), times.end(),
              gap_before(bytes, split));
    return decode_at(bytes, times);
}

std::string printable(std::string_view bytes) {
    constexpr std::string_view hex = "0123456789abcdef";
    std::string shown;
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if (code >= 0x20 && code < 0x7f) {
            shown += byte;
        } else {
            shown.append("\\x").append(1, hex[code >> 4]).append(1, hex[code & 15u]);
        }
    }
    return shown;
}

void expect_however_split(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(printable(c.bytes));
        EXPECT_EQ(decode_whole(c.bytes), c.keys) << "whole";
        EXPECT_EQ(decode_byte_by_byte(c.bytes), c.keys) << "byte by byte";
        for (std::size_t split = 1; split < c.bytes.size(); ++split) {
            EXPECT_EQ(decode_split_at(c.bytes, split), c.keys) << "split at " << split;
        }
    }
}

// One of each form the table knows (its rows are the key table's own test):
// however read() splits what a terminal sends at once, the keys are the same.
TEST(KeyDecoder, EveryFormOfKeyDecodesHoweverTheBytesAreSplit) {
    expect_however_split({
        {"\x7f\b\r", {ch(8), ch(8), ch(13)}},
        {"\x03\x1a\x13\x11", {ch(3), ch(26), ch(19), ch(17)}},
        {esc("[A") + esc("OA"), {ext(72), ext(72)}},
        {esc("[1~") + esc("[15~") + esc("[24~"), {ext(71), ext(63), ext(134)}},
        {esc("[[A") + esc("[[E"), {ext(59), ext(63)}},
        {esc("[1;5A") + esc("[;5D") + esc("[15;3~"), {ext(141), ext(115), ext(108)}},
        {esc("O5A") + esc("O2P"), {ext(141), ext(84)}},
        {esc("Op") + esc("OM") + esc("Ol") + esc("O5l"), {ch('0'), ch(13), ch('+'), ch('+')}},
        {esc("q") + esc("Q") + esc("1") + esc(" "), {ext(16), ext(16), ext(120), ch(' ')}},
        {esc("["), {ext(26)}},
        {esc("O"), {ext(24)}},
    });
}

TEST(KeyDecoder, EscapeBeforeAKeyNoTerminalSendsWithAltIsEscapeThenThatKey) {
    expect_however_split({
        {esc("\r"), {ch(27), ch(13)}},
        {esc("\x7f"), {ch(27), ch(8)}},
        {esc("\t"), {ch(27), ch(9)}},
        {esc("\xc3\xa9"), {ch(27), ch(0xe9)}},
        {esc("\x80"), {ch(27), ch(stand_in)}},
        // ESC ESC: the first is Escape at once; the second starts afresh.
        {esc(esc("x")), {ch(27), ext(45)}},
        {esc(esc("[A")), {ch(27), ext(72)}},
        {esc(esc(esc("\r"))), {ch(27), ch(27), ch(27), ch(13)}},
    });
}

TEST(KeyDecoder, SwallowsUnknownSequencesWholeAndKeepsTheNextKey) {
    const std::string unknown[] = {
        esc("[200~"),      // bracketed paste start, never asked for
        esc("[201~"),      // and end
        esc("[25~"),       // F13, or Shift+F3 on the Linux console
        esc("[9~"),        // an unused number
        esc("[~"),         // no number at all
        esc("[12;40R"),    // a cursor position report
        esc("[1;5R"),      // the same, or Ctrl+F3: never taken as a key
        esc("[?1;2c"),     // a device attributes reply
        esc("[<0;10;5M"),  // an SGR mouse report
        esc("[a"),         // rxvt Shift+Up
        esc("Oa"),         // rxvt Ctrl+Up
        esc("[7^"),        // rxvt Ctrl+Home
        esc("[E"),         // xterm keypad 5
        esc("OE"),         // the same in application mode
        esc("[I"),         // focus in
        esc("[1$x"),       // an intermediate byte
        esc("[27;5;9~"),   // modifyOtherKeys: more parameters than any key
        esc("[3:2~"),      // a sub-parameter
        esc("[1;17A"),     // a modifier beyond xterm's
        esc("[1;99999A"),  // a saturated one
        esc("[99999~"),    // a saturated number
        esc("[65539~"),    // too large, though 3 (Delete) modulo 65536
        esc("[1;65541A"),  // too large, though 5 (Ctrl) modulo 65536
        esc("[[Z"),        // Linux console prefix with an unknown key
        esc("[[1"),        // and with a digit
        esc("O["),         // SS3 whose final is "["
        esc("[?["),        // "[" after a parameter is only a final byte
    };
    std::vector<Case> cases;
    for (const std::string& sequence : unknown) {
        cases.push_back({sequence + "x", {ch('x')}});
    }
    expect_however_split(cases);
}

TEST(KeyDecoder, AMalformedByteEndsASequenceAndIsAKeyOfItsOwn) {
    expect_however_split({
        {esc("[1;\r"), {ch(13)}},
        {esc("[1\t"), {ch(9)}},
        {esc("[\0"s), {ext(3)}},
        {esc("O\x7f"), {ch(8)}},
        {esc("[2\xc3\xa9"), {ch(0xe9)}},
        {esc("[5") + esc("[A"), {ext(72)}},
        {esc("O") + esc("OB"), {ext(80)}},
        {esc("[[\r"), {ch(13)}},
        {esc("[[") + esc("[[E"), {ext(63)}},
        {esc("[1;5") + esc("x"), {ext(45)}},
    });
}

TEST(KeyDecoder, OneUtf8CharacterIsOneKey) {
    expect_however_split({
        {"\xc3\xa9", {ch(0xe9)}},          // é, its code point
        {"\xc2\x80", {ch(0x80)}},          // the smallest two-byte character
        {"\xc3\xbf", {ch(0xff)}},          // the largest one below 256
        {"\xc5\x99", {ch(stand_in)}},      // ř: beyond one byte
        {"\xe2\x82\xac", {ch(stand_in)}},  // €
        {"\xe0\xa0\x80", {ch(stand_in)}},  // the smallest three-byte character
        {"\xf0\x9f\x98\x80", {ch(stand_in)}},
        {"\xf4\x8f\xbf\xbf", {ch(stand_in)}},  // the largest code point
        {"a\xc3\xa9 \xe2\x82\xac"
         "b",
         {ch('a'), ch(0xe9), ch(' '), ch(stand_in), ch('b')}},
    });
}

TEST(KeyDecoder, InvalidUtf8NeverHidesTheNextByte) {
    expect_however_split({
        {"\x80x", {ch(stand_in), ch('x')}},  // a continuation byte on its own
        {"\xbf\xbf", {ch(stand_in), ch(stand_in)}},
        {"\xc0\xaf", {ch(stand_in), ch(stand_in)}},  // overlong "/": never a "/"
        {"\xc1\x81", {ch(stand_in), ch(stand_in)}},
        {"\xf5x", {ch(stand_in), ch('x')}},
        {"\xffx", {ch(stand_in), ch('x')}},
        {"\xc3x", {ch(stand_in), ch('x')}},  // cut short by ASCII
        {"\xe2\x82x", {ch(stand_in), ch('x')}},
        {"\xf0\x9f\x98x", {ch(stand_in), ch('x')}},
        {"\xc3\r", {ch(stand_in), ch(13)}},
        {"\xc3\xc3\xa9", {ch(stand_in), ch(0xe9)}},  // cut short by another character
        {"\xc3" + esc("[A"), {ch(stand_in), ext(72)}},
        {"\xe0\x80\x80", {ch(stand_in)}},      // overlong NUL
        {"\xed\xa0\x80", {ch(stand_in)}},      // a surrogate
        {"\xf4\x90\x80\x80", {ch(stand_in)}},  // beyond U+10FFFF
        {"\xe2\x82\xac\xac", {ch(stand_in), ch(stand_in)}},
    });
}

class KeyDecoderTimeout : public ::testing::Test {
  protected:
    static constexpr Ms start{1000};
    KeyDecoder decoder;

    Keys taken() {
        Keys keys;
        while (const auto key = decoder.take()) {
            keys.push_back(*key);
        }
        return keys;
    }

    void feed(std::string_view bytes, Ms now) {
        for (const char byte : bytes) {
            decoder.feed(static_cast<std::uint8_t>(byte), now);
        }
    }
};

TEST_F(KeyDecoderTimeout, HeldBytesCompleteOnceTheTimeoutRunsOut) {
    struct Held {
        std::string bytes;
        Keys keys;  // what they mean once the timeout passes with nothing after them
    };
    const Held held_cases[] = {
        {"\x1b", {ch(27)}},
        {esc("["), {ext(26)}},  // Alt+[
        {esc("O"), {ext(24)}},  // Alt+Shift+O
        {esc("[1;5"), {}},      // a key cut short: swallowed whole
        {esc("[?1"), {}},
        {esc("[ "), {}},  // an intermediate byte
        {esc("O5"), {}},
        {esc("[["), {}},  // the Linux console's F1-F5 cut short
        {"\xc3", {ch(stand_in)}},
        {"\xe2\x82", {ch(stand_in)}},
        {"\xf0\x9f\x98", {ch(stand_in)}},
    };
    EXPECT_EQ(KeyDecoder::escape_timeout, Ms{50});
    for (const Held& held : held_cases) {
        SCOPED_TRACE(printable(held.bytes));
        decoder.reset();
        feed(held.bytes, start);
        EXPECT_TRUE(decoder.holds_partial());
        EXPECT_EQ(decoder.time_until_timeout(start), Ms{50});
        EXPECT_EQ(decoder.time_until_timeout(start + Ms{20}), Ms{30});
        decoder.advance_to(start + Ms{49});
        EXPECT_EQ(taken(), Keys{});
        EXPECT_TRUE(decoder.holds_partial());
        EXPECT_EQ(decoder.time_until_timeout(start + Ms{49}), Ms{1});
        EXPECT_EQ(decoder.time_until_timeout(start + Ms{80}), Ms{0}) << "due: never negative";
        decoder.advance_to(start + Ms{50});
        EXPECT_EQ(taken(), held.keys);
        EXPECT_FALSE(decoder.holds_partial());
        EXPECT_EQ(decoder.time_until_timeout(start + Ms{50}), std::nullopt);
    }
}

TEST_F(KeyDecoderTimeout, NothingHeldMeansNoTimeout) {
    EXPECT_EQ(decoder.time_until_timeout(start), std::nullopt);
    feed("a\x1b[A\xc3\xa9" + esc("[200~"), start);
    EXPECT_FALSE(decoder.holds_partial());
    EXPECT_EQ(decoder.time_until_timeout(start), std::nullopt);
}

TEST_F(KeyDecoderTimeout, AByteWithinTheTimeoutContinuesWhatIsHeldAndAtItStartsAfresh) {
    struct Gap {
        std::string held;
        Ms gap;
        std::string rest;
        Keys keys;
    };
    const Gap gaps[] = {
        {"\x1b", Ms{49}, "[A", {ext(72)}},
        {"\x1b", Ms{50}, "[A", {ch(27), ch('['), ch('A')}},
        {"\x1b", Ms{5000}, "[A", {ch(27), ch('['), ch('A')}},
        {"\x1b", Ms{49}, "a", {ext(30)}},
        {"\x1b", Ms{50}, "a", {ch(27), ch('a')}},
        {"\x1b", Ms{49}, "\x1b", {ch(27)}},  // and the second is held
        {"\x1b", Ms{50}, "\x1b", {ch(27)}},
        {esc("["), Ms{49}, "A", {ext(72)}},
        {esc("["), Ms{49}, "a", {}},  // rxvt Shift+Up, unknown
        {esc("["), Ms{50}, "a", {ext(26), ch('a')}},
        {esc("["), Ms{5000}, "a", {ext(26), ch('a')}},
        {esc("["), Ms{50}, "[A", {ext(26), ch('['), ch('A')}},
        {esc("O"), Ms{49}, "x", {ch('8')}},  // the keypad 8 in application mode
        {esc("O"), Ms{50}, "x", {ext(24), ch('x')}},
        {esc("[1;5"), Ms{49}, "D", {ext(115)}},
        {esc("[1;5"), Ms{50}, "D", {ch('D')}},
        {esc("[1;5"), Ms{5000}, "D", {ch('D')}},
        {esc("[ "), Ms{49}, "x", {}},
        {esc("[ "), Ms{50}, "x", {ch('x')}},
        {esc("O5"), Ms{49}, "A", {ext(141)}},
        {esc("O5"), Ms{50}, "A", {ch('A')}},
        {esc("[["), Ms{49}, "A", {ext(59)}},
        {esc("[["), Ms{50}, "A", {ch('A')}},
        {"\xc3", Ms{49}, "\xa9", {ch(0xe9)}},
        {"\xc3", Ms{50}, "\xa9", {ch(stand_in), ch(stand_in)}},  // a lone continuation byte
        {"\xc3", Ms{50}, "a", {ch(stand_in), ch('a')}},
        {"\xe2\x82", Ms{49}, "\xac", {ch(stand_in)}},
        {"\xe2\x82", Ms{50}, "x", {ch(stand_in), ch('x')}},
        {"\xe2", Ms{49}, "\x82", {}},  // still one byte short
    };
    for (const Gap& gap : gaps) {
        SCOPED_TRACE(printable(gap.held) + " " + std::to_string(gap.gap.count()) + " " +
                     printable(gap.rest));
        decoder.reset();
        feed(gap.held, start);
        feed(gap.rest, start + gap.gap);  // no advance_to: feed itself sees the time
        EXPECT_EQ(taken(), gap.keys);
    }
}

TEST_F(KeyDecoderTimeout, TheTimeoutCountsFromTheLatestByte) {
    feed("\x1b", start);
    feed("\x1b", start + Ms{30});
    EXPECT_EQ(taken(), Keys{ch(27)});
    EXPECT_EQ(decoder.time_until_timeout(start + Ms{60}), Ms{20});
    decoder.advance_to(start + Ms{79});
    EXPECT_EQ(taken(), Keys{});
    decoder.advance_to(start + Ms{80});
    EXPECT_EQ(taken(), Keys{ch(27)});

    // A sequence sent slowly, each byte within the timeout of the one before.
    const Ms slow = start + Ms{1000};
    feed("\x1b", slow);
    feed("[", slow + Ms{40});
    feed("1", slow + Ms{80});
    feed(";", slow + Ms{120});
    EXPECT_EQ(decoder.time_until_timeout(slow + Ms{130}), Ms{40});
    decoder.advance_to(slow + Ms{169});
    EXPECT_TRUE(decoder.holds_partial());
    feed("5D", slow + Ms{169});
    EXPECT_EQ(taken(), Keys{ext(115)});
}

// A clock the decoder reads itself: the time it shows, and how often it was read.
Ms clock_time{0};
int clock_reads = 0;
Ms read_clock() {
    ++clock_reads;
    return clock_time;
}

TEST_F(KeyDecoderTimeout, AClockIsReadOnlyWhileBytesAreHeld) {
    const auto feed_by_clock = [&](std::string_view bytes, Ms now) {
        clock_time = now;
        for (const char byte : bytes) {
            decoder.feed(static_cast<std::uint8_t>(byte), &read_clock);
        }
    };
    clock_reads = 0;
    feed_by_clock("ab\r", start);
    EXPECT_EQ(taken(), (Keys{ch('a'), ch('b'), ch('\r')}));
    EXPECT_EQ(clock_reads, 0) << "plain keys need no time";

    // Held from the time of its first byte, completed by a late one.
    feed_by_clock("\x1b", start);
    EXPECT_EQ(decoder.time_until_timeout(start + Ms{20}), Ms{30});
    feed_by_clock("[A", start + Ms{49});
    EXPECT_EQ(taken(), Keys{ext(72)});
    feed_by_clock("\x1b", start + Ms{100});
    feed_by_clock("[A", start + Ms{150});
    EXPECT_EQ(taken(), (Keys{ch(27), ch('['), ch('A')}));
    EXPECT_GT(clock_reads, 0);
}

TEST(KeyDecoder, AnEndlessSequenceIsSwallowedAndTheNextKeyIsKept) {
    const std::string_view fillers[] = {"9", "1;", ";", " ", "?"};
    for (const std::string_view filler : fillers) {
        SCOPED_TRACE(filler);
        KeyDecoder decoder;
        decoder.feed(0x1b, Ms{0});
        decoder.feed('[', Ms{0});
        for (std::size_t sent = 0; sent < (std::size_t{1} << 20); sent += filler.size()) {
            for (const char byte : filler) {
                decoder.feed(static_cast<std::uint8_t>(byte), Ms{0});
            }
        }
        EXPECT_TRUE(decoder.holds_partial());
        decoder.feed('A', Ms{0});
        decoder.feed('x', Ms{0});
        EXPECT_EQ(decoder.take(), ch('x'));
        EXPECT_EQ(decoder.take(), std::nullopt);
        EXPECT_FALSE(decoder.holds_partial());
    }
}

TEST(KeyDecoder, KeysNotTakenAreBoundedAndTheOldestKept) {
    KeyDecoder decoder;
    const std::size_t fed = 1000;
    for (std::size_t i = 0; i < fed; ++i) {
        decoder.feed(static_cast<std::uint8_t>('a' + i % 26), Ms{0});
    }
    Keys keys;
    while (const auto key = decoder.take()) {
        keys.push_back(*key);
    }
    ASSERT_FALSE(keys.empty());
    EXPECT_LE(keys.size(), 64u);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i], ch(static_cast<unsigned char>('a' + i % 26))) << i;
    }
    decoder.feed('!', Ms{0});
    EXPECT_EQ(decoder.take(), ch('!')) << "room again once taken";
}

TEST(KeyDecoder, ResetForgetsHeldBytesAndKeys) {
    KeyDecoder decoder;
    for (const char byte : "ab\x1b[1;"s) {
        decoder.feed(static_cast<std::uint8_t>(byte), Ms{0});
    }
    ASSERT_TRUE(decoder.holds_partial());
    decoder.reset();
    EXPECT_FALSE(decoder.holds_partial());
    EXPECT_EQ(decoder.take(), std::nullopt);
    decoder.feed('A', Ms{0});
    EXPECT_EQ(decoder.take(), ch('A')) << "not the end of the forgotten sequence";
}

// Whatever the bytes, timing never matters while the gaps within a held
// sequence stay inside the timeout, and telling the decoder the time in
// between changes nothing.
TEST(KeyDecoder, TimingWithinTheTimeoutNeverChangesTheKeys) {
    const std::string fragments[] = {
        "\x1b", "[",    "O",    "[[",   "A",    "P",    "~",    "1",    "5",
        ";",    "?",    " ",    "a",    "x",    "\r",   "\x7f", "\t",   "\xc3",
        "\xa9", "\xe2", "\x82", "\xac", "\x80", "\xf0", "\x9f", "\xff", "\0"s,
    };
    std::mt19937 random(20240611);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(fragments) - 1);
    std::uniform_int_distribution<long> short_gap(0, within_timeout.count());
    std::uniform_int_distribution<long> any_gap(0, 200);
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        for (int i = 0; i < 40; ++i) {
            bytes += fragments[pick(random)];
        }
        KeyDecoder timed;
        Keys keys;
        Ms now{0};
        for (const char byte : bytes) {
            const Ms gap{timed.holds_partial() ? short_gap(random) : any_gap(random)};
            timed.advance_to(now + gap / 2);
            now += gap;
            timed.feed(static_cast<std::uint8_t>(byte), now);
            while (const auto key = timed.take()) {
                keys.push_back(*key);
            }
        }
        timed.advance_to(now + KeyDecoder::escape_timeout);
        while (const auto key = timed.take()) {
            keys.push_back(*key);
        }
        ASSERT_EQ(keys, decode_whole(bytes)) << printable(bytes);
    }
}

}  // namespace
}  // namespace platform
