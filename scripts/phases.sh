# Sourced by the test commands: runs each phase under a header, times it, and sums them
# all up at the end, so a long log reads as its phases.
#   run_phase NAME COMMAND [ARG...]   runs COMMAND as phase NAME; its status is kept
# A phase runs where `set -e` does not stop it, so a function given as COMMAND chains its
# steps with && to end at the first that fails.
#   phase_summary                     prints every phase with its result and time; fails
#                                     when any phase failed

# The tests run on as many processors as this process may use, unless the caller chose
# (the presets name no number: a fixed one would idle a large machine and crowd a small one).
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}

phase_names=()
phase_results=()
phase_times=()

# Seconds as minutes and seconds: 75 -> "1 min 15 s".
phase_duration() {
    if [ "$1" -ge 60 ]; then
        echo "$(($1 / 60)) min $(($1 % 60)) s"
    else
        echo "$1 s"
    fi
}

run_phase() {
    local name=$1
    shift
    echo
    echo "=== $name ==="
    local start=$SECONDS status=0
    "$@" || status=$?
    local took=$((SECONDS - start)) result=passed
    [ "$status" -eq 0 ] || result="FAILED (status $status)"
    phase_names+=("$name")
    phase_results+=("$result")
    phase_times+=("$took")
    echo "=== $name: $result in $(phase_duration "$took") ==="
    return "$status"
}

phase_summary() {
    local i failed=0 total=0 name_width=3 result_width=6 all
    # Each column as wide as its widest entry, so that the columns stay straight.
    for i in "${!phase_names[@]}"; do
        [ "${#phase_names[$i]}" -le "$name_width" ] || name_width=${#phase_names[$i]}
        [ "${#phase_results[$i]}" -le "$result_width" ] || result_width=${#phase_results[$i]}
        total=$((total + phase_times[i]))
        [ "${phase_results[$i]}" = passed ] || failed=$((failed + 1))
    done
    all=$([ "$failed" -eq 0 ] && echo passed || echo "$failed FAILED")
    [ "${#all}" -le "$result_width" ] || result_width=${#all}
    echo
    echo "=== Summary ==="
    for i in "${!phase_names[@]}"; do
        printf '  %-*s  %-*s  %s\n' "$name_width" "${phase_names[$i]}" \
            "$result_width" "${phase_results[$i]}" "$(phase_duration "${phase_times[$i]}")"
    done
    printf '  %-*s  %-*s  %s\n' "$name_width" all "$result_width" "$all" "$(phase_duration "$total")"
    [ "$failed" -eq 0 ]
}
