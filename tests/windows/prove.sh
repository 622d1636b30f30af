#!/bin/bash
# The Windows build's proof under Wine: builds it (tools/windows), runs its suite under wine64 on
# Qt's offscreen platform, compares its renders with this machine's Linux build's, installs the
# installer silently, starts the program from there and uninstalls it, and drives the real window
# on a virtual screen. Usage: tests/windows/prove.sh (tools/test --windows)
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
out=$root/build/windows
here=$root/tests/windows
status=0
step() { echo; echo "== $*"; }
fail() { echo "FAIL: $*"; status=1; }

step "building for Windows (tools/windows)"
tools/windows || exit 1

step "the suite under wine64, offscreen"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$out/quiz" --output-on-failure --parallel 4 --timeout 600 \
    2>&1 | tee "$out/suite.log" | grep -v '^ *[0-9]*/[0-9]* Test *#.*Passed' || true
grep -q '100% tests passed' "$out/suite.log" || fail "the suite under Wine"
grep -E '\*\*\*Skipped|Not Run' "$out/suite.log" | sed 's/^ */skipped: /'

step "renders: Linux build against Windows build"
tools/setup --tests
cmake -S . -B build/tests -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/tests --parallel "$(nproc)" --target platform_render >/dev/null || exit 1
rm -rf "$out/renders" && mkdir -p "$out/renders"
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$out build/tests/tests/platforms/platform_render "$out/renders/linux" \
    >/dev/null || fail "rendering on Linux"
QT_QPA_PLATFORM=offscreen "$here/wine-run.sh" "$out/quiz/platform_render.exe" "$out/renders/windows" \
    >/dev/null || fail "rendering on Windows"
build/tests/tests/platforms/platform_render --compare "$out/renders/linux" "$out/renders/windows" ||
    fail "the Windows build draws otherwise than the Linux build (renders in $out/renders)"

step "the installer: silent install, start, uninstall"
"$here/install_test.sh" "$out/testirovanie1-setup.exe" "$out/install" || fail "the installer"

step "the real window under Wine on Xvfb"
/usr/bin/python3 "$here/wine_session.py" "$out/quiz/testirovanie1.exe" build/tests/window/testirovanie1 \
    "$out/session" || fail "the real window under Wine"

echo
[ $status -eq 0 ] && echo "tests/windows/prove.sh: the Windows build passed" || echo "tests/windows/prove.sh: FAILED"
exit $status
