#!/usr/bin/env bash
# Writes the project's own PDF417 test set: symbols drawn by zint, spoilt by ImageMagick the same way
# on every run (fixed -seed), as bitmap files, with manifest.tsv listing for each file its class and
# the segments it must decode to.
#   tools/make_pdf417_set.sh OUTDIR
# manifest.tsv: class <TAB> file <TAB> segments, segments being eci:hexbytes joined by ';' (eci -1
# when the symbol declares none).
set -euo pipefail
out=${1:?usage: make_pdf417_set.sh OUTDIR}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The manifest appears only once every file is written, so a set cut short is made again.
rm -f "$out/manifest.tsv"
manifest="$work/manifest.tsv"
: >"$manifest"

hex() { xxd -p | tr -d '\n'; }
n=0

# Replaces every [expression] of W (width) and H (height) by its value.
expand() {
	local a=$1 e
	while [[ $a =~ \[([^]]*)\] ]]; do
		e=${BASH_REMATCH[1]}
		local v=${e//W/$w}
		v=${v//H/$h}
		a=${a/"[$e]"/$((v))}
	done
	printf '%s' "$a"
}

# add CLASS SEGMENTS ZINT_ARGS... -- CONVERT_ARGS...: draws a symbol with a white border, spoils it
# (the convert arguments may use [W] and [H], the bordered size), records it.
add() {
	local class=$1 segments=$2; shift 2
	local zargs=() cargs=()
	while [[ $# -gt 0 && $1 != -- ]]; do zargs+=("$1"); shift; done
	[[ $# -gt 0 ]] && shift
	cargs=("$@")
	n=$((n + 1))
	local file
	file=$(printf '%s-%03d.bmp' "$class" "$n")
	zint -b 55 --filetype=bmp -o "$work/sym.bmp" "${zargs[@]}" >/dev/null
	convert "$work/sym.bmp" -bordercolor white -border 24 -colorspace Gray -depth 8 "$work/base.png"
	local w h
	w=$(identify -format '%w' "$work/base.png")
	h=$(identify -format '%h' "$work/base.png")
	local spoil=()
	for a in ${cargs[@]+"${cargs[@]}"}; do spoil+=("$(expand "$a")"); done
	convert "$work/base.png" -seed "$n" ${spoil[@]+"${spoil[@]}"} -type Grayscale -compress None BMP3:"$out/$file"
	if [[ $class == jpeg ]]; then # JPEG artefacts, turned back into a bitmap
		convert "$out/$file" -quality 25 "$work/artefacts.jpg"
		convert "$work/artefacts.jpg" -type Grayscale -compress None BMP3:"$out/$file"
	fi
	printf '%s\t%s\t%s\n' "$class" "$file" "$segments" >>"$manifest"
}

# plain SEGMENT_TEXT: the segment of ASCII text without an ECI.
plain() { printf -- '-1:%s' "$(printf '%s' "$1" | hex)"; }

texts=("PDF417 test 0123456789" "Vestrel reads every turn of this symbol." "https://example.org/a?b=1&c=2"
	"Numbers 31415926535897932384626433832795 and text" "MIXED case, punctuation; (and) [brackets]!")

for i in "${!texts[@]}"; do
	t=${texts[$i]}
	add upright "$(plain "$t")" -d "$t" --
	for angle in 1 2 3 5 8; do
		add tilt "$(plain "$t")" -d "$t" --scale=1.5 -- -background white -rotate "$((i % 2 ? -angle : angle))"
	done
	add quarter "$(plain "$t")" -d "$t" -- -rotate 90
	add quarter "$(plain "$t")" -d "$t" -- -rotate 270
	add half "$(plain "$t")" -d "$t" -- -rotate 180
	add perspective "$(plain "$t")" -d "$t" --scale=1.5 -- -virtual-pixel white -distort Perspective \
		"0,0 [W/20],[H/10]  [W],0 [W-W/30],0  0,[H] 0,[H]  [W],[H] [W-W/20],[H-H/8]"
	add blur "$(plain "$t")" -d "$t" --scale=1.5 -- -blur 0x1.2
	add noise "$(plain "$t")" -d "$t" --scale=1.5 -- -attenuate 0.6 +noise Gaussian
	add light "$(plain "$t")" -d "$t" --scale=1.5 -- '(' +clone -sparse-color Barycentric "0,0 gray(35%) [W],[H] white" ')' \
		-compose Multiply -composite
	add jpeg "$(plain "$t")" -d "$t" --scale=1.5 --
	add onepx "$(plain "$t")" -d "$t" --scale=0.5 --
	for ec in 0 1 2; do
		add eclevel "$(plain "$t")" -d "$t" --secure="$ec" --
	done
	# The stop pattern cut off after its wide bar, and a dark stroke drawn across the rows.
	add cutstop "$(plain "$t")" -d "$t" -- -gravity East -chop 46x0 -bordercolor white -border 12x0
	add cutstop "$(plain "$t")" -d "$t" -- -fill white -draw "rectangle [W-62],0 [W],[H]"
	add stroke "$(plain "$t")" -d "$t" --scale=1.5 -- -stroke black -strokewidth 2 -draw "line 20,[H/3] [W-20],[H*2/3]"
done

# Text under declared character sets, several sets in one symbol, and text zint puts in Latin-1 itself.
utf8="Grüße, 世界! ¿Qué tal?"
add eci "26:$(printf '%s' "$utf8" | hex)" --eci=26 -d "$utf8" --
add eci "26:$(printf '%s' "$utf8" | hex)" --eci=26 -d "$utf8" -- -rotate 90
gb="中文条码测试 PDF417"
add eci "29:$(printf '%s' "$gb" | iconv -f UTF-8 -t GB18030 | hex)" --eci=29 -d "$gb" --
add eci "29:$(printf '%s' "$gb" | iconv -f UTF-8 -t GB18030 | hex)" --eci=29 -d "$gb" -- -rotate 180
latin="Größe naïve café"
add eci "3:$(printf '%s' "$latin" | iconv -f UTF-8 -t ISO-8859-1 | hex)" --eci=3 -d "$latin" --
add eci "-1:$(printf '%s' "$latin" | iconv -f UTF-8 -t ISO-8859-1 | hex)" -d "$latin" --
add eci "26:$(printf 'Ελληνικά' | hex);29:$(printf '汉字' | iconv -f UTF-8 -t GB18030 | hex)" \
	--eci=26 -d "Ελληνικά" --seg1=29,"汉字" --
add eci "7:$(printf 'Кириллица' | iconv -f UTF-8 -t ISO-8859-5 | hex)" --eci=7 -d "Кириллица" --

# Macro symbols (their control block is no text) and a reader initialisation symbol.
for k in 1 2 3; do
	add macro "$(plain "Part $k of a longer message")" --structapp="$k,3,4711" -d "Part $k of a longer message" --
done
add macro "$(plain "Programming symbol")" --init -d "Programming symbol" --

# Byte data of every length from 1 to 19, so that every tail of a six-byte group occurs, under the 901
# and the 924 latch; no zero byte, which the decoder's text never carries.
for len in $(seq 1 19); do
	awk -v n="$len" 'BEGIN { for (i = 0; i < n; i++) printf "%c", 128 + (i * 37 + n * 11) % 127 }' LC_ALL=C >"$work/bytes"
	add bytes "-1:$(hex <"$work/bytes")" --binary -i "$work/bytes" --
done
mv "$manifest" "$out/manifest.tsv"
echo "$n files in $out"
