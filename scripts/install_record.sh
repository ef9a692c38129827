# Sourced by install.sh and uninstall.sh, their common start: their two
# arguments, DESTDIR, and the folder in the build tree that records one
# install, named after its DESTDIR and prefix so that installs into different
# places keep separate records.
if [ $# -ne 2 ]; then
    echo "usage: $0 <build-dir> <prefix>" >&2
    exit 2
fi
build=$1
prefix=$2
destination=${DESTDIR:-}
record=$build/installs/$(printf '%s\n%s\n' "$destination" "$prefix" | cksum | tr ' ' -)
