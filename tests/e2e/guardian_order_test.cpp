// Stops, kills and signals of the game, of its guardian or of both, in the
// orders a user meets them: whatever came first, the parent that started the
// game reads its next line with the settings of before, and sees the status
// a process that died that way would give it. Each row is a sequence of what
// the user does and what must then be seen; all run on one CPU, where the
// moments between two of a process's steps are reachable.
#include <elf.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/procfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/harness/files.h"
#include "e2e/harness/game_session.h"
#include "e2e/harness/job_shell_client.h"
#include "e2e/harness/one_cpu.h"
#include "e2e/harness/parent_process.h"
#include "e2e/harness/process_sample.h"
#include "e2e/harness/row_name.h"
#include "e2e/harness/terminal_given_back.h"
#include "e2e/harness/terminal_keys.h"
#include "e2e/harness/terminal_settings.h"

namespace e2e {
namespace {

using e2e::PrintTo;

enum class Parent {
    // The game is the job of a job-control shell.
    job_shell,
    // A shell script, the job of a job-control shell.
    sh_as_a_job,
    // make, the job of a job-control shell.
    make_as_a_job,
    // A shell script leading the session: nobody does job control.
    sh_alone,
    // A shell script that reads at once after the game, the job of a
    // job-control shell, or leading the session.
    sh_reading_at_once_as_a_job,
    sh_reading_at_once_alone,
};

enum class Target { game, guardian };

enum class Act {
    signal_game,
    signal_guardian,
    // The game's own message, forged: sigqueue() from the test, and a queued
    // signal that claims the game as its sender.
    queue_to_guardian,
    forge_from_the_game,
    // The guardian is stopped, as /proc says.
    guardian_stopped,
    // The shell says its job stopped; and then the settings are those of before.
    shell_says_stopped,
    job_stopped,
    // The shell's fg.
    fg,
    // A key the game ignores (Ctrl-C at a prompt): a touch of the terminal.
    ignored_key,
    // The screen of before the first act is shown again.
    game_back,
    break_key,
};

struct Step {
    Act act;
    int signal = 0;
};

// When the parent first looks at the terminal's settings after the game.
enum class FirstLook {
    as_before,
    // The guardian killed outright: nothing can give the terminal back before
    // the parent hears of its death, and the game, which does, may run only
    // after the parent's first look; the parent's read then waits for its
    // line, which the user types once the terminal is sane again.
    may_find_raw_mode,
};

struct OrderCase {
    const char* name;
    Parent parent;
    std::vector<Step> steps;
    // What the parent says it saw: 128 + the signal, or the exit status.
    int status;
    FirstLook first_look = FirstLook::as_before;
};

Step to_game(int signal) {
    return {Act::signal_game, signal};
}
Step to_guardian(int signal) {
    return {Act::signal_guardian, signal};
}
constexpr Step the_job_stops{Act::job_stopped};
constexpr Step shell_fg{Act::fg};
constexpr Step game_back{Act::game_back};
constexpr Step break_pressed{Act::break_key};

const int second_real_time = SIGRTMIN + 1;

std::vector<OrderCase> order_cases() {
    std::vector<OrderCase> cases{
        // Stopped, killed while stopped, then continued: the parent goes on
        // as after any end of the game.
        {"SIGSTOP_then_SIGKILL_of_the_game_then_fg_under_sh",
         Parent::sh_as_a_job,
         {to_game(SIGSTOP), the_job_stops, to_game(SIGKILL), shell_fg},
         128 + SIGKILL},
        {"SIGTSTP_then_SIGKILL_of_the_game_then_fg_under_sh",
         Parent::sh_as_a_job,
         {to_game(SIGTSTP), the_job_stops, to_game(SIGKILL), shell_fg},
         128 + SIGKILL},
        {"SIGSTOP_then_SIGKILL_of_the_game_then_fg_under_make",
         Parent::make_as_a_job,
         {to_game(SIGSTOP), the_job_stops, to_game(SIGKILL), shell_fg},
         0},
        // The guardian killed outright; the parent must not find the
        // foreground still away at its next read.
        {"SIGKILL_of_the_guardian_under_sh",
         Parent::sh_as_a_job,
         {to_guardian(SIGKILL)},
         128 + SIGKILL,
         FirstLook::may_find_raw_mode},
        {"SIGKILL_of_the_guardian_under_sh_alone",
         Parent::sh_alone,
         {to_guardian(SIGKILL)},
         128 + SIGKILL,
         FirstLook::may_find_raw_mode},
        {"SIGKILL_of_the_guardian_under_sh_reading_at_once",
         Parent::sh_reading_at_once_as_a_job,
         {to_guardian(SIGKILL)},
         128 + SIGKILL,
         FirstLook::may_find_raw_mode},
        {"SIGKILL_of_the_guardian_under_sh_alone_reading_at_once",
         Parent::sh_reading_at_once_alone,
         {to_guardian(SIGKILL)},
         128 + SIGKILL,
         FirstLook::may_find_raw_mode},
        // Signals whose default would end the guardian alone: they go on to
        // the game, which ignores SIGPIPE (a gone terminal is EIO to it).
        {"SIGPIPE_to_the_guardian", Parent::sh_as_a_job, {to_guardian(SIGPIPE), break_pressed}, 0},
        {"SIGSTKFLT_to_the_guardian",
         Parent::sh_as_a_job,
         {to_guardian(SIGSTKFLT)},
         128 + SIGSTKFLT},
        {"SIGRTMIN_plus_1_to_the_guardian",
         Parent::sh_as_a_job,
         {to_guardian(second_real_time)},
         128 + second_real_time},
        {"SIGRTMAX_to_the_guardian", Parent::sh_as_a_job, {to_guardian(SIGRTMAX)}, 128 + SIGRTMAX},
        // Nobody but the game speaks for the game.
        {"SIGRTMIN_from_outside_to_the_guardian",
         Parent::sh_as_a_job,
         {to_guardian(SIGRTMIN)},
         128 + SIGRTMIN},
        {"SIGRTMIN_queued_from_outside_to_the_guardian",
         Parent::sh_as_a_job,
         {{Act::queue_to_guardian, SIGRTMIN}},
         128 + SIGRTMIN},
        {"SIGRTMIN_forged_as_the_game_s_to_the_guardian",
         Parent::sh_as_a_job,
         {{Act::forge_from_the_game, SIGRTMIN}},
         128 + SIGRTMIN},
        // A stop of the guardian is the job's stop.
        {"SIGSTOP_to_the_guardian_as_the_job",
         Parent::job_shell,
         {to_guardian(SIGSTOP),
          {Act::shell_says_stopped},
          {Act::ignored_key},
          the_job_stops,
          shell_fg,
          game_back,
          break_pressed},
         0},
        {"SIGTTIN_to_the_guardian_as_the_job",
         Parent::job_shell,
         {to_guardian(SIGTTIN), the_job_stops, shell_fg, game_back, break_pressed},
         0},
        {"SIGTTOU_to_the_guardian_as_the_job",
         Parent::job_shell,
         {to_guardian(SIGTTOU), the_job_stops, shell_fg, game_back, break_pressed},
         0},
        {"SIGTTIN_to_the_guardian_under_sh",
         Parent::sh_as_a_job,
         {to_guardian(SIGTTIN), the_job_stops, shell_fg, game_back, break_pressed},
         0},
        // Where nobody would continue it, the stop does not outlive the game.
        {"SIGSTOP_to_the_guardian_under_sh",
         Parent::sh_as_a_job,
         {to_guardian(SIGSTOP), {Act::guardian_stopped}, break_pressed},
         0},
        {"SIGSTOP_to_the_guardian_under_sh_alone",
         Parent::sh_alone,
         {to_guardian(SIGSTOP), {Act::guardian_stopped}, break_pressed},
         0},
    };
    return cases;
}

PtyOptions under(Parent parent, const Parents& commands) {
    PtyOptions options;
    switch (parent) {
        case Parent::job_shell:
            return under_job_shell(JobStart::foreground);
        case Parent::sh_as_a_job:
            options =
                under_job_shell(JobStart::foreground, AfterTheJob::nothing, commands.script());
            break;
        case Parent::make_as_a_job:
            options = under_job_shell(JobStart::foreground, AfterTheJob::nothing, commands.make());
            break;
        case Parent::sh_alone:
            return under_parent(commands.script());
        case Parent::sh_reading_at_once_as_a_job:
            options = under_job_shell(JobStart::foreground, AfterTheJob::nothing,
                                      commands.script_reading_at_once());
            break;
        case Parent::sh_reading_at_once_alone:
            return under_parent(commands.script_reading_at_once());
    }
    give_the_usual_path(options);
    return options;
}

::testing::AssertionResult settings_come_back(PtySession& session) {
    std::string difference;
    const bool same = session.wait_until([&] {
        difference = settings_difference(session.settings_at_start(), session.settings_now());
        return difference.empty();
    });
    if (same) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the settings are not those of before:\n" << difference;
}

::testing::AssertionResult take(PtySession& session, const Step& step, const GameProcesses& game,
                                const ExpectedScreen& before) {
    switch (step.act) {
        case Act::signal_game:
            kill(game.game, step.signal);
            break;
        case Act::signal_guardian:
            kill(game.guardian, step.signal);
            break;
        case Act::queue_to_guardian:
            sigqueue(game.guardian, step.signal, sigval{0});
            break;
        case Act::forge_from_the_game: {
            siginfo_t forged{};
            forged.si_signo = step.signal;
            forged.si_code = SI_QUEUE;
            forged.si_pid = game.game;
            forged.si_uid = getuid();
            syscall(SYS_rt_sigqueueinfo, game.guardian, step.signal, &forged);
            break;
        }
        case Act::guardian_stopped:
            if (!reaches_state(game.guardian, 'T', default_timeout)) {
                return ::testing::AssertionFailure() << "the guardian did not stop";
            }
            break;
        case Act::shell_says_stopped:
        case Act::job_stopped:
            if (!job_stopped(session)) {
                return ::testing::AssertionFailure() << "the shell does not see its job stopped\n"
                                                     << session.screen().dump();
            }
            if (step.act == Act::shell_says_stopped) {
                break;
            }
            return settings_come_back(session);
        case Act::fg:
            session.send_signal(SIGUSR1);
            break;
        case Act::ignored_key:
            session.type("\x03");
            break;
        case Act::game_back:
            return shows(session, before);
        case Act::break_key:
            session.type(break_key);
            break;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult parent_reads_after(PtySession& session, Parent parent, int status,
                                              FirstLook first_look) {
    if (first_look == FirstLook::may_find_raw_mode) {
        const std::string said = "parent went on after " + std::to_string(status);
        if (!session.wait_for_text(said)) {
            return ::testing::AssertionFailure() << "not \"" << said << "\"\n"
                                                 << session.screen().dump();
        }
        if (const auto sane = settings_come_back(session); !sane) {
            return sane;
        }
        return parent_goes_on(session, "next", "next");
    }
    switch (parent) {
        case Parent::job_shell: {
            const auto exit = session.wait_for_exit();
            if (!exit || !exit->exited_with(status)) {
                return ::testing::AssertionFailure()
                       << "the shell's job ended with " << (exit ? exit->describe() : "nothing")
                       << ", not " << status << "\n"
                       << session.screen().dump();
            }
            return ::testing::AssertionSuccess();
        }
        case Parent::make_as_a_job:
            return parent_goes_on(session, "next", "next");
        case Parent::sh_as_a_job:
        case Parent::sh_alone:
            return script_goes_on_after(session, status);
        case Parent::sh_reading_at_once_as_a_job:
        case Parent::sh_reading_at_once_alone:
            break;
    }
    return ::testing::AssertionFailure();
}

class OrderTest : public ::testing::TestWithParam<OrderCase> {
  protected:
    void SetUp() override { run_on_one_cpu(); }
};

TEST_P(OrderTest, TheParentReadsItsNextLineAndSeesHowTheGameEnded) {
    const OrderCase& row = GetParam();
    const Parents commands;
    PtySession session(under(row.parent, commands));
    ASSERT_TRUE(waits_at(session, Prompt::instructions)) << session.screen().dump();
    GameProcesses game;
    ASSERT_TRUE(session.wait_until([&] {
        game = game_processes_under(session.pid());
        return game.game != 0 && game.game != game.guardian;
    }));
    const ExpectedScreen before = ExpectedScreen::shown_on(session.screen());
    for (const Step& step : row.steps) {
        ASSERT_TRUE(take(session, step, game, before));
    }
    ASSERT_TRUE(parent_reads_after(session, row.parent, row.status, row.first_look));
    // A parent that reads at once may read before an orphaned game, told of
    // its guardian's death, has finished ending.
    EXPECT_TRUE(ends_within(game.game, default_timeout));
    EXPECT_TRUE(ends_within(game.guardian, default_timeout));
    EXPECT_TRUE(terminal_given_back(session));
}

INSTANTIATE_TEST_SUITE_P(EveryOrder, OrderTest, ::testing::ValuesIn(order_cases()), RowName());

// A core is a core: with core files allowed, the game's death by a signal
// that dumps one is seen as dumped, and the one core left is the game's.
struct CoreCase {
    const char* name;
    int signal;
    Target target;
};

// The pid written in a core file's process note; 0 when there is none.
pid_t pid_of_core(const std::string& path) {
    const std::string bytes = read_file(path);
    Elf64_Ehdr header{};
    if (bytes.size() < sizeof header) {
        return 0;
    }
    std::memcpy(&header, bytes.data(), sizeof header);
    for (int index = 0; index < header.e_phnum; ++index) {
        Elf64_Phdr program{};
        const std::size_t at = header.e_phoff + static_cast<std::size_t>(index) * sizeof program;
        if (at + sizeof program > bytes.size()) {
            return 0;
        }
        std::memcpy(&program, bytes.data() + at, sizeof program);
        if (program.p_type != PT_NOTE) {
            continue;
        }
        for (std::size_t note = program.p_offset;
             note + sizeof(Elf64_Nhdr) <= program.p_offset + program.p_filesz;) {
            Elf64_Nhdr head{};
            std::memcpy(&head, bytes.data() + note, sizeof head);
            const std::size_t descriptor = note + sizeof head + ((head.n_namesz + 3) & ~3U);
            if (head.n_type == NT_PRPSINFO && descriptor + sizeof(prpsinfo_t) <= bytes.size()) {
                prpsinfo_t info{};
                std::memcpy(&info, bytes.data() + descriptor, sizeof info);
                return info.pr_pid;
            }
            note = descriptor + ((head.n_descsz + 3) & ~3U);
        }
    }
    return 0;
}

// A chroot's root is a folder of the file system around it: the guardian's
// own mounts cannot be kept from that system's sight there.
bool root_is_a_mount_point() {
    std::istringstream mounts(read_file("/proc/self/mountinfo"));
    std::string line;
    while (std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::string id, parent, device, root, mount_point;
        if (fields >> id >> parent >> device >> root >> mount_point && mount_point == "/") {
            return true;
        }
    }
    return false;
}

std::vector<std::string> files_in(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.push_back(entry.path().string());
    }
    return names;
}

const CoreCase core_cases[] = {
    {"SIGSEGV_to_the_game", SIGSEGV, Target::game},
    {"SIGABRT_to_the_game", SIGABRT, Target::game},
    {"SIGQUIT_to_the_guardian", SIGQUIT, Target::guardian},
};

class CoreTest : public ::testing::TestWithParam<CoreCase> {};

TEST_P(CoreTest, TheParentSeesACoreDumpedAndTheOneCoreIsTheGame_s) {
#ifdef BLIKOTARY_SANITIZED
    GTEST_SKIP() << "AddressSanitizer turns core files off in the game";
#endif
    std::string pattern = read_file("/proc/sys/kernel/core_pattern");
    pattern = pattern.substr(0, pattern.find('\n'));
    if (pattern.empty() || pattern.front() == '|' || pattern.find('/') != std::string::npos) {
        GTEST_SKIP() << "cores go elsewhere than the working directory: " << pattern;
    }
    if (!root_is_a_mount_point()) {
        GTEST_SKIP() << "the root is no mount point (a chroot): the guardian dumps no core";
    }
    const CoreCase& row = GetParam();
    const TemporaryDirectory directory;
    PtyOptions options = game_options();
    options.command = {"/bin/sh", "-c", "cd " + directory.path() + " && exec " + BLIKOTARY};
    options.core_dumps = true;
    PtySession session(options);
    ASSERT_TRUE(waits_at(session, Prompt::instructions)) << session.screen().dump();
    GameProcesses game;
    ASSERT_TRUE(session.wait_until([&] {
        game = game_processes_under(session.pid());
        return game.game != 0 && game.game != game.guardian;
    }));
    kill(row.target == Target::game ? game.game : game.guardian, row.signal);
    const auto exit = session.wait_for_exit();
    ASSERT_TRUE(exit.has_value());
    EXPECT_TRUE(exit->killed_by(row.signal)) << exit->describe();
    EXPECT_TRUE(WCOREDUMP(exit->status)) << "no core dumped, says the wait status";
    const std::vector<std::string> cores = files_in(directory.path());
    ASSERT_EQ(cores.size(), 1u);
    EXPECT_EQ(pid_of_core(cores.front()), game.game) << "the core is not the game's";
    EXPECT_TRUE(terminal_given_back(session));
}

INSTANTIATE_TEST_SUITE_P(CoreDumped, CoreTest, ::testing::ValuesIn(core_cases), RowName());

}  // namespace
}  // namespace e2e
