// KeyDecoder: terminal input bytes to PC key presses. Pure: it is fed bytes and
// told the time, and never touches a file descriptor.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "console/key_code.h"

namespace platform {

// Reads CSI (ESC [) and SS3 (ESC O) sequences by their ECMA-48 byte classes and
// UTF-8 characters; key_table.h names the keys. The one timing rule: whatever
// is held (a lone ESC, a started sequence, part of a UTF-8 character) completes
// once escape_timeout passes after its last byte, so a terminal's sequence,
// sent at once, decodes however read() splits it, and a key pressed later
// never joins it. A byte that cannot belong to a held sequence ends it and is
// decoded as a key of its own. ESC ESC is Escape at once, the second ESC
// starting afresh, so a pair typed ahead is two Escapes.
class KeyDecoder {
  public:
    using Milliseconds = std::chrono::milliseconds;
    // Held bytes complete once this long has passed without a follow-up byte.
    static constexpr Milliseconds escape_timeout{50};

    // One byte that arrived at time `now` (any monotonic clock). A byte that
    // comes escape_timeout or more after the last one finds what was held complete.
    void feed(std::uint8_t byte, Milliseconds now);
    // The same, for a caller whose clock costs: `clock` is read only when the
    // time matters, while bytes are held before or after this one, so a plain
    // key reads no clock.
    void feed(std::uint8_t byte, Milliseconds (*clock)());
    // Tells the decoder the time; completes held bytes whose timeout ran out:
    // a lone ESC is Escape, a bare ESC [ or ESC O is Alt with "[" or "O", a
    // sequence with parameters is swallowed, part of a UTF-8 character is the
    // stand-in for characters beyond one byte.
    void advance_to(Milliseconds now);
    // The oldest decoded key, if any. Keys are held in a small queue: take them
    // as they come, since keys decoded while it is full are dropped, as a full
    // PC keyboard buffer drops them.
    std::optional<console::KeyCode> take();
    // How long from `now` until advance_to completes the held bytes (zero once
    // it is due); nothing exactly when nothing is held.
    std::optional<Milliseconds> time_until_timeout(Milliseconds now) const;
    // Whether bytes of an incomplete sequence are held.
    bool holds_partial() const;
    // Forgets held bytes and decoded keys.
    void reset();

  private:
    enum class State : std::uint8_t { ground, escape, csi, ss3, linux_console, utf8 };
    // One byte gives at most two keys (it ends what was held and is a key of
    // its own) and the timeout one more; the terminal takes a key as soon as
    // one comes, and the real type-ahead waits in the kernel.
    static constexpr std::size_t key_capacity = 3;
    // No key has more parameters; a sequence with more is swallowed.
    static constexpr std::size_t parameter_capacity = 2;

    void decode(std::uint8_t byte);
    void in_ground(std::uint8_t byte);
    void after_escape(std::uint8_t byte);
    void in_sequence(std::uint8_t byte);
    void after_linux_prefix(std::uint8_t byte);
    void in_utf8(std::uint8_t byte);
    void restart_with(std::uint8_t byte);
    void complete_held();
    void start_sequence(State state);
    void collect(std::uint8_t byte);
    void finish_sequence(std::uint8_t final_byte);
    void start_utf8(std::uint8_t lead);
    void push(std::optional<console::KeyCode> key);

    State m_state = State::ground;
    // When the latest byte arrived: held bytes time out from there.
    Milliseconds m_last_byte_time{0};
    // The sequence being read: its parameters so far, saturated, so an endless
    // sequence costs no memory; m_unrecognised once no key can match it.
    std::array<std::uint16_t, parameter_capacity> m_parameters{};
    std::size_t m_parameter_count = 0;
    bool m_unrecognised = false;
    // The UTF-8 character being read.
    char32_t m_code_point = 0;
    char32_t m_smallest = 0;
    std::size_t m_continuations_left = 0;
    // Decoded keys, a ring of m_key_count keys from m_first_key.
    std::array<console::KeyCode, key_capacity> m_keys{};
    std::size_t m_first_key = 0;
    std::size_t m_key_count = 0;
};

}  // namespace platform
