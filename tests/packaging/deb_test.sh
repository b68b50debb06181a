#!/usr/bin/env bash
# Builds the Debian package into a scratch folder, checks the files a Debian system expects
# in it, and runs lintian on it when lintian is installed (exit 77, skipped, when it is not).
# Usage: deb_test.sh <build folder>
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() { # description, command...
    local what=$1
    shift
    if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failures=$((failures + 1)); fi
}

(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
debs=("$work"/quillon_*.deb)
[[ -f ${debs[0]} ]] || { echo "no package built"; exit 1; }
deb=${debs[0]}
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/files"
for file in /usr/bin/quillon /usr/bin/quillon-gamut /usr/libexec/quillon/quillon \
    /usr/share/man/man1/quillon.1.gz /usr/share/man/man1/quillon-gamut.1.gz \
    /usr/share/doc/quillon/copyright /usr/share/doc/quillon/changelog.Debian.gz; do
    check "package holds $file" grep -qx "$file" "$work/files"
done
version=$(dpkg-deb -f "$deb" Version)
dpkg-deb -x "$deb" "$work/tree"
check "changelog is of version $version" sh -c \
    "gzip -dc '$work/tree/usr/share/doc/quillon/changelog.Debian.gz' | sed -n 1p | grep -qF 'quillon ($version)'"
check "depends on Qt's translations" sh -c "dpkg-deb -f '$deb' Depends | grep -q qt6-translations-l10n"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
if ! command -v lintian >/dev/null; then
    echo "skip lintian: not installed"
    exit 77
fi
# Errors fail the test; warnings and the rest are printed for the reader.
set +e
lintian --fail-on error "$deb" >"$work/lintian" 2>&1
rc=$?
set -e
grep -v 'running with root privileges' "$work/lintian" || true
exit "$rc"
