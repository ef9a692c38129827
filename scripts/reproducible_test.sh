#!/bin/sh
# The package, built twice from the same source in two folders of different
# names and lengths, one after the other: the same bytes, game and .deb alike,
# so that anyone can check that a package was built from its source.
set -eu

if [ $# -ne 1 ]; then
    echo "usage: $0 <source-dir>" >&2
    exit 2
fi
source=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/blikotary-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The source without what building left in it.
for copy in a somewhere/much/deeper; do
    mkdir -p "$work/$copy/source"
    (cd "$source" && find . -mindepth 1 -maxdepth 1 ! -name 'build*' ! -name .git \
        -exec cp -R {} "$work/$copy/source/" \;)
    rm -rf "$work/$copy/source/src/web/tests/node_modules" "$work/$copy/source/fuzz/artifacts"
    cmake -S "$work/$copy/source" -B "$work/$copy/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$work/$copy/build" >/dev/null
    (cd "$work/$copy/build" && env -u SOURCE_DATE_EPOCH cpack -G DEB >/dev/null)
done

status=0
for file in src/blikotary blikotary_*.deb; do
    first=$(cd "$work/a/build" && ls $file)
    if ! cmp "$work/a/build/$first" "$work/somewhere/much/deeper/build/$first"; then
        echo "FAIL: two builds of one source give two different $first" >&2
        status=1
    fi
done
[ "$status" -ne 0 ] || echo "two builds of one source: the same game and the same package"
exit "$status"
