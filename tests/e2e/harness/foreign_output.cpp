// The output is cut into control sequences and single bytes by the ECMA-48
// byte classes; each sequence must be one of the fixed ones or a cursor move
// whose parameters stay inside the screen.
#include "e2e/harness/foreign_output.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <optional>

#include "console/screen.h"
#include "platform/control_sequences.h"

namespace e2e {

namespace {

using platform::Ecma48;

constexpr std::array<std::string_view, 9> fixed_sequences{
    Ecma48::reset_attributes, Ecma48::hide_cursor,          Ecma48::show_cursor,
    Ecma48::autowrap_off,     Ecma48::autowrap_on,          Ecma48::erase_display,
    Ecma48::erase_line_tail,  Ecma48::window_scroll_region, Ecma48::reset_scroll_region,
};

constexpr std::string_view plain_controls{"\r\n\b"};

// A cursor sequence: at most `most` decimal parameters, each from 1 to its
// bound; the first bound is for the first parameter, and so on.
struct CursorFamily {
    char final_byte;
    std::size_t most;
    std::array<int, 2> bounds;
};

using CursorFamilies = std::array<CursorFamily, 5>;

CursorFamilies cursor_families(int width) {
    const int rows = console::Screen::rows;
    // Relative moves stay inside the output window and within a row.
    const int window = console::Screen::window_rows;
    return {{
        {'H', 2, {rows, width}},
        {static_cast<char>(platform::Direction::up), 1, {window - 1, 0}},
        {static_cast<char>(platform::Direction::down), 1, {window - 1, 0}},
        {static_cast<char>(platform::Direction::right), 1, {width - 1, 0}},
        {static_cast<char>(platform::Direction::left), 1, {width - 1, 0}},
    }};
}

// Up to two parameters: more than any cursor sequence takes.
struct Parameters {
    std::array<int, 2> values{};
    std::size_t count = 0;
};

// The parameters "12;5" as numbers; nothing when a field is empty, not a
// plain decimal number, or one too many.
std::optional<Parameters> decimal_parameters(std::string_view text) {
    Parameters numbers;
    if (text.empty()) {
        return numbers;
    }
    for (;;) {
        const auto end = std::min(text.find(';'), text.size());
        const std::string_view field = text.substr(0, end);
        int value = 0;
        const auto [stop, error] =
            std::from_chars(field.data(), field.data() + field.size(), value);
        if (field.empty() || field.size() > 4 || error != std::errc() ||
            stop != field.data() + field.size() || numbers.count == numbers.values.size()) {
            return std::nullopt;
        }
        numbers.values[numbers.count++] = value;
        if (end == text.size()) {
            return numbers;
        }
        text.remove_prefix(end + 1);
    }
}

bool is_cursor_sequence(std::string_view parameters, char final_byte,
                        const CursorFamilies& families) {
    const auto numbers = decimal_parameters(parameters);
    if (!numbers) {
        return false;
    }
    for (const CursorFamily& family : families) {
        if (family.final_byte != final_byte || numbers->count > family.most) {
            continue;
        }
        bool inside = true;
        for (std::size_t index = 0; index < numbers->count; ++index) {
            inside = inside && numbers->values[index] >= 1 &&
                     numbers->values[index] <= family.bounds[index];
        }
        return inside;
    }
    return false;
}

bool is_own_sequence(std::string_view sequence, const CursorFamilies& families) {
    if (std::find(fixed_sequences.begin(), fixed_sequences.end(), sequence) !=
        fixed_sequences.end()) {
        return true;
    }
    // ESC [ parameters final
    return is_cursor_sequence(sequence.substr(2, sequence.size() - 3), sequence.back(), families);
}

// The length of the control sequence at the start of `bytes` (ESC [ ...
// final), or nothing when it is cut short or malformed.
std::optional<std::size_t> control_sequence_length(std::string_view bytes) {
    if (bytes.size() < 3 || bytes[1] != '[') {
        return std::nullopt;
    }
    for (std::size_t index = 2; index < bytes.size(); ++index) {
        const auto byte = static_cast<unsigned char>(bytes[index]);
        if (byte >= 0x40 && byte <= 0x7e) {
            return index + 1;
        }
        if (byte < 0x20 || byte > 0x3f) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::string printable(std::string_view bytes) {
    std::string text;
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if (code >= 0x20 && code <= 0x7e) {
            text += byte;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", code);
            text += escaped;
        }
    }
    return text;
}

}  // namespace

std::string foreign_output(std::string_view bytes, int width) {
    const CursorFamilies families = cursor_families(width);
    std::string findings;
    std::size_t offset = 0;
    while (offset < bytes.size()) {
        const auto code = static_cast<unsigned char>(bytes[offset]);
        const std::string_view rest = bytes.substr(offset);
        if ((code >= 0x20 && code <= 0x7e) ||
            plain_controls.find(bytes[offset]) != std::string_view::npos) {
            ++offset;
        } else if (const auto length =
                       code == 0x1b ? control_sequence_length(rest) : std::nullopt) {
            const std::string_view sequence = rest.substr(0, *length);
            if (!is_own_sequence(sequence, families)) {
                findings += "sequence ESC" + printable(sequence.substr(1)) + " at " +
                            std::to_string(offset) + "\n";
            }
            offset += *length;
        } else {
            findings += "byte " + std::to_string(code) + " at " + std::to_string(offset) + "\n";
            ++offset;
        }
    }
    return findings;
}

}  // namespace e2e
