#!/bin/sh
# Holds the C++ sources to the tree's .clang-format: names each file that
# clang-format would change, and fails then. Found by walking the tree, so
# that a release tarball without git checks the same files; run by ctest.
set -eu

root=${1:?usage: $0 <source-dir>}
cd "$root"
find src tests bench fuzz tools hosting \( -name node_modules -o -name build \) -prune -o \
    \( -name '*.cpp' -o -name '*.h' \) -print | sort |
    xargs clang-format --dry-run --Werror --style=file
