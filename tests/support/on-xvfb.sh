#!/usr/bin/env bash
# Runs a test program on a virtual X display of its own, started as every X test starts
# it (x-session.sh), and gives the program's status.
# Usage: on-xvfb.sh WORKDIR PROGRAM [ARGUMENT...]   (Xvfb's log in WORKDIR)
set -euo pipefail
work=$1
shift
rm -rf "$work"
mkdir -p "$work"
source "$(dirname "$0")/x-session.sh"
x_session "$work"
status=0
"$@" || status=$?
exit "$status"
