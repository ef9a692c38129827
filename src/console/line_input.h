// LineInput: the line editor's state and its small operations, one per key,
// and the field reads that hand the typed line out field by field.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/key_code.h"
#include "console/screen.h"
#include "console/text.h"
#include "x87/number.h"

namespace console {

class LineInput {
  public:
    static constexpr std::size_t max_line_length = 255;

    // An empty line, the line cursor at its start.
    void start_line();
    // Acts on one key, echoing on `screen`; true when it completed the line.
    bool edit(KeyCode key, Screen& screen);
    // Whether `edit` does anything with `key`: the others leave no trace.
    static bool acts_on(KeyCode key);
    x87::Extended next_number();
    // May throw std::bad_alloc when there is no room for the text.
    Text next_text();

    std::string_view line() const { return {m_line.data(), m_length}; }

  private:
    void append(std::uint8_t character, Screen& screen);
    void erase_last(Screen& screen);
    void skip_blanks();
    bool at(char character) const;

    std::array<char, max_line_length> m_line{};
    std::size_t m_length = 0;
    std::size_t m_read = 0;  // the line cursor
};

}  // namespace console
