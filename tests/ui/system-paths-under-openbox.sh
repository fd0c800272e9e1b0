#!/usr/bin/env bash
# The built program on a virtual X display under the openbox window manager, on paths and
# limits as the system has them: `quorvel -- -reverse` opens the table of that name;
# `quorvel work/sub/../LvlTypes.txt`, sub a link to another folder, opens and saves the
# file the system names so; a name that is no UTF-8 opens and saves its own file and is
# shown with \xNN; and a save past `ulimit -f`, with SIGXFSZ at its default, fails with the
# error box and leaves the table byte for byte, whether it replaces the table or writes it
# in place.
# Usage: system-paths-under-openbox.sh QUORVEL WORKDIR   (exit 77: skipped, no Xvfb)
set -euo pipefail
quorvel=$(cd "$(dirname "$1")" && pwd)/$(basename "$1") # started from other folders
work=$2

for tool in Xvfb openbox; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done
for tool in xdotool xclip xprop import; do
    command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done

rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
source "$(dirname "$0")/../support/x-session.sh"
openbox_session "$work"

# table FILE BIT0 [EXTRA_LINES]: a table whose first data line has only bit 0 as given
# (1 or 0), then EXTRA_LINES short lines; lines end in LF alone, which Save turns into
# CR LF, so that the file a save wrote is the one whose bytes changed.
table() {
    local file=$1 bit0=$2 extra=${3:-0}
    {
        printf 'Name\tKind'; for b in $(seq 0 31); do printf '\tB%d' "$b"; done; printf '\tSpare\tNote\n'
        printf 'First\tx\t%s' "$bit0"; for _ in $(seq 1 31); do printf '\t0'; done; printf '\t1\tend\n'
        awk -v n="$extra" 'BEGIN { for (i = 0; i < n; i++) print "-" }'
    } >"$file"
}

# The caption of the window the program under test shows, once it has one that begins so.
caption_of() {
    local window
    window=$(find_window "^$1") || return 1
    xdotool getwindowname "$window"
}

# start LABEL COMMAND...: the program started by COMMAND, its pid in app.
start() {
    local label=$1
    shift
    "$@" >"$work/$label.log" 2>&1 &
    app=$!
    session_pids+=("$app")
}

# The main window focused, its row 1 computed and copied: the clipboard holds its mask.
expect_mask() {
    local window
    window=$(find_window '^Calc Quorvel  ') || { fail "no main window"; return; }
    xdotool windowfocus --sync "$window"
    xdotool key --clearmodifiers ctrl+alt+c
    xdotool key --clearmodifiers ctrl+alt+d
    expect_clipboard "$1"
}

press() {
    local window
    window=$(find_window "$1") || { fail "no window '$1'"; return; }
    xdotool windowfocus --sync "$window"
    xdotool key --clearmodifiers "$2"
}

# What Save makes of FILE: its lines in CR LF.
saved() { sed 's/$/\r/' "$1"; }

echo "-- quorvel -- -reverse"
mkdir "$work/dashes"
table "$work/dashes/-reverse" 1
start dashes bash -c 'cd "$1" && exec "$2" -- -reverse' - "$work/dashes" "$quorvel"
caption=$(caption_of 'Calc Quorvel') || true
[ "$caption" = "Calc Quorvel  $work/dashes/-reverse" ] ||
    fail "'quorvel -- -reverse' shows '$caption', not the table -reverse"
expect_mask 1
press '^Calc Quorvel  ' ctrl+q
wait_for_exit "$app"

echo "-- quorvel work/sub/../LvlTypes.txt, sub a link to ../far/deep"
mkdir -p "$work/links/work" "$work/links/far/deep"
ln -s ../far/deep "$work/links/work/sub"
table "$work/links/work/LvlTypes.txt" 0
table "$work/links/far/LvlTypes.txt" 1
cp "$work/links/work/LvlTypes.txt" "$work/links/work.before"
saved "$work/links/far/LvlTypes.txt" >"$work/links/far.saved"
start links bash -c 'cd "$1" && exec "$2" work/sub/../LvlTypes.txt' - "$work/links" "$quorvel"
caption=$(caption_of 'Calc Quorvel  ') || true
[ "$caption" = "Calc Quorvel  $work/links/work/sub/../LvlTypes.txt" ] ||
    fail "the caption is '$caption'"
expect_mask 1
press '^Calc Quorvel  ' ctrl+s
sleep 0.5
cmp -s "$work/links/far.saved" "$work/links/far/LvlTypes.txt" ||
    fail "Save did not write far/LvlTypes.txt"
cmp -s "$work/links/work.before" "$work/links/work/LvlTypes.txt" ||
    fail "work/LvlTypes.txt changed"
press '^Calc Quorvel  ' ctrl+q
wait_for_exit "$app"

echo "-- quorvel caf\\xe9.txt, beside caf\\ufffd.txt"
mkdir "$work/names"
latin1="$work/names/caf"$'\xe9'".txt"
replacement="$work/names/caf"$'\xef\xbf\xbd'".txt"
table "$latin1" 1
table "$replacement" 0
cp "$replacement" "$work/names.before"
saved "$latin1" >"$work/names.saved"
start names "$quorvel" "$latin1"
caption=$(caption_of 'Calc Quorvel  ') || true
[ "$caption" = "Calc Quorvel  $work/names/caf\\xe9.txt" ] || fail "the caption is '$caption'"
expect_mask 1
press '^Calc Quorvel  ' ctrl+s
sleep 0.5
cmp -s "$work/names.saved" "$latin1" || fail "Save did not write caf\\xe9.txt"
cmp -s "$work/names.before" "$replacement" || fail "caf\\ufffd.txt changed"
press '^Calc Quorvel  ' ctrl+q
wait_for_exit "$app"

# A table of about 100 KB whose save, in CR LF, takes 150 KB: past a limit of 128 KB.
for way in replace in-place; do
    echo "-- Save past ulimit -f 128, $way"
    folder="$work/limit-$way"
    mkdir "$folder"
    table "$folder/LvlTypes.txt" 1 50000
    cp "$folder/LvlTypes.txt" "$work/limit-$way.before"
    # A second hard link makes the save write in place.
    [ "$way" = replace ] || ln "$folder/LvlTypes.txt" "$work/limit-$way.link"
    start "limit-$way" bash -c 'ulimit -f 128 && exec env --default-signal=XFSZ "$1" "$2"' - \
        "$quorvel" "$folder/LvlTypes.txt"
    expect_mask 1
    press '^Calc Quorvel  ' ctrl+s
    if find_window '^Quorvel$' >/dev/null; then
        import -window root "$work/limit-$way.png"
        press '^Quorvel$' Return
    else
        fail "no error box after a save past the limit"
    fi
    kill -0 "$app" 2>/dev/null || fail "the program ended on the save"
    cmp -s "$work/limit-$way.before" "$folder/LvlTypes.txt" ||
        fail "the table is not byte for byte as it was"
    [ "$(ls -A "$folder")" = LvlTypes.txt ] || fail "the save left $(ls -A "$folder")"
    press '^Calc Quorvel  ' ctrl+q
    wait_for_exit "$app"
done

end_session
echo "PASS (screenshots in $work)"
