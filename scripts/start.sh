#!/usr/bin/env bash
# Builds Quorvel's programs (the window and quorvel-mask, not the tests or benchmarks)
# and starts the window, with the arguments given (a table's name is taken from the folder
# the command is started in). The window is started by its full path, which is how it then
# names itself (where there is no display, in the commands it offers).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
(
    cd "$root"
    scripts/install-deps.sh build
    cmake --preset default
    cmake --build --preset program
)
exec "$root/build/app/quorvel" "$@"
