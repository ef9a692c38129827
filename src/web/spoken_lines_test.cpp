// What the live region is told at each present: completed lines once, the
// prompt once however much is typed behind it, and nothing again after a
// scroll moved the told lines up.
#include "web/spoken_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace web {
namespace {

struct Present {
    std::vector<std::string> rows;  // from row 1; the rest blank
    console::Position cursor;
    std::uint64_t scrolls = 0;
    std::vector<std::string> told;
};

void expect_told(const std::vector<Present>& presents) {
    SpokenLines spoken;
    int step = 0;
    for (const Present& present : presents) {
        std::vector<std::string> rows = present.rows;
        rows.resize(console::Screen::rows);
        EXPECT_EQ(spoken.update(rows, present.cursor, present.scrolls), present.told)
            << "present " << step;
        ++step;
    }
}

TEST(SpokenLines, TellsEachCompletedLineAndThePromptOnce) {
    expect_told({
        {{"Title   ", "", "Question?", "? "}, {4, 3}, 0, {"Title", "Question?", "?"}},
        {{"Title", "", "Question?", "? 5"}, {4, 4}, 0, {}},
        {{"Title", "", "Question?", "? 56"}, {4, 5}, 0, {}},
        {{"Title", "", "Question?", "? 56", "", "Seed? "}, {6, 7}, 0, {"? 56", "Seed?"}},
    });
}

TEST(SpokenLines, AScrollMovesTheToldLinesUp) {
    std::vector<std::string> full(24, "line");
    full[22] = "last";
    full[23] = "? ";
    std::vector<std::string> scrolled(full.begin() + 1, full.end());
    scrolled.back() = "? 1";
    scrolled.push_back("next");
    std::vector<std::string> told_first(23, "line");
    told_first[22] = "last";
    told_first.push_back("?");
    expect_told({
        {full, {24, 3}, 0, told_first},
        // The answer's line end scrolled once; only the answered line is new,
        // and "next" is the new prompt.
        {scrolled, {24, 5}, 1, {"? 1", "next"}},
    });
}

TEST(SpokenLines, AClearedScreenTellsItsNewLines) {
    expect_told({
        {{"Old", "? "}, {2, 3}, 0, {"Old", "?"}},
        {{"New", "Prompt "}, {2, 8}, 0, {"New", "Prompt"}},
        {{}, {1, 1}, 0, {}},
    });
}

}  // namespace
}  // namespace web
