// The fields compared are the ones tcsetattr() sets; padding and the line
// discipline number are left out.
#include "e2e/harness/terminal_settings.h"

#include <cstdio>

namespace e2e {

namespace {

// Appends nothing when the values match, so an empty result means no difference. Flags, control
// characters and speeds all widen to unsigned long, so one format serves them: 0xa and 0x2 give
// "c_lflag: expected 0xa, found 0x2", and zero prints as plain 0.
void compare(std::string& out, const char* name, unsigned long expected, unsigned long actual) {
    if (expected != actual) {
        char line[128];
        std::snprintf(line, sizeof line, "%s: expected %#lx, found %#lx\n", name, expected, actual);
        out += line;
    }
}

}  // namespace

std::string settings_difference(const termios& expected, const termios& actual) {
    std::string out;
    compare(out, "c_iflag", expected.c_iflag, actual.c_iflag);
    compare(out, "c_oflag", expected.c_oflag, actual.c_oflag);
    compare(out, "c_cflag", expected.c_cflag, actual.c_cflag);
    compare(out, "c_lflag", expected.c_lflag, actual.c_lflag);
    for (int index = 0; index < NCCS; ++index) {
        const std::string name = "c_cc[" + std::to_string(index) + "]";
        compare(out, name.c_str(), expected.c_cc[index], actual.c_cc[index]);
    }
    // The speeds are read through the accessors because POSIX leaves open where termios keeps
    // them.
    compare(out, "input speed", cfgetispeed(&expected), cfgetispeed(&actual));
    compare(out, "output speed", cfgetospeed(&expected), cfgetospeed(&actual));
    return out;
}

}  // namespace e2e
