#!/bin/sh
# Removes what scripts/install.sh placed from this build tree under this prefix
# (and DESTDIR, when set): the files of that install's record, then its
# directories, deepest first, when nothing else has been put in them since.
set -eu

. "$(dirname "$0")/install_record.sh"

if [ ! -f "$record/files" ]; then
    echo "Nothing to uninstall: no install from $build into $destination$prefix is recorded." >&2
    exit 1
fi

while IFS= read -r file; do
    if [ -e "$file" ] || [ -L "$file" ]; then
        echo "Removing $file"
        rm -f -- "$file"
    fi
done <"$record/files"

sort -r "$record/dirs" | while IFS= read -r dir; do
    if [ -d "$dir" ] && rmdir -- "$dir" 2>/dev/null; then
        echo "Removing $dir/"
    fi
done
rm -rf -- "$record"
