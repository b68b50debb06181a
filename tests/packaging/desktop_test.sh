#!/usr/bin/env bash
# What a desktop needs to open profiles with Quillon, checked on an installed tree: the
# desktop entry and AppStream data declare the ICC MIME type, the manual pages and the
# licence are in place, --help and --version answer without a display, the launcher hands
# the program the folder it was started from, and the window's class is the one the desktop
# entry names.
# Usage: desktop_test.sh <build folder>
set -euo pipefail
build=$1
work=$(mktemp -d)
qpid=""
cleanup() {
    if [[ -n $qpid ]] && kill -0 "$qpid" 2>/dev/null; then
        kill "$qpid" 2>/dev/null || true
        wait "$qpid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
prefix=$work/prefix
failures=0
check() { # description, command...
    local what=$1
    shift
    if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failures=$((failures + 1)); fi
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; exit 1; }

id=io.github.quillon.Quillon
entry=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
key() { sed -n "s/^$1=//p" "$entry"; }
check "desktop entry opens ICC profiles" test "$(key MimeType)" = "application/vnd.iccprofile;"
check "desktop entry passes the files" test "$(key Exec)" = "quillon %F"
check "desktop entry names the window class" test "$(key StartupWMClass)" = Quillon
check "metainfo lists the MIME type" grep -q '<mediatype>application/vnd.iccprofile</mediatype>' "$metainfo"

# Manual pages: gzip -9 without name or time stamp, and formatted without a warning.
for page in quillon quillon-gamut; do
    man_file=$prefix/share/man/man1/$page.1.gz
    check "$page(1) installed" gzip -t "$man_file"
    check "$page(1) compressed without a time stamp" test "$(od -An -tx1 -j4 -N4 "$man_file" | tr -d ' ')" = 00000000
    if command -v man >/dev/null; then
        warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$man_file" 2>&1 >/dev/null || echo "man failed")
        check "$page(1) formats cleanly" test -z "$warnings"
        [[ -z $warnings ]] || echo "$warnings"
        check "$page(1) names the command" sh -c "LC_ALL=C.UTF-8 man -l '$man_file' 2>/dev/null | grep -q '^NAME'"
    fi
done
doc=$prefix/share/doc/quillon
check "copyright in Debian's format" grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$doc/copyright"
check "copyright is the MIT licence" grep -q 'Permission is hereby granted, free of charge' "$doc/copyright"
check "changelog names the version" sh -c "gzip -dc '$doc/changelog.Debian.gz' | sed -n 1p | grep -q '^quillon ('"

# --help and --version of both commands, without any display.
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$work/home")
mkdir -p "$work/home"
for option in --help --version; do
    set +e
    out=$("${nodisplay[@]}" "$prefix/bin/quillon" "$option" 2>"$work/err")
    rc=$?
    set -e
    check "quillon $option without a display" test "$rc" -eq 0 -a -n "$out" -a ! -s "$work/err"
done
check "quillon --version" sh -c "'$prefix/bin/quillon' --version | grep -qx 'quillon [0-9.]*'"
check "quillon-gamut --version" sh -c "'$prefix/bin/quillon-gamut' --version | grep -qx 'quillon-gamut [0-9.]*'"

# The window's class, read from the real program: the start-up screen is its first window.
if [[ -n ${DISPLAY:-} ]] && command -v xdotool >/dev/null && command -v xprop >/dev/null; then
    mkdir -p "$work/run"
    cp "$prefix/share/quillon/GLP.icc" "$work/run/"
    (cd "$work/run" && exec "$prefix/libexec/quillon/quillon") &
    qpid=$!
    window=""
    for _ in $(seq 600); do # up to a minute: the sanitizer build starts slowly
        window=$(xdotool search --onlyvisible --pid "$qpid" 2>/dev/null | sed -n 1p) || true
        [[ -n $window ]] && break
        kill -0 "$qpid" 2>/dev/null || break
        sleep 0.1
    done
    # WM_CLASS(STRING) = "quillon", "Quillon": instance, then class.
    class=$( [[ -n $window ]] && xprop -id "$window" WM_CLASS | sed -n 's/.*", "\(.*\)"$/\1/p')
    check "window class ($class) is the desktop entry's StartupWMClass" test "$class" = "$(key StartupWMClass)"
    kill "$qpid" 2>/dev/null || true
    wait "$qpid" 2>/dev/null || true
    qpid=""
else
    echo "skip window class (no display, xdotool or xprop)"
fi

# The launcher tells the program where it was started, before it enters the data folder.
fake=$prefix/libexec/quillon/quillon
printf '#!/bin/sh\necho "from=$QUILLON_LAUNCH_DIR"\necho "cwd=$(pwd)"\n' >"$fake"
chmod +x "$fake"
mkdir -p "$work/where I was"
out=$(cd "$work/where I was" && env -u XDG_DATA_HOME HOME="$work/home" "$prefix/bin/quillon" x.icc)
check "launcher passes the folder it was started from" test "$out" = "from=$work/where I was
cwd=$work/home/.local/share/quillon"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
