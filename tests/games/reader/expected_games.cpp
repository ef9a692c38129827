// ExpectedGames: a file is read line by line; a run written with `for` is one
// run per key, each reading the same steps with its own key for {key}.
#include "games/reader/expected_games.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "games/reader/without_trailing_blanks.h"

namespace games {

namespace {

// The names a key may have between braces, matched to the letter by keys_of. The array's size is
// written out: raised without a new name, it would leave an empty entry, and {} would then pass as
// a key.
constexpr std::array<std::string_view, 14> key_names{
    "Enter", "Backspace", "Left",   "Right", "Up",  "Escape", "Tab",
    "Space", "F1",        "Delete", "Home",  "End", "PageUp", "Break",
};

// Braces included, so that with_run_key replaces the whole token. In a run without `for` the key
// is empty, the token becomes {}, and keys_of refuses it.
constexpr std::string_view run_key = "{key}";

struct StepWord {
    std::string_view word;
    StepKind kind;
};

constexpr std::array<StepWord, 7> step_words{{
    {"at", StepKind::at},
    {"shows", StepKind::shows},
    {"ended", StepKind::ended},
    {"prompt", StepKind::prompt},
    {"answer", StepKind::answer},
    {"type", StepKind::type},
    {"ahead", StepKind::ahead},
}};

// Thrown by the helpers below, which know only their piece of text; read_file catches it and adds
// the path and line number.
class Fault : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The first word of `line` and what follows the one blank after it.
std::pair<std::string_view, std::string_view> split_word(std::string_view line) {
    // Splits at the first blank only, so `prompt "A  B"` keeps both blanks inside its quotes. A
    // line that starts with a blank gives an empty word, which read_file then refuses as unknown.
    // Both parts are views into `line` and live no longer than it does.
    const auto blank = line.find(' ');
    if (blank == std::string_view::npos) {
        return {line, {}};
    }
    return {line.substr(0, blank), line.substr(blank + 1)};
}

// Doubled blanks give empty words from split_word, which are dropped here, so columns may be
// aligned freely. The views point into `text`.
std::vector<std::string_view> words_of(std::string_view text) {
    std::vector<std::string_view> words;
    while (!text.empty()) {
        auto [word, rest] = split_word(text);
        if (!word.empty()) {
            words.push_back(word);
        }
        text = rest;
    }
    return words;
}

// The digits are checked first because std::stoi alone would take "12x" as 12, and would also let
// a sign or leading blanks through.
int whole_number(std::string_view text) {
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        throw Fault("\"" + std::string(text) + "\" is no whole number");
    }
    return std::stoi(std::string(text));
}

// Splits at the first comma: "3,5" is row 3, column 5, while "3,5,7" fails because "5,7" is not
// all digits.
CursorPosition cursor_of(std::string_view text) {
    const auto comma = text.find(',');
    if (comma == std::string_view::npos) {
        throw Fault("\"" + std::string(text) + "\" is no row,column");
    }
    return {whole_number(text.substr(0, comma)), whole_number(text.substr(comma + 1))};
}

// "ne{Enter}" gives three keys: n, e and Enter. An opening brace always starts a name, so it
// cannot be typed as a character; a closing brace on its own can.
std::vector<Key> keys_of(std::string_view text) {
    std::vector<Key> keys;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '{') {
            keys.push_back({text[at], {}});
            continue;
        }
        const auto end = text.find('}', at);
        // With no closing brace the name is the rest of the text with its opening brace, which
        // matches no key name. The throw below therefore comes before `at` could be set to npos.
        const std::string_view name =
            end == std::string_view::npos ? text.substr(at) : text.substr(at + 1, end - at - 1);
        if (std::find(key_names.begin(), key_names.end(), name) == key_names.end()) {
            throw Fault("no key is named {" + std::string(name) + "}");
        }
        keys.push_back({0, std::string(name)});
        at = end;
    }
    return keys;
}

std::string with_run_key(std::string_view text, std::string_view key) {
    std::string replaced(text);
    // The search resumes at the start of the replacement. It ends because read_file has passed
    // each key through keys_of first, and no key is named "key".
    for (auto at = replaced.find(run_key); at != std::string::npos;
         at = replaced.find(run_key, at)) {
        replaced.replace(at, run_key.size(), "{" + std::string(key) + "}");
    }
    return replaced;
}

Step step_of(StepKind kind, std::string_view rest, int line) {
    Step step{kind, line, {}, {}, {}, {}};
    switch (kind) {
        case StepKind::at:
        case StepKind::shows:
        case StepKind::ended: {
            const auto words = words_of(rest);
            if (words.size() != 2) {
                throw Fault("expected a screen and its cursor row,column");
            }
            step.screen = words[0];
            step.cursor = cursor_of(words[1]);
            break;
        }
        case StepKind::prompt:
            // The length is checked first, or a single quote mark would count as both the opening
            // and the closing one.
            if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"') {
                throw Fault("a prompt's text is written in double quotes");
            }
            step.text = rest.substr(1, rest.size() - 2);
            break;
        case StepKind::answer:
        case StepKind::type:
        case StepKind::ahead:
            step.text = rest;
            // Nothing is trimmed from `rest`, so a blank at the end of the line is a key that gets
            // typed.
            step.keys = keys_of(rest);
            break;
    }
    return step;
}

}  // namespace

ExpectedGames::ExpectedGames(const std::string& folder) {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".txt") {
            paths.push_back(entry.path().string());
        }
    }
    // A directory is listed in no particular order; sorting keeps the order of screens and runs
    // the same everywhere.
    std::sort(paths.begin(), paths.end());
    if (paths.empty()) {
        throw std::runtime_error("no expected games in " + folder);
    }
    for (const std::string& path : paths) {
        read_file(path);
    }
    // Only once all files are read, so a step may name a screen that a later file defines.
    check_references();
}

const ExpectedGames& ExpectedGames::shared() {
    static const ExpectedGames games(EXPECTED_GAMES);
    return games;
}

void ExpectedGames::read_file(const std::string& path) {
    std::ifstream file(path);
    const std::string group = std::filesystem::path(path).stem().string();
    // Points into m_screens, which may move its elements as it grows; that is harmless because the
    // one place that adds a screen also resets this pointer.
    NamedScreen* screen = nullptr;
    // The runs the steps go to, with the key each has for {key}.
    std::vector<std::pair<std::size_t, std::string>> runs;
    int number = 0;
    for (std::string line; std::getline(file, line);) {
        ++number;
        try {
            if (line.starts_with('|')) {
                if (screen == nullptr) {
                    throw Fault("a row outside a screen");
                }
                screen->rows.push_back(without_trailing_blanks(std::string_view(line).substr(1)));
                continue;
            }
            // Any line without a leading bar closes the screen, even an empty line or a comment.
            // The runs stay open across such lines until the next `run`.
            screen = nullptr;
            if (line.empty() || line.starts_with('#')) {
                continue;
            }
            const auto [word, rest] = split_word(line);
            if (word == "screen") {
                if (rest.empty() || rest.find(' ') != std::string_view::npos) {
                    throw Fault("a screen has a name of one word");
                }
                const bool known =
                    std::any_of(m_screens.begin(), m_screens.end(),
                                [&](const NamedScreen& s) { return s.name == rest; });
                if (known) {
                    throw Fault("a second screen named " + std::string(rest));
                }
                screen = &m_screens.emplace_back(NamedScreen{std::string(rest), {}});
                continue;
            }
            if (word == "run") {
                runs.clear();
                const auto words = words_of(rest);
                if (words.empty()) {
                    throw Fault("a run has a name");
                }
                GameRun run{group, std::string(words[0]), 80, {}};
                std::vector<std::string_view> keys;
                // `width` takes the word after it, and `for` takes all that remain, so a width has
                // to come before `for`.
                for (std::size_t at = 1; at < words.size(); ++at) {
                    if (words[at] == "width" && at + 1 < words.size()) {
                        run.width = whole_number(words[++at]);
                    } else if (words[at] == "for") {
                        keys.assign(words.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                                    words.end());
                        break;
                    } else {
                        throw Fault("after a run's name: width N, for KEY...");
                    }
                }
                if (keys.empty()) {
                    // Indices, not pointers, since m_runs grows while the keys are gone through.
                    runs.emplace_back(m_runs.size(), std::string());
                    m_runs.push_back(run);
                }
                for (const std::string_view key : keys) {
                    // Called only for its throw on an unknown name, so the fault is reported at
                    // the run's line and not at a later step.
                    keys_of("{" + std::string(key) + "}");
                    runs.emplace_back(m_runs.size(), std::string(key));
                    m_runs.push_back(run);
                    m_runs.back().name += "_" + std::string(key);
                }
                continue;
            }
            const auto kind = std::find_if(step_words.begin(), step_words.end(),
                                           [&](const StepWord& s) { return s.word == word; });
            if (kind == step_words.end()) {
                throw Fault("unknown word \"" + std::string(word) + "\"");
            }
            if (runs.empty()) {
                throw Fault("a step outside a run");
            }
            // With `for Up Down`, the line `type {key}` is parsed twice: as {Up} for the first run
            // and {Down} for the second.
            for (const auto& [index, key] : runs) {
                m_runs[index].steps.push_back(step_of(kind->kind, with_run_key(rest, key), number));
            }
        } catch (const Fault& fault) {
            throw std::runtime_error(path + ":" + std::to_string(number) + ": " + fault.what());
        }
    }
}

// Every screen a step names exists, and an answer comes right after the wait
// its echo is read against.
void ExpectedGames::check_references() const {
    for (const GameRun& run : m_runs) {
        bool waited = false;
        for (const Step& step : run.steps) {
            const std::string where = run.group + ".txt:" + std::to_string(step.line) + ": ";
            if (!step.screen.empty()) {
                // The result is dropped: the call is made for the exception it throws when no such
                // screen exists.
                rows(step.screen);
            }
            if (step.kind == StepKind::answer && !waited) {
                throw std::runtime_error(where + "an answer comes right after an at or a prompt");
            }
            // Each step overwrites this, so in at, type, answer the answer is refused, and so is a
            // second answer without a new wait. A run cannot begin with an answer either.
            waited = step.kind == StepKind::at || step.kind == StepKind::prompt;
        }
    }
}

const std::vector<std::string>& ExpectedGames::rows(std::string_view screen) const {
    const auto found = std::find_if(m_screens.begin(), m_screens.end(),
                                    [&](const NamedScreen& s) { return s.name == screen; });
    if (found == m_screens.end()) {
        throw std::runtime_error("no expected screen is named " + std::string(screen));
    }
    return found->rows;
}

// A run written with `for` is found under its full name, key included: `run move for Up` is
// "move_Up", and "move" alone throws.
const GameRun& ExpectedGames::run(std::string_view name) const {
    const auto found = std::find_if(m_runs.begin(), m_runs.end(),
                                    [&](const GameRun& run) { return run.name == name; });
    if (found == m_runs.end()) {
        throw std::runtime_error("no expected run is named " + std::string(name));
    }
    return *found;
}

}  // namespace games
