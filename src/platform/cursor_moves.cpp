// Each way of moving is built as bytes and the shortest wins; the candidates
// are few and short, so building them costs less than reasoning about them.
#include "platform/cursor_moves.h"

#include "platform/control_sequences.h"

namespace platform {

namespace {

void keep_shorter(std::string& best, std::string candidate) {
    if (candidate.size() < best.size()) {
        best = std::move(candidate);
    }
}

std::string step(Direction direction, int count) {
    std::string bytes;
    append_cursor_step(bytes, direction, count);
    return bytes;
}

// Along one row, from column `from` to column `to`.
std::string horizontal(int from, int to, std::string_view row) {
    if (to == from) {
        return {};
    }
    if (to < from) {
        std::string best(static_cast<std::size_t>(from - to), Ecma48::backspace);
        keep_shorter(best, step(Direction::left, from - to));
        return best;
    }
    std::string best = step(Direction::right, to - from);
    if (row.size() >= static_cast<std::size_t>(to - 1)) {
        keep_shorter(best, std::string(row.substr(static_cast<std::size_t>(from - 1),
                                                  static_cast<std::size_t>(to - from))));
    }
    return best;
}

// Between rows of the window, keeping the column.
std::string vertical(int from, int to) {
    if (to == from) {
        return {};
    }
    if (to < from) {
        return step(Direction::up, from - to);
    }
    std::string best(static_cast<std::size_t>(to - from), Ecma48::line_feed);
    keep_shorter(best, step(Direction::down, to - from));
    return best;
}

// Up to this many cells to the right, rewriting them is shorter than any
// move: ESC [ C takes three bytes for one cell, ESC [ n C four for more, and a
// carriage return must then rewrite from the first column.
constexpr int rewrite_always_shorter = 3;

bool relative_allowed(int from_row, int to_row) {
    const int window = console::Screen::window_rows;
    return from_row == to_row || (from_row <= window && to_row <= window);
}

}  // namespace

void append_cursor_move(std::string& out, std::optional<console::Position> from,
                        console::Position to, std::string_view target_row) {
    if (from == to) {
        return;
    }
    // A few cells on along a row that is known, as between the words of a
    // line, by far the most frequent move: the cells themselves win.
    if (from && from->row == to.row && to.column > from->column &&
        to.column - from->column <= rewrite_always_shorter &&
        target_row.size() >= static_cast<std::size_t>(to.column - 1)) {
        out += target_row.substr(static_cast<std::size_t>(from->column - 1),
                                 static_cast<std::size_t>(to.column - from->column));
        return;
    }
    std::string best;
    append_cursor_position(best, to.row, to.column);
    if (from && relative_allowed(from->row, to.row)) {
        const std::string down_or_up = vertical(from->row, to.row);
        keep_shorter(best, down_or_up + horizontal(from->column, to.column, target_row));
        keep_shorter(best,
                     Ecma48::carriage_return + down_or_up + horizontal(1, to.column, target_row));
    }
    out += best;
}

}  // namespace platform
