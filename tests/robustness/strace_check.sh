#!/usr/bin/env bash
# Runs one whole attempt under strace and fails on any file opened for writing, any file created,
# renamed or removed, any socket but a local one, and any read of the picture files or of a Qt
# translation, which are built into the program.
# Usage: strace_check.sh <driver> <pictures folder>. Exits 77 without strace.
set -uo pipefail
driver=${1:?usage: strace_check.sh <driver> <pictures folder>}
pictures=${2:?usage: strace_check.sh <driver> <pictures folder>}

if ! command -v strace >/dev/null 2>&1; then
    echo "strace not found, skipped"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A desktop session provides its runtime folder; without one Qt would create a fallback.
mkdir -m 700 "$work/runtime"
log="$work/trace"

# LeakSanitizer cannot run under ptrace; the other tests look for leaks.
XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    strace -f -qq -o "$log" \
    -e trace=open,openat,openat2,creat,socket,connect,rename,renameat,renameat2,unlink,unlinkat,mkdir,mkdirat,link,linkat,symlink,symlinkat,truncate \
    "$driver"
status=$?
if [ "$status" -ne 0 ]; then
    echo "the attempt failed (exit $status)"
    exit 1
fi

found=0
report() {
    echo "$1:"
    sed 's/^/    /' <<<"$2"
    found=1
}
writes=$(grep -E '\b(open|openat|openat2)\(' "$log" | grep -E 'O_(WRONLY|RDWR|CREAT|TRUNC|APPEND)')
[ -n "$writes" ] && report "files opened for writing" "$writes"
# Qt's start-up asks for the runtime folder and tries to create it even when it exists; that
# attempt, failing with EEXIST, is the one change allowed to be tried.
changes=$(grep -E '\b(creat|rename|renameat2?|unlink|unlinkat|mkdir|mkdirat|link|linkat|symlink|symlinkat|truncate)\(' "$log" |
          grep -vF "mkdir(\"$work/runtime\", 0700) = -1 EEXIST")
[ -n "$changes" ] && report "files created, renamed or removed" "$changes"
sockets=$(grep -E '\bsocket\(' "$log" | grep -v 'socket(AF_UNIX')
[ -n "$sockets" ] && report "sockets other than local ones" "$sockets"
connects=$(grep -E '\bconnect\([0-9]+, \{' "$log" | grep -v 'sa_family=AF_UNIX')
[ -n "$connects" ] && report "connections other than local ones" "$connects"
reads=$(grep -F "\"$pictures/" "$log")
[ -n "$reads" ] && report "picture files read from disk" "$reads"
translations=$(grep -E '\b(open|openat|openat2)\(.*\.qm"' "$log")
[ -n "$translations" ] && report "translation files read from disk" "$translations"

opens=$(grep -cE '\b(open|openat|openat2)\(' "$log")
if [ "$found" -ne 0 ]; then
    exit 1
fi
echo "whole attempt: $opens files opened, all read-only; no socket but local ones"
