#!/usr/bin/env bash
# Installs the Debian 12 packages that a task needs, only those that are missing.
# Usage: install-deps.sh build|test|windows-sdk
#   windows-sdk: what scripts/build-windows-sdk.sh needs to build Qt for Windows.
# As root it installs them, as another user through sudo; without either it names the
# missing packages and the command that installs them. While apt works it says how far it
# got (packages fetched, then set up); its whole output is shown only when it fails.
set -euo pipefail

# xvfb and xauth: xvfb-run, which the window offers where there is no display.
build_packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-private-dev libgl-dev
    libjpeg-dev libgtest-dev libacl1-dev fontconfig fonts-dejavu-core fonts-comic-neue xvfb xauth)
test_packages=("${build_packages[@]}" xdotool xclip x11-utils imagemagick
    desktop-file-utils dpkg-dev file time clang libclang-rt-14-dev llvm
    googletest g++-mingw-w64-x86-64 g++-mingw-w64-x86-64-posix wine64 fonts-wine openbox xz-utils
    dbus-daemon at-spi2-core python3-pyatspi btrfs-progs nsis tmux)
windows_sdk_packages=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
    cmake ninja-build qt6-base-dev qt6-base-dev-tools dpkg-dev perl xz-utils)

case "${1:-}" in
build) wanted=("${build_packages[@]}") ;;
test) wanted=("${test_packages[@]}") ;;
windows-sdk) wanted=("${windows_sdk_packages[@]}") ;;
*) echo "usage: $0 build|test|windows-sdk" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    echo "All ${#wanted[@]} packages for '$1' are installed."
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null && { sudo -n true 2>/dev/null || [ -t 0 ]; }; then
    as_root=(sudo)
else
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Install them as root (this user can neither be root nor use sudo here):" >&2
    echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
fi

echo "Installing ${#missing[@]} packages: ${missing[*]}"
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# apt's summary lines as they come, and of the packages it fetches and sets up (with what
# they bring in) a count at every tenth, so that a long install shows it is under way.
progress() {
    awk '
        function step() { return total >= 10 ? int(total / 10) : 1 }
        function show(line) { print "  " line; fflush() }
        / newly installed, / { total = $3; show($0); next }
        /^(Need to get|Fetched) / { show($0); next }
        total == 0 { next }
        /^Get:/ { if (++got % step() == 0 || got == total) show("fetched " got " of " total); next }
        /^Setting up / {
            if (++done % step() == 0 || done == total) show("set up " done " of " total)
        }'
}
# Runs an apt command with its output kept in the log and its progress shown.
apt_step() {
    "$@" 2>&1 | tee -a "$log" | progress
    return "${PIPESTATUS[0]}"
}

# Waits for another apt that holds the lock rather than failing at once.
echo "Reading the package lists (apt-get update)..."
if ! { apt_step "${as_root[@]}" apt-get -q -o DPkg::Lock::Timeout=600 update &&
    echo "Installing (apt-get install)..." &&
    apt_step "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -y \
        -o DPkg::Lock::Timeout=600 install --no-install-recommends "${missing[@]}"; }; then
    cat "$log" >&2
    echo "Installing the packages failed (apt's output above)." >&2
    exit 1
fi
echo "Installed."
