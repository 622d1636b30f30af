#!/bin/sh
# Runs a program of the Windows build under wine64, in the Wine prefix of that build, with Qt's and
# the compiler's run-time libraries found where the build keeps them. CMake puts it before each
# test program of the Windows build; the real-session checks call it too.
# Usage: wine-run.sh PROGRAM.exe [ARGUMENT...]   (WINEPREFIX, WINEPATH may be set beforehand)
set -eu
windows=$(cd "$(dirname "$0")/../../build/windows" 2>/dev/null && pwd) || {
    echo "wine-run.sh: no build/windows here: run tools/windows first" >&2; exit 2; }
export WINEPREFIX="${WINEPREFIX:-$windows/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
# No .NET or Gecko: nothing here needs them, and Wine would offer to download them.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
runtime="$windows/qt/bin;$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)");/usr/x86_64-w64-mingw32/lib"
export WINEPATH="${WINEPATH:+$WINEPATH;}$runtime"
# Qt's offscreen platform on Windows reads its fonts from one folder: the Linux build's fonts.
export QT_QPA_FONTDIR="${QT_QPA_FONTDIR:-$windows/fonts}"
exec /usr/lib/wine/wine64 "$@"
