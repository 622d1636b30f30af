#!/bin/sh
# Builds the Debian package from a copy of the source tree as a distribution would, checks it with
# lintian and hardening-check, checks what it holds and what it depends on, unpacks it into a
# scratch root and starts the program from there.
# Usage: package_test.sh SOURCE_DIR SCRATCH_DIR
set -u
source=$1 scratch=$2
id=ru.shkola.testirovanie1
name=testirovanie1

. "$(dirname "$(realpath "$0")")/checks.sh"
for tool in dpkg-buildpackage dh dpkg-deb lintian hardening-check man timeout; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (tools/setup --tests)"
done

rm -rf "$scratch" && mkdir -p "$scratch/src" "$scratch/root" || exit 1
# The program's runtime folder, short wherever SCRATCH_DIR is, as a desktop session gives it.
run=$(mktemp -d /tmp/quiz-package.XXXXXX) || exit 1
trap 'rm -rf "$run"' EXIT
copy_source "$source" "$scratch/src" || exit 1
if ! (cd "$scratch/src" && DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage -us -uc -b) \
        >"$scratch/build.log" 2>&1; then
    tail -n 40 "$scratch/build.log"
    echo "FAIL dpkg-buildpackage could not build the package"
    exit 1
fi
deb=$scratch/${name}_$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { ls "$scratch"; echo "FAIL no $deb"; exit 1; }
dpkg-deb -I "$deb"

# A distribution takes no package with errors or warnings; info and pedantic tags are shown.
lintian --pedantic --info "$scratch"/*.changes >"$scratch/lintian.log" 2>&1
cat "$scratch/lintian.log"
grep -q '^[EW]: ' "$scratch/lintian.log" && fail "lintian reports errors or warnings"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = $name ] || fail "package name: $(field Package)"
[ "$(field Section)" = education ] || fail "section: $(field Section)"
case $(field Maintainer) in *example.org*|"") fail "placeholder maintainer: $(field Maintainer)" ;; esac
# Each relation as its bare name, one a line.
names() { field "$1" | tr ',' '\n' | sed 's/^ *//; s/ .*//'; }
# Wayland's platform plugin is a package of its own, which nothing else the program needs brings in.
for need in libqt6widgets6 libqt6gui6 libqt6core6 libjpeg62-turbo libc6 fonts-liberation2 \
        fonts-dejavu-core qt6-wayland; do
    names Depends | grep -qx "$need" || fail "Depends lacks $need: $(field Depends)"
done
# Qt's public API only: the package is not tied to one Qt release, so a Qt upgrade neither blocks
# on it nor removes it.
names Depends | grep -qx qt6-base-abi && fail "Depends on one Qt release: $(field Depends)"
# Qt's Russian strings are built in, so the translations package is neither needed nor recommended;
# the source they came from is named.
names Recommends | grep -qx qt6-translations-l10n && fail "Recommends the translations it carries: $(field Recommends)"
names Built-Using | grep -qx qt6-translations || fail "Built-Using lacks qt6-translations: $(field Built-Using)"

# The files, without directories: the program, its desktop integration and its documents.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort >"$scratch/files"
cat "$scratch/files"
{
    echo ./usr/bin/$name
    echo ./usr/share/applications/$id.desktop
    echo ./usr/share/metainfo/$id.metainfo.xml
    echo ./usr/share/icons/hicolor/scalable/apps/$id.svg
    for size in 16 22 24 32 48 64 128 256; do echo ./usr/share/icons/hicolor/${size}x$size/apps/$id.png; done
    echo ./usr/share/man/man1/$name.1.gz
    echo ./usr/share/man/ru/man1/$name.1.gz
    # dh_compress leaves documents of 4 KiB or less as they are.
    credits=CREDITS
    [ "$(wc -c <"$source/pictures/CREDITS")" -gt 4096 ] && credits=CREDITS.gz
    for doc in copyright changelog.gz $credits; do echo ./usr/share/doc/$name/$doc; done
} | sort >"$scratch/expected"
diff "$scratch/expected" "$scratch/files" >/dev/null || fail "the package's files differ: $(diff "$scratch/expected" "$scratch/files" | grep '^[<>]' | tr '\n' ' ')"

dpkg-deb -x "$deb" "$scratch/root" || exit 1
root=$scratch/root
[ -x "$root/usr/bin/$name" ] || fail "the program is not executable"
# Control-flow protection cannot be had on Debian 12 (its C start-up files carry no CET marking).
hardening-check --nocfprotection "$root/usr/bin/$name" || fail "hardening-check"
grep -qx "Exec=$name" "$root/usr/share/applications/$id.desktop" || fail "the desktop entry does not start $name"
grep -qx "Icon=$id" "$root/usr/share/applications/$id.desktop" || fail "the desktop entry does not name the icon"
grep -q "pictures/Image38.wmf" "$root/usr/share/doc/$name/copyright" || fail "the copyright file does not cover the pictures"
for page in man/man1 man/ru/man1; do
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$root/usr/share/$page/$name.1.gz" 2>&1 >"$scratch/page.txt")
    [ -z "$warnings" ] || fail "$page/$name.1: $warnings"
    grep -q "^ *$name " "$scratch/page.txt" || fail "$page/$name.1 does not name the command"
done
# The 32 x 32 icon is the 16-colour design: an 8-bit palette PNG whose palette has 16 entries at most.
icon=$root/usr/share/icons/hicolor/32x32/apps/$id.png
set -- $(od -An -tu1 -j16 -N10 "$icon")
[ "$1$2$3$4 $5$6$7$8 $9 ${10}" = "00032 00032 8 3" ] || fail "the 32x32 icon is no 32 x 32 palette PNG: $*"
set -- $(od -An -tu1 -j33 -N8 "$icon")
palette=$(( ($1 << 24) | ($2 << 16) | ($3 << 8) | $4 ))
[ "$(printf "\\$(printf %o "$5")\\$(printf %o "$6")\\$(printf %o "$7")\\$(printf %o "$8")")" = PLTE ] \
    && [ $palette -le 48 ] || fail "the 32x32 icon's palette holds more than 16 colours ($palette bytes)"

# The unpacked program must come up and stay up until it is stopped, saying nothing.
XDG_RUNTIME_DIR=$run QT_QPA_PLATFORM=offscreen timeout -s TERM 2 "$root/usr/bin/$name" \
    >"$scratch/stdout" 2>"$scratch/stderr"
status=$?
[ $status -eq 124 ] || fail "the installed program ended by itself with status $status"
# The offscreen plugin itself warns that it cannot pass size hints on; any other line is ours.
grep -vx "This plugin does not support propagateSizeHints()" "$scratch/stderr" >"$scratch/messages"
if [ -s "$scratch/messages" ] || [ -s "$scratch/stdout" ]; then
    fail "the installed program printed: $(cat "$scratch/stdout" "$scratch/messages")"
fi

[ $failed -eq 0 ] && echo "the package builds clean and complete, and its program starts"
exit $failed
