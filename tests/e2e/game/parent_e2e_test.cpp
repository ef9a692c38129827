// The game started by another program: a shell script, make, a job of a
// shell. The Break key ends the game and nothing else, keys typed ahead and
// never taken reach the parent, and a stop from outside stops the shell's
// whole job, so that its "fg" brings the game back. The command line gives
// its usage, its version, or refuses with status 2.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/detached_process.h"
#include "e2e/game/player.h"
#include "e2e/job_shell_client.h"
#include "e2e/process_sample.h"

namespace e2e::game {
namespace {

constexpr const char* break_key = "\x1c";

// What each parent does after the game: says it went on, then reads a line
// from the terminal, which works only once the game gave the foreground back.
constexpr const char* after_the_game = "echo parent went on; read line; echo \"parent read [$line]\"";

std::string makefile() {
    const std::string path = ::testing::TempDir() + "parent_e2e." + std::to_string(getpid()) + ".mk";
    std::string recipe = after_the_game;
    for (std::size_t at = 0; (at = recipe.find('$', at)) != std::string::npos; at += 2) {
        recipe.insert(at, "$");
    }
    std::ofstream(path) << "play:\n\t" << BLIKOTARY << "\n\t@" << recipe << "\n";
    return path;
}

// The parents find their programs on the usual path.
PtyOptions under(std::vector<std::string> command) {
    PtyOptions options = game_options();
    options.command = std::move(command);
    options.environment.push_back("PATH=/usr/bin:/bin");
    return options;
}

// The parent went on after the game and has the terminal: once it has gone
// on, `typed` and Enter complete the line it reads, `line`.
::testing::AssertionResult parent_goes_on(PtySession& session, const std::string& typed,
                                          const std::string& line) {
    if (!session.wait_for_text("parent went on")) {
        return ::testing::AssertionFailure() << "the parent did not go on\n" << session.screen().dump();
    }
    session.type(typed + "\r");
    if (!session.wait_for_text("parent read [" + line + "]")) {
        return ::testing::AssertionFailure() << "the parent cannot read its terminal\n"
                                             << session.screen().dump();
    }
    return ends_with_status_0(session);
}

class Parent : public ::testing::Test {
  protected:
    ~Parent() override { std::remove(m_makefile.c_str()); }

    std::vector<std::string> script() const {
        return {"/bin/sh", "-c", std::string(BLIKOTARY) + "; " + after_the_game};
    }
    std::vector<std::string> make() const { return {"/usr/bin/make", "-s", "-f", m_makefile}; }
    std::vector<std::string> job_of_a_shell(const char* mode) const {
        std::vector<std::string> command{JOB_SHELL, mode};
        const std::vector<std::string> job = make();
        command.insert(command.end(), job.begin(), job.end());
        return command;
    }

  private:
    std::string m_makefile = makefile();
};

TEST_F(Parent, BreakEndsTheGameAloneAndTheParentGoesOn) {
    for (const auto& [parent, command] : {std::pair{"a shell script", script()}, {"make", make()}}) {
        SCOPED_TRACE(parent);
        PtySession session(under(command));
        ASSERT_TRUE(waits_after(session, "? "));
        session.type(break_key);
        EXPECT_TRUE(parent_goes_on(session, "hi", "hi"));
        EXPECT_TRUE(terminal_given_back(session));
    }
}

TEST_F(Parent, KeysTypedAheadOfANormalEndReachTheParent) {
    PtySession session(under(script()));
    ASSERT_TRUE(play(session, std::span(short_game).first(std::size(short_game) - 1)));
    ASSERT_TRUE(waits_after(session, "Chces (Ano,Ne) ? "));
    session.type("ne\rhello");
    EXPECT_TRUE(parent_goes_on(session, "", "hello")) << "the line is what was typed ahead";
}

TEST_F(Parent, StoppedUnderMakeTheShellSeesItsJobStoppedAndFgBringsTheGameBack) {
    PtySession session(under(job_of_a_shell("foreground")));
    const pid_t make = started_job(session);
    ASSERT_GT(make, 0);
    ASSERT_TRUE(waits_after(session, "? "));
    const std::optional<pid_t> game = first_child_of(make);
    ASSERT_TRUE(game.has_value());

    kill(*game, SIGTSTP);
    ASSERT_TRUE(job_stopped(session)) << "the shell must see its job stopped\n"
                                      << session.screen().dump();
    EXPECT_TRUE(terminal_given_back(session));
    session.send_signal(SIGUSR1);  // the shell's fg
    ASSERT_TRUE(answer(session, "? ", "0"));
    ASSERT_TRUE(waits_after(session, "Random Number Seed? "));
    session.type(break_key);
    EXPECT_TRUE(parent_goes_on(session, "hi", "hi"));
}

TEST_F(Parent, StartedInTheBackgroundUnderMakeItWaitsForFgAndGivesTheForegroundBack) {
    PtySession session(under(job_of_a_shell("background")));
    ASSERT_GT(started_job(session), 0);
    ASSERT_TRUE(job_stopped(session)) << session.screen().dump();
    session.send_signal(SIGUSR1);  // the shell's fg
    ASSERT_TRUE(waits_after(session, "? "));
    session.type(break_key);
    EXPECT_TRUE(parent_goes_on(session, "hi", "hi"));
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutputAndAnythingElseIsRefused) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string standard_output_starts;
        std::string standard_error_starts;
    };
    const std::string usage = "Usage: blikotary [--help | --version]\n";
    const Case cases[] = {
        {{"--help"}, 0, usage, ""},
        {{"-h"}, 0, usage, ""},
        {{"--version"}, 0, "blikotary 1.0.0\n", ""},
        {{"--bogus"}, 2, "", "blikotary: unrecognised option '--bogus'\n" + usage},
        {{"seed"}, 2, "", "blikotary: unexpected argument 'seed'\n" + usage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        std::vector<std::string> command{BLIKOTARY};
        command.insert(command.end(), c.arguments.begin(), c.arguments.end());
        const auto run = run_detached(command, {"TERM=xterm-256color"});
        ASSERT_TRUE(run.has_value()) << "still running";
        EXPECT_TRUE(run->exit.exited_with(c.status)) << run->exit.describe();
        EXPECT_TRUE(run->standard_output.starts_with(c.standard_output_starts))
            << run->standard_output;
        EXPECT_EQ(run->standard_output.empty(), c.standard_output_starts.empty());
        EXPECT_TRUE(run->standard_error.starts_with(c.standard_error_starts))
            << run->standard_error;
        EXPECT_EQ(run->standard_error.empty(), c.standard_error_starts.empty());
    }
}

}  // namespace
}  // namespace e2e::game
