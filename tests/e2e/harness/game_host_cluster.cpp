// GameHostCluster: the hosts' addresses and the balancer's port are read from
// haproxy.cfg, which runs as it is but for its admin socket, moved into the
// test's folder. The bridge lives in the balancer's namespace, which holds
// the subnet's first address (.1), the one the players connect to; the
// players' namespace has .100.
#include "e2e/harness/game_host_cluster.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "e2e/harness/files.h"
#include "e2e/harness/game_session.h"
#include "e2e/harness/process_sample.h"
#include "e2e/harness/sshd_configuration.h"
#include "e2e/harness/test_user.h"

namespace e2e {

namespace {

constexpr const char* haproxy_path = "/usr/sbin/haproxy";
constexpr const char* balancer_configuration = HOSTING_FOLDER "/haproxy.cfg";
constexpr const char* balancer = "balancer";
constexpr const char* players = "players";
// An SSH server sends this before the client says anything, so a probe needs no key or login. Read
// through the balancer, it shows that a host behind it has answered.
constexpr const char* ssh_greeting = "SSH-2.0-";

// The subnet's address ending in `last`: the hosts' first three parts.
std::string in_subnet(const std::string& address, int last) {
    return address.substr(0, address.rfind('.') + 1) + std::to_string(last);
}

}  // namespace

// When build() fails it has already recorded the reason, so there is nothing to wait for. One
// deadline covers all the waits together. The hosts are probed first and directly, from the
// balancer's namespace, and only then the whole way from the players' namespace, so the failure
// tells a silent sshd from a balancer that does not forward.
GameHostCluster::GameHostCluster() : m_user(test_user_name("bkhost")) {
    if (!build()) {
        return;
    }
    const auto deadline = Clock::now() + default_timeout;
    for (const Host& host : m_hosts) {
        while (!m_network.greets(balancer, host.address, 22, ssh_greeting)) {
            // Looked at only after a failed probe, so each server is tried at least once even when
            // the ones before it used up the time.
            if (Clock::now() > deadline) {
                fail(host.name + "'s sshd does not greet");
                return;
            }
            std::this_thread::sleep_for(10ms);
        }
    }
    while (!m_network.greets(players, m_balancer_address, m_balancer_port, ssh_greeting)) {
        if (Clock::now() > deadline) {
            fail("the balancer does not pass players on");
            return;
        }
        std::this_thread::sleep_for(10ms);
    }
}

// Returns false so that callers can write `return fail(...)` or `started || fail(...)`. ready() is
// nothing but an empty m_failure, so the reason must have some text.
bool GameHostCluster::fail(const std::string& why) {
    m_failure = why;
    return false;
}

// The order matters: the addresses come from haproxy.cfg before any link is made, the bridge
// stands before anything is attached to it, and the keys, the user and the installed game exist
// before the first sshd is configured with them.
bool GameHostCluster::build() {
    if (!m_network.add_namespace(balancer)) {
        // Set for this first namespace alone; a failure in any later step counts as an ordinary
        // failure of the cluster.
        m_without_namespaces = true;
        return fail(m_network.why());
    }
    const std::string configuration = read_file(balancer_configuration);
    static const std::regex server_line(R"(\n\s*server\s+(\S+)\s+([0-9.]+):22\b)");
    for (std::sregex_iterator at(configuration.begin(), configuration.end(), server_line), end;
         at != end; ++at) {
        // The name also becomes the host's namespace, its folder and its veth device, so it must
        // be one that Linux takes for an interface, at most 15 characters.
        m_hosts.push_back({(*at)[1], (*at)[2]});
    }
    static const std::regex bind_line(R"(\n\s*bind\s+:([0-9]+))");
    std::smatch bind;
    // Only the first bind line counts, and it must have nothing before the colon: "bind :2222"
    // gives 2222.
    if (m_hosts.empty() || !std::regex_search(configuration, bind, bind_line)) {
        return fail("haproxy.cfg has no server lines on port 22 or no bind line");
    }
    m_balancer_port = std::stoi(bind[1]);
    // Taken from the first host alone; the other hosts must lie in the same /24 to be reached over
    // the bridge.
    m_balancer_address = in_subnet(m_hosts.front().address, 1);
    const std::string subnet_bits = "/24";
    if (!m_network.ip(balancer, {"link", "add", "bridge", "type", "bridge"}) ||
        !m_network.ip(balancer,
                      {"addr", "add", m_balancer_address + subnet_bits, "dev", "bridge"}) ||
        !m_network.ip(balancer, {"link", "set", "bridge", "up"})) {
        return fail(m_network.why());
    }
    // Each other namespace's eth0 is one end of a veth whose other end, in
    // the balancer's namespace, is a port of the bridge.
    const auto attach = [&](const std::string& name, const std::string& address) {
        // The namespace has to exist first, because the veth's eth0 end is created straight inside
        // it. The chain stops at the first command that fails.
        return m_network.add_namespace(name) &&
               m_network.ip(balancer, {"link", "add", name, "type", "veth", "peer", "name", "eth0",
                                       "netns", m_network.full_name(name)}) &&
               m_network.ip(balancer, {"link", "set", name, "master", "bridge", "up"}) &&
               m_network.ip(name, {"addr", "add", address + subnet_bits, "dev", "eth0"}) &&
               m_network.ip(name, {"link", "set", "eth0", "up"});
    };
    if (!attach(players, in_subnet(m_balancer_address, 100))) {
        return fail(m_network.why());
    }
    if (!make_key(m_network.folder() + "/host_key") ||
        !make_key(m_network.folder() + "/player_key")) {
        return fail("ssh-keygen failed");
    }
    // The players see only the balancer's address and port, so one entry is enough: whichever host
    // a connection lands on shows the same key.
    write_known_hosts(m_network.folder() + "/known_hosts", m_balancer_address, m_balancer_port,
                      m_network.folder() + "/host_key");
    if (!m_network.add_user(m_user)) {
        return fail(m_network.why());
    }
    prepare_privilege_separation();
    m_game = install_game(BLIKOTARY, m_network.folder());
    if (m_game.empty()) {
        return fail("the game could not be installed for the players");
    }
    // By reference, since start_host() stores the pid of the sshd in the host.
    for (Host& host : m_hosts) {
        if (!attach(host.name, host.address)) {
            return fail(m_network.why());
        }
        if (!start_host(host)) {
            return false;
        }
    }
    return start_balancer();
}

bool GameHostCluster::start_host(Host& host) {
    const std::string folder = m_network.folder() + "/" + host.name;
    std::filesystem::create_directories(folder);
    const SshdSetup setup{.folder = folder,
                          .listen_address = host.address,
                          .port = 22,
                          .host_key = m_network.folder() + "/host_key",
                          .authorized_keys = m_network.folder() + "/player_key.pub",
                          .user = m_user,
                          .game = m_game,
                          // As Debian's sshd: the user's account is locked,
                          // which only PAM lets log in with a key.
                          .pam = Pam::on,
                          .overrides = {}};
    if (!write_sshd_configuration(setup)) {
        return fail("the hosting recipe no longer names the user and the game");
    }
    host.sshd = m_network.start(host.name, sshd_command(setup), folder + "/output.log");
    // A pid above 0 is a success; otherwise fail() records the reason and supplies the false.
    return host.sshd > 0 || fail("sshd could not be started");
}

bool GameHostCluster::start_balancer() {
    std::string configuration = read_file(balancer_configuration);
    static const std::regex admin_socket(R"(stats socket \S+)");
    // \S+ ends at the first blank, so only the socket's path is replaced and options after it on
    // the line stay.
    configuration = std::regex_replace(configuration, admin_socket,
                                       "stats socket " + m_network.folder() + "/haproxy.sock");
    const std::string path = m_network.folder() + "/haproxy.cfg";
    // The unnamed stream is destroyed at the end of this statement, so the file is complete and
    // closed before haproxy reads it.
    std::ofstream(path) << configuration;
    // -db: in the foreground, whatever the file says, so that the test
    // holds its process.
    m_haproxy = m_network.start(balancer, {haproxy_path, "-db", "-f", path},
                                m_network.folder() + "/haproxy.log");
    return m_haproxy > 0 || fail("haproxy could not be started");
}

std::vector<std::string> GameHostCluster::client() const {
    return m_network.in_namespace(
        players, ssh_client(m_network.folder() + "/player_key", m_network.folder() + "/known_hosts",
                            m_user + "@" + m_balancer_address, m_balancer_port));
}

long GameHostCluster::games_on(int host) const {
    const pid_t sshd = m_hosts[static_cast<std::size_t>(host)].sshd;
    // A host that was cut off, or whose sshd did not start, has no process tree to look through.
    if (sshd <= 0) {
        return 0;
    }
    return games_in_tree(sshd, m_game);
}

void GameHostCluster::cut_off(int host) {
    Host& gone = m_hosts[static_cast<std::size_t>(host)];
    // The link goes down before the processes are killed: otherwise the kernel would close their
    // connections with packets that still reach the balancer, and the loss would look like an
    // orderly end.
    m_network.ip(gone.name, {"link", "set", "eth0", "down"});
    m_network.kill_tree(gone.sshd);
    // Makes games_on() answer 0 from now on instead of following a pid that the system may give to
    // another process.
    gone.sshd = -1;
}

// Usable after a build that stopped halfway too, as a log that cannot be read comes back empty.
std::string GameHostCluster::logs() const {
    std::ostringstream all;
    all << "haproxy:\n" << read_file(m_network.folder() + "/haproxy.log");
    for (const Host& host : m_hosts) {
        all << host.name << "'s sshd:\n"
            << read_file(m_network.folder() + "/" + host.name + "/sshd.log");
    }
    return all.str();
}

}  // namespace e2e
