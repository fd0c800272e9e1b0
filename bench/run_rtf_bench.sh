#!/usr/bin/env bash
# Times quorvel-mask on tables of about 50 MB against iconv of the same file to UTF-8 from
# its own encoding, in alternating rounds, for each shape: RTF tables of raw Windows-1252
# bytes (rtf-raw) and of \'hh escapes and \uN characters (rtf-escapes); RTF paragraphs of
# raw 8-bit text that is mostly not ASCII, its UTF-8 text longer than the file (rtf-dense,
# Windows-1252), and of Japanese and accented Latin text in code pages whose characters take
# up to three or four bytes (rtf-utf8, rtf-gb18030, rtf-eucjp); and a table in UTF-16 LE
# with a byte-order mark, Excel's "Unicode Text" (utf16). With quorvel-mask's peak memory
# against the file plus its text. Given the window's open benchmark, File > Open of the
# same file in the same rounds, against quorvel-mask.
#
#   run_rtf_bench.sh QUORVEL_MASK MAKE_TABLE TEXT_SIZE [FOLDER] [ROUNDS] [OTHER_QUORVEL_MASK]
#
# OPEN_BENCH and BARE_WINDOW in the environment name the window's open benchmark and the
# bare window its memory is measured from; OTHER_QUORVEL_MASK, an older build timed in the
# same rounds. SHAPES picks the shapes (all of them by default); LINES the rows of each
# (by default those that make about 50 MB). Aims: quorvel-mask at most 1.5 x iconv; its
# peak memory at most the file plus its text plus 32 MiB; Open at most 1.0 x quorvel-mask.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/bench-lib.sh"

if [[ $# -lt 3 ]]; then
    usage
fi
mask=$1 make_table=$2 text_size=$3
folder=${4:-/tmp}
rounds=${5:-7}
other=${6:-}
shapes=${SHAPES:-rtf-raw rtf-escapes rtf-dense rtf-utf8 rtf-gb18030 rtf-eucjp utf16}
lines=${LINES:-}
open_bench=${OPEN_BENCH:-}
bare=${BARE_WINDOW:-}

work=$(mktemp -d "$folder/quorvel-rtf-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

peak_bytes() {
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1 | awk '{ print $1 * 1024 }'
}

mib() {
    awk -v b="$1" 'BEGIN { printf "%.1f", b / 1048576 }'
}

# The figure of the open benchmark's report line that begins with the key and a number.
field() {
    awk -v key="$1" '$0 ~ "^" key " [0-9]" { print $(NF - 1) }' <<<"$2"
}

bare_rss=0
if [[ -n "$open_bench" && -n "$bare" ]]; then
    bare_rss=$("$bare" --rss 2>/dev/null)
fi

# The encoding iconv reads each shape in, and the rows of about 50 MB.
shape_encoding() {
    case $1 in
    rtf-utf8) echo UTF-8 ;;
    rtf-gb18030) echo GB18030 ;;
    rtf-eucjp) echo EUC-JP ;;
    utf16) echo UTF-16 ;;
    *) echo CP1252 ;;
    esac
}
shape_rows() {
    case $1 in
    rtf-raw) echo 45000 ;;
    rtf-escapes) echo 40500 ;;
    rtf-dense) echo 363000 ;;
    rtf-utf8) echo 325000 ;;
    rtf-gb18030) echo 391000 ;;
    rtf-eucjp) echo 382000 ;;
    utf16) echo 130500 ;;
    esac
}

for shape in $shapes; do
    file=$work/$shape.rtf
    [[ $shape == utf16 ]] && file=$work/$shape.txt
    rows=${lines:-$(shape_rows "$shape")}
    encoding=$(shape_encoding "$shape")
    "$make_table" "$rows" "$file" "$shape"
    size=$(stat -c %s "$file")
    text=$("$text_size" "$file")
    echo "$shape: $size bytes, its text $text bytes"
    # One untimed run of each puts the file in the page cache for all alike.
    iconv -f "$encoding" -t UTF-8 "$file" >/dev/null
    "$mask" "$file" >/dev/null
    iconv_times=() mask_times=() other_times=() opens=() peak=0
    for ((round = 1; round <= rounds; ++round)); do
        iconv_times+=("$(seconds iconv -f "$encoding" -t UTF-8 "$file")")
        mask_times+=("$(seconds "$mask" "$file")")
        if [[ -n "$other" ]]; then
            other_times+=("$(seconds "$other" "$file")")
        fi
        if [[ -n "$open_bench" ]]; then
            report=$("$open_bench" "$file" 2>/dev/null)
            opens+=("$(field open "$report")")
            peak=$(field peak "$report")
        fi
    done
    i=$(printf '%s\n' "${iconv_times[@]}" | median)
    m=$(printf '%s\n' "${mask_times[@]}" | median)
    printf '%-12s quorvel-mask %.3f s, iconv -f %s %.3f s, ratio %s (aim <= 1.5)' "$shape" "$m" \
        "$encoding" "$i" "$(ratio "$m" "$i")"
    if [[ -n "$other" ]]; then
        o=$(printf '%s\n' "${other_times[@]}" | median)
        printf '; other %.3f s, ratio %s' "$o" "$(ratio "$o" "$i")"
    fi
    printf '\n'
    aim=$((size + text + 32 * 1048576))
    if [[ -x /usr/bin/time ]]; then
        printf '%-12s peak memory: quorvel-mask %s MiB' "$shape" "$(mib "$(peak_bytes "$mask" "$file")")"
        [[ -n "$other" ]] && printf ', other %s MiB' "$(mib "$(peak_bytes "$other" "$file")")"
        printf ' (aim <= file + text + 32 MiB = %s MiB)\n' "$(mib "$aim")"
    fi
    if [[ -n "$open_bench" ]]; then
        o=$(printf '%s\n' "${opens[@]}" | median)
        printf '%-12s File > Open %.3f s, ratio to quorvel-mask %s (aim <= 1.0)' "$shape" "$o" \
            "$(ratio "$o" "$m")"
        if [[ -n "$bare" ]]; then
            printf '; peak %s MiB over the bare window (aim <= %s MiB)' \
                "$(mib $((peak - bare_rss)))" "$(mib "$aim")"
        fi
        printf '\n'
    fi
    rm -f "$file"
done
