// Writes the expected games, as the reader reads them, to standard output as
// JSON for the page's tests: {"screens": {name: [rows]}, "runs": [{group, name,
// width, steps: [{kind, line, screen, cursor: {row, column}, text, keys}]}]},
// a key being {"character": c} or {"name": n}. The page is thus held to the
// games exactly as the terminal is, with no second reader of their files.
#include <cstddef>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "games/reader/expected_games.h"

namespace {

using games::StepKind;

constexpr const char* kind_names[] = {"at", "shows", "ended", "prompt", "answer", "type", "ahead"};

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char character : text) {
        const auto code = static_cast<unsigned char>(character);
        if (character == '"' || character == '\\') {
            out += '\\';
            out += character;
        } else if (code < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", code);
            out += escaped;
        } else {
            out += character;
        }
    }
    return out + '"';
}

// The items of `items`, each as `json` writes it, between brackets.
template <typename Items, typename Json>
std::string list(const Items& items, Json json, const char* separator = ",") {
    std::string out = "[";
    for (std::size_t index = 0; index < items.size(); ++index) {
        out += (index == 0 ? "" : separator) + json(items[index]);
    }
    return out + "]";
}

std::string key_json(const games::Key& key) {
    return key.name.empty() ? "{\"character\":" + quoted(std::string(1, key.character)) + "}"
                            : "{\"name\":" + quoted(key.name) + "}";
}

std::string step_json(const games::Step& step) {
    std::string out = "{\"kind\":" + std::string(quoted(kind_names[static_cast<int>(step.kind)])) +
                      ",\"line\":" + std::to_string(step.line);
    switch (step.kind) {
        case StepKind::at:
        case StepKind::shows:
        case StepKind::ended:
            out += ",\"screen\":" + quoted(step.screen) +
                   ",\"cursor\":{\"row\":" + std::to_string(step.cursor.row) +
                   ",\"column\":" + std::to_string(step.cursor.column) + "}";
            break;
        case StepKind::prompt:
            out += ",\"text\":" + quoted(step.text);
            break;
        case StepKind::answer:
        case StepKind::type:
        case StepKind::ahead: {
            out += ",\"text\":" + quoted(step.text) + ",\"keys\":" + list(step.keys, key_json);
            break;
        }
    }
    return out + "}";
}

}  // namespace

int main() {
    try {
        const games::ExpectedGames& games = games::ExpectedGames::shared();
        std::string out = "{\"screens\":{";
        for (std::size_t index = 0; index < games.screens().size(); ++index) {
            const games::NamedScreen& screen = games.screens()[index];
            out +=
                (index == 0 ? "" : ",\n") + quoted(screen.name) + ":" + list(screen.rows, quoted);
        }
        out += "},\n\"runs\":" +
               list(
                   games.runs(),
                   [](const games::GameRun& run) {
                       return "{\"group\":" + quoted(run.group) + ",\"name\":" + quoted(run.name) +
                              ",\"width\":" + std::to_string(run.width) +
                              ",\"steps\":" + list(run.steps, step_json, ",\n") + "}";
                   },
                   ",\n") +
               "}\n";
        std::fwrite(out.data(), 1, out.size(), stdout);
        return 0;
    } catch (const std::exception& fault) {
        std::fprintf(stderr, "%s\n", fault.what());
        return 1;
    }
}
