// Keys and terminal bytes as the tests of the key table and of the decoder
// write them, and the plain decoding of bytes that arrive all at once.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/key_code.h"
#include "console/testing_key_code.h"
#include "platform/key_decoder.h"

namespace platform {

using Keys = std::vector<console::KeyCode>;

inline console::KeyCode ch(unsigned char code) {
    return console::KeyCode::of_character(code);
}
inline console::KeyCode ext(std::uint8_t scan) {
    return console::KeyCode::extended(scan);
}
inline std::string esc(std::string_view rest) {
    return std::string("\x1b").append(rest);
}

// The keys of `bytes` sent at once, with whatever is held timed out after.
inline Keys decode_whole(std::string_view bytes) {
    KeyDecoder decoder;
    Keys keys;
    for (const char byte : bytes) {
        decoder.feed(static_cast<std::uint8_t>(byte), KeyDecoder::Milliseconds{0});
        while (const auto key = decoder.take()) {
            keys.push_back(*key);
        }
    }
    decoder.advance_to(KeyDecoder::escape_timeout);
    while (const auto key = decoder.take()) {
        keys.push_back(*key);
    }
    EXPECT_FALSE(decoder.holds_partial());
    return keys;
}

}  // namespace platform
