// Fuzzes the line editor and the field reads on the screen model: line after
// line of random keys, each line compared with a plain model of the editing
// keys, then read field by field.
// Input: byte 0 picks the width (bit 0: 40 columns, else 80) and the statement
// form (bits 1-2); byte 1 the kinds of the eight fields read from each line
// (a set bit is a numeric field). The rest are keys: 0xE0 and the byte after it
// are the extended key with that scan code, any other byte the character key
// with that code (13 is Enter).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check_invariant.h"
#include "check_screen.h"
#include "console/console.h"
#include "console/line_input.h"
#include "console/pc_keyboard.h"
#include "console/screen.h"
#include "console/testing_platform.h"

namespace {

using console::KeyCode;
using console::LineInput;
using fuzz::check_invariant;

constexpr std::size_t max_input = 4096;
constexpr std::uint8_t extended_marker = 0xe0;
constexpr int fields_per_line = 8;

// How each line is read: the line editor alone, or the input statement with a
// prompt and its options.
struct StatementForm {
    enum class Kind { editor_only, statement } kind;
    std::string_view prompt;
    console::StatementOptions options;

    // The typed line stands right in front of the cursor until a line end.
    bool shows_line_before_cursor() const {
        return kind == Kind::editor_only || options.line_end == console::LineEnd::off;
    }
};

using console::LineEnd;
using console::QuestionMark;
constexpr std::array<StatementForm, 4> statement_forms{{
    {StatementForm::Kind::editor_only, "", {}},
    {StatementForm::Kind::statement, "", {QuestionMark::on, LineEnd::off}},
    {StatementForm::Kind::statement, "Chces znovu (Ano,Ne)", {QuestionMark::off, LineEnd::off}},
    {StatementForm::Kind::statement, "Tvuj odhad = ", {}},
}};

std::vector<KeyCode> keys_of(const std::uint8_t* data, std::size_t size) {
    std::vector<KeyCode> keys;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == extended_marker && i + 1 < size) {
            keys.push_back(KeyCode::extended(data[++i]));
        } else {
            keys.push_back(KeyCode::of_character(data[i]));
        }
    }
    return keys;
}

// The typing rules on their own: printable characters up to 255, Backspace and
// the left arrow erase one, Escape all, Enter ends; every other key is ignored.
std::vector<std::string> expected_lines(const std::vector<KeyCode>& keys) {
    constexpr KeyCode enter = KeyCode::of_character(13);
    constexpr KeyCode escape = KeyCode::of_character(27);
    constexpr KeyCode backspace = KeyCode::of_character(8);
    constexpr KeyCode left_arrow = console::pc_key::left.with(console::Modifier::none);
    std::vector<std::string> lines;
    std::string line;
    for (const KeyCode key : keys) {
        if (key == enter) {
            lines.push_back(line);
            line.clear();
        } else if (key == escape) {
            line.clear();
        } else if ((key == backspace || key == left_arrow) && !line.empty()) {
            line.pop_back();
        } else if (key.character >= 32 && key.character <= 126 &&
                   line.size() < LineInput::max_line_length) {
            line.push_back(static_cast<char>(key.character));
        }
    }
    return lines;
}

// The `count` cells in front of the cursor, in reading order.
std::string text_before_cursor(const console::Screen& screen, std::size_t count) {
    const console::Position cursor = screen.cursor();
    const int end = (cursor.row - 1) * screen.width() + cursor.column - 1;
    check_invariant(static_cast<std::size_t>(end) >= count, "the typed line is on the screen");
    std::string text;
    for (int cell = end - static_cast<int>(count); cell < end; ++cell) {
        text.push_back(static_cast<char>(
            screen.character(cell / screen.width() + 1, cell % screen.width() + 1)));
    }
    return text;
}

void check_line(std::string_view line, const std::string& expected) {
    check_invariant(line.size() <= LineInput::max_line_length,
                    "a line holds at most 255 characters");
    check_invariant(
        std::all_of(line.begin(), line.end(), [](char c) { return c >= 32 && c <= 126; }),
        "a line holds only characters 32-126");
    check_invariant(line == expected, "the line is what the editing keys made");
}

void read_fields(console::Console& input, const console::Screen& screen, std::uint8_t kinds) {
    const std::string line(input.line());
    const console::Position cursor = screen.cursor();
    for (int field = 0; field < fields_per_line; ++field) {
        if ((kinds >> field) & 1u) {
            check_invariant(std::isfinite(input.next_number()), "a numeric field is finite");
        } else {
            const console::Text text = input.next_text();
            check_invariant(line.find(text) != std::string::npos,
                            "a text field is a part of the line");
        }
    }
    check_invariant(input.line() == line, "reading fields leaves the line as it was");
    check_invariant(screen.cursor() == cursor, "reading fields writes nothing");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t header = 2;
    if (size < header) {
        return 0;
    }
    size = std::min(size, max_input);
    const int width = (data[0] & 1u) != 0 ? 40 : 80;
    const StatementForm& form = statement_forms[(data[0] >> 1) & 3u];
    const std::vector<KeyCode> keys = keys_of(data + header, size - header);
    const std::vector<std::string> expected = expected_lines(keys);

    console::ScriptedPlatform platform;
    for (const KeyCode key : keys) {
        platform.press(key);
    }
    console::Console input(width, platform);
    const console::Screen& screen = input.screen();

    for (const std::string& line : expected) {
        if (form.kind == StatementForm::Kind::editor_only) {
            input.read_line();
        } else {
            input.begin_statement(form.prompt, form.options);
        }
        check_line(input.line(), line);
        check_invariant(
            !form.shows_line_before_cursor() || text_before_cursor(screen, line.size()) == line,
            "the typed line stands in front of the cursor");
        fuzz::check_cursor(screen);
        read_fields(input, screen, data[1]);
    }
    check_invariant(!input.take_pending_error(), "typing records no fault");
    try {
        input.read_line();
        check_invariant(false, "a line without Enter never completes");
    } catch (const console::ScriptExhausted&) {
    }
    fuzz::check_screen(screen);
    return 0;
}
