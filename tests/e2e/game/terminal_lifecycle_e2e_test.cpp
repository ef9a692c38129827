// The game and the terminal around it: a window closed under it, a stop and
// a resume, a terminal that cannot show it, no terminal at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e/detached_process.h"
#include "e2e/game/expected_screen.h"
#include "e2e/game/player.h"
#include "e2e/job_shell_client.h"
#include "e2e/terminal_settings.h"

namespace e2e::game {
namespace {

// A file that cannot be opened reads as an empty string, which the line count in the test below
// then reports as a failure.
std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The window closed while the game waits for a line: the program must not
// outlive its terminal, however SIGHUP was left to it.
TEST(ClosedWindow, ProgramEndsAtOnceWhenItsTerminalHangsUp) {
    // A delivered SIGHUP may either kill the program or be handled and end in status 0, so both
    // pass. Ignored or blocked, the signal cannot kill it, which leaves status 0 as the one
    // accepted end.
    enum class Expected { hang_up_signal_or_status_0, status_0 };
    struct Case {
        const char* why;
        std::vector<std::string> command;
        Expected status;
    };
    const Case cases[] = {
        {"SIGHUP delivered", {BLIKOTARY}, Expected::hang_up_signal_or_status_0},
        {"SIGHUP ignored, as under nohup: it stays ignored",
         {SIGHUP_LAUNCHER, "ignored", BLIKOTARY},
         Expected::status_0},
        {"SIGHUP blocked: only the terminal says it is gone",
         {SIGHUP_LAUNCHER, "blocked", BLIKOTARY},
         Expected::status_0},
    };
    for (const Case& start : cases) {
        SCOPED_TRACE(start.why);
        PtyOptions options = game_options();
        options.command = start.command;
        PtySession session(options);
        // The prompt must be up first, so that the hang-up meets a program already waiting for
        // input and not one still starting.
        ASSERT_TRUE(waits_after(session, "? "));
        session.hang_up();
        const auto exit = session.wait_for_exit();
        ASSERT_TRUE(exit.has_value()) << "still running without its terminal";
        // Death by SIGHUP counts only for the first case. In the other two it would mean that the
        // launcher's signal setting had not lasted.
        const bool expected =
            exit->exited_with(0) ||
            (start.status == Expected::hang_up_signal_or_status_0 && exit->killed_by(SIGHUP));
        EXPECT_TRUE(expected) << exit->describe();
    }
}

// Stopped and continued under a job-control shell, since a stop signal to a
// process group without one is discarded by the kernel.
TEST(SuspendAndResume, StoppedGameGivesTheTerminalBackAndResumesTheExactScreen) {
    // One text serves both moments. Cut at row 6, column 16 it is the screen at the stop, with the
    // second guess not yet typed; whole, with the cursor at row 9, it is the screen after 900 is
    // answered.
    constexpr std::string_view second_guess_screen = R"(
O.K. myslim si cislo.Muzes zacit hadat.

Tvuj odhad = ? 500
*

Tvuj odhad = ? 900
***

Tvuj odhad = ? )";
    const ExpectedScreen after_second_guess(second_guess_screen, {9, 16});
    PtyOptions options = game_options();
    options.command = {JOB_SHELL, "foreground", BLIKOTARY};
    PtySession session(options);
    const pid_t job = started_job(session);
    ASSERT_GT(job, 0);
    // The guess 900 is held back, to be typed after the resume as proof that the game still reads
    // and answers.
    constexpr Answer to_the_second_guess[] = {
        {"? ", "0"}, {"Random Number Seed? ", "42"}, {"Tvuj odhad = ? ", "500"}};
    ASSERT_TRUE(play(session, to_the_second_guess));
    // play() returns as soon as Enter is sent for 500, so this wait makes sure that the reply and
    // the next prompt are drawn before the stop.
    ASSERT_TRUE(shows(session, after_second_guess.up_to({6, 16})));

    // The job here is the game itself, with no make in between, so the signal goes straight to the
    // process that holds the terminal.
    kill(job, SIGTSTP);
    ASSERT_TRUE(job_stopped(session))
        << session.screen().dump();
    // These three checks belong between the reported stop and the resume, while the terminal is in
    // the shell's hands.
    EXPECT_EQ(settings_difference(session.settings_at_start(), session.settings_now()), "");
    EXPECT_NE(session.settings_now().c_lflag & ICANON, 0u) << "cooked while stopped";
    EXPECT_TRUE(session.screen().cursor_visible());

    session.send_signal(SIGUSR1);  // the shell's fg
    // The shell may have written to the terminal during the stop, so matching the earlier screen
    // requires the game to draw it again.
    ASSERT_TRUE(shows(session, after_second_guess.up_to({6, 16})))
        << "the exact screen, the shell's words gone";
    // The settings are read once, without a wait, so this check relies on the repainted screen
    // having been awaited just before.
    EXPECT_EQ(session.settings_now().c_lflag & ICANON, 0u) << "raw mode again";
    ASSERT_TRUE(answer(session, "Tvuj odhad = ? ", "900"));
    EXPECT_TRUE(shows(session, after_second_guess)) << "the game goes on";
}

TEST(UnusableTerminal, DumbTerminalGetsOneLineOnStandardErrorAndIsNotTouched) {
    PtyOptions options = game_options();
    options.environment = {"TERM=dumb"};
    // With standard error sent to a file, the message stays out of the terminal's output, which
    // can then be required to be empty. The process id in the name keeps parallel runs apart.
    options.stderr_path = ::testing::TempDir() + "game_stderr." + std::to_string(getpid());
    PtySession session(options);
    const auto exit = session.wait_for_exit();
    ASSERT_TRUE(exit.has_value()) << "still running";
    EXPECT_TRUE(exit->exited_with(1)) << exit->describe();
    const std::string message = read_file(options.stderr_path);
    // One newline, placed at the end, makes exactly one line. The size check rules out a bare
    // newline, which would pass the other two.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_TRUE(message.ends_with("\n")) << message;
    EXPECT_GT(message.size(), 1u) << "a line that says something";
    EXPECT_EQ(session.output(), "") << "nothing written to the terminal";
    EXPECT_EQ(settings_difference(session.settings_at_start(), session.settings_now()), "");
    std::remove(options.stderr_path.c_str());
}

TEST(UnusableTerminal, WithoutATerminalOneLineOnStandardError) {
    // TERM names a capable terminal here, so the refusal comes from having no terminal and not
    // from its type, as in the test above.
    const auto run = run_detached({BLIKOTARY}, {"TERM=xterm-256color"});
    ASSERT_TRUE(run.has_value()) << "it must not wait for a terminal";
    EXPECT_TRUE(run->exit.exited_with(1)) << run->exit.describe();
    EXPECT_EQ(std::count(run->standard_error.begin(), run->standard_error.end(), '\n'), 1)
        << run->standard_error;
    EXPECT_TRUE(run->standard_error.ends_with("\n")) << run->standard_error;
    EXPECT_EQ(run->standard_output, "");
}

}  // namespace
}  // namespace e2e::game
