// SpokenLines: rows above the cursor are complete lines; the cursor's own row
// up to the cursor is the prompt, or the prompt and what is typed behind it.
#include "web/spoken_lines.h"

#include <algorithm>
#include <cstddef>

namespace web {

namespace {

std::string_view without_trailing_blanks(std::string_view text) {
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

}  // namespace

// Rows 1 to 24 scroll; the told texts move up with them.
void SpokenLines::scroll(std::uint64_t scrolls) {
    constexpr int window = console::Screen::rows - 1;
    const std::uint64_t moved = std::min<std::uint64_t>(scrolls - m_scrolls, window);
    m_scrolls = scrolls;
    const auto shift = static_cast<int>(moved);
    if (shift == 0) {
        return;
    }
    std::rotate(m_told.begin(), m_told.begin() + shift, m_told.begin() + window);
    std::fill(m_told.begin() + (window - shift), m_told.begin() + window, std::string{});
    m_prompt_row = m_prompt_row > shift ? m_prompt_row - shift : 0;
}

const std::vector<std::string>& SpokenLines::update(const std::vector<std::string>& rows,
                                                    console::Position cursor,
                                                    std::uint64_t scrolls) {
    m_to_tell.clear();
    scroll(scrolls);
    for (int row = 1; row < cursor.row; ++row) {
        const auto index = static_cast<std::size_t>(row - 1);
        const std::string_view line = without_trailing_blanks(rows[index]);
        if (line != m_told[index]) {
            m_told[index] = line;
            if (!line.empty()) {
                m_to_tell.emplace_back(line);
            }
        }
    }
    const std::string_view row = rows[static_cast<std::size_t>(cursor.row - 1)];
    const std::string_view prompt =
        without_trailing_blanks(row.substr(0, static_cast<std::size_t>(cursor.column - 1)));
    if (m_prompt_row == cursor.row && prompt.starts_with(m_prompt)) {
        return m_to_tell;
    }
    m_prompt_row = cursor.row;
    m_prompt = prompt;
    if (!prompt.empty()) {
        m_to_tell.emplace_back(prompt);
    }
    return m_to_tell;
}

}  // namespace web
