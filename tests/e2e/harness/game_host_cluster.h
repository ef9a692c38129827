// GameHostCluster: the README's many-host recipe built on this machine. Game
// hosts, one for each server line of the hosting folder's haproxy.cfg, each
// running sshd with the hosting recipe for a dedicated user made for the run
// and one host key they share, and
// HAProxy on that haproxy.cfg in front of them: each a network namespace of
// its own on one bridge, the players' ssh in one more.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "e2e/harness/test_network.h"

namespace e2e {

class GameHostCluster {
  public:
    // Builds the cluster and waits until every host and the balancer greet;
    // ready() says whether they did, failure() why not.
    GameHostCluster();

    bool ready() const { return m_failure.empty(); }
    // Whether what failed is that this machine makes no network namespaces.
    bool without_namespaces() const { return m_without_namespaces; }
    const std::string& failure() const { return m_failure; }

    int hosts() const { return static_cast<int>(m_hosts.size()); }
    // A player's command: ssh to the balancer's one address, knowing the
    // shared host key.
    std::vector<std::string> client() const;
    const std::string& balancer_address() const { return m_balancer_address; }
    // The processes running the game on the host: a guardian and a game for
    // each player.
    long games_on(int host) const;
    // The host drops off the network and everything on it dies at once, as
    // a host that loses its power: nothing of it says goodbye.
    void cut_off(int host);

    // What the servers said, for a failure message.
    std::string logs() const;

  private:
    struct Host {
        std::string name;
        std::string address;
        pid_t sshd = -1;
    };
    bool build();
    bool start_host(Host& host);
    bool start_balancer();
    bool fail(const std::string& why);

    TestNetwork m_network;
    std::string m_user;
    std::string m_game;
    std::vector<Host> m_hosts;
    std::string m_balancer_address;
    int m_balancer_port = 0;
    pid_t m_haproxy = -1;
    std::string m_failure;
    bool m_without_namespaces = false;
};

}  // namespace e2e
