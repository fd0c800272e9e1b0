#!/usr/bin/env bash
# Cross-builds the table core, quorvel-mask and their tests for Windows with MinGW-w64
# and runs the tests under Wine, headless, in a Wine prefix inside build-mingw/.
# Needs g++-mingw-w64-x86-64, wine64 and googletest (scripts/install-deps.sh test).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset mingw
cmake --build --preset mingw
ctest --preset mingw "$@"
