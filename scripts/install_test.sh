#!/bin/sh
# make install into two prefixes, then make uninstall of each: every install
# keeps its own record, and uninstalling one removes its files alone.
set -eu

if [ $# -ne 1 ]; then
    echo "usage: $0 <build-dir>" >&2
    exit 2
fi
build=$1
scripts=$(dirname "$0")
stage=$(mktemp -d "${TMPDIR:-/tmp}/blikotary-install-test.XXXXXX")
trap 'rm -rf "$stage"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
installed() {
    DESTDIR=$stage "$scripts/install.sh" "$build" "$1" >/dev/null
}
uninstalled() {
    DESTDIR=$stage "$scripts/uninstall.sh" "$build" "$1" >/dev/null
}

installed /a
installed /b
for prefix in /a /b; do
    [ -x "$stage$prefix/games/blikotary" ] || fail "the install into $prefix has no game"
done
b_before=$(cd "$stage/b" && find . | sort)

uninstalled /a
[ ! -e "$stage/a" ] || fail "uninstalling /a left: $(find "$stage/a")"
[ "$(cd "$stage/b" && find . | sort)" = "$b_before" ] || fail "uninstalling /a changed /b"

uninstalled /b
[ -z "$(ls -A "$stage")" ] || fail "uninstalling /b left: $(ls -A "$stage")"
if uninstalled /b 2>/dev/null; then
    fail "a second uninstall of /b found a record"
fi
echo "two prefixes installed, each uninstalled on its own"
