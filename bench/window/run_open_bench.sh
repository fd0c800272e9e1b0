#!/usr/bin/env bash
# File > Open of tables of several shapes in the window (in-process, the dialog answered
# through its hook) against wc -l on the same file, and File > Save of each against a
# plain copy (cp) and its flush, in alternating rounds; with the peak memory of each.
#
#   run_open_bench.sh OPEN_BENCH MAKE_TABLE BARE_WINDOW [ROUNDS] [FOLDER] [OTHER_OPEN_BENCH]
#
# OTHER_OPEN_BENCH, when given, is an older build timed in the same rounds. SHAPES picks
# the tables (usual lf100 cr100 cr200 line300). Aims: Open at most 3 x wc -l on the usual
# table and 5 x on 100 MB of LFs or CRs; peak memory at most 1.5 x the file plus the bare
# window; Save at most 2 x cp and its flush.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../bench-lib.sh"
if [[ $# -lt 3 ]]; then
    usage
fi
open_bench=$1 make_table=$2 bare=$3
rounds=${4:-5}
folder=${5:-/tmp}
other=${6:-}
shapes=${SHAPES:-usual lf100 cr100 cr200 line300}

work=$(mktemp -d "$folder/quorvel-open-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

make_shape() {
    local file=$work/$1.txt
    case $1 in
    usual) "$make_table" 2000001 "$file" ;;
    lf100) repeated 100000000 '\n' >"$file" ;;
    cr100) repeated 100000000 '\r' >"$file" ;;
    cr200) repeated 200000000 '\r' >"$file" ;;
    line300) repeated 300000000 'x' >"$file" ;;
    *) echo "unknown shape $1" >&2; exit 2 ;;
    esac
    echo "$file"
}

# The figure of the report line that begins with the key and then a number.
field() {
    awk -v key="$1" '$0 ~ "^" key " [0-9]" { print $(NF - 1) }' <<<"$2"
}

bare_rss=$("$bare" --rss)
echo "bare window peak: $bare_rss bytes"

# One program's rounds on one file: open and save times and peaks, as lines of four.
measure() {
    local program=$1 file=$2 copy=$work/copy.txt
    cp "$file" "$copy"
    "$program" "$copy" --save
}

for name in $shapes; do
    file=$(make_shape "$name")
    size=$(stat -c %s "$file")
    echo "$name: $size bytes"
    cat "$file" >/dev/null
    opens=() saves=() wcs=() cps=() saved_cps=() other_opens=() other_saves=()
    peak=0 save_peak=0 other_peak=0 other_save_peak=0
    for ((round = 1; round <= rounds; ++round)); do
        report=$(measure "$open_bench" "$file")
        opens+=("$(field open "$report")")
        saves+=("$(field save "$report")")
        peak=$(field peak "$report")
        save_peak=$(field 'save peak' "$report")
        wcs+=("$(seconds wc -l "$file")")
        cps+=("$(seconds bash -c 'cp "$1" "$2" && sync "$2"' _ "$file" "$work/cp.txt")")
        # The saved file holds CR LF where the table had lone breaks: up to twice its bytes.
        saved_cps+=("$(seconds bash -c 'cp "$1" "$2" && sync "$2"' _ "$work/copy.txt" "$work/cp.txt")")
        rm -f "$work/cp.txt"
        if [[ -n "$other" ]]; then
            report=$(measure "$other" "$file")
            other_opens+=("$(field open "$report")")
            other_saves+=("$(field save "$report")")
            other_peak=$(field peak "$report")
            other_save_peak=$(field 'save peak' "$report")
        fi
    done
    o=$(printf '%s\n' "${opens[@]}" | median)
    s=$(printf '%s\n' "${saves[@]}" | median)
    w=$(printf '%s\n' "${wcs[@]}" | median)
    c=$(printf '%s\n' "${cps[@]}" | median)
    sc=$(printf '%s\n' "${saved_cps[@]}" | median)
    over() { awk -v p="$1" -v b="$bare_rss" -v s="$size" 'BEGIN { printf "%.2f", (p - b) / s }'; }
    printf '%-8s open %.3f s, wc -l %.3f s, ratio %s; peak %s x file + bare\n' \
        "$name" "$o" "$w" "$(ratio "$o" "$w")" "$(over "$peak")"
    printf '%-8s save %.3f s, cp + sync %.3f s, ratio %s (of the saved bytes %.3f s, ratio %s); peak after save %s x file + bare\n' \
        "$name" "$s" "$c" "$(ratio "$s" "$c")" "$sc" "$(ratio "$s" "$sc")" "$(over "$save_peak")"
    if [[ -n "$other" ]]; then
        oo=$(printf '%s\n' "${other_opens[@]}" | median)
        os=$(printf '%s\n' "${other_saves[@]}" | median)
        printf '%-8s other: open %.3f s (ratio %s), peak %s x; save %.3f s (ratio %s), peak %s x\n' \
            "$name" "$oo" "$(ratio "$oo" "$w")" "$(over "$other_peak")" "$os" "$(ratio "$os" "$c")" \
            "$(over "$other_save_peak")"
    fi
    rm -f "$file"
done
