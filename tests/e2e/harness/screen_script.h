// ScreenScript: a pseudo-random sequence of screen operations for a seed, the
// same in the screen driver, which shows it on a real terminal, and in the
// tests, which run it on a model Screen and compare what the terminal shows.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/key_code.h"
#include "console/screen.h"

namespace e2e {

enum class ScreenStep : std::uint8_t {
    write_text,
    print_text_item,
    end_line,
    clear_screen,
    show_cursor,
    hide_cursor,
    flush,
};

struct ScreenOperation {
    ScreenStep step;
    std::string text;
};

// Whether the script writes byte 7, the beep. A terminal rings its bell for
// it, which on a real terminal is foreign output (the game never beeps); the
// renderer's tests check where the bell goes in a frame.
enum class Beeps { left_out, sounded };

// Mostly text, line ends and flushes; now and then long texts that wrap,
// bursts of line ends that scroll by many rows, tabs, the cursor-moving
// bytes, a clear, and bytes that are no printable ASCII.
class ScreenScriptWriter {
  public:
    static constexpr std::size_t length = 300;

    ScreenScriptWriter(std::uint32_t seed, int width, Beeps beeps)
        : m_random(seed), m_width(width), m_beeps(beeps) {
        while (m_operations.size() < length) {
            add_operation();
        }
    }
    std::vector<ScreenOperation> take() { return std::move(m_operations); }

  private:
    int below(int bound) { return static_cast<int>(m_random() % static_cast<unsigned>(bound)); }

    void add_operation() {
        const int pick = below(100);
        if (pick < 35) {
            m_operations.push_back({ScreenStep::write_text, text(&ScreenScriptWriter::any_byte)});
        } else if (pick < 50) {
            m_operations.push_back(
                {ScreenStep::print_text_item, text(&ScreenScriptWriter::printable)});
        } else if (pick < 70) {
            const int lines = below(8) == 0 ? below(30) + 1 : 1;
            m_operations.insert(m_operations.end(), static_cast<std::size_t>(lines),
                                {ScreenStep::end_line, {}});
        } else if (pick < 72) {
            m_operations.push_back({ScreenStep::clear_screen, {}});
        } else if (pick < 75) {
            m_operations.push_back(
                {below(2) == 0 ? ScreenStep::show_cursor : ScreenStep::hide_cursor, {}});
        } else {
            m_operations.push_back({ScreenStep::flush, {}});
        }
    }

    std::string text(char (ScreenScriptWriter::*next)()) {
        const int size = below(8) == 0 ? below(2 * m_width + 5) + 1 : below(12) + 1;
        std::string bytes;
        while (static_cast<int>(bytes.size()) < size) {
            bytes.push_back((this->*next)());
        }
        return bytes;
    }

    char printable() {
        static constexpr std::string_view letters =
            "abcdefghijklmnopqrstuvwxyz0123456789 .,*=?-+  ";
        return letters[static_cast<std::size_t>(below(static_cast<int>(letters.size())))];
    }

    char any_byte() {
        // Cumulative weights out of 100 for the bytes that are not letters.
        struct Weighted {
            int below;
            char byte;
        };
        static constexpr Weighted others[] = {
            {76, '\t'},   {82, '\x1d'}, {84, '\x1c'}, {86, '\x1e'},  {88, '\x1f'},
            {91, '\r'},   {93, '\n'},   {94, '\x0b'}, {95, '\x07'},  {96, '\x0c'},
            {97, '\x01'}, {98, '\x1b'}, {99, '\x7f'}, {100, '\xc8'},
        };
        const int pick = below(100);
        for (const Weighted& other : others) {
            if (pick >= 70 && pick < other.below) {
                return other.byte == '\a' && m_beeps == Beeps::left_out ? printable() : other.byte;
            }
        }
        return printable();
    }

    std::minstd_rand m_random;
    int m_width;
    Beeps m_beeps;
    std::vector<ScreenOperation> m_operations;
};

inline std::vector<ScreenOperation> screen_script(std::uint32_t seed, int width,
                                                  Beeps beeps = Beeps::left_out) {
    return ScreenScriptWriter(seed, width, beeps).take();
}

// Performs one operation on the model; a flush is for the caller's display.
inline void apply(const ScreenOperation& operation, console::Screen& screen) {
    switch (operation.step) {
        case ScreenStep::write_text:
            screen.write_text(operation.text);
            break;
        case ScreenStep::print_text_item:
            screen.print_item(operation.text);
            break;
        case ScreenStep::end_line:
            screen.end_line();
            break;
        case ScreenStep::clear_screen:
            screen.clear_screen();
            break;
        case ScreenStep::show_cursor:
            screen.set_cursor_visibility(console::CursorVisibility::shown);
            break;
        case ScreenStep::hide_cursor:
            screen.set_cursor_visibility(console::CursorVisibility::hidden);
            break;
        case ScreenStep::flush:
            break;
    }
}

// How the driver shows what ended its wait: the key taken, or a break.
inline void report_key(console::Screen& screen, console::KeyCode key) {
    screen.end_line();
    screen.write_text("key " + std::to_string(key.character) + " " + std::to_string(key.scan));
}

inline void report_break(console::Screen& screen) {
    screen.end_line();
    screen.write_text("break");
}

}  // namespace e2e
