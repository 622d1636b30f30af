#!/bin/sh
# Installs the package with apt into a clean Debian 12 (debootstrap's minbase) without recommended
# packages, starts the installed program there on an X server (Xvfb), where its entry box's context
# menu must be in Russian with no Qt translations installed, and on a Wayland-only desktop
# (headless weston), then purges it and checks that nothing of it is left.
# Usage: system_test.sh PACKAGE_DIR SCRATCH_DIR, where PACKAGE_DIR holds the .deb that
# desktop.package built. Needs root; the mirror is the one this machine's apt uses.
set -u
scratch=$2
here=$(dirname "$(realpath "$0")")
. "$here/checks.sh"
. "$here/screen.sh"
. "$here/debian_tree.sh"
name=testirovanie1
id=ru.shkola.testirovanie1

tree_needs Xvfb xdotool xprop import convert timeout dbus-daemon
/usr/bin/python3 -c "import pyatspi" 2>/dev/null || skip "no AT-SPI client (python3-pyatspi, tools/setup --tests)"
deb=$(ls "$1"/${name}_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || skip "no package in $1: desktop.package builds it, and it was skipped"

root=$scratch/root
# Sockets and runtime folders live here rather than under SCRATCH_DIR, whose path may be too long
# for a socket's; the tree sees this folder at the same path.
run=""
cleanup() {
    for job in ${xvfb:-} ${bus:-}; do kill "$job" 2>/dev/null; done
    tree_remove "$root" && if [ -n "$run" ]; then rm -rf "$run"; fi
}
trap cleanup EXIT

mkdir -p "$scratch" && tree_remove "$root" || exit 1
# A base tree once made is kept beside the scratch folder, so later runs need no download for it.
tree_new "$root" amd64 "$scratch/../bookworm-minbase.tar"
in_root() { tree_run "$root" "$@"; }

# Every file of the tree but the ones apt, dpkg and the caches rewrite on any install.
snapshot() {
    (cd "$root" && find . -xdev \( -path ./proc -o -path ./sys -o -path ./dev -o -path ./tmp -o -path ./run \
        -o -path ./var/cache -o -path ./var/log -o -path ./var/lib/apt -o -path ./var/lib/dpkg \) -prune \
        -o -print | sort) >"$1"
}
tree_update "$root" "$scratch/apt.log"
snapshot "$scratch/before"
cp "$deb" "$root/tmp/"
# The leanest install a packager or a user can make: whatever the program needs must be a dependency.
if ! in_root apt-get install -y -q --no-install-recommends "/tmp/$(basename "$deb")" >>"$scratch/apt.log" 2>&1; then
    tail -n 30 "$scratch/apt.log"
    echo "FAIL apt could not install the package into a clean Debian 12"
    exit 1
fi
installed() { in_root dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null | grep -qx installed; }
installed qt6-wayland || fail "apt did not bring in qt6-wayland, the Wayland platform plugin"
# So that the Russian context menu below can only come from the program itself.
installed qt6-translations-l10n && fail "qt6-translations-l10n came in, though nothing asks for it"
ls "$root"/usr/share/qt6/translations/qtbase_*.qm 2>/dev/null && fail "Qt's translations are in the tree"
in_root sh -c "command -v $name" | grep -qx "/usr/bin/$name" || fail "$name is not on PATH"

# On an X server: the screen is this machine's Xvfb, reached through its socket.
xvfb_start "$scratch"
tree_bind "$root" /tmp/.X11-unix
mkdir -p "$root/tmp/x11" && chmod 700 "$root/tmp/x11"
# chroot and env replace themselves with the program, so this is the program's own id.
chroot "$root" env -i PATH=/usr/bin:/bin LANG=C.UTF-8 DISPLAY="$display" XDG_RUNTIME_DIR=/tmp/x11 "$name" \
    >"$scratch/x11.log" 2>&1 &
program=$!
window=$(DISPLAY=$display timeout 60 xdotool search --sync --onlyvisible --name "^Тестирование №1\$" | head -n 1)
if [ -n "$window" ]; then
    export DISPLAY=$display
    window_on_screen "$scratch/x11.png" import -window root "$scratch/x11.png" || fail "the window is not on the X screen"
    # The desktop entry's StartupWMClass names this class.
    class=$(DISPLAY=$display xprop -id "$window" WM_CLASS)
    [ "$class" = "WM_CLASS(STRING) = \"$name\", \"$name\"" ] || fail "window class: $class"
else
    cat "$scratch/x11.log"
    fail "no window came up on the X server"
fi
kill $program 2>/dev/null
wait $program 2>/dev/null
grep -v "propagateSizeHints" "$scratch/x11.log" | grep . && fail "the program printed on X11"

# The entry box's context menu, read back as a screen reader reads it: the session bus and the
# accessibility bus it starts put their sockets in the short runtime folder, which the tree shares.
run=$(mktemp -d /tmp/quiz-system.XXXXXX) && chmod 700 "$run" && tree_bind "$root" "$run" \
    || { echo "FAIL no runtime folder shared with the tree"; exit 1; }
XDG_RUNTIME_DIR=$run dbus-daemon --session --nofork --nopidfile --address="unix:path=$run/bus" \
    >"$scratch/dbus.log" 2>&1 &
bus=$!
for _ in $(seq 100); do [ -S "$run/bus" ] && break; sleep 0.1; done
[ -S "$run/bus" ] || { cat "$scratch/dbus.log"; fail "the session bus did not start"; }
DBUS_SESSION_BUS_ADDRESS=unix:path=$run/bus XDG_RUNTIME_DIR=$run /usr/bin/python3 "$here/contextmenu_check.py" \
    chroot "$root" env -i PATH=/usr/bin:/bin LANG=C.UTF-8 DISPLAY="$display" XDG_RUNTIME_DIR="$run" \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$run/bus" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$name" \
    || fail "the entry box's context menu in the tree without Qt's translations"
kill "$bus"; bus=""
kill "$xvfb"; xvfb=""
unset DISPLAY

# On a Wayland-only desktop: the compositor runs here, the program in the tree, and the socket
# folder is a fresh one in the short runtime folder, at the same path for both.
desktop=$root/usr/share/applications/$id.desktop
mkdir "$run/wayland" || { echo "FAIL no runtime folder for the Wayland desktop"; exit 1; }
QUIZ_WAYLAND_RUNTIME=$run/wayland "$here/wayland_test.sh" "$scratch/wayland" "$desktop" \
    chroot "$root" env XDG_RUNTIME_DIR="$run/wayland" "/usr/bin/$name" || fail "the installed program on Wayland"

# Purged, nothing of it is left: none of its files, and nothing new that bears its name. What the
# dependencies it brought in leave behind when they go (systemd's machine-id and such) is theirs.
in_root dpkg-query -L "$name" | sed 's|^|.|' | sort >"$scratch/owned"
in_root apt-get purge -y -q "$name" >>"$scratch/apt.log" 2>&1 || fail "apt could not purge the package"
in_root apt-get autoremove --purge -y -q >>"$scratch/apt.log" 2>&1 || fail "apt could not remove what it brought in"
in_root dpkg-query -W "$name" >/dev/null 2>&1 && fail "dpkg still knows $name after the purge"
snapshot "$scratch/after"
comm -13 "$scratch/before" "$scratch/after" >"$scratch/new"
comm -12 "$scratch/owned" "$scratch/new" >"$scratch/leftovers"
grep -i "$name\|$id\|testirovanie" "$scratch/new" >>"$scratch/leftovers"
if [ -s "$scratch/leftovers" ]; then
    cat "$scratch/leftovers"
    fail "the purge left these behind"
fi
[ -s "$scratch/new" ] && echo "left by the dependencies, not by $name: $(tr '\n' ' ' <"$scratch/new")"
comm -23 "$scratch/before" "$scratch/after" | grep . && fail "the install or the purge took files away"

[ $failed -eq 0 ] && echo "installed into a clean Debian 12, started on X11 and Wayland, purged without leftovers"
exit $failed
