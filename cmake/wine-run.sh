#!/bin/sh
# Runs a Windows program under Wine in a prefix of the build's own, without a display
# (unless DISPLAY is given through QUORVEL_WINE_DISPLAY).
# Usage: wine-run.sh PREFIX DLL_DIRS PROGRAM [ARGUMENTS...]
#   DLL_DIRS: colon-separated Unix folders that hold the DLLs the program needs (the
#   MinGW-w64 runtime, Qt); they go on Wine's search path, and a Qt prefix's plugins
#   folder beside its bin/ becomes QT_PLUGIN_PATH.
# The prefix is made on first use; a lock keeps parallel tests from making it twice.
set -eu
prefix=$1
dll_dirs=$2
shift 2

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

# Unix folder -> Windows path on Wine's drive Z:, which maps the Unix root.
winpath() {
    printf 'Z:%s' "$1" | tr / '\\'
}
wine_path= plugin_path=
old_ifs=$IFS
IFS=:
for dir in $dll_dirs; do
    [ -n "$dir" ] || continue
    wine_path="${wine_path:+$wine_path;}$(winpath "$dir")"
    if [ -d "$dir/../plugins/platforms" ]; then
        plugin_path=$(winpath "$(cd "$dir/../plugins" && pwd)")
    fi
done
IFS=$old_ifs
export WINEPATH="$wine_path${WINEPATH:+;$WINEPATH}"
if [ -n "$plugin_path" ] && [ -z "${QT_PLUGIN_PATH:-}" ]; then
    export QT_PLUGIN_PATH="$plugin_path"
fi
# Wine keeps the host's QT_* variables from Windows programs (they would name Linux
# plugins); it passes WINEQT_* on as QT_*.
for name in $(env | sed -n 's/^\(QT_[A-Za-z0-9_]*\)=.*/\1/p'); do
    eval "export WINE$name=\"\$$name\""
done

export WINEPREFIX="$prefix"
# Wine's server keeps its folder in the temporary folder, and leaves it there: beside the
# prefix, it goes with the build. Every program run in the prefix looks for the server there.
export TMPDIR="$prefix.tmp"
mkdir -p "$TMPDIR"
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko: their install dialogs would wait for a click nobody gives. No menu
# builder: it would write the prefix's Start menu into the user's own menu folders.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"
export WINELOADER="$wine"
unset DISPLAY WAYLAND_DISPLAY
if [ -n "${QUORVEL_WINE_DISPLAY:-}" ]; then
    export DISPLAY="$QUORVEL_WINE_DISPLAY"
fi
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
            wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
            [ -x "$wineserver" ] && "$wineserver" -w || true
            # Wine's own fonts are seen only inside the prefix; without them the toolkit
            # falls back to a serif face.
            if [ -d /usr/share/wine/fonts ]; then
                mkdir -p "$prefix/drive_c/windows/Fonts"
                cp /usr/share/wine/fonts/*.ttf "$prefix/drive_c/windows/Fonts/" 2>/dev/null || true
            fi
        fi
    ) 9>"$prefix.lock"
fi
exec "$wine" "$@"
