// fault_launcher: runs a program with what an odd parent may hand it: standard
// descriptors pointed at useless files or closed, the hang-up signal ignored
// or blocked. It changes those, then execs the program in its own place, so
// the program keeps the launcher's process id and controlling terminal.
//
//   fault_launcher [CHANGE...] -- PROGRAM ARGUMENTS...
//   CHANGE: stdin=null stdout=full stderr=closed hangup=ignored hangup=blocked
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

bool open_onto(const char* path, int flags, int target) {
    const int fd = open(path, flags);
    if (fd < 0) {
        return false;
    }
    const bool moved = dup2(fd, target) == target;
    close(fd);
    return moved;
}

bool stdin_from_null() {
    return open_onto("/dev/null", O_RDONLY, STDIN_FILENO);
}
bool stdout_to_full() {
    return open_onto("/dev/full", O_WRONLY, STDOUT_FILENO);
}
bool stderr_closed() {
    return close(STDERR_FILENO) == 0;
}
// An ignored signal stays ignored across exec, a blocked one stays blocked.
bool hangup_ignored() {
    return signal(SIGHUP, SIG_IGN) != SIG_ERR;
}
bool hangup_blocked() {
    sigset_t hangup;
    sigemptyset(&hangup);
    sigaddset(&hangup, SIGHUP);
    return sigprocmask(SIG_BLOCK, &hangup, nullptr) == 0;
}

struct Change {
    std::string_view name;
    bool (*apply)();
};

constexpr Change changes[] = {
    {"stdin=null", stdin_from_null},    {"stdout=full", stdout_to_full},
    {"stderr=closed", stderr_closed},   {"hangup=ignored", hangup_ignored},
    {"hangup=blocked", hangup_blocked},
};

const Change* change_named(std::string_view name) {
    for (const Change& change : changes) {
        if (change.name == name) {
            return &change;
        }
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    int index = 1;
    for (; index < argc && std::strcmp(argv[index], "--") != 0; ++index) {
        const Change* const change = change_named(argv[index]);
        if (change == nullptr || !change->apply()) {
            // Standard error may be closed by now; the exit status says it.
            return 2;
        }
    }
    if (index + 1 >= argc) {
        std::fputs("usage: fault_launcher [CHANGE...] -- PROGRAM ARGUMENTS...\n", stderr);
        return 2;
    }
    execv(argv[index + 1], argv + index + 1);
    return 127;
}
