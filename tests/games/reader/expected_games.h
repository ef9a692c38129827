// ExpectedGames: the runs both editions of the game are held to, read from the
// files of tests/games (their README describes the format): the named screens
// and, for each run, the steps that play it. The one reader of those files: the
// model's transcripts, the terminal's end-to-end tests and, through the JSON it
// writes, the page's tests all play what it reads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "games/reader/cursor_position.h"

namespace games {

enum class StepKind { at, shows, ended, prompt, answer, type, ahead };

// One key of a typed text: a character, or a key named in braces.
struct Key {
    char character = 0;  // when `name` is empty
    std::string name;
};

struct Step {
    StepKind kind;
    int line;               // in its file, for failure messages
    std::string screen;     // at, shows, ended
    CursorPosition cursor;  // at, shows, ended
    std::string text;       // prompt: its text; answer, type, ahead: as written
    std::vector<Key> keys;  // answer, type, ahead
};

struct GameRun {
    std::string group;  // the file's name without its .txt
    std::string name;
    int width = 80;
    std::vector<Step> steps;
};

struct NamedScreen {
    std::string name;
    std::vector<std::string> rows;
};

class ExpectedGames {
  public:
    // Reads every .txt file of `folder`; a fault throws, naming file and line.
    explicit ExpectedGames(const std::string& folder);
    // The games of the folder the tests were built with, read once.
    static const ExpectedGames& shared();

    // The screen's rows from row 1 down, blanks at their ends left out;
    // rows not written are blank.
    const std::vector<std::string>& rows(std::string_view screen) const;
    const std::vector<NamedScreen>& screens() const { return m_screens; }
    const GameRun& run(std::string_view name) const;
    const std::vector<GameRun>& runs() const { return m_runs; }

  private:
    void read_file(const std::string& path);
    void check_references() const;

    std::vector<NamedScreen> m_screens;
    std::vector<GameRun> m_runs;
};

}  // namespace games
