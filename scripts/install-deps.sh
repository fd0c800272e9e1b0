#!/usr/bin/env bash
# Installs the Debian 12 packages that a task needs, only those that are missing.
# Usage: install-deps.sh build|test
set -euo pipefail

build_packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-private-dev libgl-dev
    libjpeg-dev libgtest-dev fontconfig fonts-dejavu-core fonts-comic-neue)
test_packages=("${build_packages[@]}" xvfb xauth xdotool xclip x11-utils imagemagick
    desktop-file-utils dpkg-dev file time clang libclang-rt-14-dev llvm
    googletest g++-mingw-w64-x86-64 g++-mingw-w64-x86-64-posix wine64 fonts-wine openbox xz-utils)

case "${1:-}" in
build) wanted=("${build_packages[@]}") ;;
test) wanted=("${test_packages[@]}") ;;
*) echo "usage: $0 build|test" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
