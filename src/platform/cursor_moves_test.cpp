/*
 * Checks the exact bytes append_cursor_move() chooses for moves in each direction, with the
 * starting place or the row's cells known or unknown, and around the border between rows 24 and
 * 25.
 */
#include "platform/cursor_moves.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

using console::Position;

TEST(CursorMovesTest, TakesTheShortestWayAndStaysInsideTheWindow) {
    struct Case {
        const char* why;
        std::optional<Position> from;
        Position to;
        std::string_view row;
        std::string_view expected;
    };
    // Ten known cells: a move to column 12 would have to rewrite column 11 too, so that case
    // expects the sequence. The cases hold views of this string, which must outlive them.
    const std::string row = "abcdefghij";
    // On a tie the candidate built first stays: four cells right cost four bytes either way, so
    // the sequence wins. Between rows 24 and 25 the absolute move is expected although a line feed
    // would be shorter.
    const Case cases[] = {
        {"unknown place: absolute", std::nullopt, {5, 10}, row, "\x1b[5;10H"},
        {"unknown place, home", std::nullopt, {1, 1}, row, "\x1b[H"},
        {"already there", Position{3, 10}, {3, 10}, row, ""},
        {"start of the row", Position{3, 10}, {3, 1}, row, "\r"},
        {"two left", Position{3, 10}, {3, 8}, row, "\b\b"},
        {"far left, row unknown", Position{3, 10}, {3, 2}, "", "\x1b[8D"},
        {"far left, rewriting after CR", Position{3, 10}, {3, 2}, row, "\ra"},
        {"right by rewriting", Position{3, 4}, {3, 7}, row, "def"},
        {"right, row unknown", Position{3, 4}, {3, 7}, "", "\x1b[3C"},
        {"four right: the sequence is as short", Position{3, 4}, {3, 8}, row, "\x1b[4C"},
        {"right beyond the cells known", Position{3, 9}, {3, 12}, row, "\x1b[3C"},
        {"one down keeps the column", Position{3, 1}, {4, 1}, row, "\n"},
        {"next row start", Position{3, 5}, {4, 1}, row, "\r\n"},
        {"a few down", Position{3, 5}, {6, 5}, row, "\n\n\n"},
        {"far down", Position{3, 5}, {10, 5}, row, "\x1b[7B"},
        {"up", Position{10, 5}, {9, 5}, row, "\x1b[A"},
        {"far up", Position{10, 5}, {3, 5}, row, "\x1b[7A"},
        {"left from beyond W", Position{3, 81}, {3, 80}, "", "\b"},
        {"never a line feed into row 25", Position{24, 1}, {25, 1}, row, "\x1b[25H"},
        {"out of row 25 absolutely", Position{25, 1}, {24, 1}, row, "\x1b[24H"},
        {"along row 25", Position{25, 3}, {25, 1}, row, "\r"},
    };
    for (const Case& c : cases) {
        // Text already in the buffer shows that the move is appended and replaces nothing.
        std::string out = "before";
        append_cursor_move(out, c.from, c.to, c.row);
        EXPECT_EQ(out, "before" + std::string(c.expected)) << c.why;
    }
}

}  // namespace
}  // namespace platform
