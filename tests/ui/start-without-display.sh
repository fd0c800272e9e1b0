#!/usr/bin/env bash
# The built program started where there is no display: with no platform named it says so,
# and how to run it anyway, and ends with status 1 before the toolkit would abort; a
# platform that is named, in QT_QPA_PLATFORM or with -platform, is the toolkit's to try.
# Usage: start-without-display.sh QUORVEL WORKDIR
set -uo pipefail
quorvel=$1
work=$2

rm -rf "$work"
mkdir -p "$work"
# The toolkit's abort leaves no core file behind.
ulimit -c 0
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Runs the program with no display and what is given (variables, then --, then
# arguments); sets status and err.
start() {
    local variables=()
    while [ "$1" != -- ]; do variables+=("$1"); shift; done
    shift
    status=0
    # In a subshell of its own, whose word on the toolkit's abort is not wanted here.
    (env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${variables[@]}" \
        "$quorvel" "$@" </dev/null >"$work/out" 2>"$work/err" || exit $?) 2>/dev/null || status=$?
    err=$(cat "$work/err")
}

echo "-- no display, no platform named"
start -- "$work/LvlTypes.txt"
# The program's path as a shell needs it typed: quoted where it holds anything else.
command=$quorvel
case $command in *[!A-Za-z0-9_./+-]*) command="'${command//\'/\'\\\'\'}'" ;; esac
expected="quorvel: no display found: neither DISPLAY nor WAYLAND_DISPLAY is set.
To run it anyway, with nothing shown and until Ctrl+C ends it: QT_QPA_PLATFORM=offscreen $command (headless), or xvfb-run -a $command (on a virtual display)."
[ "$status" -eq 1 ] || fail "ended with status $status, expected 1"
[ "$err" = "$expected" ] || fail "said:
$err
expected:
$expected"
[ ! -s "$work/out" ] || fail "wrote on standard output: $(cat "$work/out")"

# Each command the text offers starts the program (xvfb-run is there: the start command
# installs it), which then runs until Ctrl+C ends it.
offered=$(sed -n 's/^To run it anyway, [^:]*: \(.*\) (headless), or \(.*\) (on a virtual display)\.$/\1\n\2/p' <<<"$err")
[ "$(wc -l <<<"$offered")" -eq 2 ] || fail "the text offers no two commands: $err"
# xvfb-run leaves its folder of the display's key behind when Ctrl+C ends it: in a
# temporary folder of this script's, removed at its end. Not in WORKDIR, whose path may hold
# a space, which xvfb-run hands its X server unquoted.
offered_tmp=$(mktemp -d)
trap 'rm -rf "$offered_tmp"' EXIT
while IFS= read -r command_line; do
    echo "-- offered: $command_line"
    status=0
    # The words as a shell would take them from the text, run for three seconds.
    eval "env -u DISPLAY -u WAYLAND_DISPLAY TMPDIR=\"\$offered_tmp\" timeout -s INT -k 5 3 env $command_line" \
        </dev/null >"$work/offered.out" 2>&1 || status=$?
    [ "$status" -eq 124 ] ||
        fail "'$command_line' ended with status $status before Ctrl+C: $(cat "$work/offered.out")"
done <<<"$offered"

# A platform that no toolkit has: the toolkit's own message names it.
for named in "QT_QPA_PLATFORM=quorvel-nosuch --" "-- -platform quorvel-nosuch"; do
    echo "-- no display, named: $named"
    # shellcheck disable=SC2086 # the words are split on purpose
    start $named
    [ "$status" -ne 0 ] && [ "$status" -ne 1 ] || fail "$named: ended with status $status"
    [[ "$err" != *"no display found"* ]] || fail "$named: the program spoke, not the toolkit"
    [[ "$err" == *quorvel-nosuch* ]] || fail "$named: the toolkit did not name the platform: $err"
done

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo PASS
