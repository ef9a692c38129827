// Reading the screen model in tests: a row without the blanks at its end.
#pragma once

#include <string>

#include "console/screen.h"

namespace console {

inline std::string trimmed_row(const Screen& screen, int row) {
    std::string text = screen.row_text(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

}  // namespace console
