# Sourced by the scripts that run the Windows programs as a person gets them: under Wine
# in a fresh prefix that holds nothing of the build, on a virtual display under a window
# manager (x-session.sh). A failed check ends the script. The prefix (some 700 MB) is made
# anew on every run; it stays in WORKDIR only to look into after a failure.
#   wine_session WORKDIR [TOOL...]  fails unless Wine, what the session needs and the
#                           TOOLs are there; makes WORKDIR anew ($work: its full path) and
#                           ends, with the script, the program in $app_pid, the prefix's
#                           Wine, the window manager and Xvfb, and removes the paths in
#                           remove_at_exit
#   start_wine_session      Xvfb and openbox, then new_wine_prefix
#   find_wine               sets $wine and $wineserver; fails unless Wine is installed
#   new_wine_prefix         the fresh prefix in $work/wineprefix (WINEPREFIX), with Wine's
#                           fonts and nothing of the build; $wine and $wineserver run there
#   wine_session_passed [PATH...]  the checks passed: the prefix and the PATHs go at the end
#   fail MESSAGE            says what failed, keeps a screenshot in $work, ends the script
#   winpath PATH            the Unix PATH as Windows names it, on Wine's drive Z:
#   focus WINDOW            gives the window the keyboard
#   keys KEY...             sends the keys to the window that has the keyboard
#   quit_with_ctrl_q WHAT   Ctrl+Q must end the program in $app_pid (named WHAT in a
#                           failure) within ten seconds, with exit status 0
source "$(dirname "${BASH_SOURCE[0]}")/../support/x-session.sh"

wine_session() {
    local tool
    for tool in Xvfb openbox xprop xdotool import "${@:2}"; do
        command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh test)" >&2; exit 1; }
    done
    find_wine

    work=$1
    rm -rf "$work"
    mkdir -p "$work"
    work=$(realpath "$work")
    xvfb_pid="" wm_pid="" app_pid="" passed=""
    remove_at_exit=()
    trap end_wine_session EXIT
}

end_wine_session() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    if [ -d "$work/wineprefix" ]; then
        WINEPREFIX="$work/wineprefix" "$wineserver" -k 2>/dev/null || true
        WINEPREFIX="$work/wineprefix" "$wineserver" -w 2>/dev/null || true
    fi
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "${remove_at_exit[@]}"
    [ -z "$passed" ] || rm -rf "$work/wineprefix"
}

wine_session_passed() {
    passed=1
    remove_at_exit+=("$@")
}

find_wine() {
    wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
    wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
    [ -x "$wine" ] || { echo "Wine is not installed (wine64)" >&2; exit 1; }
}

# The display comes first: Wine's desktop process, made by the first program of a prefix,
# keeps the display it was started with.
start_wine_session() {
    start_xvfb "$work"
    start_openbox "$work" || exit 1
    new_wine_prefix
}

new_wine_prefix() {
    # Nothing of the build on the search path: not the build's own prefix either, where
    # the tests leave their settings and the file dialog's history. No Mono or Gecko,
    # whose install dialogs would wait for a click; no menu builder, which would copy the
    # prefix's Start menu into the desktop's own menus outside the prefix.
    export WINEPREFIX="$work/wineprefix" WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    # Wine's server keeps its folder in the temporary folder, and leaves it there: in the
    # work folder it goes with the build. Every Wine command of the session, its end's too,
    # looks for the server there.
    export TMPDIR="$work/tmp"
    mkdir -p "$TMPDIR"
    unset WINEPATH QT_PLUGIN_PATH QT_QPA_PLATFORM WINEQT_PLUGIN_PATH WINEQT_QPA_PLATFORM
    # Wine makes Unix file names in the locale's character set: none outside ASCII in C.
    case $(locale charmap 2>/dev/null) in UTF-8) ;; *) export LC_ALL=C.UTF-8 ;; esac
    "$wine" wineboot -i >"$work/wineboot.log" 2>&1 || true
    "$wineserver" -w
    # Wine's own fonts are seen only inside the prefix; without them the toolkit falls
    # back to a serif face.
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
    cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
}

fail() {
    echo "FAIL: $*" >&2
    [ -n "${DISPLAY:-}" ] && import -window root "$work/failure.png" 2>/dev/null || true
    exit 1
}

winpath() { printf 'Z:%s' "$1" | tr / '\\'; }

focus() { xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"; sleep 0.2; }

keys() { xdotool key --clearmodifiers "$@"; sleep 0.2; }

quit_with_ctrl_q() {
    local status=0
    keys ctrl+q
    for _ in $(seq 100); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$app_pid" 2>/dev/null && fail "$1 did not end on Ctrl+Q"
    wait "$app_pid" || status=$?
    app_pid=""
    [ "$status" -eq 0 ] || fail "$1 ended with status $status"
}
