#!/usr/bin/env bash
# quillon-gamut's standard output on a full disk or closed: a message and exit status 1, for
# the figures as for --help. Usage: output_errors.sh QUILLON_GAMUT PROFILE
set -euo pipefail
tool=$1 profile=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
expect() { # description, wanted status, wanted stderr text, command...
    local what=$1 wanted=$2 text=$3 status=0
    shift 3
    "$@" 2>"$work/err" || status=$?
    local said=1
    if [[ -z $text ]]; then [[ ! -s $work/err ]] || said=0; else grep -qF -- "$text" "$work/err" || said=0; fi
    if [[ $status -eq $wanted && $said -eq 1 ]]; then
        echo "ok   $what"
    else
        echo "FAIL $what: status $status, stderr: $(cat "$work/err")"
        failures=$((failures + 1))
    fi
}
[[ -w /dev/full ]] || { echo "no /dev/full: skipped"; exit 77; }
expect "help written" 0 "" sh -c 'exec "$0" --help >/dev/null' "$tool"
expect "help to a full disk" 1 "quillon-gamut: cannot write the output: No space left on device" \
    sh -c 'exec "$0" --help >/dev/full' "$tool"
expect "figures to a full disk" 1 "quillon-gamut: cannot write the output: No space left on device" \
    sh -c 'exec "$0" "$1" >/dev/full' "$tool" "$profile"
expect "figures to a closed output" 1 "quillon-gamut: cannot write the output: Bad file descriptor" \
    sh -c 'exec "$0" "$1" >&-' "$tool" "$profile"
[[ $failures -eq 0 ]]
