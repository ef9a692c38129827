// Comparing terminal settings: what a program must leave as it found it.
#pragma once

#include <termios.h>

#include <string>

namespace e2e {

// Every difference in the modes, the control characters and the speeds, one
// per line; empty when the settings are the same.
std::string settings_difference(const termios& expected, const termios& actual);

}  // namespace e2e
