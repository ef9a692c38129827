// SshServer: the keys and the configuration are the harness's sshd setup, and
// sshd runs in the foreground (-D) as this process's child, logging to a
// file, so that the test can end it by its process id.
#include "e2e/harness/ssh_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "e2e/harness/detached_process.h"
#include "e2e/harness/files.h"
#include "e2e/harness/pty_session.h"
#include "e2e/harness/sshd_configuration.h"

namespace e2e {

namespace {

// A port nobody listens on now; sshd takes it a moment later.
int free_port() {
    // The socket is only a probe: sin_port stays 0, which asks the kernel to pick an unused port
    // when the socket is bound.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    // getsockname() overwrites `address` with the port the kernel chose. If either call fails,
    // `port` stays 0, which the constructor takes as a failed setup.
    if (bind(probe, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    // The port must be released before sshd can bind it.
    close(probe);
    return port;
}

bool takes_connections(int port) {
    const int client = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool connected =
        connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(client);
    return connected;
}

}  // namespace

SshServer::SshServer(const SshServerOptions& options)
    : m_folder(temporary_path("sshd")), m_user(options.user.empty() ? this_user() : options.user) {
    // This and the later early returns leave m_pid at -1, so running() is false.
    if (access("/usr/sbin/sshd", X_OK) != 0) {
        return;
    }
    std::filesystem::create_directories(m_folder);
    prepare_privilege_separation();
    m_game = install_game(options.game, m_folder);
    m_port = free_port();
    const SshdSetup setup{.folder = m_folder,
                          .port = m_port,
                          .host_key = m_folder + "/host_key",
                          .authorized_keys = m_folder + "/client_key.pub",
                          .user = m_user,
                          .game = m_game,
                          .pam = options.pam,
                          .overrides = options.overrides};
    // The checks stop at the first failure, and the configuration is written last, once both key
    // pairs it relies on exist.
    if (m_game.empty() || m_port == 0 || !make_key(setup.host_key) ||
        !make_key(m_folder + "/client_key") || !write_sshd_configuration(setup)) {
        return;
    }
    write_known_hosts(m_folder + "/known_hosts", "127.0.0.1", m_port, setup.host_key);
    std::vector<std::string> command = sshd_command(setup);
    // taskset sets the CPU mask and then executes sshd in its own place, so the process id stays
    // the one to signal; the sessions sshd forks inherit the mask.
    if (!options.cpus.empty()) {
        command.insert(command.begin(), {"/usr/bin/taskset", "-c", options.cpus});
    }
    const pid_t pid = start_detached(command, m_folder + "/output.log");
    if (pid < 0) {
        return;
    }
    m_pid = pid;
    const auto deadline = Clock::now() + default_timeout;
    while (!takes_connections(m_port)) {
        // waitpid() with WNOHANG returns 0 while sshd runs and its id once it has ended, so an
        // sshd that quits at startup ends the loop at once instead of using up the timeout.
        if (Clock::now() > deadline || waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = -1;
            return;
        }
        std::this_thread::sleep_for(1ms);
    }
}

SshServer::~SshServer() {
    // The guard matters because kill() with -1 would signal every process this user may signal.
    // Waiting after SIGTERM makes sure sshd has ended before its folder is removed.
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    // With an error code remove_all() reports a failure there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

std::string SshServer::log() const {
    return read_file(m_folder + "/sshd.log");
}

std::vector<std::string> SshServer::client() const {
    return ssh_client(m_folder + "/client_key", m_folder + "/known_hosts", m_user + "@127.0.0.1",
                      m_port);
}

}  // namespace e2e
