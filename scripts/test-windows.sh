#!/usr/bin/env bash
# The Windows build: cross-builds everything the Linux build has that can run on Windows
# (quorvel.exe, quorvel-mask.exe, the core's and the window's tests) with MinGW-w64 and
# Qt 6 for Windows, runs the tests under Wine, makes build-mingw/quorvel-<version>-win64.zip
# and drives the unpacked zip under Wine on a virtual display.
#
# Qt for Windows, in this order: the packed SDK in ../shared/qt6-windows/ (checked against
# the SHA256SUMS beside it and unpacked into build-mingw/qt6-windows/; refused without one
# or when it does not match), the one scripts/build-windows-sdk.sh left in its cache, or
# a new build by that script (about 25 minutes on 2 cores). Without any the build fails:
# the Windows window is never skipped.
# Needs what scripts/install-deps.sh test installs.
set -euo pipefail
cd "$(dirname "$0")/.."
# The tests run on as many processors as this process may use, unless the caller chose.
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}

sdk_link=build-mingw/qt6-windows/prefix
shared=../shared/qt6-windows
packed=$shared/qt6.4.2-libjpeg2.1.5-mingw64-posix.tar.xz
cache=${QTWIN_TOP:-${XDG_CACHE_HOME:-$HOME/.cache}/qt6-windows}

t0=$(date +%s)
if [ -f "$packed" ]; then
    # Only an archive that its SHA256SUMS names with this very sum is unpacked.
    if [ ! -f "$shared/SHA256SUMS" ]; then
        echo "ERROR: no $shared/SHA256SUMS to check $packed against: it is not unpacked." >&2
        echo "Put the SHA256SUMS that came with it beside it, or remove the archive to have" >&2
        echo "scripts/build-windows-sdk.sh build Qt for Windows." >&2
        exit 1
    fi
    sum=$(sha256sum "$packed" | cut -d' ' -f1)
    if ! awk -v sum="$sum" -v name="$(basename "$packed")" \
        '$1 == sum && ($2 == name || $2 == "*" name) { found = 1 } END { exit !found }' \
        "$shared/SHA256SUMS"; then
        echo "ERROR: $packed does not match $shared/SHA256SUMS" >&2
        exit 1
    fi
    if [ "$(cat build-mingw/qt6-windows/stamp 2>/dev/null)" != "$sum" ]; then
        echo "Qt for Windows: unpacking $packed"
        rm -rf build-mingw/qt6-windows
        mkdir -p build-mingw/qt6-windows
        tar -xJf "$packed" -C build-mingw/qt6-windows
        echo "$sum" >build-mingw/qt6-windows/stamp
    fi
else
    # A cache from before the SDK held QtTest is built again (the script redoes only
    # what its options changed).
    if [ ! -f "$cache/prefix/lib/cmake/Qt6/qt.toolchain.cmake" ] ||
        [ ! -f "$cache/prefix/lib/cmake/Qt6Test/Qt6TestConfig.cmake" ]; then
        echo "Qt for Windows: no packed SDK in $shared and none with QtTest in $cache;"
        echo "building it now with scripts/build-windows-sdk.sh (about 25 minutes on 2 cores)"
        if ! QTWIN_TOP=$cache scripts/build-windows-sdk.sh; then
            echo "ERROR: no Qt for Windows could be had (see the build log above); the Windows" >&2
            echo "window cannot be built or tested. Put the packed SDK in $shared or fix the build." >&2
            exit 1
        fi
    fi
    echo "Qt for Windows: using $cache/prefix"
    rm -rf build-mingw/qt6-windows
    mkdir -p build-mingw/qt6-windows
    ln -s "$cache/prefix" "$sdk_link"
fi
[ -f "$sdk_link/lib/cmake/Qt6/qt.toolchain.cmake" ] || {
    echo "ERROR: $sdk_link holds no Qt for Windows" >&2
    exit 1
}

cmake --preset mingw
cmake --build --preset mingw
# Wine's server ends a few seconds after its last client, and a test program that starts
# at that moment can be dropped ("wine client error") after its test passed: a failed
# test runs once more.
ctest --preset mingw --repeat until-pass:2 "$@"
zip=$(ls build-mingw/quorvel-*-win64.zip 2>/dev/null) || {
    echo "ERROR: the build made no build-mingw/quorvel-*-win64.zip" >&2
    exit 1
}
echo "Windows package: $zip (phase took $(( $(date +%s) - t0 )) s)"
