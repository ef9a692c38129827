#!/bin/sh
# What make install places for software centres: the AppStream component, the
# desktop entry and the icons, where those look for them, passing both
# validators without a warning, and each icon of the size its folder names.
set -eu

if [ $# -ne 1 ]; then
    echo "usage: $0 <build-dir>" >&2
    exit 2
fi
build=$1
stage=$(mktemp -d "${TMPDIR:-/tmp}/blikotary-software-centre.XXXXXX")
trap 'rm -rf "$stage"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
share=$stage/usr/share
id=invalid.blikotary.blikotary
for file in metainfo/$id.metainfo.xml applications/$id.desktop \
            icons/hicolor/scalable/apps/$id.svg icons/hicolor/64x64/apps/$id.png \
            icons/hicolor/128x128/apps/$id.png; do
    [ -f "$share/$file" ] || fail "no $file"
done

# Both exit 0 on a warning of the pedantic kind: their lines say it.
desktop=$(desktop-file-validate "$share/applications/$id.desktop" 2>&1) ||
    fail "desktop-file-validate: $desktop"
[ -z "$desktop" ] || fail "desktop-file-validate: $desktop"
appstream=$(appstreamcli validate-tree --pedantic --no-net "$stage" 2>&1) ||
    fail "appstreamcli: $appstream"
if printf '%s\n' "$appstream" | grep -E '^ *[EWP]: '; then
    fail "appstreamcli warns"
fi

for size in 64 128; do
    file -b "$share/icons/hicolor/${size}x$size/apps/$id.png" | grep -q "PNG image data, $size x $size," ||
        fail "the ${size}x$size icon is $(file -b "$share/icons/hicolor/${size}x$size/apps/$id.png")"
done
echo "the software centre's entry is in place and valid"
