#!/bin/sh
# Holds ARCHITECTURE.md to the tree: every name it writes in backticks that
# looks like a file or folder must be a path of the tree (the end of one will
# do, and * matches), every one that looks like a type or function a word of
# its sources (`Type::member` as written in them, or a word of the file that
# declares Type). Commands, flags and build products (build/...) are not
# looked for. Prints each name the tree lacks; run by ctest.
set -eu

root=${1:?usage: $0 <source-dir>}
map=$root/ARCHITECTURE.md
work=$(mktemp -d "${TMPDIR:-/tmp}/blikotary-map.XXXXXX")
trap 'rm -rf "$work"' EXIT

# What the tree has: its paths, and the words of its files; the prose of the
# Markdown files names things, it defines none.
find "$root" \( -name .git -o -name node_modules -o -path "$root/build*" \) -prune -o -print |
    sed "s|^$root/||" >"$work/paths"
sources() {
    grep -v -e '\.md$' -e '^\.' "$work/paths" | sed "s|^|$root/|" |
        while IFS= read -r file; do [ -f "$file" ] && printf '%s\n' "$file"; done
}
sources >"$work/files"
tr '\n' '\0' <"$work/files" | xargs -0 grep -Ihoa '[A-Za-z_][A-Za-z0-9_]*' | sort -u >"$work/words"

has_path() {
    while IFS= read -r path; do
        # shellcheck disable=SC2254 # the name's * is a pattern
        case $path in $1 | */$1) return 0 ;; esac
    done <"$work/paths"
    return 1
}

# Type::member: written so in a source, or a word of the file declaring Type.
has_qualified() {
    type=${1%%::*}
    member=${1##*::}
    tr '\n' '\0' <"$work/files" | xargs -0 grep -qsF -- "$1" && return 0
    tr '\n' '\0' <"$work/files" | xargs -0 grep -lsE "(class|struct|namespace) $type\b" \
        >"$work/declaring" || return 1
    tr '\n' '\0' <"$work/declaring" | xargs -0 grep -qsw -- "$member"
}

# Every name in backticks, also one that a line break cuts in two.
grep -v '^```' "$map" | tr '\n' ' ' | grep -o '`[^`]*`' | tr -d '`' | sed 's/()$//' |
    sort -u >"$work/names"

missing=0
while IFS= read -r name; do
    case $name in
        /* | build/* | *' '*) continue ;;
    esac
    if printf '%s' "$name" | grep -qE '/|^[A-Za-z0-9_.*-]+\.[A-Za-z0-9.*]+$'; then
        has_path "${name%/}" && continue
        echo "ARCHITECTURE.md names the path $name, which the tree does not have"
    elif printf '%s' "$name" | grep -qE '^[A-Za-z_][A-Za-z0-9_]*(::[A-Za-z_][A-Za-z0-9_]*)+$'; then
        has_qualified "$name" && continue
        echo "ARCHITECTURE.md names $name, which no source of the tree has"
    elif printf '%s' "$name" | grep -qE '^[A-Za-z_][A-Za-z0-9_]*$'; then
        grep -qxF -- "$name" "$work/words" && continue
        echo "ARCHITECTURE.md names $name, which no file of the tree has"
    else
        continue
    fi
    missing=$((missing + 1))
done <"$work/names"

if [ "$missing" -ne 0 ]; then
    exit 1
fi
echo "every name of ARCHITECTURE.md is in the tree"
