#!/usr/bin/env bash
# Writes the picture format fuzzers' seed corpora (formats-corpus/FORMAT/): a few tiny files per
# format in its variants. Run once by hand; the output is committed. Needs ImageMagick.
set -euo pipefail
cd "$(dirname "$0")"
out=formats-corpus
rm -rf "$out"
mkdir -p "$out"/{png,jpeg,gif,pnm,tiff,webp}
src=$(mktemp --suffix=.png)
alpha=$(mktemp --suffix=.png)
trap 'rm -f "$src" "$alpha"' EXIT
convert -seed 7 -size 13x7 plasma: "PNG24:$src"
convert -size 9x5 xc:none -fill black -draw 'rectangle 0,0 4,4' "PNG32:$alpha"

w() { local file=$1; shift; convert "$@" > "$file"; }
w $out/png/rgb.png "$src" PNG24:-
w $out/png/palette-interlaced.png "$src" -interlace PNG PNG8:-
w $out/png/grey16.png "$src" -colorspace Gray -depth 16 PNG:-
w $out/png/alpha.png "$alpha" PNG32:-
w $out/jpeg/baseline.jpg "$src" -quality 80 JPEG:-
w $out/jpeg/progressive.jpg "$src" -interlace Plane JPEG:-
w $out/jpeg/grey.jpg "$src" -colorspace Gray JPEG:-
w $out/jpeg/cmyk.jpg "$src" -colorspace CMYK JPEG:-
w $out/gif/plain.gif "$src" GIF:-
w $out/gif/interlaced.gif "$src" -interlace GIF GIF:-
w $out/gif/transparent.gif "$alpha" GIF:-
w $out/pnm/raw.ppm "$src" PPM:-
w $out/pnm/plain16.ppm "$src" -depth 16 -compress none PPM:-
w $out/pnm/raw16.pgm "$src" -colorspace Gray -depth 16 PGM:-
w $out/pnm/plain.pgm "$src" -colorspace Gray -compress none PGM:-
w $out/pnm/raw.pbm "$src" PBM:-
w $out/pnm/plain.pbm "$src" -compress none PBM:-
w $out/tiff/lzw.tif "$src" -compress LZW TIFF:-
w $out/tiff/tiled-grey.tif "$src" -colorspace Gray -define tiff:tile-geometry=16x16 TIFF:-
w $out/tiff/msb-alpha.tif "$alpha" -endian MSB -alpha on TIFF:-
w $out/tiff/jpeg.tif "$src" -compress JPEG TIFF:-
w $out/webp/lossless.webp "$src" -define webp:lossless=true WEBP:-
w $out/webp/lossy.webp "$src" -quality 60 WEBP:-
w $out/webp/alpha.webp "$alpha" -define webp:lossless=true WEBP:-
w $out/webp/animated.webp -delay 10 "$src" "$alpha" -define webp:lossless=true WEBP:-
# Metadata the readers must skip or refuse without holding it: text and private chunks, APP markers, long
# directory chains, comments, unknown chunks, and chunks declaring gigabytes.
/usr/bin/python3 ../../tools/format_worst_cases.py "$out" --seeds >/dev/null
