#!/usr/bin/env bash
# Runs one whole attempt under valgrind's memcheck; any error, or a block definitely lost, fails.
# Usage: valgrind_check.sh <driver> <suppressions>. Exits 77 without valgrind.
set -uo pipefail
driver=${1:?usage: valgrind_check.sh <driver> <suppressions>}
suppressions=${2:?usage: valgrind_check.sh <driver> <suppressions>}

if ! command -v valgrind >/dev/null 2>&1; then
    echo "valgrind not found, skipped"
    exit 77
fi
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=offscreen \
    exec valgrind --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite \
    --num-callers=30 --suppressions="$suppressions" "$driver"
