// TerminalEmulator: libvterm's screen layer, with callbacks for the few
// properties that tests look at, and fallbacks that count what it ignored.
#include "e2e/harness/terminal_emulator.h"

#include <vterm.h>

#include <utility>

namespace e2e {

namespace {

// Runs inside vterm_input_write() whenever libvterm changes a terminal property; `user` is the
// emulator's m_events. Cursor visibility follows the latest change, but the alternate screen only
// latches on: switching back leaves the flag set, so it still tells of the switch after the
// program has ended.
int on_property(VTermProp property, VTermValue* value, void* user) {
    auto& events = *static_cast<EmulatorEvents*>(user);
    if (property == VTERM_PROP_CURSORVISIBLE) {
        events.cursor_visible = value->boolean != 0;
    } else if (property == VTERM_PROP_ALTSCREEN && value->boolean != 0) {
        events.alternate_screen_used = true;
    }
    return 1;
}

int on_bell(void* user) {
    ++static_cast<EmulatorEvents*>(user)->bells;
    return 1;
}

// libvterm's answers to queries, such as a cursor position report, pile up here until
// take_replies() collects them.
void on_output(const char* bytes, std::size_t length, void* user) {
    static_cast<EmulatorEvents*>(user)->replies.append(bytes, length);
}

// The shared end of the fallbacks below, whatever kind of sequence arrived. Returning 1 tells
// libvterm that it was handled.
int count_unknown(void* user) {
    ++static_cast<EmulatorEvents*>(user)->unknown_sequences;
    return 1;
}

int on_unknown_control(unsigned char /*control*/, void* user) {
    return count_unknown(user);
}

int on_unknown_control_sequence(const char* /*leader*/, const long /*arguments*/[], int /*count*/,
                                const char* /*intermediates*/, char /*command*/, void* user) {
    return count_unknown(user);
}

int on_unknown_string(const char* /*command*/, std::size_t /*length*/, void* user) {
    return count_unknown(user);
}

// libvterm keeps the pointer to this table, not a copy, so the table must outlive every emulator;
// hence a namespace-scope constant.
const VTermParserCallbacks unknown_callbacks = [] {
    VTermParserCallbacks callbacks{};
    callbacks.control = on_unknown_control;
    callbacks.csi = on_unknown_control_sequence;
    callbacks.osc = on_unknown_string;
    callbacks.dcs = on_unknown_string;
    return callbacks;
}();

const VTermScreenCallbacks screen_callbacks = [] {
    VTermScreenCallbacks callbacks{};
    callbacks.settermprop = on_property;
    callbacks.bell = on_bell;
    return callbacks;
}();

}  // namespace

// m_screen is obtained from m_vterm, so m_vterm must stay declared before it. libvterm holds the
// address of m_events from here on, so the object must stay where it is.
TerminalEmulator::TerminalEmulator(int rows, int columns)
    : m_vterm(vterm_new(rows, columns)),
      m_screen(vterm_obtain_screen(m_vterm)),
      m_rows(rows),
      m_columns(columns) {
    vterm_set_utf8(m_vterm, 1);
    vterm_output_set_callback(m_vterm, on_output, &m_events);
    vterm_screen_set_callbacks(m_screen, &screen_callbacks, &m_events);
    vterm_screen_set_unrecognised_fallbacks(m_screen, &unknown_callbacks, &m_events);
    // Last, because the reset already reports properties such as the visible cursor through the
    // callbacks.
    vterm_screen_reset(m_screen, 1);
}

TerminalEmulator::~TerminalEmulator() {
    vterm_free(m_vterm);
}

void TerminalEmulator::feed(std::string_view bytes) {
    vterm_input_write(m_vterm, bytes.data(), bytes.size());
    vterm_screen_flush_damage(m_screen);
}

void TerminalEmulator::resize(int rows, int columns) {
    m_rows = rows;
    m_columns = columns;
    vterm_set_size(m_vterm, rows, columns);
}

std::string TerminalEmulator::row_text(int row) const {
    std::string text;
    for (int column = 0; column < m_columns; ++column) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(m_screen, VTermPos{row - 1, column}, &cell);
        const uint32_t character = cell.chars[0];
        if (character == 0) {
            text.push_back(' ');
        } else {
            text.push_back(character < 128 ? static_cast<char>(character) : '?');
        }
    }
    return text;
}

// Looks at one row at a time, so a text that wraps onto the next row is not found.
bool TerminalEmulator::shows_text(std::string_view text) const {
    for (int row = 1; row <= m_rows; ++row) {
        if (row_text(row).find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string TerminalEmulator::dump() const {
    std::string text;
    for (int row = 1; row <= m_rows; ++row) {
        text += '|' + row_text(row) + "|\n";
    }
    const CursorPosition at = cursor();
    text += "cursor " + std::to_string(at.row) + "," + std::to_string(at.column) +
            (cursor_visible() ? " shown" : " hidden") + "\n";
    return text;
}

CursorPosition TerminalEmulator::cursor() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(m_vterm), &position);
    return {position.row + 1, position.col + 1};
}

// For a text of 2 characters the cursor must be in column 3, with only blanks from there to the
// row's end. A text as wide as the window never matches, since the cursor cannot stand past the
// last column.
bool TerminalEmulator::cursor_waits_after(std::string_view text) const {
    const CursorPosition at = cursor();
    if (!cursor_visible() || at.column != std::ssize(text) + 1) {
        return false;
    }
    const std::string row = row_text(at.row);
    return row.starts_with(text) && row.find_first_not_of(' ', text.size()) == std::string::npos;
}

// Empties the store, so that each reply is sent to the program once.
std::string TerminalEmulator::take_replies() {
    return std::exchange(m_events.replies, {});
}

// Blanks row 2, then writes X in the last column of row 1 and Y after it: with autowrap Y lands at
// the start of row 2, without it Y stays in row 1. Overwrites what the screen showed and moves the
// cursor; needs at least two rows.
bool TerminalEmulator::probe_autowrap() {
    feed("\x1b[2;1H\x1b[2K\x1b[1;" + std::to_string(m_columns) + "HXY");
    return row_text(2)[0] == 'Y';
}

}  // namespace e2e
