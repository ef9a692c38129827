// The parents' own commands are written once, for sh; make gets them with
// each "$" doubled.
#include "e2e/harness/parent_process.h"

#include <cstdio>
#include <fstream>

#include "e2e/harness/files.h"
#include "e2e/harness/game_session.h"

namespace e2e {

namespace {

// The brackets around the line read make stray or missing characters visible, and parent_goes_on
// waits for exactly this form.
constexpr const char* after_the_game =
    "echo parent went on; read line; echo \"parent read [$line]\"";
// Saved in a shell variable before the game runs, because said_after_the_game compares the
// settings with it afterwards.
constexpr const char* settings_before = "settings=$(stty -g); ";
// The shell expands from left to right, so $? still holds the game's status; the stty and test
// commands further on run in substitutions after that.
constexpr const char* said_after_the_game =
    "echo \"parent went on after $? with stty $(test \"$(stty -g)\" = \"$settings\" && echo as "
    "before || echo changed)\"; read line; echo \"parent read [$line]\"";

std::string for_make(std::string commands) {
    // Stepping by 2 passes both the inserted "$" and the one it doubles; a step of 1 would find
    // the same "$" again and never end. "[$line]" becomes "[$$line]", which make hands to the
    // shell as "[$line]".
    for (std::size_t at = 0; (at = commands.find('$', at)) != std::string::npos; at += 2) {
        commands.insert(at, "$");
    }
    return commands;
}

}  // namespace

Parents::Parents() : m_makefile(temporary_path("parent.mk")) {
    // The leading "-" lets make carry on when the game fails, and "@" keeps make from echoing the
    // command, whose text itself holds "parent went on". The temporary stream closes at the end of
    // the statement, so the makefile is complete before anyone runs make.
    std::ofstream(m_makefile) << "play:\n\t-" << BLIKOTARY << "\n\t@" << for_make(after_the_game)
                              << "\n";
}

Parents::~Parents() {
    std::remove(m_makefile.c_str());
}

std::vector<std::string> Parents::script() const {
    return {"/bin/sh", "-c", std::string(settings_before) + BLIKOTARY + "; " + said_after_the_game};
}

std::vector<std::string> Parents::script_reading_at_once() const {
    return {"/bin/sh", "-c",
            std::string(BLIKOTARY) +
                "; echo \"parent went on after $?\"; read line; echo \"parent read [$line]\""};
}

std::vector<std::string> Parents::script_under_script() const {
    // Element 2 of script() is the text after "-c", so its order must stay as it is. The
    // typescript goes to /dev/null.
    return {"/usr/bin/script", "-q", "-c", script()[2], "/dev/null"};
}

std::vector<std::string> Parents::make() const {
    return {"/usr/bin/make", "-s", "-f", m_makefile};
}

void give_the_usual_path(PtyOptions& options) {
    options.environment.emplace_back("PATH=/usr/bin:/bin");
}

PtyOptions under_parent(const std::vector<std::string>& command) {
    PtyOptions options = game_options();
    options.command = command;
    give_the_usual_path(options);
    return options;
}

::testing::AssertionResult parent_goes_on(PtySession& session, const std::string& typed,
                                          const std::string& line) {
    if (!session.wait_for_text("parent went on")) {
        return ::testing::AssertionFailure() << "the parent did not go on\n"
                                             << session.screen().dump();
    }
    session.type(typed + "\r");
    // `typed` and `line` may differ, as when `typed` only completes input already waiting.
    if (!session.wait_for_text("parent read [" + line + "]")) {
        return ::testing::AssertionFailure() << "the parent cannot read its terminal\n"
                                             << session.screen().dump();
    }
    return ends_with_status_0(session);
}

::testing::AssertionResult script_goes_on_after(PtySession& session, int status) {
    const std::string said =
        "parent went on after " + std::to_string(status) + " with stty as before";
    // Waiting for the short text first tells a parent that never went on from one that reports
    // another status or changed settings. For status 0 the full text is "parent went on after 0
    // with stty as before".
    if (!session.wait_for_text("parent went on")) {
        return ::testing::AssertionFailure() << "the parent did not go on\n"
                                             << session.screen().dump();
    }
    if (!session.wait_for_text(said)) {
        return ::testing::AssertionFailure() << "not \"" << said << "\"\n"
                                             << session.screen().dump();
    }
    return parent_goes_on(session, "next", "next");
}

}  // namespace e2e
