#!/usr/bin/env bash
# Draws the program icon: a small table grid with a header row, one row lit in
# amber (the current row) and a green "1" badge for the mask bit.
#
# Writes icons/hicolor/{16x16,32x32,48x48}/apps/quorvel.png (8-bit palette PNG)
# and the Windows program's ../../app/resources/quorvel.ico with the same three pictures
# at 8 bits per pixel.
#
# The 16 px picture is drawn pixel by pixel, since a scaled-down drawing turns to
# mush at that size; 32 and 48 px are drawn from shapes laid on the pixel grid.
# A slight top-to-bottom shading gives every size more than 16 colours, so the
# icon file stores all three at 8 bits per pixel, not 4.
#
# Needs ImageMagick (Debian package imagemagick). Usage: ./draw-icon.sh
set -euo pipefail
cd "$(dirname "$0")"

IM=$(command -v magick || command -v convert) || {
    echo "draw-icon.sh: ImageMagick (magick or convert) not found" >&2
    exit 1
}

BORDER="#16284a" # frame
LINE="#3b6db3"   # grid lines
HEAD="#b7c8e2"   # header row
CELL="#f4f7fb"   # plain cells
LIT="#f9a825"    # the current row
BADGE="#1e9e55"  # bit badge
EDGE="#0f6a36"   # bit badge rim
GLYPH="#ffffff"  # the "1"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Darkens towards the bottom and makes fully transparent pixels black, which is
# what an icon's colour bitmap needs under its transparency mask.
finish() { # in.png out.png
    "$IM" "$1" -channel RGB -fx "u*(1-0.16*j/h)" +channel \
        -background black -alpha background "PNG32:$2"
}

# --- 16 x 16, pixel by pixel ------------------------------------------------
cat >"$work/q16.xpm" <<EOF
/* XPM */
static char *q16[] = {
"16 16 9 1",
"  c None",
"B c $BORDER",
"L c $LINE",
"H c $HEAD",
"W c $CELL",
"A c $LIT",
"G c $BADGE",
"g c $EDGE",
"w c $GLYPH",
" BBBBBBBBBBBBBB ",
"BHHHHLHHHHLHHHHB",
"BHHHHLHHHHLHHHHB",
"BLLLLLLLLLLLLLLB",
"BWWWWLWWWWLWWWWB",
"BWWWWLWWWWLWWWWB",
"BLLLLLLLLLLLLLLB",
"BAAAALAAAALAAAAB",
"BAAAALAAAALAAAAB",
"BLLLLLLLLLgggggB",
"BWWWWLWWWgGGwGGg",
"BWWWWLWWWgGwwGGg",
"BLLLLLLLLgGGwGGg",
"BWWWWLWWWgGGwGGg",
"BWWWWLWWWgGwwwGg",
" BBBBBBBBBggggg "
};
EOF
"$IM" "$work/q16.xpm" "PNG32:$work/raw16.png"
finish "$work/raw16.png" "$work/q16.png"

# --- 32 x 32 and 48 x 48, from shapes ----------------------------------------
# Same layout as the 16 px one: 3 columns by 5 rows (header, then 4 rows, the
# second of them lit), the frame doubling as the outer grid line.
draw_large() { # size out.png
    local n=$1 out=$2
    local b t=1 cols=3 rows=5 lit=2
    b=$((n >= 48 ? 2 : 1))
    t=$b
    local inner=$((n - 2 * b)) mvg="" c r x0 x1 y0 y1 fill
    for ((r = 0; r < rows; r++)); do
        y0=$((b + r * (inner + t) / rows))
        y1=$((b + (r + 1) * (inner + t) / rows - t - 1))
        fill=$CELL
        ((r == 0)) && fill=$HEAD
        ((r == lit)) && fill=$LIT
        for ((c = 0; c < cols; c++)); do
            x0=$((b + c * (inner + t) / cols))
            x1=$((b + (c + 1) * (inner + t) / cols - t - 1))
            mvg+="fill $fill rectangle $x0,$y0 $x1,$y1 "
        done
    done
    local rad=$((n / 10))
    # The frame: a stroke centred on the outermost b pixels.
    local half
    half=$(awk "BEGIN{print $b/2 - 0.5}")
    local far
    far=$(awk "BEGIN{print $n - 0.5 - $b/2}")
    local frame="fill none stroke $BORDER stroke-width $b roundrectangle $half,$half $far,$far $rad,$rad"

    # Badge: a circle in the lower right corner with a "1" drawn as a polygon
    # (no font needed, so the drawing is the same on every machine).
    local badge
    badge=$(awk -v n="$n" -v b="$b" -v fill="$BADGE" -v edge="$EDGE" -v glyph="$GLYPH" 'BEGIN {
        R = n * 0.24; cx = n - R - 0.5; cy = cx; w = b + 0.5
        printf "stroke %s stroke-width %.2f fill %s circle %.2f,%.2f %.2f,%.2f ", edge, w, fill, cx, cy, cx + R - w / 2, cy
        split("-0.10 -0.62 0.16 -0.62 0.16 0.40 0.36 0.40 0.36 0.60 -0.36 0.60 -0.36 0.40 -0.10 0.40 -0.10 -0.28 -0.34 -0.16 -0.34 -0.40", p, " ")
        s = "stroke none fill " glyph " polygon"
        for (i = 1; i <= 22; i += 2) s = s sprintf(" %.2f,%.2f", cx + p[i] * R, cy + p[i + 1] * R)
        print s
    }')

    "$IM" -size "${n}x${n}" xc:none \
        -fill "$LINE" -draw "roundrectangle 0,0 $((n - 1)),$((n - 1)) $rad,$rad" \
        -draw "$mvg" -draw "$frame" \
        \( -size "${n}x${n}" xc:none -fill white \
        -draw "roundrectangle 0,0 $((n - 1)),$((n - 1)) $rad,$rad" \) \
        -compose DstIn -composite -compose over \
        -draw "$badge" "PNG32:$work/raw$n.png"
    finish "$work/raw$n.png" "$out"
}
draw_large 32 "$work/q32.png"
draw_large 48 "$work/q48.png"

# --- outputs --------------------------------------------------------------------
for n in 16 32 48; do
    dir="icons/hicolor/${n}x${n}/apps"
    mkdir -p "$dir"
    "$IM" "$work/q$n.png" -strip -dither None -colors 256 "PNG8:$dir/quorvel.png"
done
"$IM" icons/hicolor/16x16/apps/quorvel.png icons/hicolor/32x32/apps/quorvel.png \
    icons/hicolor/48x48/apps/quorvel.png -type PaletteMatte ../../app/resources/quorvel.ico
identify ../../app/resources/quorvel.ico
