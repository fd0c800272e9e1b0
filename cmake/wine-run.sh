#!/bin/sh
# Runs a Windows program under Wine in a prefix of the build's own, without a display.
# Usage: wine-run.sh PREFIX PROGRAM [ARGUMENTS...]
# The prefix is made on first use; a lock keeps parallel tests from making it twice.
set -eu
prefix=$1
shift

wine=
for candidate in wine64 /usr/lib/wine/wine64 /usr/lib64/wine/wine64 wine; do
    if command -v "$candidate" >/dev/null 2>&1; then
        wine=$(command -v "$candidate")
        break
    fi
done
if [ -z "$wine" ]; then
    echo "wine-run.sh: Wine is not installed (apt-get install wine64)" >&2
    exit 127
fi

export WINEPREFIX="$prefix"
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko: their install dialogs would wait for a click nobody gives.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export WINELOADER="$wine"
unset DISPLAY WAYLAND_DISPLAY
# Wine makes Unix file names from Windows ones in the locale's character set; under the
# C locale of a bare machine or container, names outside ASCII cannot be made at all.
case $(locale charmap 2>/dev/null) in
UTF-8) ;;
*) export LC_ALL=C.UTF-8 ;;
esac

if [ ! -f "$prefix/system.reg" ]; then
    mkdir -p "$prefix"
    (
        flock 9
        if [ ! -f "$prefix/system.reg" ]; then
            "$wine" wineboot -i >/dev/null 2>&1 || true
            wineserver=$(command -v wineserver || true)
            [ -n "$wineserver" ] && "$wineserver" -w || true
        fi
    ) 9>"$prefix.lock"
fi
exec "$wine" "$@"
