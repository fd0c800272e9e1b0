#!/usr/bin/env bash
# Writes the hand-made starting corpus of each fuzzer into fuzz/corpus/. Inputs that a
# fuzzing run found and that once broke something are kept there too, under names
# beginning with "found-"; this script leaves those alone.
# Needs ImageMagick's convert for the pictures.
set -euo pipefail
cd "$(dirname "$0")/corpus"
mkdir -p fuzz_load fuzz_fill_mask fuzz_jpeg

row() { # row ID NAME FIELD...: the fields of a line joined by TABs
    printf '%s' "$1"
    shift
    printf '\t%s' "$@"
}
ones=$(printf '1 %.0s' {1..32})
zeros=$(printf '0 %.0s' {1..32})

# Load: plain text in every line-break style, and RTF.
{
    row ID Name $(printf 'b%d ' {0..31}) col35 last
    printf '\r\n'
    row 1 grass $zeros 0 last
    printf '\r\n'
    row 2 wall $ones 1 last
    printf '\r\n'
} >fuzz_load/plain-crlf.txt
printf 'title\nlf\tonly\rcr\tonly\r\n\t\tdoubled\t\t\ntrailing\t' >fuzz_load/mixed-breaks.txt
{
    printf 'a\t'
    head -c 4200 /dev/zero | tr '\0' 'x'
    printf '\tend\r\n'
} >fuzz_load/long-line.txt
: >fuzz_load/empty.txt
printf '%s' '{\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}}{\colortbl;\red255\green0\blue0;}'\
'{\stylesheet{\s0 Normal;}}{\info{\title T}}{\*\generator Gen 1.0;}'\
'\pard ID\tab Name\tab b0\par 1\tab gr\'"'"'e9s\tab 0\par 2\tab \u8364?\tab {\b 1}\line}' \
    >fuzz_load/table.rtf
printf '%s' '{\rtf1 {\uc2\u8364 EU}\u-4064\'"'"'bf a\bin4 {}\}b{\pict\bin3 }\{}\\\{\}\~\_\-'\
'{\object{\*\objdata 01}}c\' >fuzz_load/escapes.rtf
printf '%s' '{\rtf1 {{{{\b x}}}{\fonttbl{\f0 a' >fuzz_load/unclosed.rtf
# RTF as word processors write it: Unicode with and without fallbacks, code pages of the
# document and of fonts (a double-byte one too), tables, headers, footers and fields.
printf '%s' '{\rtf1\ansi\ansicpg1251\deff0{\fonttbl{\f0\fcharset0 A;}{\f1\fcharset128 J;}'\
'{\f2\cpg1253 G;}}\uc1 \u1055\'"'"'3f{\uc0\u26862 }\u65296\'"'"'30\u-10179?\u-8704?\'"'"'cf'\
'{\f1\'"'"'82\'"'"'a0\'"'"'83\\}{\f2\'"'"'e1}\emdash\lquote\enspace\par}' >fuzz_load/unicode.rtf
printf '%s' '{\rtf1\ansi{\header\pard h\par}{\footer{\field{\*\fldinst PAGE}{\fldrslt 1}}}'\
'{\*\pgdsctbl{\pgdsc0{\footerf f}}}\trowd\cellx1\cellx2\pard\intbl ID\cell Name\cell\row'\
'\intbl 1\cell a\nestcell b\nestcell{\*\nesttableprops\trowd\nestrow}{\nonesttables\par}\cell\row'\
'{\footnote n}{\*\annotation x}{\shp{\shprslt{\do y}}}{\listtext 1.}\pard end\par}' >fuzz_load/table-header.rtf
# What the word processors wrote of a small table, and the writers' cases (see
# tests/table/fixtures).
cp ../../tests/table/fixtures/levels-tabs.libreoffice.rtf ../../tests/table/fixtures/levels-tabs.abiword.rtf \
    fuzz_load/
for fixture in word-ansicpg932 textedit-ansicpg950 libreoffice-character-styles word-sections \
    txtextcontrol-unicode-tabs textedit-mac-japanese libreoffice-cell-line-breaks \
    word-nonbreaking-spaces word-nonbreaking-hyphens word-cell-paragraphs word-big5-user-defined \
    libreoffice-extra-cells damaged-generator report-nul-padding; do
    cp "../../tests/table/fixtures/$fixture.rtf" fuzz_load/
done
# The forms of RTF that a rich-text control reads its own way, in one document: symbols,
# sections after paragraphs, paragraphs and cells past the definition in a table, a star
# without its backslash, NUL escapes, user-defined double-byte codes and text in the code
# pages of characters of more than two bytes.
printf '%s' '{\rtf1\ansi\ansicpg950{*\generator G;}{*\title T}{*\b s}\~\_\'"'"'00a\par\sect'\
'\trowd\cellx1\cellx2\intbl a\par b\cell c\cell\cell d\cell\row\sect\'"'"'84\'"'"'68\'"'"'84 '\
'{\ansicpg932\'"'"'f0\'"'"'40\'"'"'85\'"'"'40}{\ansicpg54936\'"'"'81\'"'"'30\'"'"'81\'"'"'30 \'"'"'81\'"'"'30}'\
'{\ansicpg51932\'"'"'8f\'"'"'b0\'"'"'a1\'"'"'8f}{\ansicpg65001\'"'"'e6\'"'"'97\'"'"'a5\'"'"'e6\'"'"'97}\par}' \
    >fuzz_load/control-forms.rtf
# Unicode tables with a byte-order mark (see tests/table/fixtures), and broken ones: lone
# surrogates, a byte over at the end, UTF-8 cut and overlong, UTF-32 of no characters.
for fixture in excel-unicode-text notepad-utf16be notepad-utf8-bom iconv-utf32; do
    cp "../../tests/table/fixtures/$fixture.txt" fuzz_load/
done
printf '\xff\xfea\0\x00\xd8\t\0\x00\xdc\r\0\n\0\x3d\xd8\x00\xdeb' >fuzz_load/utf16-broken.txt
printf '\xfe\xff\0a\xd8\x3d\0\n\0\r\xd8' >fuzz_load/utf16be-broken.txt
printf '\xef\xbb\xbfa\x80\xe6\x97\tb\xc0\x80\xed\xa0\x80\xf4\x90\x80\x80\r\n\xf0\x9f\x98' >fuzz_load/utf8-broken.txt
printf '\xff\xfe\0\0a\0b\0' >fuzz_load/utf32-refused.txt

# Row fill and mask: the last 8 bytes are the line number, the front a digit text.
{
    printf '0101\\\n'
    row 1 grass $zeros 0 last
    printf '\0\0\0\0\0\0\0\0'
} >fuzz_fill_mask/zeros.bin
{
    printf '2\\\n'
    row 2 wall 0 00 ' 0' O '' $ones
    printf '\1\0\0\0\0\0\0\0'
} >fuzz_fill_mask/look-alikes.bin
printf 'no tab at all\377\377\377\377\377\377\377\377' >fuzz_fill_mask/no-tab.bin
printf '\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\0\0\0\0\0\0\0\046' \
    >fuzz_fill_mask/tabs.bin
# The batch command's scan takes the same bytes as a text of lines: breaks of every kind,
# lines that end where a stretch of 62 bytes does, 33 and more TABs, a line past 4096
# characters with a TAB and a "0" cell at its edge.
{
    printf '1\\\n'
    printf 'a\t0\t0\r\nb\t1\t0\n\r\n\rc\t0\n'
    head -c 61 /dev/zero | tr '\0' 'x'
    printf '\n'
    head -c 62 /dev/zero | tr '\0' 'y'
    printf '\r\n'
    printf '%s' "$(printf '\t0%.0s' {1..34})"
    printf '\r'
    printf 'n\t'
    head -c 4091 /dev/zero | tr '\0' 'z'
    printf '\t0\t0\t1\r\nlast\t0'
    printf '\3\0\0\0\0\0\0\0'
} >fuzz_fill_mask/lines.bin

# Pictures: baseline colour and grey, progressive, odd sizes with subsampling.
convert -size 8x8 gradient:red-blue -quality 90 fuzz_jpeg/baseline.jpg
convert -size 16x8 gradient:white-black -colorspace Gray -quality 75 fuzz_jpeg/grey.jpg
convert -size 17x9 gradient:yellow-purple -swirl 120 -sampling-factor 2x2 -quality 50 fuzz_jpeg/subsampled.jpg
convert -size 12x12 gradient:green-yellow -interlace JPEG fuzz_jpeg/progressive.jpg
head -c 200 fuzz_jpeg/subsampled.jpg >fuzz_jpeg/truncated.jpg
# A progressive picture whose header claims 16000 x 16000 pixels: the decoder must give
# up on the missing data without first taking memory for all of them.
cp fuzz_jpeg/progressive.jpg fuzz_jpeg/huge-progressive.jpg
sof=$(LC_ALL=C grep -obUaP '\xff\xc2' fuzz_jpeg/huge-progressive.jpg | head -n 1 | cut -d: -f1)
printf '\076\200\076\200' | dd of=fuzz_jpeg/huge-progressive.jpg bs=1 seek=$((sof + 5)) conv=notrunc status=none
