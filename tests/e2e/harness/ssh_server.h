// SshServer: OpenSSH's sshd run for one test as a server of the game, the way
// the README hosts it: on 127.0.0.1 at a free port, with its own host key,
// client key and configuration in a temporary folder, and a Match block that
// forces the game on the user. Clients connect with `ssh -tt`.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace e2e {

class SshServer {
  public:
    // Starts sshd and waits until it takes connections; running() says
    // whether it did.
    SshServer();
    // Stops sshd and removes the folder.
    ~SshServer();
    SshServer(const SshServer&) = delete;
    SshServer& operator=(const SshServer&) = delete;

    bool running() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    // What sshd said, for a failure message.
    std::string log() const;
    // The command of a client that logs in and gets the game.
    std::vector<std::string> client() const;

  private:
    std::string m_folder;
    int m_port = 0;
    pid_t m_pid = -1;
};

}  // namespace e2e
