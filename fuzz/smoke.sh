#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each briefly on the seeds.
# Usage: fuzz/smoke.sh <build folder> [seconds per target]. Exits 77 (skipped) without clang.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: smoke.sh <build folder> [seconds]}
seconds=${2:-5}

if ! command -v clang++-14 >/dev/null 2>&1; then
    echo "fuzz smoke: clang++-14 not found, skipped"
    exit 77
fi
mkdir -p "$build"
probe="$build/probe.cpp"
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char *, unsigned long) { return 0; }' >"$probe"
if ! clang++-14 -fsanitize=fuzzer "$probe" -o "$build/probe" 2>/dev/null; then
    echo "fuzz smoke: clang++-14 has no libFuzzer (libclang-rt-14-dev), skipped"
    exit 77
fi

cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target metafile_fuzzer jpeg_fuzzer make_seeds >/dev/null
# Seeds of megabytes that reach the readers' limits, made here rather than committed.
"$build/make_seeds" "$build/large-seeds" --large

# Freed memory the sanitizer holds back to catch late uses would count against the memory limit.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=32"
status=0
for target in metafile jpeg; do
    corpus="$build/corpus-$target"
    rm -rf "$corpus" && mkdir -p "$corpus"
    # New inputs go to the scratch corpus; the committed seeds are only read.
    # A slow or fat input is a finding too. The timeout is a backstop in wall-clock time, which a
    # busy machine stretches: a seed at the readers' limits takes over half a second here under
    # the sanitizers alone; the processor-time budget is the budget targets' to hold.
    if ! "$build/${target}_fuzzer" "$corpus" "$here/seeds/$target" "$build/large-seeds/$target" \
            -max_total_time="$seconds" -timeout=10 -rss_limit_mb=256 -malloc_limit_mb=64 -artifact_prefix="$build/$target-" \
            >"$build/$target.log" 2>&1; then
        echo "fuzz smoke: ${target}_fuzzer failed; see $build/$target.log"
        tail -n 30 "$build/$target.log"
        status=1
    else
        echo "fuzz smoke: ${target}_fuzzer clean: $(grep -Eo 'Done [0-9]+ runs' "$build/$target.log" | tail -n 1)"
    fi
done
exit $status
