#!/usr/bin/env bash
# Builds Quorvel and runs every test, phase by phase; a failing phase does not stop the
# ones after it, and the summary at the end names each phase with its result and time.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/phases.sh
source scripts/test-sanitizers.sh

normal_phase() {
    cmake --preset default && cmake --build --preset default && ctest --preset default
}

# The portable paths beside the SSE2 ones, which a build for ARM runs: the table core's,
# the save's and quorvel-mask's tests, built without SSE2.
portable_phase() {
    cmake --preset portable && cmake --build --preset portable && ctest --preset portable
}

status=0
if ! run_phase "packages (scripts/install-deps.sh test)" scripts/install-deps.sh test; then
    phase_summary || true
    exit 1
fi
run_phase "normal build and tests (build)" normal_phase || status=1
run_phase "the core without SSE2 (build-portable)" portable_phase || status=1
run_phase "sanitizers: the whole suite (build-asan)" sanitizer_phase || status=1
run_phase "threads: the table's and quorvel-mask's under ThreadSanitizer (build-tsan)" thread_sanitizer_phase || status=1
run_phase "fuzzers: corpus replay (build-fuzz)" fuzz_replay_phase || status=1
run_phase "fuzzers: bounded runs" fuzz_run_phase || status=1
run_phase "Windows: quorvel.exe, quorvel-mask.exe, their tests under Wine, the zip (build-mingw)" scripts/test-windows.sh || status=1
phase_summary || status=1
exit "$status"
