#!/usr/bin/env bash
# Builds Quorvel and starts the window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build
cmake --preset default
cmake --build --preset default
exec build/app/quorvel "$@"
