// Fuzzes KeyDecoder with timed byte streams, fed three ways that must give the
// same keys: one byte at a time, as the terminal reader waits for the decoder's
// timeouts, and in random chunks with the time told at random moments.
// Input: every byte is fed as it is, except 0xFE, which starts a pair: 0xFE 0xFE
// feeds 0xFE, 0xFE n lets n milliseconds pass. Bytes with no pause between them
// arrive at the same moment, as a terminal sends one key's sequence.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "check_invariant.h"
#include "console/key_code.h"
#include "platform/key_decoder.h"

namespace {

using console::KeyCode;
using fuzz::check_invariant;
using platform::KeyDecoder;
using Milliseconds = KeyDecoder::Milliseconds;

constexpr std::size_t max_input = 4096;
constexpr std::uint8_t pause_marker = 0xfe;
// One byte completes at most the sequence held before it and itself.
constexpr std::size_t most_keys_per_byte = 2;
// The most bytes that arrive between two moments the decoder is told the time.
constexpr std::uint32_t largest_chunk = 4;

struct TimedByte {
    std::uint8_t byte;
    Milliseconds at;
};

std::vector<TimedByte> timed_bytes(const std::uint8_t* data, std::size_t size) {
    std::vector<TimedByte> bytes;
    Milliseconds clock{0};
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] != pause_marker || i + 1 == size) {
            bytes.push_back({data[i], clock});
        } else if (data[++i] == pause_marker) {
            bytes.push_back({pause_marker, clock});
        } else {
            clock += Milliseconds{data[i]};
        }
    }
    return bytes;
}

void check_key(KeyCode key) {
    check_invariant(key.character != 0 || key.scan != 0,
                    "a key is a character code 1-255 or an extended key with a scan code");
}

void check_timeout(const KeyDecoder& decoder, Milliseconds now) {
    const auto wait = decoder.time_until_timeout(now);
    check_invariant(wait.has_value() == decoder.holds_partial(),
                    "a timeout runs exactly while bytes are held");
    check_invariant(!wait || (*wait >= Milliseconds{0} && *wait <= KeyDecoder::escape_timeout),
                    "the time until the timeout lies within the Escape timeout");
}

std::size_t take_keys(KeyDecoder& decoder, std::vector<KeyCode>& keys) {
    std::size_t taken = 0;
    while (const auto key = decoder.take()) {
        check_key(*key);
        keys.push_back(*key);
        ++taken;
    }
    return taken;
}

bool is_printable(std::uint8_t byte) {
    return byte >= 0x20 && byte <= 0x7e;
}

// Whether a byte arriving at `at` finds nothing held: nothing was, or the
// timeout of what was has run out.
bool finds_nothing_held(const KeyDecoder& decoder, Milliseconds at) {
    const auto wait = decoder.time_until_timeout(at);
    return !wait || *wait == Milliseconds{0};
}

void feed_one(KeyDecoder& decoder, TimedByte timed, std::vector<KeyCode>& keys) {
    const bool afresh = finds_nothing_held(decoder, timed.at);
    decoder.feed(timed.byte, timed.at);
    const std::size_t taken = take_keys(decoder, keys);
    check_invariant(taken <= most_keys_per_byte, "one byte completes at most two keys");
    if (afresh && is_printable(timed.byte)) {
        check_invariant(taken >= 1 && keys.back() == KeyCode::of_character(timed.byte),
                        "a printable byte with nothing held is that character at once");
    }
    check_timeout(decoder, timed.at);
}

// Lets the timeout after the last byte run out, which completes whatever is held.
void finish(KeyDecoder& decoder, const std::vector<TimedByte>& bytes, std::vector<KeyCode>& keys) {
    const Milliseconds end =
        (bytes.empty() ? Milliseconds{0} : bytes.back().at) + KeyDecoder::escape_timeout;
    decoder.advance_to(end);
    take_keys(decoder, keys);
    check_invariant(!decoder.holds_partial(), "nothing is held once the timeout has run out");
    check_invariant(!decoder.time_until_timeout(end), "no timeout runs once it has run out");
}

std::vector<KeyCode> byte_by_byte(KeyDecoder& decoder, const std::vector<TimedByte>& bytes) {
    std::vector<KeyCode> keys;
    for (const TimedByte timed : bytes) {
        feed_one(decoder, timed, keys);
    }
    finish(decoder, bytes, keys);
    return keys;
}

// As the terminal reader does: it waits for the next byte no longer than the
// decoder's timeout and tells it the time when the wait ran out.
std::vector<KeyCode> as_the_reader_waits(const std::vector<TimedByte>& bytes) {
    KeyDecoder decoder;
    std::vector<KeyCode> keys;
    Milliseconds now{0};
    for (const TimedByte timed : bytes) {
        if (const auto wait = decoder.time_until_timeout(now); wait && now + *wait <= timed.at) {
            now += *wait;
            decoder.advance_to(now);
            check_invariant(take_keys(decoder, keys) <= 1,
                            "a timeout that ran out gives at most one key");
            check_invariant(!decoder.holds_partial() && !decoder.time_until_timeout(now),
                            "a timeout that ran out has ended");
        }
        now = timed.at;
        feed_one(decoder, timed, keys);
    }
    finish(decoder, bytes, keys);
    return keys;
}

std::uint32_t fnv1a(const std::uint8_t* data, std::size_t size) {
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ data[i]) * 16777619u;
    }
    return hash;
}

// Chunks of one to four bytes; before each the decoder is told a moment from
// the arrival of the byte before the chunk up to the arrival of its first byte.
// Keys are taken as they come, as the terminal reader takes them.
std::vector<KeyCode> in_random_chunks(const std::vector<TimedByte>& bytes, std::uint32_t seed) {
    KeyDecoder decoder;
    std::vector<KeyCode> keys;
    std::minstd_rand random(seed);
    Milliseconds last{0};
    for (std::size_t first = 0; first < bytes.size();) {
        const auto gap = static_cast<std::uint32_t>((bytes[first].at - last).count());
        const Milliseconds told = last + Milliseconds{random() % (gap + 1)};
        decoder.advance_to(told);
        take_keys(decoder, keys);
        check_timeout(decoder, told);
        const std::size_t end = std::min(bytes.size(), first + 1 + random() % largest_chunk);
        for (; first < end; ++first) {
            decoder.feed(bytes[first].byte, bytes[first].at);
            take_keys(decoder, keys);
        }
        last = bytes[end - 1].at;
        check_timeout(decoder, last);
    }
    finish(decoder, bytes, keys);
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    size = std::min(size, max_input);
    const std::vector<TimedByte> bytes = timed_bytes(data, size);

    KeyDecoder decoder;
    const std::vector<KeyCode> keys = byte_by_byte(decoder, bytes);
    check_invariant(keys.size() <= bytes.size(), "every key takes at least one byte");
    check_invariant(as_the_reader_waits(bytes) == keys,
                    "waiting for timeouts does not change the keys");
    check_invariant(in_random_chunks(bytes, fnv1a(data, size)) == keys,
                    "how the bytes were split does not change the keys");

    decoder.reset();
    check_invariant(
        !decoder.take() && !decoder.holds_partial() && !decoder.time_until_timeout(Milliseconds{0}),
        "a reset decoder holds nothing");
    check_invariant(byte_by_byte(decoder, bytes) == keys, "a reset decoder decodes afresh");
    return 0;
}
