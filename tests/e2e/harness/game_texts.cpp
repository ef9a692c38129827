// The way to each prompt is a prefix of a sample game: the short game up to
// its win, the lost game up to its loss. A sample game's replies are its
// answers; the prompt after each is the one its next wait shows.
#include "e2e/harness/game_texts.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "e2e/harness/expected_screen.h"

namespace e2e {

using games::GameRun;
using games::Step;
using games::StepKind;

namespace {

struct PromptText {
    Prompt prompt;
    std::string_view name;
    std::string_view shown;
    Reply going_on;
};

constexpr std::array<PromptText, 5> prompt_texts{{
    {Prompt::instructions, "instructions", "? ", {"0", Prompt::seed}},
    {Prompt::seed, "seed", "Random Number Seed? ", {"42", Prompt::guess}},
    {Prompt::guess, "guess", "Tvuj odhad = ? ", {"500", Prompt::guess}},
    {Prompt::replay_after_win, "replay_after_win", "Chces (Ano,Ne) ? ", {"ano", Prompt::seed}},
    {Prompt::replay_after_loss, "replay_after_loss", "Chces znovu (Ano,Ne)? ", {"x", Prompt::seed}},
}};

const PromptText& text_of(Prompt prompt) {
    return *std::find_if(prompt_texts.begin(), prompt_texts.end(),
                         [prompt](const PromptText& text) { return text.prompt == prompt; });
}

// The replies of `game` up to the first that leads to `prompt`.
std::span<const Reply> prefix_to(std::span<const Reply> game, Prompt prompt) {
    const auto last = std::find_if(game.begin(), game.end(),
                                   [prompt](const Reply& reply) { return reply.next == prompt; });
    return game.first(static_cast<std::size_t>(last - game.begin()) + 1);
}

// The prompt the line editor waits behind at a step that waits.
Prompt prompt_at(const Step& step) {
    std::string shown = step.text;
    if (step.kind == StepKind::at) {
        const auto& rows = games::ExpectedGames::shared().rows(step.screen);
        const auto row = static_cast<std::size_t>(step.cursor.row - 1);
        shown = row < rows.size() ? rows[row] : std::string();
        shown.resize(static_cast<std::size_t>(step.cursor.column - 1), ' ');
    }
    const auto found = std::find_if(prompt_texts.begin(), prompt_texts.end(),
                                    [&](const PromptText& text) { return text.shown == shown; });
    if (found == prompt_texts.end()) {
        throw std::runtime_error("no prompt is \"" + shown + "\"");
    }
    return found->prompt;
}

std::vector<Reply> replies_of(const GameRun& run) {
    std::vector<Reply> replies;
    for (const Step& step : run.steps) {
        if (step.kind == StepKind::at || step.kind == StepKind::prompt) {
            if (!replies.empty() && !replies.back().next) {
                replies.back().next = prompt_at(step);
            }
        } else if (step.kind == StepKind::answer) {
            replies.push_back({step.text, std::nullopt});
        } else if (step.kind == StepKind::ended) {
            break;
        }
    }
    return replies;
}

}  // namespace

std::span<const Reply> short_game() {
    static const std::vector<Reply> replies =
        replies_of(games::ExpectedGames::shared().run("short_game"));
    return replies;
}

std::span<const Reply> lost_game() {
    static const std::vector<Reply> replies =
        replies_of(games::ExpectedGames::shared().run("lost_game"));
    return replies;
}

ExpectedScreen title_screen() {
    return expected_screen("title_and_seed", {4, 3}).up_to({4, 3});
}

std::string_view prompt_text(Prompt prompt) {
    return text_of(prompt).shown;
}

std::string_view name_of(Prompt prompt) {
    return text_of(prompt).name;
}

std::span<const Reply> replies_up_to(Prompt prompt) {
    if (prompt == Prompt::instructions) {
        return {};
    }
    return prefix_to(prompt == Prompt::replay_after_loss ? lost_game() : short_game(), prompt);
}

Reply going_on_from(Prompt prompt) {
    return text_of(prompt).going_on;
}

std::string window_notice(int width) {
    return "Zvetsete okno na " + std::to_string(width) + "x24";
}

}  // namespace e2e
