#!/bin/sh
# Runs one of Debian's validators on a data file; a missing validator is a skip, not a pass.
# Usage: validate_data.sh TOOL [ARGUMENTS...] FILE
tool=$1
command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
shift
output=$("$tool" "$@" 2>&1)
status=$?
echo "$output"
# desktop-file-validate reports hints with status 0; only errors and warnings count. appstreamcli
# marks each finding with a letter and a colon; with --pedantic even the pedantic ones count.
if [ $status -ne 0 ] || echo "$output" | grep -q 'error:\|warning:\|^[EWIP]: '; then
    exit 1
fi
