// A KeySource for tests: the keys of a script, typed ahead all at once. When
// the program would wait for a key the script has run out, which ends the test.
#pragma once

#include <deque>
#include <functional>
#include <string_view>

#include "console/key_source.h"
#include "console/screen_sink.h"

namespace console {

struct ScriptExhausted {};

class ScriptedKeySource final : public KeySource {
  public:
    ScriptedKeySource() = default;
    explicit ScriptedKeySource(std::string_view typed) { type(typed); }

    // Every byte of the text is one character key; "\r" is Enter.
    void type(std::string_view typed) {
        for (const char character : typed) {
            keys.push_back(KeyCode::of_character(static_cast<std::uint8_t>(character)));
        }
    }
    void press(KeyCode key) { keys.push_back(key); }

    std::optional<KeyCode> next_key() override {
        if (keys.empty()) {
            return std::nullopt;
        }
        const KeyCode key = keys.front();
        keys.pop_front();
        return key;
    }
    void wait_for_key() override {
        ++waits;
        if (on_wait) {
            on_wait();
        }
        if (keys.empty() && ++empty_waits > empty_waits_allowed) {
            throw ScriptExhausted{};
        }
    }
    void discard_typed_ahead() override { keys.clear(); }

    std::deque<KeyCode> keys;
    int waits = 0;
    // Waits that may end without a key before the script counts as run out.
    int empty_waits_allowed = 0;
    int empty_waits = 0;
    // Runs when the program waits, before the script is looked at again: a test
    // can type more keys or request a break from here.
    std::function<void()> on_wait;
};

class CountingScreenSink final : public ScreenSink {
  public:
    void flush() override { ++flushes; }
    int flushes = 0;
};

}  // namespace console
