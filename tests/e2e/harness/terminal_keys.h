// The bytes a terminal sends for the keys of the expected games. Some keys
// come in more than one encoding, as terminals send them; a run is played
// once per encoding of such a key, its variant.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "games/reader/expected_games.h"

namespace e2e {

using games::GameRun;
using games::Key;
using games::Step;

// Ctrl-\, the Break key of this console, as a terminal sends it.
inline constexpr std::string_view break_key = "\x1c";

struct Encoding {
    std::string_view name;  // a valid test name
    std::string_view bytes;
};

// The names of the variants of `run`: the encodings of its key with the most
// of them; a run whose keys have one encoding each has one variant, "".
std::vector<std::string_view> variants_of(const GameRun& run);
// The bytes of `keys` in the variant of that index, a key with fewer
// encodings sending its last.
std::string terminal_bytes(const std::vector<Key>& keys, std::size_t variant);

}  // namespace e2e
