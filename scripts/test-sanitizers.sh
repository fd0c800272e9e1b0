#!/usr/bin/env bash
# Runs every test under AddressSanitizer and UndefinedBehaviorSanitizer, the threaded tests
# of the table core and quorvel-mask under ThreadSanitizer, then builds the
# libFuzzer targets with clang, replays their corpora and fuzzes each for a bounded time
# (QUORVEL_FUZZ_SECONDS, 60 by default). Packages: scripts/install-deps.sh test.
# scripts/test.sh runs the same phases; sourced, this file only defines them.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

sanitizer_phase() {
    cmake --preset asan && cmake --build --preset asan && ctest --preset asan
}

# The threads that share a table's reading and the printing of its masks, under
# ThreadSanitizer: the table core's and quorvel-mask's tests of them, nothing else. The
# sanitizer does not follow fences (-Wno-tsan in the preset): those of the batch's look
# back order only atomics, which it checks as they are, and blocks pass between threads by
# their turns' stores and loads, which it follows.
thread_sanitizer_phase() {
    cmake --preset tsan && cmake --build --preset tsan && ctest --preset tsan
}

fuzz_replay_phase() {
    cmake --preset fuzz -DQUORVEL_FUZZ_SECONDS="${QUORVEL_FUZZ_SECONDS:-60}" &&
        cmake --build --preset fuzz && ctest --preset fuzz
}

# A crash, leak, hang or sanitizer report fails the run and leaves its input under
# build-fuzz/fuzz/artifacts/, to be fixed and then kept in fuzz/corpus/.
fuzz_run_phase() {
    local log=build-fuzz/fuzz-run.log status
    echo "each target fuzzes for ${QUORVEL_FUZZ_SECONDS:-60} s; the full log is $log"
    # Each target's start and result as it happens, and libFuzzer's final figures (time,
    # executions, their rate); everything else goes to the log.
    set +e
    ctest --preset fuzz-run --verbose 2>&1 | tee "$log" |
        grep --line-buffered -E 'Start +[0-9]+: |Test +#|: Done [0-9]+ runs|stat::average_exec_per_sec'
    status=${PIPESTATUS[0]}
    set -e
    if [ "$status" -ne 0 ]; then
        grep -E -A30 '==[0-9]+==ERROR|SUMMARY|ALARM|out-of-memory' "$log" | head -n 200 || true
        echo "fuzzing found a fault; the full log is $log" >&2
    fi
    return "$status"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    source scripts/phases.sh
    status=0
    run_phase "sanitizers: the whole suite (build-asan)" sanitizer_phase || status=1
    run_phase "threads: the table's and quorvel-mask's under ThreadSanitizer (build-tsan)" thread_sanitizer_phase || status=1
    run_phase "fuzzers: corpus replay (build-fuzz)" fuzz_replay_phase || status=1
    run_phase "fuzzers: bounded runs" fuzz_run_phase || status=1
    phase_summary || status=1
    exit "$status"
fi
