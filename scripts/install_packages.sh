#!/bin/sh
# Installs those of the Debian packages named after the purpose ("building
# the game") that are not installed yet, saying first what and why; a machine
# that has them all stays offline. When another apt or dpkg holds the package
# lock, waits for it, up to LOCK_WAIT seconds (300 by default), instead of
# failing at once.
set -eu

if [ $# -lt 2 ]; then
    echo "usage: $0 <purpose> <package>..." >&2
    exit 2
fi
purpose=$1
shift
lock_wait=${LOCK_WAIT:-300}

missing=
for package in "$@"; do
    if ! dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        case " $missing " in
            *" $package "*) ;;
            *) missing="$missing $package" ;;
        esac
    fi
done
[ -n "$missing" ] || exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=
elif command -v sudo >/dev/null 2>&1; then
    as_root=sudo
else
    echo "For $purpose, these Debian packages are missing:$missing" >&2
    echo "Install them as root: apt-get install$missing" >&2
    exit 1
fi

echo "For $purpose, these Debian packages are missing:$missing"
echo "Installing them: ${as_root:+$as_root }apt-get install --no-install-recommends$missing"

deadline=$(($(date +%s) + lock_wait))
waiting_said=

# apt-get update does not wait for the lock of the package lists: wait here.
until output=$($as_root apt-get update -q 2>&1); do
    if echo "$output" | grep -q 'Could not get lock' && [ "$(date +%s)" -lt "$deadline" ]; then
        if [ -z "$waiting_said" ]; then
            echo "Another package operation holds the lock; waiting for it, up to $lock_wait s..."
            waiting_said=yes
        fi
        sleep 3
    else
        echo "$output" >&2
        exit 1
    fi
done

# apt-get install waits for the dpkg lock itself, for what is left of the time.
remaining=$((deadline - $(date +%s)))
[ "$remaining" -gt 0 ] || remaining=1
# shellcheck disable=SC2086 # one word per package
$as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    -o DPkg::Lock::Timeout="$remaining" $missing
