// Out of sight: a mount namespace of the guardian's own (in a user namespace
// of its own where it may not make one otherwise), with a tmpfs over the
// directory the kernel writes cores to: the working directory, or that of an
// absolute core pattern. A core handed to a program (a pattern with "|")
// cannot be kept out of sight, so there the guardian dumps none.
#include "platform/core_out_of_sight.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/default_action.h"

namespace platform {

namespace {

std::string read_file(const char* path) {
    std::string text;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return text;
    }
    char buffer[256];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return text;
}

bool write_file(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}

// Where the kernel will write this process's core; empty when it cannot be
// known or is not a directory of the file system.
std::string core_directory() {
    std::string pattern = read_file("/proc/sys/kernel/core_pattern");
    while (!pattern.empty() && (pattern.back() == '\n' || pattern.back() == ' ')) {
        pattern.pop_back();
    }
    if (pattern.empty() || pattern.front() == '|') {
        return {};
    }
    const std::size_t slash = pattern.rfind('/');
    if (slash == std::string::npos) {
        char cwd[4096];
        return getcwd(cwd, sizeof cwd) != nullptr ? std::string(cwd) : std::string();
    }
    std::string directory = pattern.substr(0, slash);
    // A directory named per process cannot be covered in advance.
    if (directory.find('%') != std::string::npos || directory.empty()) {
        return directory.empty() ? "/" : std::string();
    }
    return directory;
}

bool own_mount_namespace() {
    if (unshare(CLONE_NEWNS) == 0) {
        return true;
    }
    const std::string uid = std::to_string(getuid());
    const std::string gid = std::to_string(getgid());
    return unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 &&
           write_file("/proc/self/setgroups", "deny") &&
           write_file("/proc/self/uid_map", uid + " " + uid + " 1") &&
           write_file("/proc/self/gid_map", gid + " " + gid + " 1");
}

bool cores_go_out_of_sight() {
    const std::string directory = core_directory();
    return !directory.empty() && own_mount_namespace() &&
           mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("blikotary", directory.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "mode=700") == 0 &&
           chdir(directory.c_str()) == 0;
}

}  // namespace

void die_dumping_out_of_sight(int signal) {
    if (!cores_go_out_of_sight()) {
        die_without_core(signal);
    }
    raise_with_default_action(signal);
    _exit(128 + signal);
}

void die_without_core(int signal) {
    // Not dumpable: no core, also none handed to a core-collecting program,
    // which a core size limit of 0 does not stop.
    prctl(PR_SET_DUMPABLE, 0);
    raise_with_default_action(signal);
    _exit(128 + signal);
}

}  // namespace platform
