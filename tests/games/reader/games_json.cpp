// Writes the expected games, as the reader reads them, to standard output as
// JSON for the page's tests: {"screens": {name: [rows]}, "runs": [{group, name,
// width, steps: [{kind, line, screen, cursor: {row, column}, text, keys}]}]},
// a key being {"character": c} or {"name": n}. The page is thus held to the
// games exactly as the terminal is, with no second reader of their files.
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

std::string step_json(const games::Step& step) {
    std::string out = "{\"kind\":" + std::string(quoted(kind_names[static_cast<int>(step.kind)])) +
                      ",\"line\":" + std::to_string(step.line);
    switch (step.kind) {
        case StepKind::at:
        case StepKind::shows:
        case StepKind::ended:
            out += ",\"screen\":" + quoted(step.screen) + ",\"cursor\":{\"row\":" +
                   std::to_string(step.cursor.row) +
                   ",\"column\":" + std::to_string(step.cursor.column) + "}";
            break;
        case StepKind::prompt:
            out += ",\"text\":" + quoted(step.text);
            break;
        case StepKind::answer:
        case StepKind::type:
        case StepKind::ahead: {
            out += ",\"text\":" + quoted(step.text) + ",\"keys\":[";
            const char* separator = "";
            for (const games::Key& key : step.keys) {
                out += separator;
                out += key.name.empty() ? "{\"character\":" + quoted(std::string(1, key.character)) + "}"
                                        : "{\"name\":" + quoted(key.name) + "}";
                separator = ",";
            }
            out += "]";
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
        const char* separator = "";
        for (const games::NamedScreen& screen : games.screens()) {
            out += separator + quoted(screen.name) + ":[";
            const char* row_separator = "";
            for (const std::string& row : screen.rows) {
                out += row_separator + quoted(row);
                row_separator = ",";
            }
            out += "]";
            separator = ",\n";
        }
        out += "},\n\"runs\":[";
        separator = "";
        for (const games::GameRun& run : games.runs()) {
            out += separator;
            out += "{\"group\":" + quoted(run.group) + ",\"name\":" + quoted(run.name) +
                   ",\"width\":" + std::to_string(run.width) + ",\"steps\":[";
            const char* step_separator = "";
            for (const games::Step& step : run.steps) {
                out += step_separator + step_json(step);
                step_separator = ",\n";
            }
            out += "]}";
            separator = ",\n";
        }
        out += "]}\n";
        std::fwrite(out.data(), 1, out.size(), stdout);
        return 0;
    } catch (const std::exception& fault) {
        std::fprintf(stderr, "%s\n", fault.what());
        return 1;
    }
}
