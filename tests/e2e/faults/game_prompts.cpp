// The prompts are told apart by the text left of the cursor alone: each of
// them is the whole of its row up to the cursor, and nothing follows it.
#include "e2e/faults/game_prompts.h"

#include <algorithm>
#include <array>
#include <vector>

namespace e2e::faults {

namespace {

// The way from the start of a run; with the seed 42 the secret is 918.
constexpr Reply decline_instructions{"0", Prompt::seed};
constexpr Reply seed_42{"42", Prompt::guess};
constexpr Reply hit{"918", Prompt::replay_after_win};
// Misses that differ, so every attempt changes the screen: a screen that
// scrolls by whole identical attempts would need no output at all.
constexpr std::array<std::string_view, attempts_per_game> misses{
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"};

// Ties a prompt to its screen text and to one reply that leads on from it. The trailing blank in
// shown counts, because waits_at() compares it with everything left of the cursor.
struct PromptText {
    Prompt prompt;
    std::string_view name;
    std::string_view shown;
    Reply going_on;  // after reach(): the guess misses
};

constexpr std::array<PromptText, 5> prompt_texts{{
    {Prompt::instructions, "instructions", "? ", decline_instructions},
    {Prompt::seed, "seed", "Random Number Seed? ", seed_42},
    {Prompt::guess, "guess", "Tvuj odhad = ? ", {"500", Prompt::guess}},
    {Prompt::replay_after_win, "replay_after_win", "Chces (Ano,Ne) ? ", {"ano", Prompt::seed}},
    {Prompt::replay_after_loss, "replay_after_loss", "Chces znovu (Ano,Ne)? ", {"x", Prompt::seed}},
}};

// Dereferences the search result unchecked, so every Prompt value must have a row in prompt_texts.
const PromptText& text_of(Prompt prompt) {
    return *std::find_if(prompt_texts.begin(), prompt_texts.end(),
                         [prompt](const PromptText& text) { return text.prompt == prompt; });
}

// The replies to type, in order, from the instructions prompt on. The paths share their beginning:
// none for instructions, "0" for the seed, then "42" for the guess, and after that the hit or the
// misses.
std::vector<Reply> steps_to(Prompt prompt) {
    std::vector<Reply> steps;
    if (prompt == Prompt::instructions) {
        return steps;
    }
    steps.push_back(decline_instructions);
    if (prompt == Prompt::seed) {
        return steps;
    }
    steps.push_back(seed_42);
    if (prompt == Prompt::replay_after_win) {
        steps.push_back(hit);
    } else if (prompt == Prompt::replay_after_loss) {
        for (const std::string_view miss : misses) {
            steps.push_back({miss, Prompt::guess});
        }
        // The loop gives every miss the guess prompt as its successor, but the fifteenth uses up
        // the last attempt, so "15" has to lead to the replay question instead.
        steps.back().next = Prompt::replay_after_loss;
    }
    return steps;
}

}  // namespace

std::string_view name_of(Prompt prompt) {
    return text_of(prompt).name;
}

std::string prompt_test_name(const ::testing::TestParamInfo<Prompt>& info) {
    return std::string(name_of(info.param));
}

void PrintTo(Prompt prompt, std::ostream* out) {
    *out << name_of(prompt);
}

bool waits_at(const TerminalEmulator& screen, Prompt prompt) {
    if (!screen.cursor_visible()) {
        return false;
    }
    const CursorPosition at = screen.cursor();
    const std::string row = screen.row_text(at.row);
    // Columns count from 1: after "? " the cursor stands in column 3, which leaves 2 characters to
    // its left.
    const auto left = static_cast<std::size_t>(at.column - 1);
    // The length check comes first because substr() cuts silently at the end of the row: with the
    // row "? " and the cursor in column 6 it would still return "? " and match.
    return left <= row.size() && row.substr(0, left) == text_of(prompt).shown &&
           row.find_first_not_of(' ', left) == std::string::npos;
}

// The texts in the table all differ and are compared whole, so at most one row can match and their
// order does not matter.
std::optional<Prompt> waiting_prompt(const TerminalEmulator& screen) {
    for (const PromptText& text : prompt_texts) {
        if (waits_at(screen, text.prompt)) {
            return text.prompt;
        }
    }
    return std::nullopt;
}

::testing::AssertionResult answer(PtySession& session, std::string_view line, Prompt next,
                                  std::chrono::milliseconds timeout) {
    // Measured before typing; taken afterwards, it could already include the game's response, and
    // the wait would then look for growth that never comes.
    const std::size_t written_before = session.output().size();
    session.type(std::string(line) + "\r");
    if (session.wait_until(
            [&] {
                return session.output().size() > written_before && waits_at(session.screen(), next);
            },
            timeout)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "after typing \"" << line << "\" the game does not wait at the " << name_of(next)
           << " prompt:\n"
           << session.screen().dump();
}

::testing::AssertionResult reach(PtySession& session, Prompt prompt,
                                 std::chrono::milliseconds timeout) {
    if (!session.wait_until([&] { return waits_at(session.screen(), Prompt::instructions); },
                            timeout)) {
        return ::testing::AssertionFailure() << "the game does not ask for instructions:\n"
                                             << session.screen().dump();
    }
    // The timeout applies to each wait, not to the whole way: the loss question takes 17 replies
    // after the first wait, so up to 18 timeouts. The first failed step ends the walk and its
    // message is passed on.
    for (const Reply& step : steps_to(prompt)) {
        if (auto reached = answer(session, step.line, step.next, timeout); !reached) {
            return reached;
        }
    }
    return ::testing::AssertionSuccess();
}

Reply going_on_from(Prompt prompt) {
    return text_of(prompt).going_on;
}

}  // namespace e2e::faults
