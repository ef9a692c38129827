// Several game hosts behind HAProxy, as the README's many-host recipe builds
// them, in network namespaces of this machine: three hosts share the players,
// one of them dies in the middle of their games, and the balancer takes it
// out. Its players are told that their connection ended and get their
// terminal back; the others play on to the win; new players reach only the
// hosts that live.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <numeric>
#include <span>
#include <thread>
#include <vector>

#include "e2e/harness/game_host_cluster.h"
#include "e2e/harness/game_session.h"
#include "e2e/harness/terminal_settings.h"

namespace e2e {
namespace {

constexpr int players = 300;
constexpr int newcomers = 30;
// Three hundred logins at once take their time on two cores.
constexpr std::chrono::milliseconds login_timeout{180000};
// The balancer's checks take a dead host out within a few seconds.
constexpr std::chrono::milliseconds told_timeout{60000};

using Sessions = std::vector<std::unique_ptr<PtySession>>;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

::testing::AssertionResult all_log_in(const GameHostCluster& cluster, Sessions& sessions, int count) {
    PtyOptions options = game_options();
    options.command = cluster.client();
    options.environment.emplace_back("PATH=/usr/bin:/bin");
    const std::size_t first = sessions.size();
    for (int index = 0; index < count; ++index) {
        sessions.push_back(std::make_unique<PtySession>(options));
    }
    for (std::size_t index = first; index < sessions.size(); ++index) {
        auto waiting = waits_at(*sessions[index], Prompt::instructions, login_timeout);
        if (!waiting) {
            return waiting << "\n" << cluster.logs();
        }
    }
    return ::testing::AssertionSuccess();
}

std::vector<long> players_per_host(const GameHostCluster& cluster) {
    std::vector<long> counts;
    for (int host = 0; host < cluster.hosts(); ++host) {
        counts.push_back(cluster.games_on(host) / 2);  // a guardian and a game each
    }
    return counts;
}

long sum(const std::vector<long>& counts) {
    return std::accumulate(counts.begin(), counts.end(), 0L);
}

// Looks again and again: a connection ends without announcing it to the test.
std::vector<PtySession*> ended_within(Sessions& sessions, long expected,
                                      std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        std::vector<PtySession*> ended;
        for (auto& session : sessions) {
            if (session->wait_for_exit(0ms)) {
                ended.push_back(session.get());
            }
        }
        if (static_cast<long>(ended.size()) >= expected || Clock::now() > deadline) {
            return ended;
        }
        std::this_thread::sleep_for(10ms);
    }
}

::testing::AssertionResult told_and_given_back(PtySession& session, const std::string& balancer) {
    const std::string told = "Connection to " + balancer + " closed by remote host.";
    const auto exit = session.wait_for_exit();
    if (!exit || !exit->exited_with(255)) {
        return ::testing::AssertionFailure()
               << "ssh did not end as for a lost connection: "
               << (exit ? exit->describe() : "still running") << "\n" << session.screen().dump();
    }
    if (!session.screen().shows_text(told)) {
        return ::testing::AssertionFailure() << "not told \"" << told << "\"\n" << session.screen().dump();
    }
    const std::string changed = settings_difference(session.settings_at_start(), session.settings_now());
    if (!changed.empty()) {
        return ::testing::AssertionFailure() << "terminal settings not given back:\n" << changed;
    }
    return ::testing::AssertionSuccess();
}

TEST(HostingClusterTest, OneOfThreeHostsDiesItsPlayersAreToldTheOthersPlayOnNewOnesGoToTheLiving) {
#ifdef BLIKOTARY_SANITIZED
    GTEST_SKIP() << "run in the configuration without sanitizers: only the servers are tested";
#endif
    if (access("/usr/sbin/sshd", X_OK) != 0 || access("/usr/sbin/haproxy", X_OK) != 0) {
        GTEST_SKIP() << "openssh-server or haproxy is not installed";
    }
    if (getuid() != 0) {
        GTEST_SKIP() << "network namespaces (ip netns add) need root";
    }
    allow_descriptors_for(players + newcomers);
    GameHostCluster cluster;
    if (cluster.without_namespaces()) {
        GTEST_SKIP() << "this machine makes no network namespaces: " << cluster.failure();
    }
    ASSERT_TRUE(cluster.ready()) << cluster.failure() << "\n" << cluster.logs();

    Sessions sessions;
    const auto burst = Clock::now();
    ASSERT_TRUE(all_log_in(cluster, sessions, players));
    const double login_seconds = seconds_since(burst);
    const std::vector<long> spread = players_per_host(cluster);
    std::printf("[ figures  ] %d players logged in within %.1f s, per host:", players, login_seconds);
    for (const long count : spread) {
        std::printf(" %ld", count);
        EXPECT_GT(count, 0) << "a host the balancer sends no players to";
    }
    std::printf("\n");
    ASSERT_EQ(sum(spread), players) << "a player whose game is on no host";
    for (auto& session : sessions) {
        ASSERT_TRUE(play(*session, replies_up_to(Prompt::guess)));
    }

    // The middle host goes while everyone is guessing.
    const int dying = cluster.hosts() / 2;
    const long its_players = spread[static_cast<std::size_t>(dying)];
    const auto cut = Clock::now();
    cluster.cut_off(dying);
    const std::vector<PtySession*> ended = ended_within(sessions, its_players, told_timeout);
    const double told_seconds = seconds_since(cut);
    ASSERT_EQ(static_cast<long>(ended.size()), its_players) << cluster.logs();
    std::printf("[ figures  ] the dead host's %ld players told within %.1f s\n", its_players,
                told_seconds);
    for (PtySession* session : ended) {
        EXPECT_TRUE(told_and_given_back(*session, cluster.balancer_address()));
    }

    Sessions later;
    ASSERT_TRUE(all_log_in(cluster, later, newcomers));
    const std::vector<long> after = players_per_host(cluster);
    EXPECT_EQ(after[static_cast<std::size_t>(dying)], 0);
    EXPECT_EQ(sum(after), players - its_players + newcomers) << "a newcomer on no living host";

    const auto rest = short_game().subspan(replies_up_to(Prompt::guess).size());
    for (auto& session : sessions) {
        if (session->wait_for_exit(0ms)) {
            continue;  // the dead host's
        }
        EXPECT_TRUE(play(*session, rest)) << session->screen().dump();
        EXPECT_TRUE(ends_with_status_0(*session)) << session->screen().dump();
    }
    for (auto& session : later) {
        session->type("\x1c");
        EXPECT_TRUE(ends_with_status_0(*session));
    }
    const auto deadline = Clock::now() + default_timeout;
    while (sum(players_per_host(cluster)) > 0 && Clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(sum(players_per_host(cluster)), 0) << "games left over on the living hosts";
}

}  // namespace
}  // namespace e2e
