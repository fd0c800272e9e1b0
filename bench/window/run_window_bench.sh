#!/usr/bin/env bash
# Start-up to a mapped main window, quorvel against the toolkit's bare window, in
# alternating rounds on a private Xvfb display; then File > Open of a generated table of
# 2,000,001 lines (about 380 MB) in-process, with its time and peak memory.
#
#   run_window_bench.sh QUORVEL BARE_WINDOW MAP_TIMER OPEN_BENCH MAKE_TABLE [ROUNDS] [FOLDER]
#
# Aims: start-up median at most 1.3 x the bare window's; peak memory of the open at
# most 1.5 x the file size plus the bare window's peak memory.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../bench-lib.sh"
if [[ $# -lt 5 ]]; then
    usage
fi
quorvel=$1 bare=$2 map_timer=$3 open_bench=$4 make_table=$5
rounds=${6:-11}
folder=${7:-/tmp}

xvfb_pid=""
table=""
runtime=$(mktemp -d)
cleanup() {
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    [[ -n "$table" ]] && rm -f "$table"
    rm -rf "$runtime"
}
trap cleanup EXIT

# Xvfb's log and the toolkit's private runtime folder go into $runtime.
start_xvfb "$runtime"

# One untimed start of each puts both in the page cache alike.
"$map_timer" "Quorvel Calc" "$quorvel" >/dev/null
"$map_timer" "Bare Window" "$bare" >/dev/null
quorvel_ms=() bare_ms=()
for ((round = 1; round <= rounds; ++round)); do
    quorvel_ms+=("$("$map_timer" "Quorvel Calc" "$quorvel")")
    bare_ms+=("$("$map_timer" "Bare Window" "$bare")")
    printf 'round %d: quorvel %s ms, bare window %s ms\n' "$round" "${quorvel_ms[-1]}" "${bare_ms[-1]}"
done
q=$(printf '%s\n' "${quorvel_ms[@]}" | median)
b=$(printf '%s\n' "${bare_ms[@]}" | median)
printf 'start-up median: quorvel %s ms, bare window %s ms, ratio %s (aim <= 1.3)\n' \
    "$q" "$b" "$(ratio "$q" "$b")"

table=$(mktemp "$folder/quorvel-window-bench.XXXXXX")
"$make_table" 2000001 "$table"
cat "$table" >/dev/null
bare_rss=$("$bare" --rss)
report=$("$open_bench" "$table")
echo "$report"
peak=$(awk '/^peak/ { print $2 }' <<<"$report")
size=$(awk '/^file/ { print $2 }' <<<"$report")
printf 'bare window peak %d bytes; open peak %.2f x file + bare (aim <= 1.5), %.2f x file\n' \
    "$bare_rss" "$(awk -v p="$peak" -v s="$size" -v b="$bare_rss" 'BEGIN { print (p - b) / s }')" \
    "$(awk -v p="$peak" -v s="$size" 'BEGIN { print p / s }')"
