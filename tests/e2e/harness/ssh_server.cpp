// SshServer: the keys come from ssh-keygen, the configuration is written here,
// and sshd runs in the foreground (-D) as this process's child, logging to a
// file, so that the test can end it by its process id.
#include "e2e/harness/ssh_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "e2e/harness/files.h"
#include "e2e/harness/pty_session.h"

namespace e2e {

namespace {

constexpr const char* sshd_path = "/usr/sbin/sshd";
constexpr const char* keygen_path = "/usr/bin/ssh-keygen";

// A port nobody listens on now; sshd takes it a moment later.
int free_port() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(probe, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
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

std::string user_name() {
    const passwd* const entry = getpwuid(getuid());
    return entry != nullptr ? entry->pw_name : "";
}

bool new_key(const std::string& path) {
    const std::string command =
        std::string(keygen_path) + " -q -t ed25519 -N '' -f " + path + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// The configuration of the README's recipe, with what a server of one test
// needs besides: its own address, keys and files, and room for every client
// of the test connecting at once.
void write_configuration(const std::string& folder, int port) {
    std::ofstream(folder + "/sshd_config")
        << "ListenAddress 127.0.0.1\n"
        << "Port " << port << "\n"
        << "HostKey " << folder << "/host_key\n"
        << "PidFile none\n"
        << "AuthorizedKeysFile " << folder << "/client_key.pub\n"
        << "StrictModes no\n"
        << "UsePAM no\n"
        << "PasswordAuthentication no\n"
        << "KbdInteractiveAuthentication no\n"
        << "PermitRootLogin prohibit-password\n"
        << "PrintMotd no\n"
        << "PrintLastLog no\n"
        << "UseDNS no\n"
        << "MaxStartups 200\n"
        << "LogLevel ERROR\n"
        << "Match User " << user_name() << "\n"
        << "    ForceCommand " << BLIKOTARY << "\n"
        << "    PermitTTY yes\n"
        << "    DisableForwarding yes\n";
}

void trust_host_key(const std::string& folder, int port) {
    const std::string host_key = read_file(folder + "/host_key.pub");
    std::ofstream(folder + "/known_hosts") << "[127.0.0.1]:" << port << " " << host_key;
}

}  // namespace

SshServer::SshServer() : m_folder(temporary_path("sshd")) {
    if (access(sshd_path, X_OK) != 0) {
        return;
    }
    std::filesystem::create_directories(m_folder);
    // sshd started as root separates privileges into this folder, which its
    // service would have made.
    if (getuid() == 0) {
        mkdir("/run/sshd", 0755);
    }
    m_port = free_port();
    if (m_port == 0 || !new_key(m_folder + "/host_key") || !new_key(m_folder + "/client_key")) {
        return;
    }
    write_configuration(m_folder, m_port);
    trust_host_key(m_folder, m_port);
    const std::string configuration = m_folder + "/sshd_config";
    const std::string log = m_folder + "/sshd.log";
    std::vector<std::string> arguments{sshd_path, "-D", "-f", configuration, "-E", log};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    const bool spawned = posix_spawn(&pid, sshd_path, &actions, nullptr,
                                     exec_pointers(arguments).data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!spawned) {
        return;
    }
    m_pid = pid;
    const auto deadline = Clock::now() + default_timeout;
    while (!takes_connections(m_port)) {
        if (Clock::now() > deadline || waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = -1;
            return;
        }
        std::this_thread::sleep_for(1ms);
    }
}

SshServer::~SshServer() {
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

std::string SshServer::log() const {
    return read_file(m_folder + "/sshd.log");
}

std::vector<std::string> SshServer::client() const {
    return {"/usr/bin/ssh", "-tt", "-F", "/dev/null", "-i", m_folder + "/client_key",
            "-o", "IdentitiesOnly=yes", "-o", "UserKnownHostsFile=" + m_folder + "/known_hosts",
            "-o", "StrictHostKeyChecking=yes", "-o", "BatchMode=yes", "-o", "LogLevel=ERROR",
            "-p", std::to_string(m_port), user_name() + "@127.0.0.1"};
}

}  // namespace e2e
