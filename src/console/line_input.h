// LineInput: the input statement and its line editor; the typed line is
// handed out field by field.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/key_queue.h"
#include "console/number.h"
#include "console/run_control.h"
#include "console/screen.h"
#include "console/text.h"

namespace console {

enum class QuestionMark { off, on };
enum class LineEnd { off, on };

struct StatementOptions {
    QuestionMark question_mark = QuestionMark::on;
    LineEnd line_end = LineEnd::on;
};

class LineInput {
  public:
    static constexpr std::size_t max_line_length = 255;

    LineInput(Screen& screen, KeyQueue& keys, RunControl& run);

    // The line editor: the line buffer then holds the typed line, and the line
    // cursor stands at its start.
    void read_line();
    // Prompt, "? ", the edited line and the line end, as the options say.
    void begin_statement(std::string_view prompt, StatementOptions options = {});
    Extended next_number();
    Text next_text();

    std::string_view line() const { return {m_line.data(), m_length}; }

  private:
    void append(std::uint8_t character);
    void erase_last();
    void skip_blanks();
    bool at(char character) const;

    Screen& m_screen;
    KeyQueue& m_keys;
    RunControl& m_run;
    std::array<char, max_line_length> m_line{};
    std::size_t m_length = 0;
    std::size_t m_read = 0;  // the line cursor
};

}  // namespace console
