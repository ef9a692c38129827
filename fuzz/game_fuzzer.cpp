// Fuzzes the whole game on the screen model with random answers. The only ways
// out are the end of the run (the game's end, an error report, a break) and the
// script running out while the game waits; the screen must stay sound.
// Input: the bytes are typed in turns, one turn each time the game waits for a
// key. 0x01 ends a turn; 0x02 ends it too and requests a break at the next
// wait; 0x04 as the first byte picks the 40-column display. Bytes from 0x80
// each stand for a token of a weighted table (digits, Enter, the answers,
// editing keys, arrows); every other byte is the character key with that code
// (13 is Enter, 8 Backspace, 27 Escape).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string_view>
#include <utility>
#include <vector>

#include "check_invariant.h"
#include "check_screen.h"
#include "console/pc_keyboard.h"
#include "console/testing_platform.h"
#include "game/machine.h"

namespace {

using console::KeyCode;
using fuzz::check_invariant;

constexpr std::size_t max_input = 4096;
constexpr std::uint8_t end_of_turn = 0x01;
constexpr std::uint8_t break_at_next_wait = 0x02;
constexpr std::uint8_t narrow_display = 0x04;
constexpr std::uint8_t first_token = 0x80;

// Typed characters, or an extended key when `typed` is empty.
struct Token {
    std::string_view typed;
    console::PcKey key;
    std::uint8_t weight;
};

constexpr console::PcKey none{};

// clang-format off
constexpr Token tokens[] = {
    {"0", none, 4},    {"1", none, 4},   {"2", none, 4},   {"3", none, 4},    {"4", none, 4},
    {"5", none, 4},    {"6", none, 4},   {"7", none, 4},   {"8", none, 4},    {"9", none, 4},
    {"\r", none, 24},  {"ano", none, 6}, {"ne", none, 6},  {" ", none, 6},    {"\b", none, 6},
    {"\x1b", none, 4}, {"a", none, 2},   {"n", none, 2},   {"o", none, 2},    {"e", none, 2},
    {"-", none, 2},    {".", none, 2},   {",", none, 2},   {"\"", none, 2},   {"&H", none, 2},
    {"918", none, 2},  {"500", none, 2}, {"1e39", none, 1},
    {"", console::pc_key::left, 4},      {"", console::pc_key::right, 2},
    {"", console::pc_key::up, 2},        {"", console::pc_key::down, 2},
    {"", console::pc_key::home, 1},      {"", console::pc_key::del, 1},
    {"", console::function_key(1), 1},
};
// clang-format on

constexpr int total_weight() {
    int total = 0;
    for (const Token& token : tokens) {
        total += token.weight;
    }
    return total;
}
static_assert(total_weight() == 256 - first_token, "every byte from 0x80 stands for one token");

// Which token each byte from 0x80 stands for: every token for as many bytes as its weight.
constexpr auto token_of_byte = [] {
    std::array<std::uint8_t, 256 - first_token> token_of{};
    std::size_t byte = 0;
    for (std::size_t token = 0; token < std::size(tokens); ++token) {
        for (int count = 0; count < tokens[token].weight; ++count) {
            token_of[byte++] = static_cast<std::uint8_t>(token);
        }
    }
    return token_of;
}();

struct Turn {
    std::vector<KeyCode> keys;
    bool requests_break = false;
};

void add_keys(std::uint8_t byte, std::vector<KeyCode>& keys) {
    if (byte < first_token) {
        keys.push_back(KeyCode::of_character(byte));
        return;
    }
    const Token& token = tokens[token_of_byte[byte - first_token]];
    if (token.typed.empty()) {
        keys.push_back(token.key.with(console::Modifier::none));
    }
    for (const char typed : token.typed) {
        keys.push_back(KeyCode::of_character(static_cast<std::uint8_t>(typed)));
    }
}

std::vector<Turn> turns_of(const std::uint8_t* data, std::size_t size) {
    std::vector<Turn> turns(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == end_of_turn || data[i] == break_at_next_wait) {
            turns.push_back({{}, data[i] == break_at_next_wait});
        } else {
            add_keys(data[i], turns.back().keys);
        }
    }
    return turns;
}

// Types the next turn that does something each time the game waits. A break
// lets that wait end without a key, so that the game notices it.
class Typist {
  public:
    Typist(std::vector<Turn> turns, console::ScriptedPlatform& platform)
        : m_turns(std::move(turns)), m_platform(platform) {}

    void on_wait() {
        while (m_next < m_turns.size()) {
            const Turn& turn = m_turns[m_next++];
            for (const KeyCode key : turn.keys) {
                m_platform.press(key);
            }
            if (turn.requests_break) {
                m_platform.break_requested = true;
            }
            if (!turn.keys.empty() || turn.requests_break) {
                return;
            }
        }
    }

  private:
    std::vector<Turn> m_turns;
    std::size_t m_next = 0;
    console::ScriptedPlatform& m_platform;
};

void run_to_its_end(game::Machine& machine) {
    try {
        machine.run();
    } catch (const console::ScriptExhausted&) {
    } catch (const std::exception& unexpected) {
        std::fprintf(stderr, "the game ended by an exception: %s\n", unexpected.what());
        std::abort();
    } catch (...) {
        check_invariant(false, "the game ends only by its end or by running out of keys");
    }
}

void check_variables(const game::GameVariables& variables) {
    const x87::Number secret = variables.secret;
    check_invariant(secret == 0 || (secret >= 1 && secret <= 1000 && secret == std::floor(secret)),
                    "the secret is a whole number from 1 to 1000");
    check_invariant(variables.attempt >= 0 && variables.attempt <= 16,
                    "the attempt count stays within the limit");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    size = std::min(size, max_input);
    const bool narrow = size > 0 && data[0] == narrow_display;
    const std::size_t skipped = narrow ? 1 : 0;

    console::ScriptedPlatform platform;
    Typist typist(turns_of(data + skipped, size - skipped), platform);
    platform.on_wait = [&typist] { typist.on_wait(); };
    game::Machine machine(narrow ? 40 : 80, platform);

    run_to_its_end(machine);
    fuzz::check_screen(machine.console.screen());
    check_variables(machine.flow.variables());
    return 0;
}
