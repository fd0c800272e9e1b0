#!/usr/bin/env bash
# Starts the built program on a virtual X display and drives it with real key events:
# Calc and Copy before any table, then File > Open through the toolkit's file dialog,
# a row down, Calc and Copy again, the X clipboard read by xclip, Save As through the
# dialog and one cancelled, and Ctrl+Q. The dialogs leave the settings folder as they
# found it: the program keeps no settings, and the toolkit's dialog writes none of its own.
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
source "$(dirname "$0")/../support/x-session.sh"
source "$(dirname "$0")/../support/test-table.sh"
x_session "$work"

# A table whose second data line has bits 0, 3 and 31 set.
table="$work/LvlTypes.txt"
write_table "$table" "First" "Second 0 3 31"
expected=$(mask_of 0 3 31)

# The settings folder the program is given: empty, and to stay so.
settings="$work/settings"
mkdir "$settings"
XDG_CONFIG_HOME=$settings "$quorvel" >"$work/quorvel.log" 2>&1 &
app_pid=$!
session_pids+=("$app_pid")
window=$(find_window '^Quorvel Calc$') || {
    fail "no window captioned 'Quorvel Calc'"
    end_session
}
xdotool windowfocus --sync "$window"

# Before any table every cell is empty, so every bit is set.
xdotool key --window "$window" --clearmodifiers ctrl+alt+c
xdotool key --clearmodifiers ctrl+alt+d
expect_clipboard "-1"

# The dialog's name box, focused, takes the typed path in place of its name.
answer_dialog() {
    local caption=$1 path=$2 dialog
    dialog=$(find_window "^$caption\$") || { fail "no $caption dialog"; return 1; }
    xdotool windowfocus --sync "$dialog"
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 5 "$path"
    xdotool key --clearmodifiers Return
    window_gone "^$caption\$" || fail "the $caption dialog stayed"
}

xdotool key --clearmodifiers ctrl+o
answer_dialog Open "$table"
find_window "^Calc Quorvel  $table\$" >/dev/null ||
    fail "caption did not become 'Calc Quorvel  $table'"
xdotool windowfocus --sync "$window"

xdotool key --clearmodifiers Down
xdotool key --clearmodifiers ctrl+alt+c
xdotool key --clearmodifiers ctrl+alt+d
expect_clipboard "$expected"
import -window root "$work/quorvel-window.png"

# Save As writes the table as loaded (its lines end in CR LF, as a save writes them).
copy="$work/copy.txt"
xdotool key --clearmodifiers ctrl+alt+a
answer_dialog "Save As" "$copy"
for _ in $(seq 100); do [ -s "$copy" ] && break; sleep 0.1; done
cmp -s "$table" "$copy" || fail "Save As did not write the table as loaded to $copy"
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+alt+a
if dialog=$(find_window '^Save As$'); then
    xdotool windowfocus --sync "$dialog"
    xdotool key --clearmodifiers Escape
    window_gone '^Save As$' || fail "Escape did not close the Save As dialog"
else
    fail "no Save As dialog the second time"
fi
xdotool windowfocus --sync "$window"

xdotool key --clearmodifiers ctrl+q
wait_for_exit "$app_pid"
left=$(cd "$settings" && find . -mindepth 1)
[ -z "$left" ] || fail "the dialogs left settings in XDG_CONFIG_HOME: $left"
end_session
echo "PASS (screenshot: $work/quorvel-window.png)"
