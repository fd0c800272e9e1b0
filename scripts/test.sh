#!/usr/bin/env bash
# Builds Quorvel and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test

echo "== normal build =="
cmake --preset default
cmake --build --preset default
ctest --preset default

scripts/test-sanitizers.sh

echo "== Windows build (quorvel.exe, quorvel-mask.exe, their tests under Wine, the zip) =="
scripts/test-windows.sh
