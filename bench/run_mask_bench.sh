#!/usr/bin/env bash
# Times quorvel-mask against wc -l on generated tables of several shapes, in alternating
# rounds, on all cores and pinned to two: its output once to /dev/null and once through a
# pipe to a reader that discards it (cat), as in `quorvel-mask FILE | grep ...`. Reports
# the medians, their ratios to wc -l, quorvel-mask's peak memory and the load average.
#
#   run_mask_bench.sh QUORVEL_MASK MAKE_TABLE [FOLDER] [ROUNDS] [OTHER_QUORVEL_MASK]
#
# The tables (about 900 MB together) are written to FOLDER (default /tmp) and removed
# afterwards. OTHER_QUORVEL_MASK, when given, is an older build timed in the same rounds,
# so that before and after are measured alike. Set SHAPES to a list of names to run only
# those (usual lf20 lf100 cr100 line300 tabs4m). Pinned to two, the reader shares the two
# cores. Figures from a busy machine (a load average near its cores) say little.
# Aims, through the pipe: on the usual table at most 1.0 x wc -l on all cores and 2.0 x
# pinned to two; peak memory at most 64 MiB for every shape.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/bench-lib.sh"

if [[ $# -lt 2 ]]; then
    usage
fi
mask=$1
make_table=$2
folder=${3:-/tmp}
rounds=${4:-11}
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

load() {
    cut -d' ' -f1 /proc/loadavg
}

# The peak memory of one run, its output through the pipe: a writer that waits for the
# reader holds the most output.
peak_mib() {
    { /usr/bin/time -f %M "$@" 2>&3 | cat >/dev/null; } 3>&1 | tail -n 1 |
        awk '{ printf "%.1f", $1 / 1024 }'
}

# The medians of quorvel-mask (and the other build) to /dev/null and through the pipe
# against wc -l, one round of each in turn. Run in a subshell that the caller may pin.
time_shape() {
    local file=$1 name=$2 label=$3
    # One untimed run of each puts the file in the page cache for all alike.
    "$mask" "$file" >/dev/null
    wc -l "$file" >/dev/null
    local -a null=() piped=() wc_times=() other_null=() other_piped=()
    for ((round = 1; round <= rounds; ++round)); do
        null+=("$(seconds "$mask" "$file")")
        wc_times+=("$(seconds wc -l "$file")")
        piped+=("$(seconds through_pipe "$mask" "$file")")
        if [[ -n "$other" ]]; then
            other_null+=("$(seconds "$other" "$file")")
            other_piped+=("$(seconds through_pipe "$other" "$file")")
        fi
    done
    local w
    w=$(printf '%s\n' "${wc_times[@]}" | median)
    report() {
        local who=$1 how=$2 m
        shift 2
        m=$(printf '%s\n' "$@" | median)
        printf '%-8s %-9s %-12s %-15s %.3f s, wc -l %.3f s, ratio %s\n' "$name" "$label" \
            "$who" "$how" "$m" "$w" "$(ratio "$m" "$w")"
    }
    report quorvel-mask "to /dev/null" "${null[@]}"
    report quorvel-mask "through a pipe" "${piped[@]}"
    if [[ -n "$other" ]]; then
        report other "to /dev/null" "${other_null[@]}"
        report other "through a pipe" "${other_piped[@]}"
    fi
}

if [[ ! -x /usr/bin/time ]]; then
    echo "peak memory: not measured, /usr/bin/time is missing (apt-get install time)"
fi
echo "$rounds rounds; $(nproc) cores; load average $(load) at the start"
for name in $shapes; do
    file=$(make_shape "$name")
    echo "$name: $(stat -c %s "$file") bytes"
    (time_shape "$file" "$name" "all cores")
    (taskset -pc 0,1 "$BASHPID" >/dev/null && time_shape "$file" "$name" "2 cores")
    if [[ -x /usr/bin/time ]]; then
        printf '%-8s peak memory: quorvel-mask %s MiB' "$name" "$(peak_mib "$mask" "$file")"
        [[ -n "$other" ]] && printf ', other %s MiB' "$(peak_mib "$other" "$file")"
        printf ' (aim <= 64); load average %s\n' "$(load)"
    fi
    rm -f "$file"
done
