#!/bin/sh
# The quiz on an ARM board: in a Debian 12 amd64 made by debootstrap, with arm64 added as a
# foreign architecture, cross-builds the Debian package for arm64 with dpkg-buildpackage and the
# test suite on the package's objects, then runs the offscreen suite under
# qemu-aarch64-static (called directly: there is no binfmt handler here) and renders every page
# and picture, which must match this machine's render pixel for pixel. The package is installed
# with apt beside the arm64 libraries and its program started offscreen under the emulator.
# Usage: arm64_test.sh SOURCE_DIR SCRATCH_DIR BASE_DIR RENDER, where BASE_DIR keeps the base trees
# between runs and RENDER is this build's platform_render. Needs root; the mirror is the one this
# machine's apt uses. Each step's time is printed.
set -u
source=$1 scratch=$2 bases=$3 render=$4
here=$(dirname "$(realpath "$0")")
. "$here/../desktop/checks.sh"
. "$here/../desktop/debian_tree.sh"
. "$here/package_checks.sh"
name=testirovanie1
jobs=$(nproc)
tree_needs timeout qemu-aarch64-static

root=$scratch/cross
trap 'tree_remove "$root"' EXIT
tree_remove "$root" || exit 1
rm -rf "$scratch/renders" "$scratch/log" && mkdir -p "$scratch/log" || exit 1

# The packages apt fetches are kept in the scratch folder for later runs.
tree_new "$root" amd64 "$bases/bookworm-minbase.tar" "$scratch/archives"
tree_run "$root" dpkg --add-architecture arm64 || exit 1
tree_update "$root" "$scratch/log/apt-update.log"
# The emulator is a static program: this machine's own runs in the tree as it is.
cp "$(command -v qemu-aarch64-static)" "$root/usr/bin/" || exit 1
took "an amd64 tree with arm64 added"

apt_get() { tree_apt "$root" "$scratch/log/apt.log" "$@"; }
copy_source "$source" "$root/src" || exit 1
# What debian/control asks for, for arm64; Qt's CMake files for this machine's moc, uic and rcc;
# and what the suite needs beyond the package: GoogleTest, the fonts and Qt's Russian strings the
# window is tested with, and Python for the checks written in it.
apt_get install build-essential crossbuild-essential-arm64
apt_get build-dep -a arm64 ./src
apt_get install qt6-base-dev libgtest-dev:arm64 python3 fonts-liberation2 fonts-dejavu-core fontconfig \
    qt6-translations-l10n
took "the cross build's packages"

if ! tree_run "$root" DEB_BUILD_OPTIONS="parallel=$jobs nocheck" \
        sh -c 'cd /src && dpkg-buildpackage -a arm64 -Pcross,nocheck -us -uc -b' \
        >"$scratch/log/dpkg-buildpackage.log" 2>&1; then
    tail -n 40 "$scratch/log/dpkg-buildpackage.log"
    echo "FAIL dpkg-buildpackage could not cross-build the arm64 package"
    exit 1
fi
# An ELF file for a 64-bit little-endian ARM: class 2, data 1, machine 183.
check_package "$root" arm64 "2 1 183 0" arm64
took "dpkg-buildpackage -a arm64"

# The suite on the package's own objects: the same cross configuration with the tests added and
# the emulator named, so that only the tests are compiled and what they test is what the package
# holds. (tests/platforms/aarch64-linux-gnu.cmake does the same for a build of its own.)
objects=/src/$(ls "$root/src" | grep -m1 '^obj-')
tree_build "$root" "$scratch/log/suite-build.log" "the suite does not cross-build for arm64" \
    sh -c "cmake -S /src -B $objects -DQUIZ_TESTS=ON -DQUIZ_TEST_OPTIONS=-g1 '-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/qemu-aarch64-static;-L;/' \
            && cmake --build $objects --parallel $jobs"
# The toolchain file the README gives for a cross build of one's own finds the same compilers,
# Qt, GoogleTest and emulator.
tree_build "$root" "$scratch/log/toolchain.log" "tests/platforms/aarch64-linux-gnu.cmake does not configure" \
    cmake -S /src -B /toolchain --toolchain /src/tests/platforms/aarch64-linux-gnu.cmake
grep -q qemu-aarch64-static "$root/toolchain/tests/window/CTestTestfile.cmake" \
    || fail "the toolchain file does not run the tests under qemu-aarch64-static"
took "cross-building the suite"
# CMake puts the emulator before each test program. The package and real-session checks build
# and drive things of their own, and the checks that hand a program to valgrind, strace or a
# compositor skip here, where those are not installed; so do the parts that need a child process
# (tests/emulator.h).
tree_run "$root" QT_QPA_PLATFORM=offscreen ctest --test-dir $objects --output-on-failure --parallel "$jobs" \
    --label-exclude 'package|session|system|fuzz' >"$scratch/log/suite.log" 2>&1 \
    || { grep -A30 -- 'Failed\|\*\*\*' "$scratch/log/suite.log" | tail -n 60; fail "the offscreen suite on arm64"; }
sed -n '/tests passed/,$p' "$scratch/log/suite.log"
took "the offscreen suite under qemu"

tree_run "$root" QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=/tmp qemu-aarch64-static -L / \
    $objects/tests/platforms/platform_render /renders >"$scratch/log/render.log" 2>&1 \
    || { cat "$scratch/log/render.log"; fail "rendering on arm64"; }
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$scratch "$render" "$scratch/renders/amd64" >>"$scratch/log/render.log" 2>&1 \
    || { cat "$scratch/log/render.log"; fail "rendering on this machine"; }
mv "$root/renders" "$scratch/renders/arm64" || exit 1
"$render" --compare "$scratch/renders/amd64" "$scratch/renders/arm64" \
    || fail "the arm64 build draws otherwise than this machine's (renders in $scratch/renders)"
took "rendering and comparing"

# The package as apt installs it beside the arm64 libraries; its program must come up under the
# emulator and stay up until it is stopped, saying nothing.
cp "$deb" "$root/tmp/"
apt_get install "/tmp/$(basename "$deb")"
mkdir -p "$root/tmp/run" && chmod 700 "$root/tmp/run"
tree_run "$root" QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=/tmp/run timeout -s TERM 15 \
    qemu-aarch64-static -L / /usr/bin/$name >"$scratch/log/program.log" 2>&1
status=$?
[ $status -eq 124 ] || fail "the installed arm64 program ended by itself with status $status"
grep -vx "This plugin does not support propagateSizeHints()" "$scratch/log/program.log" | grep . \
    && fail "the installed arm64 program printed this"
took "installing with apt and starting under qemu"
echo "-- the whole check: $(($(date +%s) - started)) s"

[ $failed -eq 0 ] && echo "arm64: cross-built, tested and drawn under qemu as on this machine, installed with apt"
exit $failed
