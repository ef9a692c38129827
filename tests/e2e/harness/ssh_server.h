// SshServer: OpenSSH's sshd run for one test as a server of the game, the way
// the README hosts it: on 127.0.0.1 at a free port, with its own host key,
// client key and configuration in a temporary folder, and a Match block that
// forces the game on the user. Clients connect with `ssh -tt`.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "e2e/harness/sshd_configuration.h"

namespace e2e {

// Whose game, and how the server runs; a test's defaults are this process's
// user and the game under test.
struct SshServerOptions {
    std::string user;  // this process's user when empty
    std::string game = BLIKOTARY;
    Pam pam = Pam::off;
    // Lines at the end of the configuration (see SshdSetup).
    std::vector<std::string> overrides;
    // The CPUs sshd and all it starts run on; any when empty.
    std::string cpus;
};

class SshServer {
  public:
    // Starts sshd and waits until it takes connections; running() says
    // whether it did.
    explicit SshServer(const SshServerOptions& options = {});
    // Stops sshd and removes the folder.
    ~SshServer();
    SshServer(const SshServer&) = delete;
    SshServer& operator=(const SshServer&) = delete;

    bool running() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    // What sshd said, for a failure message.
    std::string log() const;
    // The server's folder, which the user may read.
    const std::string& folder() const { return m_folder; }
    // The game the players get, installed in that folder.
    const std::string& game() const { return m_game; }
    // The command of a client that logs in and gets the game.
    std::vector<std::string> client() const;

  private:
    std::string m_folder;
    std::string m_user;
    std::string m_game;
    int m_port = 0;
    pid_t m_pid = -1;
};

}  // namespace e2e
