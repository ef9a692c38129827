// A terminal shows each byte outside printable ASCII as a stand-in, which the
// emulator reads back as '?'.
#include "e2e/harness/screen_comparison.h"

#include <algorithm>

namespace e2e {

ExpectedScreen model_screen(const console::Screen& model, int window_rows) {
    std::vector<std::string> rows;
    for (int row = 1; row <= std::min(window_rows, console::Screen::rows); ++row) {
        std::string text = model.row_text(row);
        for (char& byte : text) {
            const auto code = static_cast<unsigned char>(byte);
            if (code < 32 || code > 126) {
                byte = '?';
            }
        }
        rows.push_back(std::move(text));
    }
    const console::Position at = model.cursor();
    const bool shown = model.cursor_visibility() == console::CursorVisibility::shown;
    return ExpectedScreen(std::move(rows), {at.row, at.column},
                          shown ? CursorLook::shown : CursorLook::hidden);
}

}  // namespace e2e
