#!/bin/sh
# Removes what scripts/install.sh placed from this build tree: the files in
# installed_files.txt, then the directories in installed_dirs.txt, deepest
# first, when nothing else has been put in them since.
set -eu

if [ $# -ne 1 ]; then
    echo "usage: $0 <build-dir>" >&2
    exit 2
fi
files=$1/installed_files.txt
dirs=$1/installed_dirs.txt

if [ ! -f "$files" ]; then
    echo "Nothing to uninstall: $files is missing (make install writes it)." >&2
    exit 1
fi

while IFS= read -r file; do
    if [ -e "$file" ] || [ -L "$file" ]; then
        echo "Removing $file"
        rm -f -- "$file"
    fi
done <"$files"

sort -r "$dirs" | while IFS= read -r dir; do
    if [ -d "$dir" ] && rmdir -- "$dir" 2>/dev/null; then
        echo "Removing $dir/"
    fi
done
rm -f -- "$files" "$dirs"
