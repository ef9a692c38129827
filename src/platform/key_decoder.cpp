// KeyDecoder: a byte-at-a-time state machine over the structure of terminal
// input (plain bytes, ESC, CSI and SS3 sequences, UTF-8); key_table.cpp says
// what each complete piece means.
#include "platform/key_decoder.h"

#include <algorithm>
#include <span>
#include <utility>

#include "console/pc_keyboard.h"
#include "platform/key_table.h"

namespace platform {

namespace {

using console::KeyCode;

constexpr std::uint8_t escape_byte = 0x1b;
// What follows ESC to start a CSI or an SS3 sequence.
constexpr std::uint8_t csi_introducer = '[';
constexpr std::uint8_t ss3_introducer = 'O';
constexpr KeyCode escape_key = KeyCode::of_character(27);

// An invalid UTF-8 byte counts as a character beyond one byte.
constexpr KeyCode stand_in = KeyCode::of_character(console::stand_in_code);

// Parameters saturate here: no key has a larger number or modifier.
constexpr std::uint16_t parameter_limit = 9999;

constexpr bool is_printable(std::uint8_t byte) {
    return byte >= 0x20 && byte <= 0x7e;
}

// ECMA-48 byte classes inside a control sequence: parameter bytes 0x30-0x3f,
// intermediate bytes 0x20-0x2f, final bytes 0x40-0x7e. Anything else is malformed.
constexpr bool is_parameter_or_intermediate(std::uint8_t byte) {
    return byte >= 0x20 && byte <= 0x3f;
}
constexpr bool is_final(std::uint8_t byte) {
    return byte >= 0x40 && byte <= 0x7e;
}
constexpr bool is_digit(std::uint8_t byte) {
    return byte >= '0' && byte <= '9';
}

constexpr bool is_continuation(std::uint8_t byte) {
    return (byte & 0xc0) == 0x80;
}

// The bytes that start a UTF-8 character; 0x80-0xc1 and 0xf5-0xff never do
// (0xc0 and 0xc1 could only start an overlong form of ASCII).
struct Utf8Lead {
    std::uint8_t first;
    std::uint8_t last;
    std::size_t continuations;
    char32_t smallest;  // anything below is an overlong form
};

constexpr Utf8Lead utf8_leads[] = {
    {0xc2, 0xdf, 1, 0x80},
    {0xe0, 0xef, 2, 0x800},
    {0xf0, 0xf4, 3, 0x10000},
};

KeyCode character_key(char32_t code_point, char32_t smallest) {
    const bool valid = code_point >= smallest && code_point <= 0x10ffff &&
                       (code_point < 0xd800 || code_point > 0xdfff);
    return valid ? console::typed_character(code_point) : stand_in;
}

}  // namespace

void KeyDecoder::feed(std::uint8_t byte, Milliseconds now) {
    advance_to(now);
    m_last_byte_time = now;
    decode(byte);
}

void KeyDecoder::feed(std::uint8_t byte, Milliseconds (*clock)()) {
    if (holds_partial()) {
        feed(byte, clock());
        return;
    }
    decode(byte);
    if (holds_partial()) {
        m_last_byte_time = clock();
    }
}

void KeyDecoder::advance_to(Milliseconds now) {
    if (holds_partial() && now - m_last_byte_time >= escape_timeout) {
        complete_held();
    }
}

std::optional<KeyCode> KeyDecoder::take() {
    if (m_key_count == 0) {
        return std::nullopt;
    }
    const KeyCode key = m_keys[m_first_key];
    m_first_key = (m_first_key + 1) % key_capacity;
    --m_key_count;
    return key;
}

std::optional<KeyDecoder::Milliseconds> KeyDecoder::time_until_timeout(Milliseconds now) const {
    if (!holds_partial()) {
        return std::nullopt;
    }
    return std::clamp(m_last_byte_time + escape_timeout - now, Milliseconds{0}, escape_timeout);
}

bool KeyDecoder::holds_partial() const {
    return m_state != State::ground;
}

void KeyDecoder::reset() {
    *this = KeyDecoder{};
}

void KeyDecoder::decode(std::uint8_t byte) {
    switch (m_state) {
        case State::ground:
            return in_ground(byte);
        case State::escape:
            return after_escape(byte);
        case State::csi:
        case State::ss3:
            return in_sequence(byte);
        case State::linux_console:
            return after_linux_prefix(byte);
        case State::utf8:
            return in_utf8(byte);
    }
}

// No byte can follow any more: the held bytes mean what they are so far. A key
// pressed after the timeout thus never joins them, and is not lost to them.
void KeyDecoder::complete_held() {
    const State held = std::exchange(m_state, State::ground);
    switch (held) {
        case State::ground:
            return;
        case State::escape:
            return push(escape_key);
        case State::csi:
        case State::ss3:
            // Bare, it was Alt with the introducer; with parameters, a key cut short.
            if (m_parameter_count == 0) {
                push(console::alt_key(held == State::csi ? csi_introducer : ss3_introducer));
            }
            return;
        case State::linux_console:
            return;  // one of the Linux console's F1-F5 cut short
        case State::utf8:
            return push(stand_in);
    }
}

void KeyDecoder::in_ground(std::uint8_t byte) {
    if (byte == escape_byte) {
        m_state = State::escape;
    } else if (byte >= 0x80) {
        start_utf8(byte);
    } else {
        push(is_printable(byte) ? KeyCode::of_character(byte) : control_key(byte));
    }
}

// Within the timeout: a sequence, Alt with a printable key, or Escape followed
// by a key that no terminal sends with Alt this way (a control byte, ESC, UTF-8).
void KeyDecoder::after_escape(std::uint8_t byte) {
    if (byte == csi_introducer) {
        start_sequence(State::csi);
    } else if (byte == ss3_introducer) {
        start_sequence(State::ss3);
    } else if (is_printable(byte)) {
        m_state = State::ground;
        push(console::alt_key(byte));
    } else {
        push(escape_key);
        restart_with(byte);
    }
}

void KeyDecoder::in_sequence(std::uint8_t byte) {
    if (is_final(byte)) {
        finish_sequence(byte);
    } else if (is_parameter_or_intermediate(byte)) {
        collect(byte);
    } else {
        restart_with(byte);
    }
}

void KeyDecoder::after_linux_prefix(std::uint8_t byte) {
    if (is_printable(byte)) {
        m_state = State::ground;
        push(sequence_key(Prefix::linux_console, byte, {}));
    } else {
        restart_with(byte);
    }
}

void KeyDecoder::in_utf8(std::uint8_t byte) {
    if (!is_continuation(byte)) {
        push(stand_in);
        restart_with(byte);
        return;
    }
    m_code_point = (m_code_point << 6) | (byte & 0x3fu);
    if (--m_continuations_left == 0) {
        m_state = State::ground;
        push(character_key(m_code_point, m_smallest));
    }
}

// Drops the held bytes, which cannot become a key, and decodes `byte` afresh.
void KeyDecoder::restart_with(std::uint8_t byte) {
    m_state = State::ground;
    in_ground(byte);
}

void KeyDecoder::start_sequence(State state) {
    m_state = state;
    m_parameters = {};
    m_parameter_count = 0;
    m_unrecognised = false;
}

// Digits and ";" build the parameters; private markers ("?", "<", ...),
// sub-parameters (":") and intermediate bytes belong to no key of ours.
void KeyDecoder::collect(std::uint8_t byte) {
    m_parameter_count = std::max<std::size_t>(m_parameter_count, 1);
    if (is_digit(byte)) {
        std::uint16_t& parameter = m_parameters[m_parameter_count - 1];
        parameter = static_cast<std::uint16_t>(
            std::min(parameter * 10 + (byte - '0'), int{parameter_limit}));
    } else if (byte == ';' && m_parameter_count < parameter_capacity) {
        ++m_parameter_count;
    } else {
        m_unrecognised = true;
    }
}

void KeyDecoder::finish_sequence(std::uint8_t final_byte) {
    const bool linux_prefix = m_state == State::csi && final_byte == '[' && m_parameter_count == 0;
    if (linux_prefix) {
        m_state = State::linux_console;
        return;
    }
    const Prefix prefix = m_state == State::csi ? Prefix::csi : Prefix::ss3;
    m_state = State::ground;
    if (!m_unrecognised) {
        push(sequence_key(prefix, final_byte,
                          std::span<const std::uint16_t>(m_parameters.data(), m_parameter_count)));
    }
}

void KeyDecoder::start_utf8(std::uint8_t lead) {
    const auto* found = std::ranges::find_if(utf8_leads, [lead](const Utf8Lead& candidate) {
        return lead >= candidate.first && lead <= candidate.last;
    });
    if (found == std::end(utf8_leads)) {
        push(stand_in);
        return;
    }
    m_state = State::utf8;
    m_continuations_left = found->continuations;
    m_smallest = found->smallest;
    m_code_point = lead & (0x3fu >> found->continuations);
}

void KeyDecoder::push(std::optional<KeyCode> key) {
    if (key && m_key_count < key_capacity) {
        m_keys[(m_first_key + m_key_count) % key_capacity] = *key;
        ++m_key_count;
    }
}

}  // namespace platform
