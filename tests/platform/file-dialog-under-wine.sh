#!/usr/bin/env bash
# Runs the test program of the system's file dialog (a Windows GoogleTest program) under
# Wine on a virtual X display of its own: Wine shows a dialog only on a desktop that has a
# display, and the prefix's own desktop, made by whichever test program came first, may
# have none. The program gets a Wine desktop of its own on that display; since the desktop
# keeps the program's status to itself, the result is read from GoogleTest's summary.
# Usage: file-dialog-under-wine.sh WORKDIR PROGRAM WINE_RUN PREFIX DLL_DIRS
#   WINE_RUN PREFIX DLL_DIRS: cmake/wine-run.sh and its first two arguments, as the build
#   runs its Windows programs.
set -euo pipefail
work=$1
program=$2
shift 2

rm -rf "$work"
mkdir -p "$work"
source "$(dirname "$0")/../support/x-session.sh"
x_session "$work"
export QUORVEL_WINE_DISPLAY=$DISPLAY

windows_path=$(printf 'Z:%s' "$(realpath "$program")" | tr / '\\')
status=0
"$@" explorer /desktop=QuorvelFileDialogs,1280x1024 "$windows_path" 2>&1 | tee "$work/output.txt" ||
    status=$?
[ "$status" -eq 0 ] || { echo "FAIL: Wine ended with status $status" >&2; exit 1; }
grep -q '^\[  PASSED  \] [1-9]' "$work/output.txt" || { echo "FAIL: no test passed" >&2; exit 1; }
! grep -q '^\[  FAILED  \]' "$work/output.txt" || { echo "FAIL: a test failed" >&2; exit 1; }
