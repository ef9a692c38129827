// The game started by another program: a shell script, make, a job of a
// shell. The Break key ends the game and nothing else, keys typed ahead and
// never taken reach the parent, and a stop from outside stops the shell's
// whole job, so that its "fg" brings the game back. The command line gives
// its usage, its version, or refuses with status 2.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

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
constexpr const char* parent_went_on = "parent went on";

// A makefile whose one target plays the game, then says the parent went on.
std::string makefile() {
    const std::string path = ::testing::TempDir() + "parent_e2e." + std::to_string(getpid()) + ".mk";
    std::ofstream(path) << "play:\n\t" << BLIKOTARY << "\n\t@echo " << parent_went_on << "\n";
    return path;
}

// The parents find their programs on the usual path.
PtyOptions under(std::vector<std::string> command) {
    PtyOptions options = game_options();
    options.command = std::move(command);
    options.environment.push_back("PATH=/usr/bin:/bin");
    return options;
}

TEST(Parent, BreakEndsTheGameAloneAndTheParentGoesOn) {
    const std::string mk = makefile();
    struct Case {
        const char* parent;
        std::vector<std::string> command;
    };
    const Case cases[] = {
        {"a shell script", {"/bin/sh", "-c", std::string(BLIKOTARY) + "; echo " + parent_went_on}},
        {"make", {"/usr/bin/make", "-s", "-f", mk}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parent);
        PtySession session(under(c.command));
        ASSERT_TRUE(waits_after(session, "? "));
        session.type(break_key);
        EXPECT_TRUE(session.wait_for_text(parent_went_on)) << session.screen().dump();
        EXPECT_TRUE(ends_with_status_0(session));
        EXPECT_TRUE(terminal_given_back(session));
    }
    std::remove(mk.c_str());
}

TEST(Parent, KeysTypedAheadOfANormalEndReachTheParent) {
    PtySession session(under({"/bin/sh", "-c",
                              std::string(BLIKOTARY) +
                                  "; echo ended; read line; echo \"parent read [$line]\""}));
    ASSERT_TRUE(play(session, std::span(short_game).first(std::size(short_game) - 1)));
    ASSERT_TRUE(waits_after(session, "Chces (Ano,Ne) ? "));
    session.type("ne\rhello");
    ASSERT_TRUE(session.wait_for_text("ended")) << session.screen().dump();
    session.type("\r");
    EXPECT_TRUE(session.wait_for_text("parent read [hello]")) << session.screen().dump();
    EXPECT_TRUE(ends_with_status_0(session));
}

TEST(Parent, StoppedUnderMakeTheShellSeesItsJobStoppedAndFgBringsTheGameBack) {
    const std::string mk = makefile();
    PtySession session(under({JOB_SHELL, "foreground", "/usr/bin/make", "-s", "-f", mk}));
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
    EXPECT_TRUE(session.wait_for_text(parent_went_on)) << session.screen().dump();
    EXPECT_TRUE(ends_with_status_0(session));
    std::remove(mk.c_str());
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
