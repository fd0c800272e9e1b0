#!/usr/bin/env bash
# Times quorvel-mask against wc -l on generated tables of several shapes, in alternating
# rounds, on all cores and pinned to two, and reports the medians, their ratios and
# quorvel-mask's peak memory.
#
#   run_mask_bench.sh QUORVEL_MASK MAKE_TABLE [FOLDER] [ROUNDS] [OTHER_QUORVEL_MASK]
#
# The tables (about 900 MB together) are written to FOLDER (default /tmp) and removed
# afterwards. OTHER_QUORVEL_MASK, when given, is an older build timed in the same rounds,
# so that before and after are measured alike. Set SHAPES to a list of names to run only
# those (usual lf20 lf100 cr100 line300 tabs4m).
# Aims: on the usual table at most 1.0 x wc -l on all cores and 2.0 x pinned to two;
# peak memory at most 64 MiB for every shape.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/bench-lib.sh"

if [[ $# -lt 2 ]]; then
    sed -n '6p' "$0" | sed 's/^# *//' >&2
    exit 2
fi
mask=$1
make_table=$2
folder=${3:-/tmp}
rounds=${4:-7}
other=${5:-}
shapes=${SHAPES:-usual lf20 lf100 cr100 line300 tabs4m}

work=$(mktemp -d "$folder/quorvel-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

make_shape() {
    local file=$work/$1.txt
    case $1 in
    usual) "$make_table" 2000001 "$file" ;;          # 36 fields a line, CR LF, ~380 MB
    lf20) repeated 20000000 '\n' >"$file" ;;         # 20 MB of empty lines
    lf100) repeated 100000000 '\n' >"$file" ;;       # 100 MB of empty lines
    cr100) repeated 100000000 '\r' >"$file" ;;       # the same with lone CRs
    line300) repeated 300000000 'x' >"$file" ;;      # one line of 300 MB
    tabs4m) { printf 'Title\n'; repeated 4000000 '\t'; printf '\n'; } >"$file" ;;
    *) echo "unknown shape $1" >&2; exit 2 ;;
    esac
    echo "$file"
}

peak_mib() {
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1 | awk '{ printf "%.1f", $1 / 1024 }'
}

# One shape on the cores that $pin allows (empty: all of them).
run_shape() {
    local file=$1 name=$2 pin=$3 label=$4
    local -a prefix=()
    [[ -n "$pin" ]] && prefix=(taskset -c "$pin")
    # One untimed run of each puts the file in the page cache for all alike.
    "${prefix[@]}" "$mask" "$file" >/dev/null
    wc -l "$file" >/dev/null
    local -a mask_times=() wc_times=() other_times=()
    for ((round = 1; round <= rounds; ++round)); do
        mask_times+=("$(seconds "${prefix[@]}" "$mask" "$file")")
        wc_times+=("$(seconds "${prefix[@]}" wc -l "$file")")
        if [[ -n "$other" ]]; then
            other_times+=("$(seconds "${prefix[@]}" "$other" "$file")")
        fi
    done
    local m w
    m=$(printf '%s\n' "${mask_times[@]}" | median)
    w=$(printf '%s\n' "${wc_times[@]}" | median)
    printf '%-8s %-9s quorvel-mask %.3f s, wc -l %.3f s, ratio %s' "$name" "$label" "$m" "$w" \
        "$(ratio "$m" "$w")"
    if [[ -n "$other" ]]; then
        local o
        o=$(printf '%s\n' "${other_times[@]}" | median)
        printf '; other %.3f s, ratio %s' "$o" "$(ratio "$o" "$w")"
    fi
    printf '\n'
}

if [[ ! -x /usr/bin/time ]]; then
    echo "peak memory: not measured, /usr/bin/time is missing (apt-get install time)"
fi
for name in $shapes; do
    file=$(make_shape "$name")
    echo "$name: $(stat -c %s "$file") bytes"
    run_shape "$file" "$name" "" "all cores"
    run_shape "$file" "$name" "0,1" "2 cores"
    if [[ -x /usr/bin/time ]]; then
        printf '%-8s peak memory: quorvel-mask %s MiB' "$name" "$(peak_mib "$mask" "$file")"
        [[ -n "$other" ]] && printf ', other %s MiB' "$(peak_mib "$other" "$file")"
        printf ' (aim <= 64)\n'
    fi
    rm -f "$file"
done
