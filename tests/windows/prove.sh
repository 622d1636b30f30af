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
# The renderer, and the Linux program and answer key the real window's attempt is played from.
cmake --build build/tests --parallel "$(nproc)" --target platform_render quiz keydump >/dev/null || exit 1
rm -rf "$out/renders" && mkdir -p "$out/renders"
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$out build/tests/tests/platforms/platform_render "$out/renders/linux" \
    >/dev/null || fail "rendering on Linux"
QT_QPA_PLATFORM=offscreen "$here/wine-run.sh" "$out/quiz/platform_render.exe" "$out/renders/windows" \
    >/dev/null || fail "rendering on Windows"
# The pictures must match to the pixel. The pages and the end screen may differ in their text
# alone: Qt's offscreen platform on Windows hints the same Liberation fonts fully where Linux's
# fontconfig asks for slight hinting, so glyphs, and the tabs whose width follows their captions,
# come out otherwise (the text samples show the same difference); the counts are reported.
build/tests/tests/platforms/platform_render --compare "$out/renders/linux" "$out/renders/windows" \
    >"$out/renders/compare.log" 2>&1
sed 's/^FAIL \(page\|end\|text\)/text differs: \1/' "$out/renders/compare.log"
grep -q '^Image' "$out/renders/compare.log" && fail "a picture is drawn otherwise on Windows (renders in $out/renders)"
[ "$(ls "$out/renders/linux" | grep -c '^Image')" -eq 76 ] || fail "not every picture was rendered"

step "the installer: silent install, start, uninstall"
"$here/install_test.sh" "$out/testirovanie1-setup.exe" "$out/install" || fail "the installer"

step "the real window under Wine on Xvfb"
dbus-run-session -- /usr/bin/python3 "$here/wine_session.py" "$out/quiz/testirovanie1.exe" build/tests/window/testirovanie1 \
    "$out/session" || fail "the real window under Wine"

echo
[ $status -eq 0 ] && echo "tests/windows/prove.sh: the Windows build passed" || echo "tests/windows/prove.sh: FAILED"
exit $status
