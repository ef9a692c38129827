// SpokenLines: what the page's live region is told at each present: every
// line of output completed since the last one, and the prompt the line editor
// waits behind. Typing behind a prompt is not told again; a screen reader
// echoes typed keys itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"

namespace web {

class SpokenLines {
  public:
    // The lines to tell now, oldest first. `rows` are the screen's rows as
    // shown, row 1 first; `scrolls` is the screen's scroll count, so that rows
    // moved up are not told again.
    const std::vector<std::string>& update(const std::vector<std::string>& rows,
                                           console::Position cursor, std::uint64_t scrolls);

  private:
    void scroll(std::uint64_t scrolls);

    // The text last told of each row, without its trailing blanks.
    std::vector<std::string> m_told = std::vector<std::string>(console::Screen::rows);
    std::uint64_t m_scrolls = 0;
    // The row of the prompt last told (0 for none) and its text.
    int m_prompt_row = 0;
    std::string m_prompt;
    std::vector<std::string> m_to_tell;
};

}  // namespace web
