#!/usr/bin/env bash
# Times quorvel-mask on a large generated table against wc -l on the same file and
# reports the medians, their ratio and quorvel-mask's peak memory against the file size.
#
#   run_mask_bench.sh QUORVEL_MASK MAKE_TABLE [FOLDER] [ROUNDS]
#
# The table (about 380 MB) is written to FOLDER (default /tmp) and removed afterwards.
# Aims: median time at most 4 x that of wc -l, peak memory at most 1.5 x the file size.
set -euo pipefail

if [[ $# -lt 2 ]]; then
    sed -n '5p' "$0" | sed 's/^# *//' >&2
    exit 2
fi
mask=$1
make_table=$2
folder=${3:-/tmp}
rounds=${4:-5}
lines=2000001

table=$(mktemp "$folder/quorvel-bench.XXXXXX")
trap 'rm -f "$table"' EXIT
"$make_table" "$lines" "$table"
size=$(stat -c %s "$table")
echo "table: $table, $lines lines, $size bytes"

# Wall time of one run in seconds.
seconds() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# One untimed run of each puts the file in the page cache for both alike.
"$mask" "$table" >/dev/null
wc -l "$table" >/dev/null

mask_times=()
wc_times=()
for ((round = 1; round <= rounds; ++round)); do
    mask_times+=("$(seconds "$mask" "$table")")
    wc_times+=("$(seconds wc -l "$table")")
    printf 'round %d: quorvel-mask %.3f s, wc -l %.3f s\n' "$round" "${mask_times[-1]}" "${wc_times[-1]}"
done
mask_median=$(printf '%s\n' "${mask_times[@]}" | median)
wc_median=$(printf '%s\n' "${wc_times[@]}" | median)
printf 'median: quorvel-mask %.3f s, wc -l %.3f s, ratio %.2f (aim <= 4)\n' \
    "$mask_median" "$wc_median" "$(awk -v a="$mask_median" -v b="$wc_median" 'BEGIN { print a / b }')"

if [[ -x /usr/bin/time ]]; then
    peak_kib=$(/usr/bin/time -f %M "$mask" "$table" 2>&1 >/dev/null | tail -n 1)
    peak=$((peak_kib * 1024))
    printf 'peak memory: %d bytes, %.2f x the file size (aim <= 1.5)\n' \
        "$peak" "$(awk -v a="$peak" -v b="$size" 'BEGIN { print a / b }')"
else
    echo "peak memory: not measured, /usr/bin/time is missing (apt-get install time)"
fi
