// The game under a parent that does no job control, as make and shell
// scripts run it. After the game each parent says it went on, then reads a
// line from the terminal, which it can only once the game has given the
// terminal back. The shell script also says the game's exit status and
// whether the terminal's settings are those of before the game.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/harness/pty_session.h"

namespace e2e {

class Parents {
  public:
    Parents();
    ~Parents();
    Parents(const Parents&) = delete;
    Parents& operator=(const Parents&) = delete;

    // The game, then the parent's own commands, by /bin/sh -c and by make;
    // make goes on also after a game that died.
    std::vector<std::string> script() const;
    std::vector<std::string> make() const;
    // The shell script under script(1), which runs it on a terminal of its
    // own, so that only the script sees the game's terminal.
    std::vector<std::string> script_under_script() const;
    // A shell script that says the status and reads its next line at once,
    // with no look at the settings in between.
    std::vector<std::string> script_reading_at_once() const;

  private:
    std::string m_makefile;
};

// The parents find their programs on the usual path.
void give_the_usual_path(PtyOptions& options);
PtyOptions under_parent(const std::vector<std::string>& command);

// The parent went on after the game and has the terminal: `typed` and Enter,
// typed once it has gone on, complete the line it reads, `line`; then it
// ends with status 0.
::testing::AssertionResult parent_goes_on(PtySession& session, const std::string& typed,
                                          const std::string& line);

// The shell script went on, saw `status` as the game's exit status and the
// settings of before, and reads the next line typed.
::testing::AssertionResult script_goes_on_after(PtySession& session, int status);

}  // namespace e2e
