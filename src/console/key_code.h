// One key press as the PC keyboard reports it: a character code, or code 0
// with the key's scan code for an extended key.
#pragma once

#include <cstdint>

namespace console {

struct KeyCode {
    std::uint8_t character = 0;
    std::uint8_t scan = 0;

    static constexpr KeyCode of_character(std::uint8_t code) { return {code, 0}; }
    static constexpr KeyCode extended(std::uint8_t scan_code) { return {0, scan_code}; }
    constexpr bool is_extended() const { return character == 0; }
    friend constexpr bool operator==(KeyCode, KeyCode) = default;
};

}  // namespace console
