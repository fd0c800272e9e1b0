#!/usr/bin/env bash
# The Windows zip as a person gets it: unpacked into an empty folder outside the build
# tree and run from there under Wine, in a fresh Wine prefix that holds nothing of the
# build (a DLL missing from the zip fails here). quorvel-mask.exe prints a table's masks;
# quorvel.exe runs on a virtual X display under a window manager and is driven by real
# key events: Calc and Copy (the clipboard read from X), File > Open through the native
# dialog with a typed path, the lock, Help > About and its keys, an Open that fails in a
# folder named in Cyrillic and its error box, Ctrl+Q; then a table in a folder named in
# Cyrillic given on the command line, as "Open with" does. Screenshots are left in WORKDIR,
# and the prefix too when a check failed.
# Usage: run-zip-under-wine.sh ZIP WORKDIR
set -euo pipefail
zip=$(realpath "$1")
source "$(dirname "$0")/wine-session.sh"
source "$(dirname "$0")/../support/test-table.sh"
wine_session "$2" xclip cmake x86_64-w64-mingw32-objdump
unpacked=$(mktemp -d /tmp/quorvel-zip.XXXXXX)
remove_at_exit+=("$unpacked")

# --- the zip: one folder, laid out as Qt's deployment tool lays it ---------------------
(cd "$unpacked" && cmake -E tar xf "$zip")
top=$(basename "$zip" .zip)
app="$unpacked/$top"
[ -d "$app" ] || fail "the zip holds no folder $top"
expected="README.txt Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libgcc_s_seh-1.dll libstdc++-6.dll
libwinpthread-1.dll licenses/GCC-runtime-copyright.txt licenses/GPL-2.txt licenses/GPL-3.txt
licenses/LGPL-3.txt licenses/MinGW-w64-copyright.txt licenses/Qt-copyright.txt
licenses/README.txt licenses/libjpeg-turbo-copyright.txt platforms/qwindows.dll quorvel-mask.exe
quorvel.exe styles/qwindowsvistastyle.dll"
got=$(cd "$app" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
want=$(tr ' \n' '\n\n' <<<"$expected" | sed '/^$/d' | LC_ALL=C sort | tr '\n' ' ')
[ "$got" = "$want" ] || fail "the zip holds: $got; expected: $want"
grep -q "snapshot.debian.org/package/qt6-base" "$app/licenses/README.txt" ||
    fail "licenses/README.txt does not say where Qt's source is"
# The README at the top says what the program needs, in lines Notepad breaks.
grep -q "needs 64-bit Windows 10 or later" "$app/README.txt" ||
    fail "README.txt does not say that it needs Windows 10"
[ "$(grep -c $'\r$' "$app/README.txt")" = "$(wc -l <"$app/README.txt")" ] ||
    fail "README.txt's lines do not end in CR LF"
# Every program and DLL comes without its symbol table (the runtime DLLs had theirs).
for binary in "$app"/*.exe "$app"/*.dll "$app"/*/*.dll; do
    x86_64-w64-mingw32-objdump -f "$binary" | grep -q HAS_SYMS &&
        fail "$(basename "$binary") carries its symbol table"
done

# --- a fresh Wine prefix on a virtual display under a window manager ---------------
start_wine_session

# A table whose second data line has bits 0, 3 and 31 set, the first bit 1 only.
table="$work/LvlTypes.txt"
write_table "$table" "First 1" "Second 0 3 31"
first=$(mask_of 1)
second=$(mask_of 0 3 31)

# --- quorvel-mask.exe from the unpacked folder ---------------------------------------
mask_out=$("$wine" "$app/quorvel-mask.exe" "$(winpath "$table")" 2>"$work/mask.err") ||
    fail "quorvel-mask.exe ended with status $? ($(cat "$work/mask.err"))"
want_out=$(printf '2\tFirst\t%s\n3\tSecond\t%s' "$first" "$second")
[ "$(tr -d '\r' <<<"$mask_out")" = "$want_out" ] || fail "quorvel-mask.exe printed '$mask_out'"

# --- quorvel.exe on that display under a window manager ---------------------------
# Under Wine a window once in a hundred starts never maps: one more start is allowed.
window=""
for attempt in 1 2; do
    "$wine" "$app/quorvel.exe" >"$work/quorvel.log" 2>&1 &
    app_pid=$!
    window=$(find_window '^Quorvel Calc$' 300) && break
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
    echo "no main window on start $attempt" >&2
done
[ -n "$window" ] || fail "no window captioned 'Quorvel Calc' ($(cat "$work/quorvel.log"))"
focus "$window"
import -window root "$work/start.png"

# Before any table every cell is empty, so every bit is set.
keys ctrl+alt+c
keys ctrl+alt+d
expect_clipboard "-1"

# File > Open through Wine's (as Windows') own dialog, the path typed.
keys ctrl+o
dialog=$(find_window '^Open$') || fail "no Open dialog"
focus "$dialog"
# The name field holds the last name; the typed path replaces it.
keys End shift+Home
xdotool type --delay 10 "$(winpath "$table")"
keys Return
window_gone '^Open$' || fail "the Open dialog stayed"
# The caption shows the path as Windows writes it, with backslashes.
caption_of_table="Calc Quorvel  $(winpath "$table")"
opened=$(find_window '^Calc Quorvel  ') || fail "caption did not become 'Calc Quorvel  ...'"
caption=$(xdotool getwindowname "$opened")
[ "$caption" = "$caption_of_table" ] || fail "caption '$caption', expected '$caption_of_table'"
focus "$window"

keys Down
keys ctrl+alt+c
keys ctrl+alt+d
expect_clipboard "$second"
import -window root "$work/table.png"

# The lock, from the keyboard: Tab through Edit1, Calc1 and Copy1 to the check box, Space.
# Switching it makes row 1 current, so Calc gives the first line's mask.
keys Tab Tab Tab Tab
keys space
keys ctrl+alt+c
keys ctrl+alt+d
expect_clipboard "$first"
import -window root "$work/locked.png"

# Help > About by its access keys; Esc leaves it open, Enter closes it, Space too.
keys alt+h
keys a
about=$(find_window '^About$') || fail "no About box"
focus "$about"
import -window root "$work/about.png"
keys Escape
sleep 0.5
xdotool search --onlyvisible --name '^About$' >/dev/null || fail "Esc closed the About box"
keys Return
window_gone '^About$' || fail "Enter did not close the About box"
focus "$window"
keys alt+h
keys a
about=$(find_window '^About$') || fail "no About box the second time"
focus "$about"
keys space
window_gone '^About$' || fail "Space did not close the About box"
focus "$window"

# An Open that fails: no table in a folder named in Cyrillic. The caption stays
# "Calc Quorvel" and the error box, captioned with the program's title, names the path.
missing_dir="$work/Таблицы"
mkdir -p "$missing_dir"
keys ctrl+o
dialog=$(find_window '^Open$') || fail "no Open dialog the second time"
focus "$dialog"
# xdotool cannot type letters outside the keyboard's map; the path is pasted instead.
printf '%s' "$(winpath "$missing_dir/LvlTypes.txt")" | xclip -selection clipboard
sleep 0.3
keys End shift+Home
keys ctrl+v
keys Return
box=$(find_window '^Quorvel$') || fail "no error box after a failed open"
caption=$(xdotool getwindowname "$window")
[ "$caption" = "Calc Quorvel" ] || fail "caption after the failed open is '$caption'"
focus "$box"
import -window root "$work/error.png"
keys Return
window_gone '^Quorvel$' || fail "Enter did not close the error box"
focus "$window"

# The window goes on: Calc still gives the mask of row 1 of the table shown.
keys ctrl+alt+c
keys ctrl+alt+d
expect_clipboard "$first"

quit_with_ctrl_q "the program"

# "Open with" and a table dropped on quorvel.exe: the table's path is the one argument, read
# from the wide command line, so a folder named in Cyrillic opens as through File > Open.
named_dir="$work/Уровни"
mkdir -p "$named_dir"
cp "$table" "$named_dir/LvlTypes.txt"
"$wine" "$app/quorvel.exe" "$(winpath "$named_dir/LvlTypes.txt")" >"$work/quorvel.log" 2>&1 &
app_pid=$!
window=$(find_window '^Calc Quorvel  ' 300) || fail "a table on the command line did not open"
caption=$(xdotool getwindowname "$window")
[ "$caption" = "Calc Quorvel  $(winpath "$named_dir/LvlTypes.txt")" ] ||
    fail "caption with a table on the command line is '$caption'"
focus "$window"
keys ctrl+alt+c
keys ctrl+alt+d
expect_clipboard "$first"
quit_with_ctrl_q "the program opened with a table"

# After "--" every argument is a table, one named like the toolkit's own -reverse too; it
# is found in the working folder, from the wide command line.
cp "$table" "$named_dir/-reverse"
(cd "$named_dir" && exec "$wine" "$app/quorvel.exe" -- -reverse) >"$work/quorvel.log" 2>&1 &
app_pid=$!
window=$(find_window '^Calc Quorvel  ' 300) || fail "'quorvel.exe -- -reverse' opened no table"
caption=$(xdotool getwindowname "$window")
[ "$caption" = "Calc Quorvel  $(winpath "$named_dir/-reverse")" ] ||
    fail "caption with '-- -reverse' is '$caption'"
focus "$window"
quit_with_ctrl_q "the program opened with '-- -reverse'"
wine_session_passed
echo "PASS (screenshots in $work: start, table, locked, about, error)"
