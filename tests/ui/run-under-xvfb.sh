#!/usr/bin/env bash
# Starts the built program on a virtual X display and drives it with real key events:
# Calc and Copy before any table, then File > Open through the toolkit's file dialog,
# a row down, Calc and Copy again, the X clipboard read by xclip, and Ctrl+Q.
# Usage: run-under-xvfb.sh QUORVEL WORKDIR   (exit 77: skipped, no Xvfb)
set -euo pipefail
quorvel=$1
work=$2

if ! command -v Xvfb >/dev/null; then
    echo "Xvfb is not installed: skipped"
    exit 77
fi
for tool in xdotool xclip import; do
    command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done

rm -rf "$work"
mkdir -p "$work"
xvfb_pid=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

source "$(dirname "$0")/../support/x-session.sh"
source "$(dirname "$0")/../support/test-table.sh"
start_xvfb "$work"

fail() {
    echo "FAIL: $*" >&2
    import -window root "$work/failure.png" 2>/dev/null || true
    exit 1
}

# A table whose second data line has bits 0, 3 and 31 set.
table="$work/LvlTypes.txt"
write_table "$table" "First" "Second 0 3 31"
expected=$(mask_of 0 3 31)

"$quorvel" >"$work/quorvel.log" 2>&1 &
app_pid=$!
window=$(find_window '^Quorvel Calc$') ||
    fail "no window captioned 'Quorvel Calc'"
xdotool windowfocus --sync "$window"

# Before any table every cell is empty, so every bit is set.
xdotool key --window "$window" --clearmodifiers ctrl+alt+c
xdotool key --clearmodifiers ctrl+alt+d
expect_clipboard "-1"

xdotool key --clearmodifiers ctrl+o
dialog=$(find_window '^Open$') || fail "no Open dialog"
xdotool windowfocus --sync "$dialog"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 5 "$table"
xdotool key --clearmodifiers Return
find_window "^Calc Quorvel  $table\$" >/dev/null ||
    fail "caption did not become 'Calc Quorvel  $table'"
xdotool windowfocus --sync "$window"

xdotool key --clearmodifiers Down
xdotool key --clearmodifiers ctrl+alt+c
xdotool key --clearmodifiers ctrl+alt+d
expect_clipboard "$expected"
import -window root "$work/quorvel-window.png"

xdotool key --clearmodifiers ctrl+q
for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then
    fail "the program did not end on Ctrl+Q"
fi
wait "$app_pid" || fail "the program ended with status $?"
app_pid=""
echo "PASS (screenshot: $work/quorvel-window.png)"
