// Reading the screen model in tests: a row without the blanks at its end.
#pragma once

#include <string>

#include "console/screen.h"
#include "games/reader/without_trailing_blanks.h"

namespace console {

inline std::string trimmed_row(const Screen& screen, int row) {
    return games::without_trailing_blanks(screen.row_text(row));
}

}  // namespace console
