// ScriptedPlatform: the Platform of every test that runs the console without
// a terminal. Keys are typed ahead from a script; when the program would wait
// and the script has run out, the test ends with ScriptExhausted. The end of
// the run throws RunEnded.
#pragma once

#include <deque>
#include <functional>
#include <string_view>
#include <utility>

#include "console/platform.h"
#include "console/run_end.h"

namespace console {

struct ScriptExhausted {};

class ScriptedPlatform final : public Platform {
  public:
    ScriptedPlatform() = default;
    explicit ScriptedPlatform(std::string_view typed) { type(typed); }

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
    void let_typed_keys_in() override {
        ++let_ins;
        keys.insert(keys.end(), arriving.begin(), arriving.end());
        arriving.clear();
    }
    void wait_for_key() override {
        ++waits;
        if (on_wait) {
            on_wait();
        }
        if (keys.empty() && !break_requested && ++empty_waits > empty_waits_allowed) {
            throw ScriptExhausted{};
        }
    }
    void discard_typed_ahead() override { keys.clear(); }
    void present(const Screen&) override { ++presents; }
    bool take_break_request() override {
        ++break_checks;
        return std::exchange(break_requested, false);
    }
    [[noreturn]] void end_run(const Screen&) override { throw RunEnded{}; }

    std::deque<KeyCode> keys;
    // Keys typed that only a look that lets them in sees, as a page's key
    // events that queue behind the running program.
    std::deque<KeyCode> arriving;
    int let_ins = 0;
    bool break_requested = false;
    int waits = 0;
    int presents = 0;
    int break_checks = 0;
    // Waits that may end without a key before the script counts as run out.
    int empty_waits_allowed = 0;
    int empty_waits = 0;
    // Runs when the program waits, before the script is looked at again: a test
    // can type more keys or request a break from here.
    std::function<void()> on_wait;
};

}  // namespace console
