#!/usr/bin/env bash
# Start-up to a mapped main window under Wine: quorvel.exe against the toolkit's bare
# window (a main window with a 37 x 39 table and a menu, built against the same Qt),
# both run from the unpacked Windows zip, in alternating rounds on a private Xvfb display
# with one running wineserver (the first start of each is not counted).
#
#   run_wine_window_bench.sh ZIP BARE_WINDOW_EXE MAP_TIMER_SOURCE [ROUNDS]
#
# Aim: quorvel.exe's median at most 1.3 x the bare window's.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../bench-lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/windows/wine-session.sh"
if [[ $# -lt 3 ]]; then
    usage
fi
zip=$(realpath "$1") bare=$(realpath "$2") map_timer_source=$(realpath "$3")
rounds=${4:-21}
find_wine

work=$(mktemp -d /tmp/quorvel-wine-bench.XXXXXX)
xvfb_pid=""
cleanup() {
    WINEPREFIX="$work/wineprefix" "$wineserver" -k 2>/dev/null || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

(cd "$work" && cmake -E tar xf "$zip")
app=$(echo "$work"/quorvel-*-win64)
cp "$bare" "$app/"
bare_exe="$app/$(basename "$bare")"
c++ -O2 -o "$work/map_timer" "$map_timer_source" -lX11

start_xvfb "$work"
new_wine_prefix
# One wineserver for all rounds, as on a desktop where Wine already runs.
"$wineserver" -p

"$work/map_timer" "Quorvel Calc" "$wine" "$app/quorvel.exe" >/dev/null
"$work/map_timer" "Bare Window" "$wine" "$bare_exe" >/dev/null
quorvel_ms=() bare_ms=()
for ((round = 1; round <= rounds; ++round)); do
    quorvel_ms+=("$("$work/map_timer" "Quorvel Calc" "$wine" "$app/quorvel.exe")")
    sleep 0.3
    bare_ms+=("$("$work/map_timer" "Bare Window" "$wine" "$bare_exe")")
    sleep 0.3
    printf 'round %d: quorvel.exe %s ms, bare window %s ms\n' "$round" "${quorvel_ms[-1]}" "${bare_ms[-1]}"
done
q=$(printf '%s\n' "${quorvel_ms[@]}" | median)
b=$(printf '%s\n' "${bare_ms[@]}" | median)
printf 'start-up median under Wine: quorvel.exe %s ms, bare window %s ms, ratio %s (aim <= 1.3)\n' \
    "$q" "$b" "$(ratio "$q" "$b")"
