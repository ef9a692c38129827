// The waits look at the whole row the cursor is on, so an earlier prompt
// with the same text, already answered, never passes for the next one.
#include "e2e/harness/game_session.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "e2e/harness/process_sample.h"
#include "e2e/harness/terminal_given_back.h"
#include "e2e/harness/terminal_keys.h"

namespace e2e {

PtyOptions game_options(int rows, int columns) {
    PtyOptions options;
    // BLIKOTARY_GAME names a program played in place of the game built here:
    // the game of another machine, behind its emulator.
    const char* const game = std::getenv("BLIKOTARY_GAME");
    options.command = {game != nullptr ? game : BLIKOTARY};
    options.rows = rows;
    options.columns = columns;
    return options;
}

// {"stdout=full"} gives the launcher, "stdout=full", "--" and the game; the "--" separates the
// changes from the program to run. Unlike game_options(), this runs the game built here whatever
// BLIKOTARY_GAME says.
std::vector<std::string> launched_game(const std::vector<std::string>& changes) {
    std::vector<std::string> command{FAULT_LAUNCHER};
    command.insert(command.end(), changes.begin(), changes.end());
    command.insert(command.end(), {"--", BLIKOTARY});
    return command;
}

::testing::AssertionResult shows(PtySession& session, const ExpectedScreen& expected) {
    // The difference is worked out anew at each look, so screens on the way to the expected one do
    // no harm; only the one standing at the timeout is reported.
    if (session.wait_until([&] { return expected.difference(session.screen()).empty(); })) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << expected.difference(session.screen()) << session.screen().dump();
}

::testing::AssertionResult waits_after(PtySession& session, std::string_view text,
                                       std::chrono::milliseconds timeout) {
    if (session.wait_until([&] { return session.screen().cursor_waits_after(text); }, timeout)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no line is read after \"" << text << "\"\n"
                                         << session.screen().dump();
}

::testing::AssertionResult waits_at(PtySession& session, Prompt prompt,
                                    std::chrono::milliseconds timeout) {
    return waits_after(session, prompt_text(prompt), timeout);
}

::testing::AssertionResult answer(PtySession& session, Reply reply,
                                  std::chrono::milliseconds timeout) {
    // Measured before typing: taken afterwards, it could already include the response, and the
    // wait would then ask for output that never comes.
    const std::size_t written_before = session.output().size();
    session.type(std::string(reply.line) + "\r");
    if (!reply.next) {
        return ::testing::AssertionSuccess();
    }
    const std::string_view next = prompt_text(*reply.next);
    if (session.wait_until(
            [&] {
                // Growth alone is not enough, since the echo of the typed line is output too; the
                // cursor must also stand right behind the next prompt's text.
                return session.output().size() > written_before &&
                       session.screen().cursor_waits_after(next);
            },
            timeout)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "after typing \"" << reply.line << "\" the game does not wait at the "
           << name_of(*reply.next) << " prompt:\n"
           << session.screen().dump();
}

::testing::AssertionResult play(PtySession& session, std::span<const Reply> replies,
                                std::chrono::milliseconds timeout) {
    for (const Reply& reply : replies) {
        // The first reply that fails ends the play, so later lines are not typed at a prompt they
        // were not meant for.
        if (auto answered = answer(session, reply, timeout); !answered) {
            return answered;
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult reach(PtySession& session, Prompt prompt,
                                 std::chrono::milliseconds timeout) {
    // A fresh run is expected to stop first at the instructions prompt; the replies are typed only
    // once it is there.
    if (auto started = waits_at(session, Prompt::instructions, timeout); !started) {
        return started;
    }
    return play(session, replies_up_to(prompt), timeout);
}

namespace {

// The link in /proc holds the program's resolved path, so `program` must be canonical to compare
// equal. A process that has ended, or whose link may not be read, counts as not running it.
bool runs(pid_t process, const std::filesystem::path& program) {
    std::error_code error;
    const std::filesystem::path exe =
        std::filesystem::read_symlink("/proc/" + std::to_string(process) + "/exe", error);
    return !error && exe == program;
}

}  // namespace

bool runs_the_game(pid_t process) {
    std::error_code error;
    // Resolved once, on the first call. If that fails the path is empty and no process matches it.
    static const std::filesystem::path game = std::filesystem::canonical(BLIKOTARY, error);
    return runs(process, game);
}

// The first match is taken for the guardian, which relies on process_tree() listing a parent
// before its children. With a shell 100 that started guardian 101 and its game 102, the result is
// {101, 102}; if 101 has no child, it is {101, 101}.
GameProcesses game_processes_under(pid_t root) {
    for (const pid_t process : process_tree(root)) {
        if (runs_the_game(process)) {
            return {process, first_child_of(process).value_or(process)};
        }
    }
    return {};
}

// The tree is a snapshot: a process that ends before its link is read is simply not counted.
long games_in_tree(pid_t root, const std::string& program) {
    std::error_code error;
    const std::filesystem::path game = std::filesystem::canonical(program, error);
    const std::vector<pid_t> tree = process_tree(root);
    return std::count_if(tree.begin(), tree.end(),
                         [&](pid_t process) { return runs(process, game); });
}

// 0 when no game runs. Check for that before sending a signal, because kill() takes 0 to mean the
// caller's own process group.
pid_t game_process(const PtySession& session) {
    return game_processes_under(session.pid()).game;
}

::testing::AssertionResult ends_with_status_0(PtySession& session,
                                              std::chrono::milliseconds timeout) {
    const auto exit = session.wait_for_exit(timeout);
    if (!exit) {
        return ::testing::AssertionFailure() << "still running\n" << session.screen().dump();
    }
    if (!exit->exited_with(0)) {
        return ::testing::AssertionFailure() << exit->describe() << "\n" << session.screen().dump();
    }
    return ::testing::AssertionSuccess();
}

namespace {

// Where the line editor waited before an answer: the whole screen of an `at`
// with its cursor, or a prompt's text.
struct Wait {
    // An empty `prompt` means that `screen` is the one to go by; a prompt step sets the text and
    // leaves the screen as it was, unused.
    ExpectedScreen screen{"", {}};
    std::string prompt;
};

// One step; `wait` and `typed_before` carry what the steps after need.
::testing::AssertionResult play_step(PtySession& session, const Step& step, std::size_t variant,
                                     Wait& wait, std::size_t& typed_before) {
    switch (step.kind) {
        case StepKind::at:
            // The empty second field drops the text of an earlier prompt, so the next answer is
            // checked against this whole screen.
            wait = {expected_screen(step.screen, step.cursor), {}};
            return shows(session, expected_screen_of(step));
        case StepKind::shows:
            return shows(session, expected_screen_of(step));
        case StepKind::ended: {
            // The exit is awaited first, so that the screen compared next is the one the run left
            // behind and not one it is still drawing.
            if (auto ended = ends_with_status_0(session); !ended) {
                return ended;
            }
            if (auto left = shows(session, expected_screen_of(step)); !left) {
                return left << "the screen the run left";
            }
            return terminal_given_back(session);
        }
        case StepKind::prompt: {
            wait.prompt = step.text;
            // The output must have grown since the last typing, so a prompt already answered does
            // not pass for this one. Before anything is typed the mark is 0 and any output will
            // do.
            const std::size_t before = typed_before;
            if (session.wait_until([&] {
                    return session.output().size() > before &&
                           session.screen().cursor_waits_after(step.text);
                })) {
                return ::testing::AssertionSuccess();
            }
            return ::testing::AssertionFailure()
                   << "no line is read after \"" << step.text << "\"\n"
                   << session.screen().dump();
        }
        case StepKind::answer: {
            session.type(terminal_bytes(step.keys, variant));
            // Counted in keys, not in the bytes they are sent as, because the cursor is expected
            // to move one column for each key: from column 12, three keys must leave it at column
            // 15 of the same row.
            const int typed = static_cast<int>(step.keys.size());
            auto echoed =
                wait.prompt.empty()
                    ? shows(session, wait.screen.up_to({wait.screen.cursor().row,
                                                        wait.screen.cursor().column + typed}))
                    : waits_after(session, wait.prompt + step.text);
            // Marked after the echo was awaited and before Enter, so the echo does not count as
            // the growth the next prompt step looks for. Enter is sent even when the echo was
            // wrong; the failure is returned after it.
            typed_before = session.output().size();
            session.type("\r");
            return echoed;
        }
        case StepKind::type:
        case StepKind::ahead:
            // Marked before the keys go out, and no echo is awaited: whatever they bring about is
            // left for the next step to check.
            typed_before = session.output().size();
            session.type(terminal_bytes(step.keys, variant));
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "a step of no known kind";
}

}  // namespace

::testing::AssertionResult plays(PtySession& session, const GameRun& run, std::size_t variant) {
    // Both live for the whole run, since an answer is judged by the wait before it and a prompt by
    // the typing before it.
    Wait wait;
    std::size_t typed_before = 0;
    for (const Step& step : run.steps) {
        // Each step relies on the state the one before it left, so the run stops at the first
        // failure and adds the group's file and the step's line to the message.
        if (auto played = play_step(session, step, variant, wait, typed_before); !played) {
            return played << "\nat " << run.group << ".txt:" << step.line;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace e2e
