#!/bin/sh
# Starts the program on a Wayland-only desktop: weston's headless backend, no X display. Checks in
# the compositor's own protocol log that the window announces the desktop file's name as its
# app_id, and in weston's screenshots that the sky-blue window is on screen.
# Usage: wayland_test.sh SCRATCH_DIR DESKTOP_FILE COMMAND...
# The compositor's socket lives in a runtime folder of its own under /tmp, since a socket's path
# must stay within 108 bytes wherever SCRATCH_DIR is. COMMAND may be a chroot running the installed
# program: the caller then names, in QUIZ_WAYLAND_RUNTIME, an empty short folder that is the same
# path in there, and passes it on as XDG_RUNTIME_DIR.
set -u
scratch=$1 desktop=$2
shift 2
. "$(dirname "$0")/screen.sh"

for tool in weston weston-screenshooter convert awk timeout; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed (tools/setup --tests)"; exit 77; }
done

rm -rf "$scratch" && mkdir -p "$scratch" || exit 1
own_runtime=""
if [ -n "${QUIZ_WAYLAND_RUNTIME:-}" ]; then
    runtime=$QUIZ_WAYLAND_RUNTIME
else
    runtime=$(mktemp -d /tmp/quiz-wayland.XXXXXX) || exit 1
    own_runtime=$runtime
fi
chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime"
socket=quiz-test
program="" weston=""

cleanup() {
    for job in $program $weston; do kill "$job" 2>/dev/null; done
    wait 2>/dev/null
    if [ -n "$own_runtime" ]; then rm -rf "$own_runtime"; fi
}
trap cleanup EXIT
WAYLAND_DEBUG=server weston --backend=headless-backend.so --use-pixman --width=1280 --height=1024 \
    --socket=$socket --idle-time=0 --debug >"$scratch/weston.log" 2>&1 &
weston=$!
for _ in $(seq 300); do
    [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
    kill -0 "$weston" 2>/dev/null || break
    sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || { tail "$scratch/weston.log"; echo "SKIP: weston did not start here"; exit 77; }

# What a Wayland session tells its programs, and no X display to fall back on.
env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY=$socket XDG_SESSION_TYPE=wayland "$@" \
    >"$scratch/program.log" 2>&1 &
program=$!

app_id=$(basename "$desktop" .desktop)
failed=0
fail() { echo "FAIL $*"; failed=1; }
shown=""
for _ in $(seq 300); do
    kill -0 $program 2>/dev/null || break
    grep -q "set_app_id(\"$app_id\")" "$scratch/weston.log" && { shown=yes; break; }
    sleep 0.1
done
if [ -z "$shown" ]; then
    cat "$scratch/program.log"
    grep -o 'set_app_id([^)]*)' "$scratch/weston.log"
    kill -0 $program 2>/dev/null || fail "the program ended on the Wayland desktop"
    fail "no window with app_id $app_id came up"
    exit 1
fi
grep -o 'set_app_id([^)]*)' "$scratch/weston.log" | sort -u | grep -vx "set_app_id(\"$app_id\")" \
    && fail "a window with another app_id"

# What the compositor composed: weston-screenshooter writes its file into the current folder.
shoot() {
    (cd "$scratch" && rm -f wayland-screenshot-*.png && WAYLAND_DISPLAY=$socket timeout 10 weston-screenshooter \
        && mv wayland-screenshot-*.png wayland.png)
}
window_on_screen "$scratch/wayland.png" shoot || fail "the window is not on the screen"
kill -0 $program 2>/dev/null || fail "the program ended by itself"
grep -i "could not\|failed\|error" "$scratch/program.log" && fail "the program complained"

[ $failed -eq 0 ] && echo "the window shows on a Wayland-only desktop with app_id $app_id"
exit $failed
