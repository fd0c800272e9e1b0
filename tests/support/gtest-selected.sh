#!/usr/bin/env bash
# Runs the tests of a GoogleTest program that a list of name patterns selects, and fails
# when a pattern selects none (a test renamed or gone), where the program itself would run
# nothing and pass.
# Usage: gtest-selected.sh PROGRAM PATTERN...   (patterns as --gtest_filter takes them)
set -euo pipefail
program=$1
shift
for pattern in "$@"; do
    # The listing names each suite at the line's start and each of its tests indented.
    listed=$("$program" --gtest_list_tests --gtest_filter="$pattern" | grep -c '^  ' || true)
    [ "$listed" -gt 0 ] || {
        echo "FAIL: no test of $(basename "$program") matches '$pattern'" >&2
        exit 1
    }
done
exec "$program" --gtest_filter="$(IFS=:; echo "$*")"
