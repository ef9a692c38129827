// The rows a terminal shows, for comparing a redraw with what was there
// before a stop or a storm of resizes.
#pragma once

#include <string>
#include <vector>

#include "e2e/terminal_emulator.h"

namespace e2e::faults {

inline std::vector<std::string> screen_rows(const TerminalEmulator& screen) {
    std::vector<std::string> rows;
    for (int row = 1; row <= screen.rows(); ++row) {
        rows.push_back(screen.row_text(row));
    }
    return rows;
}

}  // namespace e2e::faults
