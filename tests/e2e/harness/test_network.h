// TestNetwork: the network namespaces of one test, made with ip(8) and named
// after the test's process so that two runs never meet, the servers started
// in them, a user for them to serve, and a folder for their files; a janitor
// process removes all of it when the TestNetwork ends, and also when the test
// process dies, however.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace e2e {

class TestNetwork {
  public:
    TestNetwork();
    // The janitor kills every process tree started here, deletes the
    // namespaces and the folder; this waits for it.
    ~TestNetwork();
    TestNetwork(const TestNetwork&) = delete;
    TestNetwork& operator=(const TestNetwork&) = delete;

    const std::string& folder() const { return m_folder; }

    // A namespace of this network with its loopback up; false when this
    // machine lets no namespace be made (not root, no support), with why().
    bool add_namespace(const std::string& name);
    const std::string& why() const { return m_why; }
    // A user made for this network (see test_user.h); false when useradd failed.
    bool add_user(const std::string& name);

    // The name ip(8) knows the namespace by.
    std::string full_name(const std::string& name) const;
    // ip -n <namespace> ...; true when it succeeded, else why() says why.
    bool ip(const std::string& name, std::vector<std::string> arguments);
    // The command run inside the namespace's network.
    std::vector<std::string> in_namespace(const std::string& name,
                                          std::vector<std::string> command) const;

    // Starts a server inside the namespace, its output to `log`.
    pid_t start(const std::string& name, std::vector<std::string> command, const std::string& log);
    // Kills the process and all its descendants at once, as a host that dies.
    void kill_tree(pid_t root);

    // Whether a connection from inside the namespace to address:port is
    // greeted with a text that begins with `greeting`.
    bool greets(const std::string& name, const std::string& address, int port,
                std::string_view greeting) const;

  private:
    void tell_janitor(const std::string& line);

    std::string m_prefix;
    std::string m_folder;
    std::string m_why;
    std::vector<pid_t> m_started;
    int m_janitor_pipe = -1;
    pid_t m_janitor = -1;
};

}  // namespace e2e
