#!/bin/sh
# Builds the Debian package from the build tree, checks what it holds and what it depends on,
# unpacks it into a scratch root and starts the program from there.
# Usage: package_test.sh CPACK BUILD_DIR SCRATCH_DIR
set -u
cpack=$1 build=$2 scratch=$3
id=ru.shkola.testirovanie1

for tool in dpkg-deb dpkg-shlibdeps file timeout; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done

failed=0
fail() { echo "FAIL $*"; failed=1; }

rm -rf "$scratch" && mkdir -p "$scratch/out" "$scratch/root" "$scratch/run" || exit 1
chmod 700 "$scratch/run"
if ! "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log"
    echo "FAIL cpack could not build the package"
    exit 1
fi
deb=$(ls "$scratch"/out/*.deb)
dpkg-deb -I "$deb"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = testirovanie1 ] || fail "package name: $(field Package)"
[ "$(field Section)" = education ] || fail "section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no maintainer"
# Each dependency as its bare name, one a line.
depends=$(field Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
for need in libqt6widgets6 libqt6gui6 libqt6core6 libjpeg62-turbo libc6 fonts-liberation2; do
    echo "$depends" | grep -qx "$need" || fail "Depends lacks $need: $(field Depends)"
done

# The files, without directories: exactly the program and its desktop integration.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort >"$scratch/files"
cat "$scratch/files"
{
    echo ./usr/bin/testirovanie1
    echo ./usr/share/applications/$id.desktop
    echo ./usr/share/metainfo/$id.metainfo.xml
    echo ./usr/share/icons/hicolor/scalable/apps/$id.svg
    for size in 32 64 128 256; do echo ./usr/share/icons/hicolor/${size}x$size/apps/$id.png; done
} | sort >"$scratch/expected"
diff "$scratch/expected" "$scratch/files" >/dev/null || fail "the package's files differ: $(diff "$scratch/expected" "$scratch/files" | grep '^[<>]' | tr '\n' ' ')"
dpkg-deb -c "$deb" | awk '$6 == "./usr/bin/testirovanie1" && $1 !~ /x/ {exit 1}' || fail "the program is not executable"

dpkg-deb -x "$deb" "$scratch/root" || exit 1
root=$scratch/root
grep -qx "Exec=testirovanie1" "$root/usr/share/applications/$id.desktop" || fail "the desktop entry does not start testirovanie1"
grep -qx "Icon=$id" "$root/usr/share/applications/$id.desktop" || fail "the desktop entry does not name the icon"
# The 32 x 32 icon is the 16-colour design: an 8-bit palette PNG whose palette has 16 entries at most.
icon=$root/usr/share/icons/hicolor/32x32/apps/$id.png
set -- $(od -An -tu1 -j16 -N10 "$icon")
[ "$1$2$3$4 $5$6$7$8 $9 ${10}" = "00032 00032 8 3" ] || fail "the 32x32 icon is no 32 x 32 palette PNG: $*"
set -- $(od -An -tu1 -j33 -N8 "$icon")
palette=$(( ($1 << 24) | ($2 << 16) | ($3 << 8) | $4 ))
[ "$(printf "\\$(printf %o "$5")\\$(printf %o "$6")\\$(printf %o "$7")\\$(printf %o "$8")")" = PLTE ] \
    && [ $palette -le 48 ] || fail "the 32x32 icon's palette holds more than 16 colours ($palette bytes)"

# The unpacked program must come up and stay up until it is stopped, saying nothing.
XDG_RUNTIME_DIR=$scratch/run QT_QPA_PLATFORM=offscreen timeout -s TERM 2 "$root/usr/bin/testirovanie1" \
    >"$scratch/stdout" 2>"$scratch/stderr"
status=$?
[ $status -eq 124 ] || fail "the installed program ended by itself with status $status"
# The offscreen plugin itself warns that it cannot pass size hints on; any other line is ours.
grep -vx "This plugin does not support propagateSizeHints()" "$scratch/stderr" >"$scratch/messages"
if [ -s "$scratch/messages" ] || [ -s "$scratch/stdout" ]; then
    fail "the installed program printed: $(cat "$scratch/stdout" "$scratch/messages")"
fi

[ $failed -eq 0 ] && echo "the package is complete and its program starts"
exit $failed
