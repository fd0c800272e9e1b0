#!/usr/bin/env bash
# The built program read by a screen reader's means: on a virtual X display under a window
# manager, with a private session bus and the desktop accessibility bus (AT-SPI) switched
# on as a screen reader switches it on, `quorvel TABLE` is walked from the desktop down by
# atspi-reader.py, which checks the table, a few cells, Edit1's name and whole text, the
# menus' keys, the focus events that Down and Right send and what Calc says. Nothing is
# written outside WORKDIR.
# Usage: read-under-atspi.sh QUORVEL WORKDIR   (exit 77: skipped, no Xvfb)
set -euo pipefail
quorvel=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
# Debian's own interpreter, for which python3-pyatspi is installed.
python=/usr/bin/python3

if [ "${1:-}" = --inside ]; then
    quorvel=$2 work=$3
    app_pid="" wm_pid=""
    cleanup() {
        [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
        [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    }
    trap cleanup EXIT
    source "$here/../support/x-session.sh"
    fail() {
        echo "FAIL: $*" >&2
        import -window root "$work/failure.png" 2>/dev/null || true
        exit 1
    }
    start_openbox "$work" || fail "no window manager to read the window under"
    # What a screen reader does as it starts: the toolkits then offer their objects.
    for property in IsEnabled ScreenReaderEnabled; do
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
            org.freedesktop.DBus.Properties.Set string:org.a11y.Status \
            string:$property variant:boolean:true >/dev/null ||
            fail "the accessibility bus could not be switched on"
    done

    # Line 3 names its level with ampersands, which the grid draws as access-key marks; its
    # mask is 1, and line 4's (bits 1 and 31) the longest a mask reads, -2147483646.
    table="$work/LvlTypes.txt"
    {
        printf 'Name\tKind'; for b in $(seq 0 31); do printf '\tB%d' "$b"; done; printf '\tSpare\tNote\r\n'
        printf 'Level2\tx'; for b in $(seq 0 31); do printf '\t0'; done; printf '\t1\tend\r\n'
        printf '&0 && Co\tx\t1'; for b in $(seq 1 31); do printf '\t0'; done; printf '\t1\tend\r\n'
        printf 'Level4\tx\t0\t1'; for b in $(seq 2 30); do printf '\t0'; done; printf '\t1\t1\tend\r\n'
    } >"$table"

    "$quorvel" "$table" >"$work/quorvel.log" 2>&1 &
    app_pid=$!
    window=$(find_window "^Calc Quorvel  $table\$") || fail "the table did not open"
    "$python" "$here/atspi-reader.py" "$window" || fail "a screen reader does not read the window as it should"
    import -window root "$work/quorvel-window.png"
    xdotool key --clearmodifiers ctrl+q
    wait_for_exit "$app_pid"
    app_pid=""
    exit 0
fi

if ! command -v Xvfb >/dev/null; then
    echo "Xvfb is not installed: skipped"
    exit 77
fi
for tool in openbox dbus-run-session /usr/libexec/at-spi-bus-launcher xdotool xprop import; do
    command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh test)" >&2; exit 1; }
done
"$python" -c 'import pyatspi' 2>/dev/null ||
    { echo "missing python3-pyatspi (scripts/install-deps.sh test)" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
source "$here/../support/x-session.sh"
x_session "$work"
# The session bus and the accessibility bus it starts keep their sockets and settings in
# WORKDIR, and no settings daemon writes into the home folder.
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data"
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=0
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
# The buses' own start-up notes are left out.
dbus-run-session -- bash "$0" --inside "$quorvel" "$work" \
    > >(sed '/^SpiRegistry daemon/d') 2> >(sed '/^dbus-daemon\[/d' >&2)
echo "PASS (screenshot: $work/quorvel-window.png)"
