#!/usr/bin/env bash
# Runs each fuzz target for a long time on the seeds, both sanitized (crashes, leaks, undefined
# behaviour) and plain (the readers' budget): in the plain runs an input that takes over 1 s of
# processor time, or a peak of memory 64 MB above what the target held before it, is a finding.
# Usage: fuzz/long.sh <build folder> <seconds per target> [budget|fuzzer] [metafile|jpeg]. Runs
# the four at once (or those of one kind, or of one reader) and waits for them. Logs and findings go to the build folder.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: long.sh <build folder> <seconds>}
seconds=${2:?usage: long.sh <build folder> <seconds>}
kinds=${3:-budget fuzzer}
targets=${4:-metafile jpeg}

cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$(nproc)" >/dev/null
"$build/make_seeds" "$build/large-seeds" --large
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=32"

for target in $targets; do
    # libFuzzer would cut every seed to 1 MB; the largest are the ones at the limits.
    longest=$(find "$here/seeds/$target" "$build/large-seeds/$target" -type f -printf '%s\n' | sort -n | tail -n 1)
    for kind in $kinds; do
        corpus="$build/corpus-$target-$kind"
        mkdir -p "$corpus"
        if [ $kind = budget ]; then
            # The budget itself is checked per input, in processor time (budget.h); these are the
            # backstops, the timeout in wall-clock time, which a busy machine stretches.
            limits=(-timeout=10 -rss_limit_mb=4096 -malloc_limit_mb=64)
        else
            limits=(-timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=64)
        fi
        "$build/${target}_$kind" "$corpus" "$here/seeds/$target" "$build/large-seeds/$target" \
            -max_total_time="$seconds" -max_len="$longest" "${limits[@]}" -print_final_stats=1 \
            -artifact_prefix="$build/$target-$kind-" >"$build/$target-$kind.log" 2>&1 &
    done
done
wait
status=0
for log in "$build"/*.log; do
    if grep -q -E '^==[0-9]+== ?ERROR|SUMMARY|Test unit written' "$log"; then
        echo "long fuzz: finding in $log"
        status=1
    fi
    echo "long fuzz: $(basename "$log"): $(grep -Eo '#[0-9]+.*(DONE|pulse).*' "$log" | tail -n 1)"
done
exit $status
