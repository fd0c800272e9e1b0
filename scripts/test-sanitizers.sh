#!/usr/bin/env bash
# Runs every test under AddressSanitizer and UndefinedBehaviorSanitizer, then builds the
# libFuzzer targets with clang, replays their corpora and fuzzes each for a bounded time
# (QUORVEL_FUZZ_SECONDS, 60 by default). Packages: scripts/install-deps.sh test.
set -euo pipefail
cd "$(dirname "$0")/.."

echo "== AddressSanitizer and UndefinedBehaviorSanitizer build =="
cmake --preset asan
cmake --build --preset asan
ctest --preset asan

echo "== fuzzers: corpus replay =="
cmake --preset fuzz -DQUORVEL_FUZZ_SECONDS="${QUORVEL_FUZZ_SECONDS:-60}"
cmake --build --preset fuzz
ctest --preset fuzz

echo "== fuzzers: bounded runs =="
# A crash, leak, hang or sanitizer report fails the run and leaves its input under
# build-fuzz/fuzz/artifacts/, to be fixed and then kept in fuzz/corpus/.
log=build-fuzz/fuzz-run.log
status=0
ctest --preset fuzz-run --verbose >"$log" 2>&1 || status=$?
# libFuzzer's final figures of each target: time, executions, their rate.
grep -E '^[0-9]+: (Done [0-9]+ runs|stat::average_exec_per_sec)|Test +#' "$log" || true
if [ "$status" -ne 0 ]; then
    grep -E -A30 '==[0-9]+==ERROR|SUMMARY|ALARM|out-of-memory' "$log" | head -n 200 || true
    echo "fuzzing found a fault; the full log is $log" >&2
fi
exit "$status"
