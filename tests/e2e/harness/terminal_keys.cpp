// The keys as a terminal sends them: the cursor keys also in application
// mode (ESC O), Backspace as DEL or as BS, the Break as the interrupt
// character the game sets, Ctrl-\.
#include "e2e/harness/terminal_keys.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace e2e {

namespace {

// Turns the keys of a scripted run into the bytes typed at the terminal, through one table of
// named keys and their encodings. variants_of searches a run for the key with the most encodings
// and returns their names; terminal_bytes takes an index into those names and picks that encoding
// for each named key. A key with an empty name bypasses the table and sends its character as it
// is, while a name the table lacks throws.
struct KeyEncodings {
    std::string_view key;
    std::vector<Encoding> encodings;
};

// The place of an encoding in its row is its variant index, so in variant 1 Backspace sends BS and
// Left sends ESC O D.
const std::array<KeyEncodings, 14> key_encodings{{
    {"Enter", {{"", "\r"}}},
    {"Backspace", {{"as_DEL", "\x7f"}, {"as_BS", "\x08"}}},
    {"Left", {{"normal_cursor_keys", "\x1b[D"}, {"application_cursor_keys", "\x1bOD"}}},
    {"Right", {{"normal_cursor_keys", "\x1b[C"}, {"application_cursor_keys", "\x1bOC"}}},
    {"Up", {{"", "\x1b[A"}}},
    {"Escape", {{"", "\x1b"}}},
    {"Tab", {{"", "\t"}}},
    {"Space", {{"", " "}}},
    {"F1", {{"", "\x1bOP"}}},
    {"Delete", {{"", "\x1b[3~"}}},
    {"Home", {{"", "\x1b[H"}}},
    {"End", {{"", "\x1b[F"}}},
    {"PageUp", {{"", "\x1b[5~"}}},
    {"Break", {{"", break_key}}},
}};

const std::vector<Encoding>& encodings_of(std::string_view key) {
    const auto found = std::find_if(key_encodings.begin(), key_encodings.end(),
                                    [key](const KeyEncodings& each) { return each.key == key; });
    if (found == key_encodings.end()) {
        throw std::runtime_error("no terminal encoding of the key " + std::string(key));
    }
    return found->encodings;
}

}  // namespace

std::vector<std::string_view> variants_of(const GameRun& run) {
    std::vector<std::string_view> variants{""};
    for (const Step& step : run.steps) {
        for (const Key& key : step.keys) {
            // With <= the first key wins a tie: after Backspace has set two variants, Left, also
            // with two, leaves their names alone.
            if (key.name.empty() || encodings_of(key.name).size() <= variants.size()) {
                continue;
            }
            variants.clear();
            for (const Encoding& encoding : encodings_of(key.name)) {
                variants.push_back(encoding.name);
            }
        }
    }
    return variants;
}

std::string terminal_bytes(const std::vector<Key>& keys, std::size_t variant) {
    std::string bytes;
    for (const Key& key : keys) {
        if (key.name.empty()) {
            bytes += key.character;
            continue;
        }
        const auto& encodings = encodings_of(key.name);
        // Enter has one encoding, so variant 1 gives min(1, 0) = 0 and sends it.
        bytes += encodings[std::min(variant, encodings.size() - 1)].bytes;
    }
    return bytes;
}

}  // namespace e2e
