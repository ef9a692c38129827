// A mebibyte pasted at a prompt: the line editor keeps its first 255
// characters, drops the rest without growing, one erase then makes room for
// exactly one character, and Enter still ends the line.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "e2e/harness/game_session.h"
#include "e2e/harness/process_sample.h"
#include "e2e/harness/row_name.h"

namespace e2e {
namespace {

using e2e::PrintTo;

constexpr std::size_t paste_size = 1 << 20;
constexpr std::size_t line_capacity = 255;
// What the pty takes at a time; the output is read between chunks so that
// the program never waits on a full terminal while the test waits on it.
constexpr std::size_t chunk_size = 4096;
constexpr long allowed_growth_kib = 4096;

// Letters only: a number of 255 digits would be a numeric error, and a
// pattern that does not repeat within the line shows where it was cut.
std::string pasted_text() {
    std::string text;
    text.reserve(paste_size);
    for (std::size_t index = 0; index < paste_size; ++index) {
        text += static_cast<char>('a' + (index * 7 + index / 26) % 26);
    }
    return text;
}

// The screen as one string: the 80-column rows run on as the console wraps.
std::string screen_text(const TerminalEmulator& screen) {
    std::string text;
    for (int row = 1; row <= screen.rows(); ++row) {
        text += screen.row_text(row);
    }
    return text;
}

// Whether the screen shows `line` right after the prompt's text, the cursor
// behind it and nothing after it.
bool shows_line(const TerminalEmulator& screen, Prompt prompt, const std::string& line) {
    const std::string kept = std::string(prompt_text(prompt)) + line;
    const std::string shown = screen_text(screen) + ' ';
    const auto at = shown.find(kept + ' ');
    if (at == std::string::npos) {
        return false;
    }
    const auto end = static_cast<int>(at + kept.size());
    const int columns = screen.columns();
    return screen.cursor() == CursorPosition{end / columns + 1, end % columns + 1};
}

struct PasteCase {
    const char* name;
    Prompt prompt;
    Prompt after_enter;  // a line of letters is 0, or no "ne"
};

const PasteCase paste_cases[] = {
    {"guess", Prompt::guess, Prompt::guess},
    {"replay_after_loss", Prompt::replay_after_loss, Prompt::seed},
};

class PasteTest : public ::testing::TestWithParam<PasteCase> {};

TEST_P(PasteTest, LineKeepsItsFirst255CharactersMemoryStaysAndEnterWorks) {
    const PasteCase& row = GetParam();
    PtySession session(game_options());
    ASSERT_TRUE(reach(session, row.prompt));
    const long peak_before = sample_process(game_process(session)).resident_peak_kb;
    ASSERT_GT(peak_before, 0);

    const std::string paste = pasted_text();
    const auto paste_start = std::chrono::steady_clock::now();
    for (std::size_t at = 0; at < paste.size(); at += chunk_size) {
        session.type(std::string_view(paste).substr(at, chunk_size));
        session.wait_until([] { return true; }, std::chrono::milliseconds(0));
    }
    const std::string kept = paste.substr(0, line_capacity);
    ASSERT_TRUE(session.wait_until([&] { return shows_line(session.screen(), row.prompt, kept); }))
        << "the first 255 characters do not stand after the prompt:\n"
        << session.screen().dump();
    session.type("\x7fXY");
    const std::string edited = kept.substr(0, line_capacity - 1) + "X";
    ASSERT_TRUE(session.wait_until([&] {
        return shows_line(session.screen(), row.prompt, edited);
    })) << "one erase makes room for exactly one character:\n"
        << session.screen().dump();
    ASSERT_TRUE(answer(session, {"", row.after_enter})) << "Enter after the paste";
    const auto paste_time = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - paste_start);

    // Every pasted byte has been taken by now.
    const long peak_after = sample_process(game_process(session)).resident_peak_kb;
    ASSERT_GT(peak_after, 0);
    EXPECT_LT(peak_after - peak_before, allowed_growth_kib);
    std::printf(
        "[ figures  ] paste at %s: taken in %lld ms, peak RSS %ld KiB before, %ld KiB after\n",
        row.name, static_cast<long long>(paste_time.count()), peak_before, peak_after);
    RecordProperty("peak_rss_before_kib", std::to_string(peak_before));
    RecordProperty("peak_rss_after_kib", std::to_string(peak_after));
}

INSTANTIATE_TEST_SUITE_P(OneMebibyte, PasteTest, ::testing::ValuesIn(paste_cases), RowName());

}  // namespace
}  // namespace e2e
