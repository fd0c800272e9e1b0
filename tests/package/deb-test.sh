#!/usr/bin/env bash
# Builds the .deb with cpack, unpacks it into a scratch folder and checks what a user
# would get: the files in their places, package facts, a working quorvel-mask and a
# valid desktop entry.
# Usage: deb-test.sh BUILD_DIR BUILT_QUORVEL_MASK SCRATCH_DIR BUILT_QUORVEL
set -euo pipefail
build=$1
built_mask=$2
scratch=$3
built_quorvel=$4

for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate nm; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed" >&2
        exit 77
    fi
done

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

rm -rf "$scratch"
mkdir -p "$scratch/root"
(cd "$build" && cpack -G DEB -B "$scratch/cpack" >"$scratch/cpack.log" 2>&1) || {
    cat "$scratch/cpack.log" >&2
    echo "FAIL: cpack" >&2
    exit 1
}
debs=("$scratch"/cpack/quorvel_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    ls -l "$scratch/cpack" >&2
    echo "FAIL: expected one quorvel_*.deb" >&2
    exit 1
fi
deb=${debs[0]}
echo "package: $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quorvel ] || fail "Package is '$(field Package)'"
[[ "$(field Version)" == 2.0~alpha* ]] || fail "Version is '$(field Version)'"
[ "$(field Section)" = utils ] || fail "Section is '$(field Section)'"
depends=$(field Depends)
for library in libqt6widgets6 libjpeg62-turbo qt6-qpa-plugins; do
    [[ "$depends" == *"$library"* ]] || fail "Depends lacks $library: $depends"
done

dpkg-deb -x "$deb" "$scratch/root"
root=$scratch/root
for file in usr/bin/quorvel usr/bin/quorvel-mask usr/share/applications/quorvel.desktop \
    usr/share/icons/hicolor/{16x16,32x32,48x48}/apps/quorvel.png; do
    [ -f "$root/$file" ] || fail "missing $file"
done
for program in usr/bin/quorvel usr/bin/quorvel-mask; do
    [ -x "$root/$program" ] || fail "$program is not executable"
done
# Nothing of the build tree or of the tests may end up in the package.
unexpected=$(cd "$root" && find . -type f | grep -vE '^\./usr/(bin|share/(applications|icons|doc))/' || true)
[ -z "$unexpected" ] || fail "unexpected files: $unexpected"
# The package's programs are stripped, so the built one, before cpack strips it, is read:
# the tests' answerers of the dialogs stay in the tests.
symbols=$(nm -C "$built_quorvel" | grep -c ' quorvel::' || true)
[ "$symbols" -gt 100 ] || fail "the built quorvel shows $symbols of its own symbols: cannot tell"
test_code=$(nm -C "$built_quorvel" | grep -E 'TestGuard|TestDialogAnswerer' || true)
[ -z "$test_code" ] || fail "the built quorvel holds the tests' code: $test_code"

# A table whose masks can be told by eye: columns 3 to 34 are the bits 0 to 31.
zeros() { local i; for ((i = 0; i < $1; i++)); do printf '\t0'; done; }
table=$scratch/LvlTypes.txt
{
    printf 'Name\tKind\tBits\r\n'
    printf 'first\tx\t1%s\tlast\tend\r\n' "$(zeros 31)"   # bit 0 alone: 1
    printf 'none\tx%s\tlast\tend\r\n' "$(zeros 32)"       # no bit: 0
    printf 'top\tx%s\t1\tlast\tend\r\n' "$(zeros 31)"     # bit 31 alone: negative
    printf '\r\n'                                         # empty cells are set bits
} >"$table"
expected=$(printf '2\tfirst\t1\n3\tnone\t0\n4\ttop\t-2147483648\n5\t\t-1\n')
installed=$("$root/usr/bin/quorvel-mask" "$table") || fail "installed quorvel-mask exited $?"
[ "$installed" = "$expected" ] || fail "installed quorvel-mask printed:
$installed
expected:
$expected"
[ "$installed" = "$("$built_mask" "$table")" ] || fail "installed and built quorvel-mask differ"
[ "$("$root/usr/bin/quorvel-mask" "$table" 4)" = -2147483648 ] || fail "single line mask"

desktop-file-validate "$root/usr/share/applications/quorvel.desktop" ||
    fail "desktop entry does not validate"
icon=$(sed -n 's/^Icon=//p' "$root/usr/share/applications/quorvel.desktop")
[ "$icon" = quorvel ] || fail "desktop entry names icon '$icon'"
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/quorvel.desktop")
[ -x "$root/usr/bin/${exec_line%% *}" ] || fail "desktop entry runs '$exec_line', not installed"
# "Open with" hands the chosen file over, and offers the program for TAB-separated tables.
[ "${exec_line#* }" = "%f" ] || fail "desktop entry runs '$exec_line', which takes no file"
mime=$(sed -n 's/^MimeType=//p' "$root/usr/share/applications/quorvel.desktop")
case ";$mime" in
*";text/tab-separated-values;"*) ;;
*) fail "desktop entry names the MIME types '$mime', not text/tab-separated-values" ;;
esac

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "package checks passed"
