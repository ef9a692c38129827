// The check behind every terminal given back must itself catch what it is
// for: a table of outputs, clean ones made of the game's own sequences, and
// foreign ones that typed bytes could have smuggled through or that the game
// must never write (the bell, the alternate screen, terminal protocols).
#include "e2e/harness/foreign_output.h"

#include <gtest/gtest.h>

#include <string>

#include "e2e/harness/row_name.h"
#include "platform/control_sequences.h"

namespace e2e {
namespace {

using e2e::PrintTo;

using platform::Ecma48;

struct OutputCase {
    const char* name;
    std::string bytes;
    bool clean;
};

const OutputCase output_cases[] = {
    {"screen_text_and_line_ends", "Tvuj odhad = ? 500\r\n*\n\b\b", true},
    {"every_fixed_sequence",
     std::string(Ecma48::reset_attributes) + std::string(Ecma48::hide_cursor) +
         std::string(Ecma48::show_cursor) + std::string(Ecma48::autowrap_off) +
         std::string(Ecma48::autowrap_on) + std::string(Ecma48::erase_display) +
         std::string(Ecma48::erase_line_tail) + std::string(Ecma48::window_scroll_region) +
         std::string(Ecma48::reset_scroll_region),
     true},
    {"cursor_moves_inside_the_screen",
     "\x1b[H\x1b[5H\x1b[1;80H\x1b[25;1H\x1b[23A\x1b[B\x1b[79C\x1b[3D", true},
    {"row_below_the_screen", "\x1b[26;1H", false},
    {"column_beyond_the_screen", "\x1b[1;81H", false},
    {"row_zero", "\x1b[0;5H", false},
    {"move_down_out_of_the_window", "\x1b[24B", false},
    {"three_cursor_parameters", "\x1b[1;2;3H", false},
    {"bell", "\a", false},
    {"status_report_request", "\x1b[6n", false},
    {"alternate_screen", "\x1b[?1049h", false},
    {"old_alternate_screen", "\x1b[?47h", false},
    {"bracketed_paste", "\x1b[?2004h", false},
    {"keyboard_protocol", "\x1b[>1u", false},
    {"erase_scrollback", "\x1b[3J", false},
    {"colour", "\x1b[31m", false},
    {"intermediate_byte", "\x1b[2 q", false},
    {"window_title", "\x1b]0;title\x07", false},
    {"device_control_string", "\x1bP+q544e\x1b\\", false},
    {"c1_control_sequence_introducer",
     "\x9b"
     "31m",
     false},
    {"utf8", "\xc5\xbe", false},
    {"escape_cut_short", "text\x1b[12", false},
    {"control_byte", "\x01", false},
    {"delete", "\x7f", false},
};

class ProgramOutputTest : public ::testing::TestWithParam<OutputCase> {};

TEST_P(ProgramOutputTest, ForeignBytesAndSequencesAreFound) {
    const OutputCase& row = GetParam();
    const std::string findings = foreign_output(row.bytes);
    EXPECT_EQ(findings.empty(), row.clean) << findings;
}

INSTANTIATE_TEST_SUITE_P(Outputs, ProgramOutputTest, ::testing::ValuesIn(output_cases), RowName());

}  // namespace
}  // namespace e2e
