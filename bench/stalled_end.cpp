// Each run stops the terminal's output at the first prompt, types a key whose
// echo then waits, sends the signal and looks at /proc until no process of the
// game is left.
#include "stalled_end.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "e2e/harness/process_sample.h"
#include "e2e/harness/pty_session.h"
#include "script_runner.h"

namespace bench {

namespace {

// Returns the milliseconds from the signal until a poll finds every process ended; throws
// SessionFailed when the prompt never shows or ten seconds pass.
double one_run(const std::string& game, int signal, bool to_the_guardian) {
    e2e::PtyOptions options;
    options.command = {game};
    e2e::PtySession session(options);
    if (!session.wait_until([&] { return session.screen().cursor_waits_after("? "); })) {
        throw SessionFailed("the game did not reach its first prompt");
    }
    // Listed before the signal, while the whole tree still exists, so that the wait covers each
    // process alive at the prompt. The order matters too: the first entry is signalled as the
    // guardian, the last as the game.
    const std::vector<pid_t> processes = e2e::process_tree(session.pid());
    // Output must stop before the key is typed, or its echo could still be read.
    session.stop_taking_output();
    session.type("1");
    const auto sent = Clock::now();
    kill(to_the_guardian ? processes.front() : processes.back(), signal);
    const auto deadline = sent + std::chrono::seconds(10);
    // Polls every 100 microseconds, so the time can run over by about one pause.
    while (!std::all_of(processes.begin(), processes.end(), e2e::has_ended)) {
        if (Clock::now() > deadline) {
            session.take_output_again();
            throw SessionFailed("a game on a stalled terminal did not end");
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    const double took = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
    session.take_output_again();
    return took;
}

}  // namespace

// Keeps the slowest of `runs` fresh sessions for each case, in the order of the table. With no
// runs a case reports 0; an exception from one run drops all results.
std::vector<StalledEnd> run_stalled_ends(const std::string& game, int runs) {
    struct Case {
        const char* what;
        int signal;
        bool to_the_guardian;
    };
    const Case cases[] = {{"SIGTERM to the game", SIGTERM, false},
                          {"SIGHUP to the game", SIGHUP, false},
                          {"SIGTERM to the guardian", SIGTERM, true},
                          {"SIGHUP to the guardian", SIGHUP, true}};
    std::vector<StalledEnd> ends;
    for (const Case& one : cases) {
        StalledEnd end{one.what, 0};
        for (int run = 0; run < runs; ++run) {
            end.slowest_ms =
                std::max(end.slowest_ms, one_run(game, one.signal, one.to_the_guardian));
        }
        ends.push_back(end);
    }
    return ends;
}

}  // namespace bench
