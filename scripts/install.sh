#!/bin/sh
# Installs a built tree under a prefix (and DESTDIR, when set), stripped, and
# notes for make uninstall what it placed: installed_files.txt, the files cmake
# listed in install_manifest.txt with DESTDIR in front, and installed_dirs.txt,
# the directories that did not exist before.
set -eu

if [ $# -ne 2 ]; then
    echo "usage: $0 <build-dir> <prefix>" >&2
    exit 2
fi
build=$1
prefix=$2
destination=${DESTDIR:-}

# A rehearsal in an empty folder shows which directories the install needs.
rehearsal=$(mktemp -d "${TMPDIR:-/tmp}/blikotary-install.XXXXXX")
trap 'rm -rf "$rehearsal"' EXIT
DESTDIR=$rehearsal cmake --install "$build" --prefix "$prefix" --strip >/dev/null
(cd "$rehearsal" && find . -mindepth 1 -type d) | sed 's|^\.||' | while IFS= read -r dir; do
    if [ ! -d "$destination$dir" ]; then
        echo "$destination$dir"
    fi
done >"$build/installed_dirs.txt"

cmake --install "$build" --prefix "$prefix" --strip
# The manifest names the files without DESTDIR.
awk -v destination="$destination" '{ print destination $0 }' "$build/install_manifest.txt" \
    >"$build/installed_files.txt"
