// Micro-benchmarks: the number forms beside the C library's conversions as a
// reference, the screen's text output, and the renderer's frames on its pure
// API (a model in, bytes in a buffer out). Frame sizes show as counters.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/format_number.h"
#include "console/parse_number.h"
#include "console/screen.h"
#include "platform/renderer.h"
#include "platform/terminal_size.h"
#include "x87/number.h"

namespace {

using console::Screen;
using x87::Extended;
using x87::Number;

constexpr platform::TerminalSize terminal{25, 80};
constexpr int width = 80;
constexpr char home = '\x0b';

const std::vector<Number>& whole_numbers() {
    static const std::vector<Number> numbers = [] {
        std::vector<Number> values;
        for (int value = 1; value <= 1000; ++value) {
            values.push_back(static_cast<Number>(value));
        }
        return values;
    }();
    return numbers;
}

void format_whole_numbers(benchmark::State& state) {
    for (auto _ : state) {
        for (const Number value : whole_numbers()) {
            benchmark::DoNotOptimize(console::format_number(value));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(whole_numbers().size()));
}
BENCHMARK(format_whole_numbers);

void snprintf_whole_numbers(benchmark::State& state) {
    char text[40];
    for (auto _ : state) {
        for (const Number value : whole_numbers()) {
            benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%.16g", value));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(whole_numbers().size()));
}
BENCHMARK(snprintf_whole_numbers);

void format_number(benchmark::State& state, Number value) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(console::format_number(value));
    }
    state.SetLabel(console::format_number(value).value_or("(none)"));
}

void snprintf_number(benchmark::State& state, Number value) {
    char text[40];
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%.16g", value));
    }
    state.SetLabel(text);
}

// Representative singles the game prints: the secret, a fraction, a negative
// number and the exponent forms at both ends of the range.
struct NumberCase {
    const char* name;
    Number value;
};
constexpr NumberCase number_cases[] = {
    {"secret_918", 918.0f},
    {"fraction_0.1f", 0.1f},
    {"negative_12.5", -12.5f},
    {"large_1e20f", 1e20f},
    {"largest_single", 3.4028235e38f},
    {"small_1.5e-30f", 1.5e-30f},
    {"smallest_subnormal", 1.4e-45f},
};

void parse_number(benchmark::State& state, std::string_view typed) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(console::parse_number(typed));
    }
}

void strtold_number(benchmark::State& state, const char* typed) {
    char* end = nullptr;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::strtold(typed, &end));
    }
}

// Typed texts: whole numbers, trailing letters, a fraction, a number too
// large for a single and the based form, which strtold reads as no number.
constexpr const char* typed_cases[] = {"500", "918abc", "-12.5", "0.1", "1e39", "&HFFFF"};

// 24 rows of 80 letters, after a home, so each pass overwrites the window;
// the last cell ends with the one scroll that writing it causes.
std::string full_screen_text() {
    std::string text(1, home);
    for (int row = 0; row < Screen::window_rows; ++row) {
        for (int column = 0; column < width; ++column) {
            text.push_back(static_cast<char>('A' + (row + column) % 26));
        }
    }
    return text;
}

void screen_write_full_screen(benchmark::State& state) {
    Screen screen(width);
    const std::string text = full_screen_text();
    for (auto _ : state) {
        screen.write_text(text);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(screen_write_full_screen);

// Guess lines that differ from each other, so every row changes when the
// window scrolls and only a hardware scroll keeps the frame small.
const std::vector<std::string>& guess_lines() {
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> texts;
        for (int guess = 1; guess <= 1000; ++guess) {
            texts.push_back("Tvuj odhad = ? " + std::to_string(guess) + "\r");
        }
        return texts;
    }();
    return lines;
}

// The window full of guess lines with the cursor on the bottom row, as late
// in a long game.
void fill_with_lines(Screen& screen) {
    for (int row = 0; row < Screen::window_rows; ++row) {
        screen.write_text(guess_lines()[static_cast<std::size_t>(row)]);
    }
}

void screen_scroll_one_line(benchmark::State& state) {
    Screen screen(width);
    fill_with_lines(screen);
    std::size_t next = 0;
    for (auto _ : state) {
        screen.write_text(guess_lines()[next]);
        next = (next + 1) % guess_lines().size();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(screen_scroll_one_line);

void set_frame_counter(benchmark::State& state, std::size_t bytes) {
    state.counters["frame_bytes"] = static_cast<double>(bytes);
}

// Forgets the terminal each time, so every frame repaints the whole screen.
void render_full_repaint(benchmark::State& state) {
    Screen screen(width);
    screen.write_text(full_screen_text());
    platform::Renderer renderer(width);
    std::string out;
    for (auto _ : state) {
        out.clear();
        renderer.invalidate();
        renderer.render(screen, terminal, out);
        benchmark::DoNotOptimize(out.data());
    }
    set_frame_counter(state, out.size());
}
BENCHMARK(render_full_repaint);

// Two screens that differ in every cell, shown in turn.
void render_full_change(benchmark::State& state) {
    Screen first(width);
    Screen second(width);
    std::string text = full_screen_text();
    first.write_text(text);
    for (char& letter : text) {
        letter = letter == home ? home : static_cast<char>(letter + 1 <= 'Z' ? letter + 1 : 'A');
    }
    second.write_text(text);
    platform::Renderer renderer(width);
    std::string out;
    renderer.render(first, terminal, out);
    bool showing_first = true;
    for (auto _ : state) {
        out.clear();
        renderer.render(showing_first ? second : first, terminal, out);
        showing_first = !showing_first;
        benchmark::DoNotOptimize(out.data());
    }
    set_frame_counter(state, out.size());
}
BENCHMARK(render_full_change);

// The screen scrolls by one line and the renderer shows it; compare with
// screen_scroll_one_line for the renderer's share.
void render_scroll_one_line(benchmark::State& state) {
    Screen screen(width);
    fill_with_lines(screen);
    platform::Renderer renderer(width);
    std::string out;
    renderer.render(screen, terminal, out);
    std::size_t next = 0;
    for (auto _ : state) {
        screen.write_text(guess_lines()[next]);
        next = (next + 1) % guess_lines().size();
        out.clear();
        renderer.render(screen, terminal, out);
        benchmark::DoNotOptimize(out.data());
    }
    set_frame_counter(state, out.size());
}
BENCHMARK(render_scroll_one_line);

// One typed character shown at the cursor, as the line editor echoes it; the
// row is cleared out of the timing before it fills up.
void render_echo(benchmark::State& state) {
    Screen screen(width);
    screen.set_cursor_visibility(console::CursorVisibility::shown);
    platform::Renderer renderer(width);
    std::string out;
    renderer.render(screen, terminal, out);
    std::size_t echo_bytes = 0;
    for (auto _ : state) {
        screen.write_char('5');
        out.clear();
        renderer.render(screen, terminal, out);
        echo_bytes = out.size();
        if (screen.cursor().column == width - 10) {
            state.PauseTiming();
            screen.clear_screen();
            renderer.render(screen, terminal, out);
            state.ResumeTiming();
        }
    }
    set_frame_counter(state, echo_bytes);
}
BENCHMARK(render_echo);

void register_case_tables() {
    for (const NumberCase& number : number_cases) {
        const std::string name = number.name;
        benchmark::RegisterBenchmark(("format_number/" + name).c_str(), format_number,
                                     number.value);
        benchmark::RegisterBenchmark(("snprintf_number/" + name).c_str(), snprintf_number,
                                     number.value);
    }
    for (const char* typed : typed_cases) {
        const std::string name = typed;
        benchmark::RegisterBenchmark(("parse_number/" + name).c_str(), parse_number,
                                     std::string_view(typed));
        benchmark::RegisterBenchmark(("strtold/" + name).c_str(), strtold_number, typed);
    }
}

}  // namespace

int main(int argc, char** argv) {
    register_case_tables();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
