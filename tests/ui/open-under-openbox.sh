#!/usr/bin/env bash
# The built program on a virtual 1280 x 1024 X display at 200 %, under the openbox window
# manager: `quorvel TABLE` opens the table at start with the whole window on the screen,
# `quorvel MISSING` shows the error box, and a file dragged from another program and
# dropped on the grid opens.
# Usage: open-under-openbox.sh QUORVEL DRAG_SOURCE WORKDIR   (exit 77: skipped, no Xvfb)
set -euo pipefail
quorvel=$1
drag_source=$2
work=$3

for tool in Xvfb openbox; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done
for tool in xdotool xclip xprop xwininfo import; do
    command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done

rm -rf "$work"
mkdir -p "$work"
source "$(dirname "$0")/../support/x-session.sh"
source "$(dirname "$0")/../support/test-table.sh"
export QT_SCALE_FACTOR=2
openbox_session "$work"

# The window with its frame, as the window manager drew it, must lie on the screen.
expect_on_screen() {
    local window=$1 x y w h left right top bottom
    eval "$(xwininfo -id "$window" | awk '
        /Absolute upper-left X/ {print "x=" $4} /Absolute upper-left Y/ {print "y=" $4}
        /Width:/ {print "w=" $2} /Height:/ {print "h=" $2}')"
    read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS |
        sed -n 's/.*= //p' | tr -d ',')
    echo "window ${w}x${h} at $x,$y, frame $left $right $top $bottom"
    [ "$((x - left))" -ge 0 ] && [ "$((y - top))" -ge 0 ] &&
        [ "$((x + w + right))" -le 1280 ] && [ "$((y + h + bottom))" -le 1024 ] ||
        fail "the window does not lie wholly on the 1280 x 1024 screen"
}

# A table whose first data line has no bit set.
table="$work/LvlTypes.txt"
write_table "$table" "First"

echo "-- quorvel TABLE"
"$quorvel" "$table" >"$work/open.log" 2>&1 &
app=$!
session_pids+=("$app")
if window=$(find_window "^Calc Quorvel  $table\$"); then
    expect_on_screen "$window"
    xdotool windowfocus --sync "$window"
    xdotool key --clearmodifiers ctrl+alt+c
    xdotool key --clearmodifiers ctrl+alt+d
    expect_clipboard "0"
    import -window root "$work/opened-at-200-percent.png"
    xdotool key --clearmodifiers ctrl+q
    wait_for_exit "$app"
else
    fail "no window captioned 'Calc Quorvel  $table'"
fi

echo "-- quorvel MISSING"
missing="$work/missing.txt"
"$quorvel" "$missing" >"$work/missing.log" 2>&1 &
app=$!
session_pids+=("$app")
if box=$(find_window '^Quorvel$'); then
    find_window '^Calc Quorvel$' >/dev/null || fail "the main window is not captioned 'Calc Quorvel'"
    import -window root "$work/error-box.png"
    xdotool windowfocus --sync "$box"
    xdotool key --clearmodifiers Return
    main=$(find_window '^Calc Quorvel$') && xdotool windowfocus --sync "$main" &&
        xdotool key --clearmodifiers ctrl+q
    wait_for_exit "$app"
else
    fail "no error box captioned 'Quorvel'"
fi

echo "-- a file dropped on the grid"
"$quorvel" >"$work/drop.log" 2>&1 &
app=$!
session_pids+=("$app")
"$drag_source" "$table" >"$work/drag.log" 2>&1 &
session_pids+=($!)
if window=$(find_window '^Quorvel Calc$') && source=$(find_window '^Drag source$'); then
    eval "$(xdotool getwindowgeometry --shell "$source" | sed 's/^/source_/')"
    eval "$(xdotool getwindowgeometry --shell "$window" | sed 's/^/main_/')"
    xdotool mousemove --sync "$((source_X + 20))" "$((source_Y + 20))" mousedown 1
    # The pointer travels to the middle of the grid in steps, as a hand would move it.
    target_x=$((main_X + main_WIDTH / 2))
    target_y=$((main_Y + main_HEIGHT / 2))
    for step in 1 2 3 4 5 6 7 8; do
        xdotool mousemove --sync "$((source_X + 20 + (target_x - source_X - 20) * step / 8))" \
            "$((source_Y + 20 + (target_y - source_Y - 20) * step / 8))"
        sleep 0.1
    done
    sleep 0.5
    xdotool mouseup 1
    find_window "^Calc Quorvel  $table\$" >/dev/null ||
        fail "the dropped table did not open (caption: $(xdotool getwindowname "$window"))"
    grep -q 'drop accepted' "$work/drag.log" || fail "the window did not accept the drop"
    import -window root "$work/dropped.png"
    xdotool windowfocus --sync "$window" && xdotool key --clearmodifiers ctrl+q
    wait_for_exit "$app"
else
    fail "no main window or no drag source"
fi

end_session
echo "PASS (screenshots in $work)"
