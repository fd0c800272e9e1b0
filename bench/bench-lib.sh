# Sourced by the benchmark scripts: the helpers they share.
#   repeated BYTES CHAR   BYTES copies of one character on standard output
#   seconds COMMAND...    the wall time of one run of COMMAND, in seconds
#   through_pipe COMMAND... COMMAND with its output read and discarded by another program
#   median                the median of the numbers on standard input, one a line
#   ratio A B             A / B with two decimals
#   usage                 the calling script's usage line (its comment that starts with its
#                         own name) on standard error, and status 2
# and the tests' X session helpers (tests/support/x-session.sh): start_xvfb WORKDIR starts
# Xvfb on a free display, sets xvfb_pid and DISPLAY, and fails saying why, its log shown.

source "$(dirname "${BASH_SOURCE[0]}")/../tests/support/x-session.sh"

repeated() {
    head -c "$1" /dev/zero | tr '\0' "$2"
}

seconds() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}

through_pipe() {
    "$@" | cat >/dev/null
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'
}

usage() {
    grep -m 1 "^#   $(basename "$0") " "$0" | sed 's/^# *//' >&2
    exit 2
}
