// The games are started all at once and waited for one by one; the memory
// is read from smaps_rollup once every game sleeps at its prompt.
#include "concurrent_games.h"

#include <sys/resource.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "e2e/harness/process_sample.h"
#include "e2e/harness/pty_session.h"
#include "script_runner.h"

namespace bench {

namespace {

// Two descriptors for each session, beside the usual few.
void allow_descriptors_for(int games) {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    const auto wanted = static_cast<rlim_t>(2 * games + 64);
    if (limit.rlim_cur < wanted) {
        limit.rlim_cur = std::min(wanted, limit.rlim_max);
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace

ConcurrentFigures run_concurrent_games(const std::string& program, int games,
                                       double quiet_seconds) {
    allow_descriptors_for(games);
    e2e::PtyOptions options;
    options.command = {program};
    std::vector<std::unique_ptr<e2e::PtySession>> sessions;
    for (int index = 0; index < games; ++index) {
        sessions.push_back(std::make_unique<e2e::PtySession>(options));
    }
    for (auto& session : sessions) {
        const bool waiting = session->wait_until([&] {
            return session->screen().cursor_waits_after("? ") &&
                   e2e::sample_process_tree(session->pid()).state == 'S';
        });
        if (!waiting) {
            throw SessionFailed("a game of many did not reach its first prompt");
        }
    }
    ConcurrentFigures figures;
    figures.games = games;
    figures.quiet_seconds = quiet_seconds;
    long proportional_kb = 0;
    long processes = 0;
    long switches_before = 0;
    for (const auto& session : sessions) {
        proportional_kb += e2e::proportional_kb_of_tree(session->pid());
        processes += static_cast<long>(e2e::process_tree(session->pid()).size());
        switches_before += e2e::sample_process_tree(session->pid()).context_switches;
    }
    // The quiet time is what is measured: nothing is typed, nothing read.
    std::this_thread::sleep_for(std::chrono::duration<double>(quiet_seconds));
    long switches_after = 0;
    for (const auto& session : sessions) {
        switches_after += e2e::sample_process_tree(session->pid()).context_switches;
    }
    figures.proportional_kb_per_game = static_cast<double>(proportional_kb) / games;
    figures.processes_per_game = static_cast<double>(processes) / games;
    figures.wake_ups = switches_after - switches_before;
    return figures;
}

}  // namespace bench
