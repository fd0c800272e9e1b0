# Sourced by the scripts that drive the built program on a virtual X display. The caller
# defines fail MESSAGE (what a failed check does) before calling these, or has
# openbox_session define it.
#   start_xvfb WORKDIR      starts Xvfb on a free display (1280 x 1024) and exports DISPLAY
#   start_openbox WORKDIR   starts the openbox window manager there (its pid in wm_pid) and
#                           waits until it manages the screen; fails (status 1, its log on
#                           standard error) when it never does
#   x_session WORKDIR       Xvfb alone, ended with the script, and a fail that counts and
#                           goes on
#   openbox_session WORKDIR the same with the window manager
#   end_session             fails the script when a check of the session's failed
#   find_window PATTERN [TRIES]  waits (TRIES tenths of a second, 200 unless given) for a
#                           shown window whose caption matches, prints its id
#   window_gone PATTERN     waits (ten seconds at most) until no shown window's caption
#                           matches; status 1 when one still does
#   expect_clipboard TEXT   waits until the X clipboard holds TEXT, else fails
#   wait_for_exit PID       waits ten seconds at most for the program to end with status 0,
#                           else fails (and ends it)

start_xvfb() {
    local work=$1 display_number
    # Xvfb picks a free display itself and tells its number once it accepts clients.
    # -noreset: by default the server resets whenever its last client leaves (xprop,
    # xdotool) and drops a client that connects while it does: on a busy machine the
    # program started next then finds no display, or loses it.
    exec 3<> <(:)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    read -r -t 20 display_number <&3 || {
        echo "Xvfb did not start" >&2
        cat "$work/xvfb.log" >&2
        exit 1
    }
    exec 3<&-
    export DISPLAY=":$display_number"
    unset QT_QPA_PLATFORM
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -m 700 "$work/runtime"
}

start_openbox() {
    local work=$1
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    echo "openbox did not come up on ${DISPLAY:-no display} within ten seconds; its log:" >&2
    cat "$work/openbox.log" >&2
    kill "$wm_pid" 2>/dev/null || true
    return 1
}

# Sets up the session a script drives the program in: Xvfb, ended with the script as is
# every pid added to session_pids; and a fail that says what failed, keeps a screenshot of
# the screen in WORK and counts it in $failures, so that the script goes on to its other
# checks and ends with end_session.
x_session() {
    session_work=$1
    session_pids=()
    trap 'for pid in "${session_pids[@]}"; do kill "$pid" 2>/dev/null || true; done' EXIT
    start_xvfb "$session_work"
    session_pids+=("$xvfb_pid")
    failures=0
    fail() {
        echo "FAIL: $*" >&2
        import -window root "$session_work/failure-$failures.png" 2>/dev/null || true
        failures=$((failures + 1))
    }
}

# The same under the openbox window manager; a session without it checks nothing, and
# ends the script at once.
openbox_session() {
    x_session "$1"
    start_openbox "$session_work" || exit 1
    session_pids+=("$wm_pid")
}

# Ends a script of x_session or openbox_session: it fails when any check did.
end_session() {
    [ "$failures" -eq 0 ] || {
        echo "$failures check(s) failed; screenshots in $session_work" >&2
        exit 1
    }
}

# xdotool's own --sync gives up with BadWindow when another window vanishes during its
# search (Qt makes and drops helper windows at start-up), so the search is simply asked
# again. Only mapped windows count: Qt captions a dialog before it maps it, and focusing a
# window that is not yet mapped fails with BadMatch.
find_window() {
    local found="" tries=${2:-200}
    for _ in $(seq "$tries"); do
        found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
        [ -n "$found" ] && { echo "$found"; return 0; }
        sleep 0.1
    done
    return 1
}

# A closed dialog is gone only once the program has handled the key that closed it: until
# then its modal loop still holds the main window, which drops the keys sent to it.
window_gone() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

# The copy travels through X events, so the clipboard is asked until it has the text.
expect_clipboard() {
    local wanted=$1 got=""
    for _ in $(seq 100); do
        got=$(xclip -o -selection clipboard 2>/dev/null || true)
        [ "$got" = "$wanted" ] && return 0
        sleep 0.05
    done
    fail "clipboard holds '$got', expected '$wanted'"
}

wait_for_exit() {
    local pid=$1
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || { wait "$pid" || fail "the program ended with status $?"; return; }
        sleep 0.1
    done
    fail "the program did not end"
    kill "$pid" 2>/dev/null || true
}
