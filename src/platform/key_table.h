// The key table: what terminals send for a key, normalised to what the PC
// keyboard reports for it. KeyDecoder finds the byte structure; this file alone
// knows which bytes mean which key.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "console/key_code.h"

namespace platform {

// What stands in front of a sequence's parameters and final byte.
enum class Prefix : std::uint8_t {
    none,           // no sequence: a single control byte
    csi,            // ESC [
    ss3,            // ESC O
    linux_console,  // ESC [ [, the Linux console's F1-F5
};

// The key of a control byte (below 32, or DEL), ESC excepted.
console::KeyCode control_key(std::uint8_t byte);

// The key of a complete sequence, or nothing when the table does not know it
// (the caller swallows it). `parameters` are the numeric parameters as sent;
// an omitted one is 0.
std::optional<console::KeyCode> sequence_key(Prefix prefix, std::uint8_t final_byte,
                                             std::span<const std::uint16_t> parameters);

}  // namespace platform
