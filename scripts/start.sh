#!/usr/bin/env bash
# Builds Quorvel's programs (the window and quorvel-mask, not the tests or benchmarks)
# and starts the window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build
cmake --preset default
cmake --build --preset program
exec build/app/quorvel "$@"
