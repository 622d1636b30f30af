#!/bin/sh
# The quiz on a 32-bit PC, as a packager and a school would have it: in a Debian 12 i386 made by
# debootstrap (i386 programs run natively here), builds the Debian package with dpkg-buildpackage,
# then the offscreen test suite on the very objects the package was built from, runs it and
# renders every page and picture, which must match this machine's 64-bit render pixel for pixel;
# runs the picture readers' and the answer key's tests once more with AddressSanitizer and
# UndefinedBehaviorSanitizer (every layer with QUIZ_I386_SANITIZE=all); then installs the package
# with apt into a fresh i386 tree and, on an X server there, starts it and plays the flow test's
# full-marks attempt.
# Usage: i386_test.sh SOURCE_DIR SCRATCH_DIR BASE_DIR RENDER, where BASE_DIR keeps the base trees
# between runs and RENDER is this build's platform_render. Needs root; the mirror is the one this
# machine's apt uses. Each step's time is printed.
set -u
source=$1 scratch=$2 bases=$3 render=$4
here=$(dirname "$(realpath "$0")")
. "$here/../desktop/checks.sh"
. "$here/../desktop/debian_tree.sh"
. "$here/../desktop/screen.sh"
. "$here/package_checks.sh"
name=testirovanie1
jobs=$(nproc)
tree_needs Xvfb xdotool import convert timeout

build=$scratch/build fresh=$scratch/fresh
cleanup() {
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
    tree_remove "$build"
    tree_remove "$fresh"
}
trap cleanup EXIT
tree_remove "$build" && tree_remove "$fresh" || exit 1
rm -rf "$scratch/renders" "$scratch/log" && mkdir -p "$scratch/log" || exit 1

# new_tree ROOT: a minbase tree whose apt keeps the packages it fetches in the scratch folder, so
# the second tree and later runs fetch none of them again.
new_tree() {
    tree_new "$1" i386 "$bases/bookworm-i386-minbase.tar" "$scratch/archives"
    tree_update "$1" "$scratch/log/apt-update.log"
}
new_tree "$build"
took "an i386 tree"
copy_source "$source" "$build/src" || exit 1
# What debian/control asks for, and what the suite needs beyond it: GoogleTest, the fonts and Qt's
# Russian strings the window is tested with, and Python for the checks written in it.
tree_apt "$build" "$scratch/log/apt.log" install build-essential
tree_apt "$build" "$scratch/log/apt.log" build-dep ./src
tree_apt "$build" "$scratch/log/apt.log" install libgtest-dev python3 fonts-liberation2 fonts-dejavu-core \
    fontconfig qt6-translations-l10n
took "the build's packages"

if ! tree_run "$build" DEB_BUILD_OPTIONS="parallel=$jobs" sh -c 'cd /src && dpkg-buildpackage -us -uc -b' \
        >"$scratch/log/dpkg-buildpackage.log" 2>&1; then
    tail -n 40 "$scratch/log/dpkg-buildpackage.log"
    echo "FAIL dpkg-buildpackage could not build the i386 package"
    exit 1
fi
# An ELF file for a 32-bit little-endian x86: class 1, data 1, machine 3.
check_package "$build" i386 "1 1 3 0" "32-bit x86"
took "dpkg-buildpackage"

# The suite on the package's own objects: the same configuration with the tests added, so that
# only the tests are compiled and what they test is what the package holds.
objects=/src/$(ls "$build/src" | grep -m1 '^obj-')
tree_build "$build" "$scratch/log/suite-build.log" "the suite does not build for i386" \
    sh -c "cmake -S /src -B $objects -DQUIZ_TESTS=ON -DQUIZ_TEST_OPTIONS=-g1 && cmake --build $objects --parallel $jobs"
took "building the suite"
# The package and real-session checks build and drive things of their own; offscreen, the rest.
tree_run "$build" QT_QPA_PLATFORM=offscreen ctest --test-dir $objects --output-on-failure --parallel "$jobs" \
    --label-exclude 'package|session|system|fuzz' >"$scratch/log/suite.log" 2>&1 \
    || { grep -A30 -- '--output-on-failure\|Failed\|\*\*\*' "$scratch/log/suite.log" | tail -n 60; fail "the offscreen suite on i386"; }
sed -n '/tests passed/,/^$/p' "$scratch/log/suite.log"
took "the offscreen suite"

# Once more with AddressSanitizer and UndefinedBehaviorSanitizer, which see what a 32-bit size or
# pointer does to the arithmetic: in the picture readers, where sizes come from the files, and in
# the answer key. The other layers do no arithmetic on sizes from outside, and tools/test's
# sanitizer pass runs them on this machine; QUIZ_I386_SANITIZE=all (tools/test --full) runs them
# here too.
# Each layer's folder of the build makes its tests, side by side.
layers='formats|logic'
make="make -C /asan/tests/formats -j$jobs && make -C /asan/tests/logic -j$jobs"
if [ "${QUIZ_I386_SANITIZE:-}" = all ]; then
    layers='.' make="cmake --build /asan --parallel $jobs"
fi
tree_build "$build" "$scratch/log/asan-build.log" "the suite does not build for i386 with the sanitizers" \
    sh -c "cmake -S /src -B /asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIZ_SANITIZE=ON \
            '-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG' && $make"
took "building the suite with the sanitizers"
tree_run "$build" QT_QPA_PLATFORM=offscreen UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir /asan --output-on-failure \
    --parallel "$jobs" --label-regex "$layers" --label-exclude 'package|session|system|fuzz' >"$scratch/log/asan.log" 2>&1 \
    || { grep -A30 -- 'Failed\|\*\*\*' "$scratch/log/asan.log" | tail -n 80; fail "the offscreen suite on i386 with the sanitizers"; }
sed -n '/tests passed/,/^$/p' "$scratch/log/asan.log"
took "the offscreen suite with the sanitizers"

tree_run "$build" QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=/tmp $objects/tests/platforms/platform_render /renders \
    >"$scratch/log/render.log" 2>&1 || { cat "$scratch/log/render.log"; fail "rendering on i386"; }
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$scratch "$render" "$scratch/renders/amd64" >>"$scratch/log/render.log" 2>&1 \
    || { cat "$scratch/log/render.log"; fail "rendering on this machine"; }
mv "$build/renders" "$scratch/renders/i386" || exit 1
"$render" --compare "$scratch/renders/amd64" "$scratch/renders/i386" \
    || fail "the i386 build draws otherwise than this machine's (renders in $scratch/renders)"
cp "$build$objects/tests/window/flow_test" "$scratch/flow_test" || exit 1
cp "$build$objects/tests/session/keydump" "$scratch/keydump-i386" || exit 1
tree_remove "$build"
took "rendering and comparing"

# As a school would have it: the package from apt, into a fresh i386 system.
new_tree "$fresh"
cp "$deb" "$fresh/tmp/"
tree_apt "$fresh" "$scratch/log/install.log" install --install-recommends "/tmp/$(basename "$deb")"
# The attempt below is the flow test's, which needs Qt's test library besides.
tree_apt "$fresh" "$scratch/log/install.log" install libqt6test6
tree_run "$fresh" sh -c "command -v $name" | grep -qx "/usr/bin/$name" || fail "$name is not on PATH"
took "installing with apt"

xvfb_start "$scratch/log"
tree_bind "$fresh" /tmp/.X11-unix || exit 1
mkdir -p "$fresh/tmp/x11" && chmod 700 "$fresh/tmp/x11"
in_x() { tree_run "$fresh" DISPLAY="$display" XDG_RUNTIME_DIR=/tmp/x11 "$@"; }
in_x "$name" >"$scratch/log/x11.log" 2>&1 &
program=$!
window=$(DISPLAY=$display timeout 60 xdotool search --sync --onlyvisible --name "^Тестирование №1\$" | head -n 1)
if [ -n "$window" ]; then
    DISPLAY=$display window_on_screen "$scratch/x11.png" import -display "$display" -window root "$scratch/x11.png" \
        || fail "the installed program's window is not on the X screen"
else
    cat "$scratch/log/x11.log"
    fail "no window of the installed program came up on the X server"
fi
kill $program 2>/dev/null
wait $program 2>/dev/null
grep -v "propagateSizeHints" "$scratch/log/x11.log" | grep . && fail "the installed program printed on X11"

# The whole attempt, with the libraries apt brought in, on the X server.
cp "$scratch/flow_test" "$fresh/tmp/flow_test"
in_x QT_QPA_PLATFORM=xcb /tmp/flow_test everythingRight >"$scratch/log/attempt.log" 2>&1 \
    || { cat "$scratch/log/attempt.log"; fail "the full-marks attempt on X11 in a fresh i386 system"; }
grep -E '^(PASS|FAIL|Totals)' "$scratch/log/attempt.log"
took "the window and a full-marks attempt on X11"

# And as a pupil takes it: the installed program in a real session (tests/session), driven by
# xdotool and read back over its accessibility bus. The session bus's socket and XDG_RUNTIME_DIR,
# where the accessibility bus has its own, are mounted at the same paths in the tree.
session=$source/tests/session/session_test.py
if [ -x /usr/bin/python3 ] && /usr/bin/python3 -c 'import pyatspi' 2>/dev/null \
        && command -v openbox >/dev/null && command -v dbus-run-session >/dev/null; then
    cat >"$scratch/installed" <<END
#!/bin/sh
bus=\${DBUS_SESSION_BUS_ADDRESS#unix:path=}
bus=\${bus%%,*}
if [ -S "\$bus" ]; then
    mkdir -p "$fresh\$(dirname "\$bus")" && touch "$fresh\$bus" && mount --bind "\$bus" "$fresh\$bus" || exit 1
fi
mkdir -p "$fresh\$XDG_RUNTIME_DIR" && mount --bind "\$XDG_RUNTIME_DIR" "$fresh\$XDG_RUNTIME_DIR" || exit 1
exec chroot "$fresh" /usr/bin/env PATH=/usr/bin:/bin LANG=C.UTF-8 /usr/bin/$name
END
    chmod +x "$scratch/installed"
    # The answers the attempt plays, as the i386 build's own answer key gives them.
    cp "$scratch/keydump-i386" "$fresh/tmp/keydump" || exit 1
    printf '#!/bin/sh\nexec chroot "%s" /tmp/keydump\n' "$fresh" >"$scratch/keydump"
    chmod +x "$scratch/keydump"
    QUIZ_KEYDUMP=$scratch/keydump /usr/bin/python3 "$session" "$scratch/installed" attempts --attempts 1 --load 0 >"$scratch/log/session.log" 2>&1 \
        || fail "the installed program in a real session"
    cat "$scratch/log/session.log"
    took "a full-marks attempt in a real session"
else
    echo "no real-session attempt: it needs python3-pyatspi, openbox and dbus-run-session (tools/setup --tests)"
fi
echo "-- the whole check: $(($(date +%s) - started)) s"

[ $failed -eq 0 ] && echo "i386: packaged, tested, drawn as on this machine, installed with apt and scored in full"
exit $failed
