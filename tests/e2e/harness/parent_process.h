// The game under a parent that does no job control, as make and shell
// scripts run it. After the game each parent says it went on, then reads a
// line from the terminal, which it can only once the game has given the
// foreground back.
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

    // The game, then the parent's own commands, by /bin/sh -c and by make.
    std::vector<std::string> script() const;
    std::vector<std::string> make() const;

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

}  // namespace e2e
