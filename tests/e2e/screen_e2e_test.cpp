// The platform layer on a real pseudo-terminal: the screen driver shows the
// screen script of a seed, and the terminal, read through libvterm, must show
// what the model shows, survive resizes, and be left as it was found however
// the program ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "e2e/detached_process.h"
#include "e2e/job_shell_client.h"
#include "e2e/pty_session.h"
#include "e2e/screen_comparison.h"
#include "e2e/screen_script.h"
#include "e2e/terminal_settings.h"

namespace e2e {
namespace {

using console::KeyCode;

// Starts the screen driver in a pseudo-terminal and replays the same seed on a model inside the
// test, so that two independent paths must arrive at one screen. A test first waits until the
// terminal shows the model, which also proves that the driver is up, and then types, signals,
// resizes or hangs up. Where the final screen is compared after a key or a break, the driver's
// report on it must first be added to the model. The job-control tests put a shell between the
// session and the driver, so signals to the session and to the job have different receivers.
PtyOptions driver_options(std::uint32_t seed, int rows = 25, int columns = 80) {
    PtyOptions options;
    options.command = {SCREEN_DRIVER, std::to_string(seed)};
    options.rows = rows;
    options.columns = columns;
    return options;
}

// What the driver shows for a seed: its script run on a model Screen.
struct DriverModel {
    // The width goes into the script as well as the screen, so it must be the width the driver
    // picks for its window; a model of another width is not comparable.
    DriverModel(std::uint32_t seed, int width) : screen(width) {
        for (const ScreenOperation& operation : screen_script(seed, width)) {
            apply(operation, screen);
        }
    }
    console::Screen screen;
};

// A file that cannot be opened reads as an empty string, just like an empty file.
std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The process id keeps test programs running at the same time out of each other's files.
std::string temporary_path(const std::string& name) {
    return ::testing::TempDir() + name + "." + std::to_string(getpid());
}

// Holds no state: session and model belong to the test and are passed in, so a test can go through
// several pairs in a loop.
class DriverTest : public ::testing::Test {
  protected:
    // Waits until the terminal shows the model; the failure names the difference.
    ::testing::AssertionResult shows(PtySession& session, const console::Screen& model) {
        if (session.wait_until(
                [&] { return screen_difference(model, session.screen()).empty(); })) {
            return ::testing::AssertionSuccess();
        }
        // Worked out again after the wait gave up, so the message and the dump describe the screen
        // as it is now.
        return ::testing::AssertionFailure()
               << screen_difference(model, session.screen()) << session.screen().dump();
    }

    // The terminal as found, the cursor visible, autowrap on, the final
    // screen still there with the cursor where output stopped.
    void expect_given_back(PtySession& session, const console::Screen& model) {
        EXPECT_EQ(settings_difference(session.settings_at_start(), session.settings_now()), "");
        EXPECT_TRUE(session.screen().cursor_visible());
        // The model may end with a hidden cursor while the terminal must get a visible one back,
        // so visibility is checked on its own above and left out here.
        EXPECT_EQ(screen_difference(model, session.screen(), CursorCheck::position_only), "");
        // Probed after the rows and the cursor are compared, so the probe cannot affect that
        // comparison.
        EXPECT_TRUE(session.screen().probe_autowrap());
        // Looks at the raw bytes, since a forbidden sequence need not leave a trace in the rows.
        EXPECT_EQ(output_violations(session.output()), "");
    }

    // The driver's closing key ends it with status 0, its report on the
    // screen, and the terminal given back.
    void end_with_the_key(PtySession& session, console::Screen& model) {
        session.type("k");
        const auto exit = session.wait_for_exit();
        // A failed ASSERT leaves this helper but not the test that called it, so the callers make
        // it their last step.
        ASSERT_TRUE(exit.has_value());
        EXPECT_TRUE(exit->exited_with(0)) << exit->describe();
        // The model gets the report before the comparison; without it the driver's last output
        // would count as a difference.
        report_key(model, KeyCode::of_character('k'));
        expect_given_back(session, model);
    }
};

// DriverTest is already a Test, so the parameter comes from WithParamInterface; TestWithParam
// would bring in Test a second time.
class RandomScreenTest : public DriverTest, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(RandomScreenTest, TerminalShowsTheModelAndIsGivenBackAfterTheKey) {
    const std::uint32_t seed = GetParam();
    PtySession session(driver_options(seed));
    DriverModel model(seed, 80);
    ASSERT_TRUE(shows(session, model.screen)) << "seed " << seed;

    end_with_the_key(session, model.screen);
}

// The end of the range is excluded: seeds 1 to 50. The u suffix makes the values unsigned like the
// parameter.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomScreenTest, ::testing::Range(1u, 51u));

TEST_F(DriverTest, EveryWayOutGivesTheTerminalBack) {
    struct Ending {
        const char* name;
        int signal;  // 0: a key ends the run normally
    };
    const Ending endings[] = {
        {"key", 0},           {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGQUIT", SIGQUIT},
        {"SIGSEGV", SIGSEGV}, {"SIGBUS", SIGBUS},   {"SIGFPE", SIGFPE}, {"SIGABRT", SIGABRT},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        PtySession session(driver_options(3));
        DriverModel model(3, 80);
        ASSERT_TRUE(shows(session, model.screen));
        // Read after the screen has appeared; earlier, the driver might not have switched the
        // terminal yet.
        const termios running = session.settings_now();
        EXPECT_EQ(running.c_lflag & (ICANON | ECHO), 0u) << "raw mode while it runs";
        // Ctrl keeps the low five bits of a character: the backslash is 0x5c, and 0x5c & 0x1f is
        // 0x1c.
        EXPECT_EQ(running.c_cc[VINTR], 0x1c) << "Ctrl-\\ is the Break key";

        if (ending.signal == 0) {
            session.type(" ");
            report_key(model.screen, KeyCode::of_character(' '));
        } else {
            // The model stays as it is: after a signal the final screen must be the one shown
            // before it, with no report added.
            session.send_signal(ending.signal);
        }
        const auto exit = session.wait_for_exit();
        ASSERT_TRUE(exit.has_value());
        EXPECT_TRUE(ending.signal == 0 ? exit->exited_with(0) : exit->killed_by(ending.signal))
            << exit->describe();
        expect_given_back(session, model.screen);
    }
}

TEST_F(DriverTest, ResizedWindowShowsTheNoticeWhileTooSmallThenTheExactScreen) {
    PtySession session(driver_options(11));
    DriverModel model(11, 80);
    ASSERT_TRUE(shows(session, model.screen));

    // Too small in both directions; the step to 79 columns below is too small by a single column
    // with rows to spare.
    session.resize(20, 60);
    ASSERT_TRUE(session.wait_for_text("Zvetsete okno na 80x24")) << session.screen().dump();
    session.resize(25, 80);
    ASSERT_TRUE(shows(session, model.screen)) << "back to the size it started with";
    session.resize(25, 79);
    ASSERT_TRUE(session.wait_for_text("Zvetsete okno na 80x24")) << session.screen().dump();
    // The comparison covers the whole window, so rows 26 to 30 and columns 81 to 100 must be
    // blank, with nothing left of the notice.
    session.resize(30, 100);
    ASSERT_TRUE(shows(session, model.screen)) << "a larger window: the top-left corner";

    // Fed straight into the emulator, so the driver knows nothing of the damage. The size has not
    // changed either, so the signal is sent by hand, and only a redraw can bring the screen back.
    session.screen().feed("\x1b[H\x1b[2Jscribbled");
    session.send_signal(SIGWINCH);
    ASSERT_TRUE(shows(session, model.screen)) << "a resize signal redraws from the model";

    session.type("k");
    const auto exit = session.wait_for_exit();
    ASSERT_TRUE(exit.has_value());
    EXPECT_TRUE(exit->exited_with(0)) << exit->describe();
}

TEST_F(DriverTest, WidthIsFixedFromTheColumnsAtStart) {
    struct Start {
        int rows;
        int columns;
        int width;
    };
    // 60 columns are too few for 80 and give 40. With 24 rows the model's last row is not
    // compared; with 26 the extra row must be blank.
    for (const Start start : {Start{25, 60, 40}, Start{24, 80, 80}, Start{26, 40, 40}}) {
        SCOPED_TRACE(std::to_string(start.rows) + "x" + std::to_string(start.columns));
        PtySession session(driver_options(5, start.rows, start.columns));
        DriverModel model(5, start.width);
        ASSERT_TRUE(shows(session, model.screen));
        session.type("k");
        ASSERT_TRUE(session.wait_for_exit().has_value());
    }
}

TEST_F(DriverTest, TooNarrowAtStartRunsAt40ColumnsBehindTheNotice) {
    PtySession session(driver_options(8, 25, 30));
    ASSERT_TRUE(session.wait_for_text("Zvetsete okno")) << session.screen().dump();
    // The notice has 22 characters and the window 30 columns, hence 8 blanks. It asks for 40
    // columns, not 80, because the width was settled at the start.
    EXPECT_EQ(session.screen().row_text(1), "Zvetsete okno na 40x24        ");
    session.resize(25, 40);
    DriverModel model(8, 40);
    ASSERT_TRUE(shows(session, model.screen));
    session.type("k");
    ASSERT_TRUE(session.wait_for_exit().has_value());
}

TEST_F(DriverTest, KeysArriveAsThePcKeyboardGivesThemAndCtrlBackslashIsBreak) {
    struct Typed {
        const char* why;
        std::string_view bytes;
        std::optional<KeyCode> key;  // nothing: a break
    };
    // In its usual settings a terminal acts on the first four itself: interrupt, suspend, stop and
    // restart output. Here they must arrive as plain characters. A lone ESC is also the first byte
    // of the arrow's sequence, so only the time that passes tells the two apart.
    const Typed cases[] = {
        {"Ctrl-C is a key", "\x03", KeyCode::of_character(3)},
        {"Ctrl-Z does not suspend", "\x1a", KeyCode::of_character(26)},
        {"Ctrl-S does not stop output", "\x13", KeyCode::of_character(19)},
        {"Ctrl-Q", "\x11", KeyCode::of_character(17)},
        {"Enter is CR", "\r", KeyCode::of_character(13)},
        {"up arrow", "\x1b[A", KeyCode::extended(72)},
        {"Escape alone, after its timeout", "\x1b", KeyCode::of_character(27)},
        {"Ctrl-\\ is the Break key", "\x1c", std::nullopt},
    };
    for (const Typed& typed : cases) {
        SCOPED_TRACE(typed.why);
        // One key or break ends the driver, so each case needs a run of its own.
        PtySession session(driver_options(2));
        DriverModel model(2, 80);
        ASSERT_TRUE(shows(session, model.screen));
        session.type(typed.bytes);
        if (typed.key) {
            report_key(model.screen, *typed.key);
        } else {
            report_break(model.screen);
        }
        const auto exit = session.wait_for_exit();
        ASSERT_TRUE(exit.has_value());
        EXPECT_TRUE(exit->exited_with(0)) << exit->describe();
        EXPECT_EQ(screen_difference(model.screen, session.screen(), CursorCheck::position_only),
                  "");
    }
}

TEST_F(DriverTest, StandardOutputRedirectedToAFileStaysEmpty) {
    PtyOptions options = driver_options(4);
    options.stdout_path = temporary_path("stdout");
    PtySession session(options);
    DriverModel model(4, 80);
    ASSERT_TRUE(shows(session, model.screen)) << "the screen goes to the terminal";
    session.type("k");
    ASSERT_TRUE(session.wait_for_exit().has_value());
    EXPECT_EQ(read_file(options.stdout_path), "");
    std::remove(options.stdout_path.c_str());
}

TEST_F(DriverTest, DumbTerminalGetsOneLineOnStandardErrorAndIsNotTouched) {
    PtyOptions options = driver_options(1);
    options.environment = {"TERM=dumb"};
    // Kept apart from the terminal, so that the message does not count as output in the check for
    // an untouched terminal.
    options.stderr_path = temporary_path("stderr");
    PtySession session(options);
    // Nothing is typed: the driver has to end by itself.
    const auto exit = session.wait_for_exit();
    ASSERT_TRUE(exit.has_value());
    EXPECT_TRUE(exit->exited_with(0)) << exit->describe();
    const std::string message = read_file(options.stderr_path);
    // One newline, which is also the last character, means exactly one complete line.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_TRUE(message.ends_with("\n")) << message;
    EXPECT_EQ(session.output(), "") << "nothing is written to the terminal";
    EXPECT_EQ(settings_difference(session.settings_at_start(), session.settings_now()), "");
    std::remove(options.stderr_path.c_str());
}

// Under a job-control shell, so that stops are real stops.
class JobControlTest : public DriverTest {
  protected:
    static PtyOptions job_options(std::initializer_list<std::string> shell_arguments) {
        PtyOptions options = driver_options(9);
        // Both insertions go to the front, so the shell is put in last: the command becomes
        // JOB_SHELL, "foreground", SCREEN_DRIVER, "9".
        options.command.insert(options.command.begin(), shell_arguments);
        options.command.insert(options.command.begin(), JOB_SHELL);
        return options;
    }
};

TEST_F(JobControlTest, SuspendGivesTheTerminalBackAndResumeRedrawsTheScreen) {
    PtySession session(job_options({"foreground"}));
    const pid_t job = started_job(session);
    ASSERT_GT(job, 0);
    DriverModel model(9, 80);
    ASSERT_TRUE(shows(session, model.screen));

    // Sent to the job itself; send_signal would reach the shell that the session started.
    kill(job, SIGTSTP);
    // The settings are read after the stop is confirmed, as until then the driver may still be
    // giving the terminal back.
    ASSERT_TRUE(job_stopped(session)) << session.screen().dump();
    EXPECT_EQ(settings_difference(session.settings_at_start(), session.settings_now()), "");
    EXPECT_TRUE(session.screen().cursor_visible());
    EXPECT_TRUE(session.screen().probe_autowrap());

    session.send_signal(SIGUSR1);  // fg
    ASSERT_TRUE(shows(session, model.screen)) << "the exact screen is back";
    EXPECT_EQ(session.settings_now().c_lflag & ICANON, 0u) << "raw mode again";
    session.type("k");
    const auto exit = session.wait_for_exit();
    ASSERT_TRUE(exit.has_value());
    EXPECT_TRUE(exit->exited_with(0)) << exit->describe();
}

TEST_F(JobControlTest, StartedInTheBackgroundItStopsUntouchedThenPlaysInTheForeground) {
    PtySession session(job_options({"background"}));
    ASSERT_GT(started_job(session), 0);
    ASSERT_TRUE(job_stopped(session)) << session.screen().dump();
    EXPECT_EQ(settings_difference(session.settings_at_start(), session.settings_now()), "");
    // Looks for an ESC instead of empty output, because the shell shares this terminal and may
    // write plain text to it.
    EXPECT_EQ(session.output().find('\x1b'), std::string::npos)
        << "nothing written from the background";

    session.send_signal(SIGUSR1);  // fg
    DriverModel model(9, 80);
    ASSERT_TRUE(shows(session, model.screen));
    end_with_the_key(session, model.screen);
}

TEST_F(JobControlTest, KeysNeverTakenStayInTheTerminalForWhatRunsNext) {
    PtySession session(job_options({"foreground", "--then-read"}));
    DriverModel model(9, 80);
    ASSERT_TRUE(shows(session, model.screen));
    // The driver takes the a as its closing key. The other four bytes, b and the arrow's ESC [ A,
    // must stay unread; the shell shows the ESC as ^[.
    session.type("ab\x1b[A");
    ASSERT_TRUE(session.wait_for_text("left: ")) << session.screen().dump();
    EXPECT_TRUE(session.wait_for_text("left: b^[[A")) << session.screen().dump();
    const auto exit = session.wait_for_exit();
    ASSERT_TRUE(exit.has_value());
    EXPECT_TRUE(exit->exited_with(0)) << exit->describe();
}

TEST(NoTerminalTest, WithoutATerminalOneLineOnStandardErrorAndExitStatus0) {
    // TERM names a capable terminal, so the missing terminal is the reason for the message and not
    // the type.
    const auto run = run_detached({SCREEN_DRIVER, "1"}, {"TERM=xterm-256color"});
    ASSERT_TRUE(run.has_value());
    EXPECT_TRUE(run->exit.exited_with(0)) << run->exit.describe();
    EXPECT_EQ(std::count(run->standard_error.begin(), run->standard_error.end(), '\n'), 1)
        << run->standard_error;
    EXPECT_EQ(run->standard_output, "");
}

TEST_F(DriverTest, ClosedTerminalWindowEndsTheRunAtOnce) {
    PtySession session(driver_options(6));
    DriverModel model(6, 80);
    ASSERT_TRUE(shows(session, model.screen));
    session.hang_up();
    const auto exit = session.wait_for_exit();
    ASSERT_TRUE(exit.has_value()) << "the program must not keep running without its terminal";
    // Either end is right: the hang-up signal kills the driver, or it leaves by itself with status
    // 0. No terminal remains whose state could be compared.
    EXPECT_TRUE(exit->killed_by(SIGHUP) || exit->exited_with(0)) << exit->describe();
}

}  // namespace
}  // namespace e2e
