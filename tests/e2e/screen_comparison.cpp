// The rows of the model that the window has room for are compared; row 25
// only in a window of 25 rows or more.
#include "e2e/screen_comparison.h"

#include <algorithm>

namespace e2e {

// Brings a model and a terminal into the same textual form and reports where they differ; a
// separate scan looks through raw output bytes for what must not be sent. Both reports grow
// finding by finding instead of stopping at the first, so one failure message names them all. Rows
// are counted from 1.
std::string shown_row(const console::Screen& screen, int row) {
    std::string text = screen.row_text(row);
    for (char& byte : text) {
        const auto code = static_cast<unsigned char>(byte);
        if (code < 32 || code > 126) {
            byte = '?';
        }
    }
    return text;
}

std::string screen_difference(const console::Screen& model, const TerminalEmulator& terminal,
                              CursorCheck cursor) {
    std::string out;
    const int rows = std::min(terminal.rows(), console::Screen::rows);
    for (int row = 1; row <= terminal.rows(); ++row) {
        std::string expected = row <= rows ? shown_row(model, row) : std::string();
        // Pads a narrow model and cuts a wide one: at width 40 in a 60-column window, columns 41
        // to 60 must be blank. Rows below the model become all blanks.
        expected.resize(static_cast<std::size_t>(terminal.columns()), ' ');
        const std::string actual = terminal.row_text(row);
        if (actual != expected) {
            out += "row " + std::to_string(row) + ": expected |" + expected + "|\n" +
                   "        found    |" + actual + "|\n";
        }
    }
    const console::Position at = model.cursor();
    if (terminal.cursor() != CursorPosition{at.row, at.column}) {
        out += "cursor: expected " + std::to_string(at.row) + "," + std::to_string(at.column) +
               ", found " + std::to_string(terminal.cursor().row) + "," +
               std::to_string(terminal.cursor().column) + "\n";
    }
    const bool shown = model.cursor_visibility() == console::CursorVisibility::shown;
    if (cursor == CursorCheck::position_and_visibility && terminal.cursor_visible() != shown) {
        out += std::string("cursor visibility: expected ") + (shown ? "shown" : "hidden") + "\n";
    }
    return out;
}

std::string output_violations(std::string_view bytes) {
    static constexpr std::string_view allowed_controls = "\x1b\r\n\b\a";
    // The private modes stand without their final letter, so switching on and off both match. A
    // sequence is named once, however often it occurs.
    static constexpr std::string_view left_out[] = {
        "\x1b[3J", "\x1b[?1049", "\x1b[?1047", "\x1b[?47", "\x1b[?2004", "\x1b[>", "\x1b[=",
    };
    std::string out;
    for (std::size_t index = 0; index < bytes.size(); ++index) {
        // Where char is signed, a byte such as 0xC3 would be negative and pass for a control byte.
        const auto code = static_cast<unsigned char>(bytes[index]);
        const bool control = code < 32 || code == 127;
        if ((control && allowed_controls.find(bytes[index]) == std::string_view::npos) ||
            code > 127) {
            out += "byte " + std::to_string(code) + " at " + std::to_string(index) + "\n";
        }
        // The size is tested first, so an ESC as the last byte is reported without reading past
        // the end.
        if (code == 0x1b && (index + 1 == bytes.size() || bytes[index + 1] != '[')) {
            out += "ESC without [ at " + std::to_string(index) + "\n";
        }
    }
    for (const std::string_view sequence : left_out) {
        if (bytes.find(sequence) != std::string_view::npos) {
            out += "sequence ESC" + std::string(sequence.substr(1)) + "\n";
        }
    }
    return out;
}

}  // namespace e2e
