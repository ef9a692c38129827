// TestNetwork: the janitor is forked first and reads what to clean, a line at
// a time, from a pipe only this process writes to; the pipe's end, when this
// process closes it or dies, is its signal to clean. It leads a session of its
// own and ignores the signals that end a test, so it outlives the test's
// process group.
#include "e2e/harness/test_network.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <sstream>

#include "e2e/harness/detached_process.h"
#include "e2e/harness/files.h"
#include "e2e/harness/process_sample.h"
#include "e2e/harness/test_user.h"

namespace e2e {

namespace {

// Builds the network by running ip, nsenter and useradd, and reports each thing to the janitor's
// pipe once it exists. The janitor gathers these reports as pairs of a kind and a value and acts
// on none until the pipe ends; then it kills the processes, removes the users, deletes the
// namespaces and last removes the folder. A server killed early is reported as ended and struck
// off. Failures leave their reason in m_why, which a later success does not clear.
constexpr const char* ip_path = "/usr/sbin/ip";
constexpr const char* nsenter_path = "/usr/bin/nsenter";

// An empty result is what the callers report as a timeout; a run that failed still has one, with
// its exit and its standard error.
std::optional<DetachedRun> run_ip(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), ip_path);
    return run_detached(arguments, {"PATH=/usr/sbin:/usr/bin:/sbin:/bin"});
}

void kill_process_tree(pid_t root) {
    // Every descendant is found before any is killed: a dead parent's
    // children move to another.
    for (const pid_t process : process_tree(root)) {
        kill(process, SIGKILL);
    }
}

// The janitor's whole life: what to clean, then the cleaning.
[[noreturn]] void janitor(int orders) {
    setsid();
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
        ::signal(signal, SIG_IGN);
    }
    // Lets go of the test's own input and output: whoever reads that output to its end would
    // otherwise wait for the janitor too.
    const int null = ::open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    std::string text;
    std::array<char, 512> buffer;
    for (;;) {
        // A read may end in the middle of a line, so the text is parsed only once complete. An
        // interrupted read is tried again, or the cleaning would begin under a running test; 0
        // means that the last write end is closed.
        const ssize_t got = ::read(orders, buffer.data(), buffer.size());
        if (got > 0) {
            text.append(buffer.data(), static_cast<std::size_t>(got));
        } else if (!(got < 0 && errno == EINTR)) {
            break;
        }
    }
    std::vector<pid_t> processes;
    std::vector<std::string> namespaces;
    std::string folder;
    std::vector<std::string> users;
    std::istringstream lines(text);
    // Splits at white space, so a value must be a single word: a blank inside one would shift
    // every pair after it.
    for (std::string kind, value; lines >> kind >> value;) {
        if (kind == "process") {
            processes.push_back(std::stoi(value));
        } else if (kind == "ended") {
            std::erase(processes, std::stoi(value));
        } else if (kind == "namespace") {
            namespaces.push_back(value);
        } else if (kind == "user") {
            users.push_back(value);
        } else if (kind == "folder") {
            folder = value;
        }
    }
    // Processes go before the namespaces: a network namespace whose name is deleted lives on while
    // a process is still in it.
    for (const pid_t process : processes) {
        kill_process_tree(process);
    }
    for (const std::string& name : users) {
        remove_test_user(name);
    }
    for (const std::string& name : namespaces) {
        run_ip({"netns", "delete", name});
    }
    // With an error code given, a file that cannot be removed does not throw, and the janitor
    // still reaches its exit.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    // Skips the exit handlers and the unwritten output buffers, which are copies of the test
    // process's own.
    _exit(0);
}

}  // namespace

TestNetwork::TestNetwork()
    : m_prefix("blikotary-" + std::to_string(getpid())), m_folder(temporary_path("network")) {
    int orders[2];
    // Closed on exec, so that no program started later holds the write end: the janitor would wait
    // for that server to end, and the server for the janitor to kill it.
    if (pipe2(orders, O_CLOEXEC) != 0) {
        m_why = "no pipe for the janitor";
        return;
    }
    m_janitor = fork();
    // The child must close its own copy of the write end, or its read would never see the pipe
    // end.
    if (m_janitor == 0) {
        ::close(orders[1]);
        janitor(orders[0]);
    }
    ::close(orders[0]);
    m_janitor_pipe = orders[1];
    std::filesystem::create_directories(m_folder);
    tell_janitor("folder " + m_folder);
}

// Closing the pipe starts the cleaning, so it comes before the wait for the janitor; the other way
// round, each would wait for the other. The servers are waited for last, when the janitor has
// killed them.
TestNetwork::~TestNetwork() {
    ::close(m_janitor_pipe);
    if (m_janitor > 0) {
        waitpid(m_janitor, nullptr, 0);
    }
    // The servers were this process's children.
    for (const pid_t process : m_started) {
        waitpid(process, nullptr, 0);
    }
}

// In process 4321 the name "a" becomes "blikotary-4321-a".
std::string TestNetwork::full_name(const std::string& name) const {
    return m_prefix + "-" + name;
}

void TestNetwork::tell_janitor(const std::string& line) {
    const std::string text = line + "\n";
    if (::write(m_janitor_pipe, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        m_why = "the janitor is gone";
    }
}

bool TestNetwork::add_namespace(const std::string& name) {
    const std::string full = full_name(name);
    const auto added = run_ip({"netns", "add", full});
    if (!added || !added->exit.exited_with(0)) {
        m_why = "ip netns add: " + (added ? added->standard_error : std::string("timed out"));
        return false;
    }
    // Reported before the loopback is brought up, so that a namespace where that step fails is
    // still deleted.
    tell_janitor("namespace " + full);
    return ip(name, {"link", "set", "lo", "up"});
}

bool TestNetwork::add_user(const std::string& name) {
    if (!add_test_user(name)) {
        m_why = "useradd " + name + " failed";
        return false;
    }
    // Only a user made here is reported: one that existed before makes useradd fail and is not
    // removed.
    tell_janitor("user " + name);
    return true;
}

bool TestNetwork::ip(const std::string& name, std::vector<std::string> arguments) {
    // The arguments "link set lo up" for the name "a" become "-n blikotary-4321-a link set lo up",
    // and a failure quotes that whole command in m_why.
    arguments.insert(arguments.begin(), {"-n", full_name(name)});
    const auto run = run_ip(arguments);
    if (run && run->exit.exited_with(0)) {
        return true;
    }
    std::string command = "ip";
    for (const std::string& argument : arguments) {
        command += " " + argument;
    }
    m_why = command + ": " + (run ? run->standard_error : std::string("timed out"));
    return false;
}

std::vector<std::string> TestNetwork::in_namespace(const std::string& name,
                                                   std::vector<std::string> command) const {
    // The "--" ends nsenter's own options, so that those of the command reach the command.
    command.insert(command.begin(), {nsenter_path, "--net=/run/netns/" + full_name(name), "--"});
    return command;
}

pid_t TestNetwork::start(const std::string& name, std::vector<std::string> command,
                         const std::string& log) {
    const pid_t pid = start_detached(in_namespace(name, std::move(command)), log);
    // Only a positive id names one process; to kill and waitpid, 0 and -1 mean many.
    if (pid > 0) {
        m_started.push_back(pid);
        tell_janitor("process " + std::to_string(pid));
    }
    return pid;
}

// The wait frees the id for reuse by the system, so it is struck off both lists: neither the
// destructor nor the janitor may act on it afterwards.
void TestNetwork::kill_tree(pid_t root) {
    kill_process_tree(root);
    waitpid(root, nullptr, 0);
    std::erase(m_started, root);
    tell_janitor("ended " + std::to_string(root));
}

bool TestNetwork::greets(const std::string& name, const std::string& address, int port,
                         std::string_view greeting) const {
    // The child's exit status carries the answer: 0 for greeted, 1 for no connection or another
    // text, 2 for a namespace it could not enter. Entering it in a child leaves the test process
    // in its own network.
    const pid_t child = fork();
    if (child == 0) {
        // Only this thread of a child of its own enters the namespace.
        const int net = ::open(("/run/netns/" + full_name(name)).c_str(), O_RDONLY);
        if (net < 0 || setns(net, CLONE_NEWNET) != 0) {
            _exit(2);
        }
        const int client = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in peer{};
        peer.sin_family = AF_INET;
        peer.sin_port = htons(static_cast<std::uint16_t>(port));
        inet_pton(AF_INET, address.c_str(), &peer.sin_addr);
        if (connect(client, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0) {
            _exit(1);
        }
        std::string heard;
        pollfd readable{client, POLLIN, 0};
        // The greeting may come in pieces: for "SSH-", a first read of "SS" is too short and the
        // loop reads on. Each wait lasts up to 2 seconds anew, and a timeout or the end of the
        // connection leaves what was heard to be compared.
        while (heard.size() < greeting.size() && poll(&readable, 1, 2000) == 1) {
            std::array<char, 256> buffer;
            const ssize_t got = ::read(client, buffer.data(), buffer.size());
            if (got <= 0) {
                break;
            }
            heard.append(buffer.data(), static_cast<std::size_t>(got));
        }
        _exit(heard.starts_with(greeting) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace e2e
