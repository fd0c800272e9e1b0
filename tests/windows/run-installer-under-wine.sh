#!/usr/bin/env bash
# The per-user installer as a Windows user meets it, silently (/S) in a fresh Wine
# prefix on a virtual display: refused on Windows 7; on Windows 10 it installs the zip's
# files byte for byte into %LOCALAPPDATA%\Programs\Quorvel with its keys under
# HKEY_CURRENT_USER, .txt's own default left as it was; the Start-menu shortcut starts the
# program; installing or uninstalling over the running copy is refused and changes
# nothing; each registered open command opens a table given in a folder named with
# spaces and Cyrillic; /DESKTOP over the earlier install adds the desktop shortcut; the
# uninstaller leaves the user's own file, and once that is gone nothing is left of the
# install, on disk or in the registry. The prefix stays in WORKDIR when a check failed.
# Usage: run-installer-under-wine.sh INSTALLER ZIP OPEN_COMMAND_RUNNER WORKDIR
set -euo pipefail
installer=$(realpath "$1")
zip=$(realpath "$2")
runner=$(realpath "$3")
source "$(dirname "$0")/wine-session.sh"
source "$(dirname "$0")/../support/test-table.sh"
wine_session "$4" cmake iconv
start_wine_session
unixpath() { "$wine" winepath -u "$1" 2>/dev/null; }
reg() { "$wine" reg "$@" 2>/dev/null | tr -d '\r'; }
# One value of a key under HKEY_CURRENT_USER (its default without NAME), as reg shows it.
value() {
    local which=(/ve)
    [ -z "${2:-}" ] || which=(/v "$2")
    reg query "HKCU\\$1" "${which[@]}" | sed -n 's/^    [^ ].*    REG_[A-Z_]*    //p'
}
# A folder of the user's, as Explorer names it, on the Unix side.
shell_folder() {
    unixpath "$(value 'Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders' "$1")"
}

# The registry as every Windows has it: HKCU\Software\Classes with .txt opened by Notepad
# (which must stay its default), Applications and Uninstall.
reg add 'HKCU\Software\Classes\.txt' /ve /d txtfile /f >/dev/null
reg add 'HKCU\Software\Classes\.txt' /v 'Content Type' /d text/plain /f >/dev/null
reg add 'HKCU\Software\Classes\Applications' /f >/dev/null
reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' /f >/dev/null
profile=$(unixpath 'C:\users')
# What the user's part of the system holds: every file and folder of the profiles, and
# the whole of HKEY_CURRENT_USER but for what Wine keeps of its own there while it runs.
# Not the temporary folder: the uninstaller runs from a copy of itself there, which it
# leaves for the system to clear, as every NSIS uninstaller does.
snapshot() {
    (cd "$profile" && find . -path ./*/Temp -prune -o -printf '%y %s %p\n' | LC_ALL=C sort) \
        >"$work/$1.files"
    "$wine" reg export HKCU "$(winpath "$work/$1.reg")" /y >/dev/null 2>&1 || fail "reg export failed"
    iconv -f UTF-16 -t UTF-8 "$work/$1.reg" | tr -d '\r' |
        awk '/^\[/ { wine = index($0, "[HKEY_CURRENT_USER\\Software\\Wine\\Temporary System Parameters") == 1 }
             !wine' >"$work/$1.reg.txt"
}
same_as() {
    local what=$1 before=$2 now=$3
    diff -u "$work/$before.files" "$work/$now.files" >"$work/$now.files.diff" ||
        fail "$what changed the user's files: $(head -c 2000 "$work/$now.files.diff")"
    diff -u "$work/$before.reg.txt" "$work/$now.reg.txt" >"$work/$now.reg.diff" ||
        fail "$what changed the registry: $(head -c 2000 "$work/$now.reg.diff")"
}

# --- Windows 7, as a fresh Wine prefix says it is: refused, nothing changed -------------
snapshot windows7
status=0
"$wine" "$installer" /S || status=$?
[ "$status" -eq 2 ] || fail "on Windows 7 the installer ended with status $status, expected 2"
snapshot windows7-after
same_as "the installer on Windows 7" windows7 windows7-after

reg add 'HKCU\Software\Wine' /v Version /d win10 /f >/dev/null
snapshot before

# --- install ---------------------------------------------------------------------------
status=0
"$wine" "$installer" /S || status=$?
[ "$status" -eq 0 ] || fail "the installer ended with status $status"
target="$(value 'Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders' 'Local AppData')\Programs\Quorvel"
installed=$(unixpath "$target")
[ -f "$installed/quorvel.exe" ] || fail "nothing installed in $target"

# The zip's files, byte for byte, and the uninstaller beside them.
mkdir -p "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$zip")
unpacked="$work/zip/$(basename "$zip" .zip)"
diff -r "$unpacked" "$installed" >"$work/files.diff" 2>&1 || true
[ "$(cat "$work/files.diff")" = "Only in $installed: uninstall.exe" ] ||
    fail "the installed files differ from the zip's: $(head -c 2000 "$work/files.diff")"

# Apps & features.
uninstall='Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvel'
for entry in "DisplayName|Quorvel Calc" "DisplayVersion|2.0Alpha" "Publisher|Quorvel developers" \
    "DisplayIcon|$target\\quorvel.exe,0" "InstallLocation|$target" \
    "UninstallString|\"$target\\uninstall.exe\"" "QuietUninstallString|\"$target\\uninstall.exe\" /S"; do
    got=$(value "$uninstall" "${entry%%|*}")
    [ "$got" = "${entry#*|}" ] || fail "$uninstall ${entry%%|*} is '$got', expected '${entry#*|}'"
done
size=$(value "$uninstall" EstimatedSize)
[ $((size)) -gt 10000 ] || fail "EstimatedSize is '$size' KB"

# Open with: the application and a file type of its own that .txt lists, both with the
# one command, and .txt still opened by what opened it before.
command="\"$target\\quorvel.exe\" -- \"%1\""
for key in 'Software\Classes\Applications\quorvel.exe' 'Software\Classes\Quorvel.Table'; do
    got=$(value "$key\\shell\\open\\command")
    [ "$got" = "$command" ] || fail "$key opens with '$got', expected '$command'"
done
reg query 'HKCU\Software\Classes\Applications\quorvel.exe\SupportedTypes' /v .txt >/dev/null ||
    fail "Applications\\quorvel.exe does not name .txt among its types"
reg query 'HKCU\Software\Classes\.txt\OpenWithProgids' /v Quorvel.Table >/dev/null ||
    fail ".txt does not list Quorvel.Table among the types it opens with"
[ "$(value 'Software\Classes\.txt')" = txtfile ] || fail ".txt's own default was changed"

# The Start-menu shortcut, and no desktop one unless asked for.
programs=$(shell_folder Programs)
desktop=$(shell_folder Desktop)
[ -f "$programs/Quorvel Calc.lnk" ] || fail "no Start-menu shortcut in $programs"
[ ! -e "$desktop/Quorvel Calc.lnk" ] || fail "a desktop shortcut nobody asked for"
snapshot installed

# --- the shortcut starts the program ---------------------------------------------------
"$wine" start /unix "$programs/Quorvel Calc.lnk" >"$work/start.log" 2>&1
window=$(find_window '^Quorvel Calc$' 300) || fail "the shortcut started no window"
import -window root "$work/from-shortcut.png"

# --- over the running copy: refused, nothing changed -----------------------------------
status=0
"$wine" "$installer" /S || status=$?
[ "$status" -eq 2 ] || fail "installing over the running copy ended with status $status"
snapshot over-running
same_as "installing over the running copy" installed over-running
# The uninstaller run where it stands (_?=) ends with its own status.
status=0
"$wine" "$installed/uninstall.exe" /S "_?=$target" || status=$?
[ "$status" -eq 2 ] || fail "uninstalling the running copy ended with status $status"
snapshot uninstall-running
same_as "uninstalling the running copy" installed uninstall-running

focus "$window"
keys ctrl+q
window_gone '^Quorvel Calc$' || true
"$wineserver" -w

# --- the registered open commands, as Explorer runs them -------------------------------
folder="$work/Мои таблицы"
mkdir -p "$folder"
write_table "$folder/LvlTypes.txt" "First 1"
for key in 'Software\Classes\Applications\quorvel.exe' 'Software\Classes\Quorvel.Table'; do
    "$wine" "$runner" "$key" "$(winpath "$folder/LvlTypes.txt")" >"$work/open.log" 2>&1 &
    app_pid=$!
    opened=$(find_window '^Calc Quorvel  ' 300) || fail "$key's command opened no table ($(cat "$work/open.log"))"
    caption=$(xdotool getwindowname "$opened")
    [ "$caption" = "Calc Quorvel  $(winpath "$folder/LvlTypes.txt")" ] ||
        fail "$key's command shows '$caption'"
    focus "$opened"
    quit_with_ctrl_q "the program opened by $key's command"
done
"$wineserver" -w

# --- once more with /DESKTOP, over the earlier install ---------------------------------
status=0
"$wine" "$installer" /S /DESKTOP || status=$?
[ "$status" -eq 0 ] || fail "installing again with /DESKTOP ended with status $status"
[ -f "$desktop/Quorvel Calc.lnk" ] || fail "/DESKTOP made no desktop shortcut"
diff -r "$unpacked" "$installed" >"$work/files.diff" 2>&1 || true
[ "$(cat "$work/files.diff")" = "Only in $installed: uninstall.exe" ] ||
    fail "after the second install the files differ from the zip's"

# --- uninstall, as Apps & features does it: the user's own file in the folder stays ----
printf 'mine\r\n' >"$installed/LvlTypes.txt"
"$wine" "$installed/uninstall.exe" /S
"$wineserver" -w
[ "$(cd "$installed" && find . | LC_ALL=C sort | tr '\n' ' ')" = ". ./LvlTypes.txt " ] ||
    fail "the uninstaller left or took away: $(cd "$installed" && find . | tr '\n' ' ')"
[ ! -e "$programs/Quorvel Calc.lnk" ] && [ ! -e "$desktop/Quorvel Calc.lnk" ] ||
    fail "the uninstaller left a shortcut"
rm "$installed/LvlTypes.txt"

# --- and once it is gone, an install and its uninstall leave nothing -------------------
status=0
"$wine" "$installer" /S || status=$?
[ "$status" -eq 0 ] || fail "installing into the emptied folder ended with status $status"
"$wine" "$installed/uninstall.exe" /S
"$wineserver" -w
[ ! -e "$installed" ] && [ ! -e "$(dirname "$installed")" ] ||
    fail "the uninstaller left $(dirname "$target")"
snapshot uninstalled
same_as "installing and uninstalling" before uninstalled
wine_session_passed "$work/zip"
echo "PASS (screenshot in $work)"
