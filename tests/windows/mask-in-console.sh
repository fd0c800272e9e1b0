#!/usr/bin/env bash
# quorvel-mask.exe at a Windows prompt, as a person there reads it. Wine gives a program
# started on a terminal a console of its own, in code page 437 as a US Windows has it,
# and shows that console's screen on the terminal; tmux holds the terminal and reads the
# screen back. The table's names (in the ANSI code page, 1252 here) and a message that
# names a path in Cyrillic must show as their characters, where their bytes would show as
# code page 437's (cafΘ, caf├⌐); /? shows the help. To a pipe the same program writes
# the bytes, as before.
# Usage: mask-in-console.sh WORKDIR WINE_RUN PREFIX DLL_DIRS PROGRAM
set -euo pipefail
work=$1
shift
run=("$@") # the emulator and its arguments, then the program
source "$(dirname "$0")/../support/test-table.sh"
command -v tmux >/dev/null || { echo "missing tmux (scripts/install-deps.sh test)" >&2; exit 1; }
case $(locale charmap 2>/dev/null) in UTF-8) ;; *) export LC_ALL=C.UTF-8 ;; esac

rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")
socket="$work/tmux.socket"
cleanup() { tmux -S "$socket" kill-server 2>/dev/null || true; }
trap cleanup EXIT
# The screen stays readable after the program ended, with all it wrote; the commands are
# bash's, whatever the user's login shell.
printf 'set -g remain-on-exit on\nset -g history-limit 20000\nset -g default-shell "%s"\n' \
    "$BASH" >"$work/tmux.conf"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
winpath() { printf 'Z:%s' "$1" | tr / '\\'; }

# Runs the program with ARGS on a console (a terminal 250 columns wide): what its screen
# shows, runs of spaces as one, goes into $screen, its exit status into $status.
status= screen= cases=0
on_console() {
    local name="case$((++cases))" quoted
    quoted=$(printf '%q ' "${run[@]}" "$@")
    tmux -S "$socket" -f "$work/tmux.conf" new-session -d -s "$name" -x 250 -y 50 \
        "$quoted; echo \$? >$(printf '%q' "$work/$name.status")"
    for _ in $(seq 600); do
        [ -s "$work/$name.status" ] && break
        sleep 0.1
    done
    status=$(cat "$work/$name.status" 2>/dev/null || echo "none (still running after 60 s)")
    tmux -S "$socket" capture-pane -p -J -S - -t "$name" >"$work/$name.screen"
    tmux -S "$socket" kill-session -t "$name"
    screen=$(sed -e '/^Pane is dead/d' -e 's/[[:space:]]\+/ /g' -e 's/ $//' "$work/$name.screen" |
        sed -e '/^$/d')
}

# Names in code page 1252: café, Æsir, naïve, and the euro sign, which is 0x80 there and
# Ç in code page 437.
table="$work/LvlTypes.txt"
write_table "$table" "$(printf 'caf\xe9') 0" "$(printf '\xc6sir') 1" "$(printf 'na\xefve') 2" \
    "$(printf '\x80uro') 31"
want="2 café 1
3 Æsir 2
4 naïve 4
5 €uro -2147483648"
on_console "$(winpath "$table")"
got=$screen
[ "$status" = 0 ] || fail "the table's masks ended with status $status"
[ "$got" = "$want" ] || fail "the table's masks on the console show:
$got
expected:
$want"

# To a pipe, the names are the table's bytes.
piped=$("${run[@]}" "$(winpath "$table")" | od -An -c | tr -s ' \n' ' ')
[[ "$piped" == *"c a f 351"* && "$piped" == *"200 u r o"* ]] ||
    fail "to a pipe the names are not the table's bytes: $piped"

# A message naming a path in Cyrillic, on the console and through a pipe (UTF-8).
missing="$work/Таблицы/LvlTypes.txt"
mkdir -p "$(dirname "$missing")"
on_console "$(winpath "$missing")"
got=$screen
want="quorvel-mask: Cannot open file $(winpath "$missing")."
[ "$status" = 1 ] || fail "a missing table ended with status $status"
[ "$got" = "$want" ] || fail "the message on the console shows '$got', expected '$want'"
piped=$("${run[@]}" "$(winpath "$missing")" 2>&1 >/dev/null || true)
[ "$piped" = "$want" ] || fail "the message to a pipe is '$piped', expected '$want'"

# Many lines: the console is written in several pieces and shows every line once.
big="$work/Big.txt"
awk 'BEGIN { printf "Name\r\n"; for (i = 1; i <= 3000; i++) printf "caf\351%d\tx\r\n", i }' >"$big"
on_console "$(winpath "$big")"
got=$screen
lines=$(grep -c '^[0-9]* café[0-9]* -1$' <<<"$got" || true)
last=$(tail -n1 <<<"$got")
[ "$lines" = 3000 ] && [ "$last" = "3001 café3000 -1" ] ||
    fail "of 3000 lines the console shows $lines matching, the last '$last'"

# /? asks for help as --help does, and only before --.
on_console "/?"
got=$screen
[ "$status" = 0 ] || fail "/? ended with status $status"
[ "$(head -n1 <<<"$got")" = "Usage: quorvel-mask FILE [LINE]" ] || fail "/? shows: $got"
[ "$("${run[@]}" "/?")" = "$("${run[@]}" --help)" ] || fail "/? and --help print different texts"
on_console -- "/?"
got=$screen
[ "$status" = 1 ] && [ "$got" = "quorvel-mask: Cannot open file /?." ] ||
    fail "after --, /? ended with status $status and showed '$got'"

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
