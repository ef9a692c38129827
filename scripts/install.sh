#!/bin/sh
# Installs a built tree under a prefix (and DESTDIR, when set), stripped, and
# notes for make uninstall what it placed, in a record of its own for each
# DESTDIR and prefix (scripts/install_record.sh): the files cmake listed in
# install_manifest.txt with DESTDIR in front, and the directories that did not
# exist before.
set -eu

. "$(dirname "$0")/install_record.sh"
mkdir -p "$record"

# A rehearsal in an empty folder shows which directories the install needs.
rehearsal=$(mktemp -d "${TMPDIR:-/tmp}/blikotary-install.XXXXXX")
trap 'rm -rf "$rehearsal"' EXIT
DESTDIR=$rehearsal cmake --install "$build" --prefix "$prefix" --strip >/dev/null
new_dirs=$(cd "$rehearsal" && find . -mindepth 1 -type d | sed 's|^\.||' | while IFS= read -r dir; do
    if [ ! -d "$destination$dir" ]; then
        echo "$destination$dir"
    fi
done)

cmake --install "$build" --prefix "$prefix" --strip
# An install over an earlier one into the same place keeps the directories
# that one made.
if [ -f "$record/dirs" ]; then
    new_dirs=$(printf '%s\n%s\n' "$new_dirs" "$(cat "$record/dirs")" | sort -u)
fi
printf '%s\n' "$new_dirs" | sed '/^$/d' >"$record/dirs"
# The manifest names the files without DESTDIR.
awk -v destination="$destination" '{ print destination $0 }' "$build/install_manifest.txt" \
    >"$record/files"
