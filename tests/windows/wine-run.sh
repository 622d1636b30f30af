#!/bin/sh
# Runs a program of the Windows build under wine64, in the Wine prefix of that build, with Qt's and
# the compiler's run-time libraries found where the build keeps them. CMake puts it before each
# test program of the Windows build; the real-session checks call it too.
# Usage: wine-run.sh PROGRAM.exe [ARGUMENT...]   (WINEPREFIX, WINEPATH may be set beforehand)
set -eu
windows=$(cd "$(dirname "$0")/../../build/windows" 2>/dev/null && pwd) || {
    echo "wine-run.sh: no build/windows here: run tools/windows first" >&2; exit 2; }
export WINEDEBUG="${WINEDEBUG:--all}"
# No .NET or Gecko: nothing here needs them, and Wine would offer to download them.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
# Even Qt's offscreen platform makes Win32 windows (its event loop's message window): without an
# X display, Wine's null display driver gives them, in a prefix of its own.
if [ -z "${WINEPREFIX:-}" ] && [ -z "${DISPLAY:-}" ]; then
    export WINEPREFIX=$windows/wine-headless
    if [ ! -f "$WINEPREFIX/.null-display" ]; then
        mkdir -p "$WINEPREFIX"
        /usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
        /usr/lib/wine/wineserver -w
        touch "$WINEPREFIX/.null-display"
    fi
fi
export WINEPREFIX="${WINEPREFIX:-$windows/wine}"
runtime="$windows/qt/bin;$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)");/usr/x86_64-w64-mingw32/lib"
export WINEPATH="${WINEPATH:+$WINEPATH;}$runtime"
# Qt's offscreen platform on Windows reads its fonts from one folder: the Linux build's fonts.
export QT_QPA_FONTDIR="${QT_QPA_FONTDIR:-$windows/fonts}"
# Wine keeps a Unix process's QT_ variables from Windows programs (they would be the Linux Qt's):
# they are set again inside, by cmd, before the program starts.
settings=""
for name in $(env | sed -n 's/^\(QT_[A-Za-z0-9_]*\)=.*/\1/p'); do
    eval "value=\${$name}"
    settings="${settings}set $name=$value&& "
done
if [ -n "$settings" ] && [ "${1:-}" != wineboot ]; then
    program=$(/usr/lib/wine/wine64 winepath -w "$1" 2>/dev/null | tr -d '\r')
    shift
    exec /usr/lib/wine/wine64 cmd /c "$settings$program $*"
fi
exec /usr/lib/wine/wine64 "$@"
