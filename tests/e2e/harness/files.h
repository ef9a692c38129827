// The few file chores of the tests: a private temporary path, and reading
// back what a program wrote to a file.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

namespace e2e {

// A path in the test's temporary folder that no other test process uses.
inline std::string temporary_path(const std::string& name) {
    return ::testing::TempDir() + name + "." + std::to_string(getpid());
}

// The whole file; empty when it cannot be read.
inline std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace e2e
