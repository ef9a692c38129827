// A row as the expected games hold it and as every test compares it: without
// the blanks at its end, which no screen shows. The one home of that trim.
#pragma once

#include <string>
#include <string_view>

namespace games {

inline std::string without_trailing_blanks(std::string_view row) {
    const std::size_t end = row.find_last_not_of(' ');
    return std::string(row.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

}  // namespace games
