#!/usr/bin/env bash
# Draws the About box picture, about.jpg: a tower of coloured level tiles under a
# night sky, with one row of tiles lit up like the grid's current row.
#
# The About box shows it squeezed into 81 x 137 pixels, so the shapes are big and
# the colours strong; fine detail would vanish. Every "random" choice comes from a
# fixed number sequence, so running the script again gives the same picture.
#
# Needs ImageMagick (Debian package imagemagick). Usage: ./draw-about.sh
set -euo pipefail
cd "$(dirname "$0")"

IM=$(command -v magick || command -v convert) || {
    echo "draw-about.sh: ImageMagick (magick or convert) not found" >&2
    exit 1
}

W=300
H=563

# A small linear congruential generator: same start, same picture.
rng_state=20240229
next_rand() { # $1 = exclusive upper bound; result in $REPLY
    rng_state=$(((rng_state * 1103515245 + 12345) % 2147483648))
    REPLY=$(((rng_state / 65536) % $1))
}

# Stars: small dots in the upper sky, a few of them a little larger.
stars=""
for _ in $(seq 1 80); do
    next_rand $W
    x=$REPLY
    next_rand 330
    y=$REPLY
    next_rand 10
    if ((REPLY < 2)); then r=1.6; elif ((REPLY < 5)); then r=1.0; else r=0.6; fi
    next_rand 3
    case $REPLY in
    0) c="#fff8e0" ;;
    1) c="#dfe8ff" ;;
    *) c="#ffffff" ;;
    esac
    stars+="fill $c circle $x,$y $(awk "BEGIN{print $x+$r}"),$y "
done

# Side buildings: dark blocks with a window grid, some windows lit.
buildings=""
draw_block() { # x0 y0 x1 (the block reaches down to the ground)
    local x0=$1 y0=$2 x1=$3 wx wy
    buildings+="fill #191735 rectangle $x0,$y0 $x1,480 "
    for ((wy = y0 + 10; wy < 455; wy += 16)); do
        for ((wx = x0 + 6; wx + 6 <= x1 - 4; wx += 12)); do
            next_rand 10
            if ((REPLY < 4)); then
                buildings+="fill #ffd56e rectangle $wx,$wy $((wx + 5)),$((wy + 7)) "
            elif ((REPLY < 6)); then
                buildings+="fill #5a4a8a rectangle $wx,$wy $((wx + 5)),$((wy + 7)) "
            fi
        done
    done
}
draw_block 4 300 62
draw_block 50 360 96
draw_block 226 330 296
draw_block 204 392 240

# The tower: 4 columns by 11 rows of bevelled tiles in level colours.
palette=("#2ec4b6" "#ff6b6b" "#ffc145" "#9b5de5" "#52b788" "#4ea8de" "#f15bb5")
TX=96 TY=150 TS=24 TG=4 COLS=4 ROWS=11 LIT_ROW=6
tiles=""
for ((row = 0; row < ROWS; row++)); do
    for ((col = 0; col < COLS; col++)); do
        x0=$((TX + col * (TS + TG)))
        y0=$((TY + row * (TS + TG)))
        x1=$((x0 + TS - 1))
        y1=$((y0 + TS - 1))
        next_rand ${#palette[@]}
        c=${palette[$REPLY]}
        # The lit row stands for the grid's current row: one warm colour.
        if ((row == LIT_ROW)); then c="#ffe066"; fi
        tiles+="fill $c rectangle $x0,$y0 $x1,$y1 "
        tiles+="fill #ffffff60 rectangle $x0,$y0 $x1,$((y0 + 3)) "
        tiles+="fill #00000050 rectangle $x0,$((y1 - 3)) $x1,$y1 "
    done
done
lit_y0=$((TY + LIT_ROW * (TS + TG) - 3))
lit_y1=$((lit_y0 + TS + 5))
tower_x1=$((TX + COLS * (TS + TG) - TG))
tower_y1=$((TY + ROWS * (TS + TG) - TG))

"$IM" -size ${W}x${H} "gradient:#060a22-#4a2f7e" \
    \( -size ${W}x${H} "radial-gradient:#ff9a5a80-#00000000" \
    -geometry +0+250 \) -compose screen -composite \
    -draw "$stars" \
    \( -size ${W}x${H} xc:none -fill "#fff2b0" -draw "circle 234,78 234,118" \
    -blur 0x14 \) -compose screen -composite \
    -compose over \
    -fill "#f7f0cf" -draw "circle 234,78 234,102" \
    -fill "#e3d9ae" -draw "circle 226,72 226,78 circle 243,88 243,92 circle 238,66 238,69" \
    -fill "#2b1f55" -draw "path 'M 0,420 Q 80,360 160,410 T 300,395 L 300,563 L 0,563 Z'" \
    -draw "$buildings" \
    -fill "#121027" -draw "rectangle $((TX - 8)),$((TY - 8)) $((tower_x1 + 8)),$((tower_y1 + 30))" \
    -fill "#121027" -draw "polygon $((TX - 14)),$((TY - 8)) 150,$((TY - 58)) $((tower_x1 + 14)),$((TY - 8))" \
    -stroke "#2c2852" -strokewidth 3 -draw "line 150,$((TY - 58)) 150,$((TY - 88))" -stroke none \
    \( -size ${W}x${H} xc:none -fill "#ff3b3b" -draw "circle 150,$((TY - 90)) 150,$((TY - 80))" \
    -blur 0x5 \) -compose screen -composite -compose over \
    -fill "#ff5050" -draw "circle 150,$((TY - 90)) 150,$((TY - 87))" \
    -draw "$tiles" \
    \( -size ${W}x${H} xc:none -fill "#ffd24a" \
    -draw "rectangle $((TX - 10)),$lit_y0 $((tower_x1 + 10)),$lit_y1" -blur 0x9 \) \
    -compose screen -composite -compose over \
    -fill none -stroke "#fff6c8" -strokewidth 2 \
    -draw "rectangle $((TX - 4)),$lit_y0 $((tower_x1 + 3)),$lit_y1" -stroke none \
    -fill "#0c0a1c" -draw "path 'M 0,478 Q 150,462 300,478 L 300,563 L 0,563 Z'" \
    -fill "#ffd56e" -draw "rectangle 140,$((tower_y1 + 6)) 160,$((tower_y1 + 30))" \
    -fill "#3a3160" -draw "polygon 140,$((tower_y1 + 30)) 160,$((tower_y1 + 30)) 196,563 104,563" \
    -fill "#0c0a1c" \
    -draw "polygon 18,500 34,440 50,500 polygon 40,510 58,452 76,510 polygon 240,505 258,446 276,505 polygon 262,515 280,462 298,515" \
    -colorspace sRGB -type TrueColor -strip -interlace none -sampling-factor 2x2 -quality 90 \
    about.jpg
echo "wrote $(pwd)/about.jpg"
