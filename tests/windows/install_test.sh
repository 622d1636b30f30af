#!/bin/bash
# The installer under Wine, in a Wine prefix of its own made afresh: installed silently for all
# users and then for the one user, each time started from where it installed (its window must come
# up on a virtual screen), then uninstalled silently; nothing may be left of it, in the files or
# in the registry.
# Usage: install_test.sh SETUP.exe WORK_DIR
set -uo pipefail
setup=$(realpath "$1")
work=$2
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdotool import; do
    command -v $tool >/dev/null || { echo "SKIP: needs $tool"; exit 77; }
done
rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp -noreset 9>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$work/display")
cleanup() { /usr/lib/wine/wineserver -k 2>/dev/null; kill "$xvfb" 2>/dev/null; }
trap cleanup EXIT

"$wine" wineboot -i >/dev/null 2>&1
/usr/lib/wine/wineserver -w
# What the prefix holds before: files (but Wine's own logs and caches) and the registry's keys.
snapshot() {
    (cd "$WINEPREFIX" && find drive_c -path 'drive_c/users/*/Temp' -prune -o -path 'drive_c/windows/temp' -prune \
        -o -print | sort)
    "$wine" reg query 'HKLM\Software' /s 2>/dev/null | tr -d '\r' | grep -i '^HKEY' | sort
    # The user's list of installed programs, which a fresh Wine lacks and Windows always has,
    # is the system's own: the installer adds its entry there, the uninstaller takes it out.
    "$wine" reg query 'HKCU\Software' /s 2>/dev/null | tr -d '\r' | grep -i '^HKEY' |
        grep -vx 'HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall' | sort
}
snapshot >"$work/before.txt"

uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Testirovanie1'
programs=$("$wine" cmd /c 'echo %ProgramFiles%' 2>/dev/null | tr -d '\r')
user_programs=$("$wine" cmd /c 'echo %LOCALAPPDATA%\Programs' 2>/dev/null | tr -d '\r')
for mode in AllUsers CurrentUser; do
    if [ $mode = AllUsers ]; then dir="$programs\\Testirovanie1" hive=HKLM
    else dir="$user_programs\\Testirovanie1" hive=HKCU; fi
    unix_dir=$("$wine" winepath -u "$dir" 2>/dev/null | tr -d '\r')
    "$wine" "$setup" /S /$mode
    /usr/lib/wine/wineserver -w
    [ -f "$unix_dir/testirovanie1.exe" ] || fail "$mode: no testirovanie1.exe in $dir"
    [ -f "$unix_dir/uninstall.exe" ] || fail "$mode: no uninstaller in $dir"
    "$wine" reg query "$hive\\$uninstall_key" /v UninstallString >/dev/null 2>&1 ||
        fail "$mode: no uninstall entry in $hive"
    link=$(find "$WINEPREFIX/drive_c" -name 'Тестирование №1.lnk' | head -1)
    [ -n "$link" ] || fail "$mode: no Start-menu entry"
    echo "$mode: installed in $dir ($(du -sh "$unix_dir" | cut -f1)), Start menu: ${link#$WINEPREFIX/}"

    # Started from where it installed, as the Start-menu entry starts it.
    (cd "$unix_dir" && exec "$wine" "$dir\\testirovanie1.exe") >/dev/null 2>&1 &
    program=$!
    window=""
    for _ in $(seq 120); do
        window=$(xdotool search --name '^Тестирование №1$' 2>/dev/null | head -1)
        [ -n "$window" ] && break
        sleep 0.25
    done
    if [ -n "$window" ]; then
        sleep 1
        import -window root "$work/started-$mode.png"
        echo "$mode: the window came up ($(xdotool getwindowgeometry "$window" | tr '\n' ' '))"
    else
        fail "$mode: no window of the installed program"
    fi
    kill "$program" 2>/dev/null
    /usr/lib/wine/wineserver -k 2>/dev/null; sleep 1

    "$wine" "$unix_dir/uninstall.exe" /S /$mode
    /usr/lib/wine/wineserver -w
    for _ in $(seq 40); do [ -e "$unix_dir" ] || break; sleep 0.25; done
    [ -e "$unix_dir" ] && fail "$mode: $dir is still there: $(find "$unix_dir" | head -5 | tr '\n' ' ')"
    "$wine" reg query "$hive\\$uninstall_key" >/dev/null 2>&1 && fail "$mode: the uninstall entry is still there"
    snapshot >"$work/after-$mode.txt"
    if ! diff "$work/before.txt" "$work/after-$mode.txt" >"$work/left-$mode.txt"; then
        fail "$mode: the prefix differs after the uninstall: $(grep '^[<>]' "$work/left-$mode.txt" | head -10 | tr '\n' ' ')"
    fi
done
[ $failures -eq 0 ] && echo "install, start and uninstall: passed for all users and for one user"
exit $((failures > 0))
