// ExpectedScreen: the output window is rows 1 to 24; a failure names each row
// that differs and the cursor.
#include "e2e/harness/expected_screen.h"

#include <algorithm>

namespace e2e {

namespace {

constexpr int window_rows = 24;

// Cuts at each line break, so "a\nb" gives two rows and an empty block one empty row. A break at
// the end adds an empty row, which compares as blank.
std::vector<std::string> split_rows(std::string_view block) {
    if (block.starts_with('\n')) {
        block.remove_prefix(1);
    }
    std::vector<std::string> rows;
    for (;;) {
        const auto end = block.find('\n');
        rows.emplace_back(block.substr(0, end));
        if (end == std::string_view::npos) {
            return rows;
        }
        block.remove_prefix(end + 1);
    }
}

std::string describe(CursorPosition at) {
    return std::to_string(at.row) + "," + std::to_string(at.column);
}

}  // namespace

ExpectedScreen::ExpectedScreen(std::string_view block, CursorPosition cursor, CursorLook look)
    : ExpectedScreen(split_rows(block), cursor, look) {}

ExpectedScreen::ExpectedScreen(std::vector<std::string> rows, CursorPosition cursor,
                               CursorLook look)
    : m_rows(std::move(rows)), m_cursor(cursor), m_look(look) {}

ExpectedScreen ExpectedScreen::shown_on(const TerminalEmulator& terminal) {
    std::vector<std::string> rows;
    for (int row = 1; row <= terminal.rows(); ++row) {
        rows.push_back(terminal.row_text(row));
    }
    return ExpectedScreen(std::move(rows), terminal.cursor(),
                          terminal.cursor_visible() ? CursorLook::shown : CursorLook::hidden);
}

// With the cursor at row 3, column 5, rows 1 and 2 stay whole and row 3 keeps its first 4
// characters. Rows and columns count from 1; row 0 would leave no last row to cut.
ExpectedScreen ExpectedScreen::up_to(CursorPosition cursor) const {
    std::vector<std::string> rows(
        m_rows.begin(), m_rows.begin() + std::min<std::ptrdiff_t>(cursor.row, std::ssize(m_rows)));
    // Adds empty rows when the cursor stands below the last row held.
    rows.resize(static_cast<std::size_t>(cursor.row));
    std::string& last = rows.back();
    last.resize(std::min(last.size(), static_cast<std::size_t>(cursor.column - 1)));
    return ExpectedScreen(std::move(rows), cursor, m_look);
}

ExpectedScreen ExpectedScreen::scrolled(CursorPosition cursor) const {
    std::vector<std::string> rows = m_rows;
    // At least 24 rows are needed: after the erase 23 remain, and the insert position, index 23,
    // is then just the end.
    rows.resize(std::max<std::size_t>(rows.size(), window_rows));
    rows.erase(rows.begin());
    // The blank row becomes row 24 and pushes what follows back by one, so a row 25 that the erase
    // had moved up is row 25 again.
    rows.insert(rows.begin() + (window_rows - 1), std::string());
    return ExpectedScreen(std::move(rows), cursor, m_look);
}

ExpectedScreen ExpectedScreen::with_look(CursorLook look) const {
    return ExpectedScreen(m_rows, m_cursor, look);
}

std::string ExpectedScreen::difference(const TerminalEmulator& terminal) const {
    std::string out;
    // Reported here because the loop below stops at the terminal's last row and would pass over
    // the surplus.
    if (std::ssize(m_rows) > terminal.rows()) {
        out += "the expected screen has more rows than the terminal\n";
    }
    for (int row = 1; row <= terminal.rows(); ++row) {
        const auto index = static_cast<std::size_t>(row - 1);
        std::string expected = index < m_rows.size() ? m_rows[index] : std::string();
        // Only pads, never cuts: with 80 columns a row of 78 characters gains 2 blanks, while one
        // of 81 stays as it is and cannot match.
        if (std::ssize(expected) < terminal.columns()) {
            expected.resize(static_cast<std::size_t>(terminal.columns()), ' ');
        }
        const std::string shown = terminal.row_text(row);
        if (shown != expected) {
            out += "row " + std::to_string(row) + ": expected |" + expected + "|\n" +
                   "        shown    |" + shown + "|\n";
        }
    }
    if (terminal.cursor() != m_cursor) {
        out += "cursor: expected " + describe(m_cursor) + ", shown " + describe(terminal.cursor()) +
               "\n";
    }
    const bool visible = terminal.cursor_visible();
    // CursorLook::either meets neither condition, so it accepts both states.
    if ((m_look == CursorLook::shown && !visible) || (m_look == CursorLook::hidden && visible)) {
        out += std::string("cursor ") + (visible ? "shown" : "hidden") + ", expected " +
               (visible ? "hidden" : "shown") + "\n";
    }
    return out;
}

ExpectedScreen expected_screen(std::string_view name, CursorPosition cursor) {
    return ExpectedScreen(games::ExpectedGames::shared().rows(name), cursor);
}

ExpectedScreen expected_screen_of(const games::Step& step) {
    // A step of kind `at` is compared with the screen cut off at its cursor, so what the named
    // screen holds beyond that point is expected blank. Other kinds expect the whole screen.
    const ExpectedScreen whole = expected_screen(step.screen, step.cursor);
    return step.kind == games::StepKind::at ? whole.up_to(step.cursor) : whole;
}

}  // namespace e2e
