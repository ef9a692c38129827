// Several game hosts behind HAProxy, as the README's many-host recipe builds
// them, in network namespaces of this machine: three hosts share the players,
// one of them dies in the middle of their games, and the balancer takes it
// out. Its players are told that their connection ended and get their
// terminal back; the others play on to the win; new players reach only the
// hosts that live. With BLIKOTARY_HOSTING_TARGET set it checks that real
// deployment instead, from its players' side (see RealDeployment).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "e2e/harness/game_host_cluster.h"
#include "e2e/harness/game_session.h"
#include "e2e/harness/sshd_configuration.h"
#include "e2e/harness/terminal_keys.h"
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

// Where the players go: the cluster built on this machine, or, when the
// environment names one, a real deployment, seen from its players' side only.
class Deployment {
  public:
    virtual ~Deployment() = default;
    virtual std::vector<std::string> client() const = 0;
    // The address the players' ssh names in its messages.
    virtual std::string address() const = 0;
    // The players on each host; nothing when the test cannot see the hosts.
    virtual std::optional<std::vector<long>> players_per_host() const = 0;
    // Stops one host, with how many players it had when that is known;
    // false when there is no way to stop one.
    virtual bool stop_one_host(std::optional<long>& its_players) = 0;
    virtual std::string logs() const = 0;
};

class ClusterDeployment : public Deployment {
  public:
    explicit ClusterDeployment(GameHostCluster& cluster) : m_cluster(cluster) {}
    std::vector<std::string> client() const override { return m_cluster.client(); }
    std::string address() const override { return m_cluster.balancer_address(); }
    std::optional<std::vector<long>> players_per_host() const override {
        std::vector<long> counts;
        for (int host = 0; host < m_cluster.hosts(); ++host) {
            counts.push_back(m_cluster.games_on(host) / 2);  // a guardian and a game each
        }
        return counts;
    }
    // The middle host goes.
    bool stop_one_host(std::optional<long>& its_players) override {
        const int dying = m_cluster.hosts() / 2;
        its_players = players_per_host()->at(static_cast<std::size_t>(dying));
        m_cluster.cut_off(dying);
        return true;
    }
    std::string logs() const override { return m_cluster.logs(); }

  private:
    GameHostCluster& m_cluster;
};

// BLIKOTARY_HOSTING_TARGET=user@address[:port], with the player's key in
// BLIKOTARY_HOSTING_IDENTITY and the balancer's host key in
// BLIKOTARY_HOSTING_KNOWN_HOSTS; BLIKOTARY_HOSTING_STOP, a shell command
// that stops one host, if one may be stopped.
class RealDeployment : public Deployment {
  public:
    explicit RealDeployment(const std::string& target) {
        const auto at = target.find('@');
        const auto colon = target.rfind(':');
        m_address =
            target.substr(at + 1, colon == std::string::npos ? std::string::npos : colon - at - 1);
        const int port = colon == std::string::npos ? 22 : std::stoi(target.substr(colon + 1));
        m_client =
            ssh_client(setting("BLIKOTARY_HOSTING_IDENTITY"),
                       setting("BLIKOTARY_HOSTING_KNOWN_HOSTS"), target.substr(0, colon), port);
    }
    std::vector<std::string> client() const override { return m_client; }
    std::string address() const override { return m_address; }
    std::optional<std::vector<long>> players_per_host() const override { return std::nullopt; }
    bool stop_one_host(std::optional<long>& its_players) override {
        its_players.reset();
        const std::string stop = setting("BLIKOTARY_HOSTING_STOP");
        return !stop.empty() && std::system(stop.c_str()) == 0;
    }
    std::string logs() const override { return {}; }

  private:
    static std::string setting(const char* name) {
        const char* const value = std::getenv(name);
        return value != nullptr ? value : "";
    }
    std::string m_address;
    std::vector<std::string> m_client;
};

::testing::AssertionResult all_log_in(const Deployment& deployment, Sessions& sessions, int count) {
    PtyOptions options = game_options();
    options.command = deployment.client();
    options.environment.emplace_back("PATH=/usr/bin:/bin");
    const std::size_t first = sessions.size();
    for (int index = 0; index < count; ++index) {
        sessions.push_back(std::make_unique<PtySession>(options));
    }
    for (std::size_t index = first; index < sessions.size(); ++index) {
        auto waiting = waits_at(*sessions[index], Prompt::instructions, login_timeout);
        if (!waiting) {
            return waiting << "\n" << deployment.logs();
        }
    }
    return ::testing::AssertionSuccess();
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
        return ::testing::AssertionFailure() << "ssh did not end as for a lost connection: "
                                             << (exit ? exit->describe() : "still running") << "\n"
                                             << session.screen().dump();
    }
    if (!session.screen().shows_text(told)) {
        return ::testing::AssertionFailure() << "not told \"" << told << "\"\n"
                                             << session.screen().dump();
    }
    const std::string changed =
        settings_difference(session.settings_at_start(), session.settings_now());
    if (!changed.empty()) {
        return ::testing::AssertionFailure() << "terminal settings not given back:\n" << changed;
    }
    return ::testing::AssertionSuccess();
}

// The whole check, on either kind of deployment: where the hosts cannot be
// seen, every player must either play to the win or have been told.
void check(Deployment& deployment) {
    Sessions sessions;
    const auto burst = Clock::now();
    ASSERT_TRUE(all_log_in(deployment, sessions, players));
    std::printf("[ figures  ] %d players logged in within %.1f s\n", players, seconds_since(burst));
    const auto spread = deployment.players_per_host();
    if (spread) {
        std::printf("[ figures  ] per host:");
        for (const long count : *spread) {
            std::printf(" %ld", count);
            EXPECT_GT(count, 0) << "a host the balancer sends no players to";
        }
        std::printf("\n");
        ASSERT_EQ(sum(*spread), players) << "a player whose game is on no host";
    }
    for (auto& session : sessions) {
        ASSERT_TRUE(play(*session, replies_up_to(Prompt::guess)));
    }

    // One host goes while everyone is guessing.
    std::optional<long> its_players;
    const auto cut = Clock::now();
    if (deployment.stop_one_host(its_players)) {
        const std::vector<PtySession*> ended =
            ended_within(sessions, its_players.value_or(1), told_timeout);
        std::printf("[ figures  ] the stopped host's players: %zu told within %.1f s\n",
                    ended.size(), seconds_since(cut));
        if (its_players) {
            ASSERT_EQ(static_cast<long>(ended.size()), *its_players) << deployment.logs();
        } else {
            ASSERT_FALSE(ended.empty()) << "nobody was told that a host stopped";
        }
        for (PtySession* session : ended) {
            EXPECT_TRUE(told_and_given_back(*session, deployment.address()));
        }
    } else {
        std::printf("[ figures  ] no host stopped: BLIKOTARY_HOSTING_STOP names no way to\n");
    }

    Sessions later;
    ASSERT_TRUE(all_log_in(deployment, later, newcomers));
    if (its_players) {
        // The stopped host's count is 0: its processes are gone.
        EXPECT_EQ(sum(*deployment.players_per_host()), players - *its_players + newcomers)
            << "a newcomer on no living host";
    }

    const auto rest = short_game().subspan(replies_up_to(Prompt::guess).size());
    for (auto& session : sessions) {
        if (session->wait_for_exit(0ms)) {
            continue;  // the stopped host's
        }
        const auto played = play(*session, rest);
        if (!played && !its_players && told_and_given_back(*session, deployment.address())) {
            continue;  // told a moment later than the first of its host
        }
        EXPECT_TRUE(played) << session->screen().dump();
        EXPECT_TRUE(ends_with_status_0(*session)) << session->screen().dump();
    }
    for (auto& session : later) {
        session->type(break_key);
        EXPECT_TRUE(ends_with_status_0(*session));
    }
    if (spread) {
        const auto deadline = Clock::now() + default_timeout;
        while (sum(*deployment.players_per_host()) > 0 && Clock::now() < deadline) {
            std::this_thread::sleep_for(10ms);
        }
        EXPECT_EQ(sum(*deployment.players_per_host()), 0) << "games left over on the living hosts";
    }
}

TEST(HostingClusterTest, OneOfThreeHostsDiesItsPlayersAreToldTheOthersPlayOnNewOnesGoToTheLiving) {
#ifdef BLIKOTARY_SANITIZED
    GTEST_SKIP() << "run in the configuration without sanitizers: only the servers are tested";
#endif
    allow_descriptors_for(players + newcomers);
    if (const char* const target = std::getenv("BLIKOTARY_HOSTING_TARGET")) {
        RealDeployment deployment(target);
        check(deployment);
        return;
    }
    if (access("/usr/sbin/sshd", X_OK) != 0 || access("/usr/sbin/haproxy", X_OK) != 0) {
        GTEST_SKIP() << "openssh-server or haproxy is not installed";
    }
    if (getuid() != 0) {
        GTEST_SKIP() << "network namespaces (ip netns add) need root";
    }
    GameHostCluster cluster;
    if (cluster.without_namespaces()) {
        GTEST_SKIP() << "this machine makes no network namespaces: " << cluster.failure();
    }
    ASSERT_TRUE(cluster.ready()) << cluster.failure() << "\n" << cluster.logs();
    ClusterDeployment deployment(cluster);
    check(deployment);
}

}  // namespace
}  // namespace e2e
