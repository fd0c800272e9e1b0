#!/usr/bin/env bash
# The helpers that stand between a test's checks and its result fail where they checked
# nothing: start_openbox when the window manager never comes up, and gtest-selected.sh when
# a pattern selects no test; gtest-selected.sh runs what its patterns do select.
# Usage: helpers-test.sh WORKDIR GTEST_PROGRAM PATTERN   (PATTERN selects a test of it)
set -uo pipefail
work=$1
program=$2
pattern=$3
here=$(cd "$(dirname "$0")" && pwd)

rm -rf "$work"
mkdir -p "$work/bin"
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

echo "-- start_openbox, the window manager never managing the screen"
printf '#!/bin/sh\nexec sleep 60\n' >"$work/bin/openbox"
chmod +x "$work/bin/openbox"
if (
    source "$here/x-session.sh"
    export PATH="$work/bin:$PATH"
    unset DISPLAY
    start_openbox "$work"
) 2>"$work/openbox.err"; then
    fail "start_openbox gave status 0"
fi
grep -q "openbox did not come up" "$work/openbox.err" ||
    fail "start_openbox did not say why: $(cat "$work/openbox.err")"

echo "-- gtest-selected.sh, a pattern that selects nothing"
if bash "$here/gtest-selected.sh" "$program" "$pattern" 'NoSuchSuite.*' >"$work/selected.out" \
    2>"$work/selected.err"; then
    fail "gtest-selected.sh gave status 0"
fi
grep -q "matches 'NoSuchSuite\.\*'" "$work/selected.err" ||
    fail "gtest-selected.sh did not name the pattern: $(cat "$work/selected.err")"

echo "-- gtest-selected.sh, patterns that select tests"
bash "$here/gtest-selected.sh" "$program" "$pattern" >"$work/selected.out" 2>&1 ||
    fail "gtest-selected.sh failed: $(cat "$work/selected.out")"
grep -q '^\[  PASSED  \] [1-9]' "$work/selected.out" ||
    fail "gtest-selected.sh ran no test: $(cat "$work/selected.out")"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo PASS
