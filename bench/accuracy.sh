#!/usr/bin/env bash
# bench/accuracy.sh [-c CLI] [-d DIR] [-k CLASS,...] [-t TEXTS]
#
# How often Vestrel, ZXingReader and zbarimg read each symbology right, wrong or not at all on
# realistic pictures: every symbology drawn by zint with three texts, then spoilt by ImageMagick the
# same way on every run (fixed seeds): clean, tilted, blurred, noisy, unevenly lit, JPEG artefacts,
# low resolution, perspective, part covered; and the classes the thorough stage targets: inverted (light on
# dark), a dark phone screen, strong uneven light, heavy blur, turned by 90 degrees, small in a 12 MP picture.
# Then the special cases: EAN/UPC add-ons, full-ASCII Code 39, structured-append sequences in one picture,
# read with the options that ask for them. Each program reads the same 24-bit bitmap. "wrong" counts a text
# a program reported that is not the symbol's; it must stay 0 for Vestrel. "fast" is vestrel-cli --fast,
# the five attempts alone (the reading before the thorough stage). The pictures are made once and kept in DIR.
# -k runs only the classes named (and "special" for the special cases), -t the first TEXTS texts of each
# symbology: the whole set takes long on a loaded machine.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
cli=$here/build/cli/vestrel-cli
dir=${TMPDIR:-/tmp}/vestrel-accuracy
only=
texts=3
while getopts "c:d:k:t:" opt; do
	case $opt in
	c) cli=$OPTARG ;;
	d) dir=$OPTARG ;;
	k) only=,$OPTARG, ;;
	t) texts=$OPTARG ;;
	*) sed -n '2,14p' "$0" >&2; exit 2 ;;
	esac
done
for tool in zint convert ZXingReader zbarimg; do
	command -v "$tool" >/dev/null || { echo "accuracy.sh: $tool is missing" >&2; exit 2; }
done
[ -x "$cli" ] || { echo "accuracy.sh: no vestrel-cli at $cli (build it first)" >&2; exit 2; }
mkdir -p "$dir"

# name, zint symbology, then three "data=>expected text" pairs (1-D codes gain their check digits); a
# second "=>" gives another spelling of the same content (zbarimg writes UPC-E expanded to 13 digits).
symbologies=(
	"QRCode|58|Vestrel accuracy 1=>Vestrel accuracy 1|https://example.com/a?b=2=>https://example.com/a?b=2|0123456789ABCDEF=>0123456789ABCDEF"
	"DataMatrix|71|Data Matrix one=>Data Matrix one|DM 2026-12-16=>DM 2026-12-16|abcdefghijklmnop=>abcdefghijklmnop"
	"PDF417|55|PDF417 accuracy one=>PDF417 accuracy one|Vestrel 0123456789=>Vestrel 0123456789|pdf417 third text!=>pdf417 third text!"
	"EAN-13|13|590123412345=>5901234123457|400638133393=>4006381333931|978020137962=>9780201379624"
	"EAN-8|13|1234567=>12345670|9638507=>96385074|5512345=>55123457"
	"UPC-A|34|01234567890=>012345678905=>0012345678905|03600029145=>036000291452=>0036000291452|07001234567=>070012345673=>0070012345673"
	"UPC-E|37|0123456=>01234565=>0012345000065|0654321=>06543217=>0065100004327|0111111=>01111118=>0011100001118"
	"Code39|8|CODE 39 VESTREL=>CODE 39 VESTREL|ABC-123=>ABC-123|HELLO 2026=>HELLO 2026"
	"Code128|20|Code 128 vestrel=>Code 128 vestrel|c128-0042=>c128-0042|Mixed Case 99=>Mixed Case 99"
	"ITF|3|1234567890=>1234567890|00123456789012=>00123456789012|5566778899=>5566778899"
)

classes=(clean tilt blur noise light jpeg lowres perspective covered inverted screen shade heavyblur vertical small12mp)

# ImageMagick arguments that spoil a picture of W x H pixels the way of the class.
spoil() {
	local class=$1 w=$2 h=$3
	case $class in
	clean) ;;
	tilt) echo "-background white -rotate 7" ;;
	blur) echo "-blur 0x1.6" ;;
	noise) echo "-attenuate 0.6 +noise Gaussian" ;;
	light) echo "( +clone -sparse-color Barycentric 0,0,gray40,$((w - 1)),$((h - 1)),white ) -compose Multiply -composite" ;;
	jpeg) echo "-quality 18" ;;
	lowres) echo "-resize 45%" ;;
	perspective)
		echo "-virtual-pixel white -distort Perspective 0,0,$((w * 6 / 100)),$((h * 4 / 100)),$((w - 1)),0,$((w * 95 / 100)),0,0,$((h - 1)),0,$((h - 1)),$((w - 1)),$((h - 1)),$((w - 1)),$((h * 93 / 100))"
		;;
	covered) echo "-fill gray20 -draw rectangle_$((w * 42 / 100)),$((h * 35 / 100)),$((w * 50 / 100)),$((h * 47 / 100))" ;;
	inverted) echo "-negate" ;;
	# Light modules glowing on a dark, slightly blue screen, photographed: blur, then sensor noise.
	screen) echo "-negate -fill #000010 -colorize 0,0,10 -level 0%,80% -blur 0x0.8 -attenuate 0.4 +noise Gaussian" ;;
	shade) echo "( +clone -sparse-color Barycentric 0,0,gray8,$((w - 1)),0,white ) -compose Multiply -composite" ;;
	heavyblur) echo "-blur 0x2.6" ;;
	vertical) echo "-rotate 90" ;;
	small12mp) echo "-background white -gravity center -extent 4000x3000 -attenuate 0.3 +noise Gaussian" ;;
	esac
}

make_picture() { # symbology line, data, text index, class -> path
	local line=$1 data=$2 t=$3 class=$4
	IFS='|' read -r name type _ <<<"$line"
	local out=$dir/$name-$t-$class.bmp
	[ -s "$out" ] && { echo "$out"; return; }
	local base=$dir/.$name-$t.png
	if [ ! -s "$base" ]; then
		zint -b "$type" --scale=2 -d "$data" --output="$dir/.sym.png" >/dev/null
		convert "$dir/.sym.png" -bordercolor white -border 30 "$base"
	fi
	local w h args
	w=$(identify -format %w "$base")
	h=$(identify -format %h "$base")
	read -ra args <<<"$(spoil "$class" "$w" "$h")"
	args=("${args[@]//_/ }")
	if [ "$class" = jpeg ]; then
		convert "$base" "${args[@]}" "$dir/.artefacts.jpg"
		convert "$dir/.artefacts.jpg" -type TrueColor "BMP3:$out"
	else
		convert "$base" -seed "${#data}" ${args[@]+"${args[@]}"} -type TrueColor "BMP3:$out"
	fi
	echo "$out"
}

# One program's verdict on one picture: right (one of its texts is the symbol's), wrong (it reported texts,
# none of them the symbol's) or none.
verdict() {
	local tool=$1 file=$2 expected=$3 other=$4 out status=0
	case $tool in
	vestrel) out=$("$cli" --raw ${extra[@]+"${extra[@]}"} "$file" 2>/dev/null) || status=$? ;;
	fast) out=$("$cli" --raw --fast ${extra[@]+"${extra[@]}"} "$file" 2>/dev/null) || status=$? ;;
	zxing) out=$(ZXingReader "$file" 2>/dev/null | sed -n 's/^Text: *"\(.*\)"$/\1/p') ;;
	zbar) out=$(zbarimg -q --raw "$file" 2>/dev/null) || status=$? ;;
	esac
	if [ -z "$out" ] || [ $status -ne 0 ]; then
		echo none
	elif grep -qxF -e "$expected" -e "${other:-$expected}" <<<"$out"; then
		echo right
	else
		echo wrong
	fi
}

results=$dir/results.tsv
extra=()
for line in "${symbologies[@]}"; do
	IFS='|' read -r name _ rest <<<"$line"
	IFS='|' read -ra pairs <<<"$rest"
	for t in "${!pairs[@]}"; do
		[ "$t" -lt "$texts" ] || continue
		data=${pairs[$t]%%=>*}
		expected=${pairs[$t]#*=>}
		other=
		[[ $expected == *"=>"* ]] && other=${expected#*=>} && expected=${expected%%=>*}
		for class in "${classes[@]}"; do
			[ -z "$only" ] || [[ $only == *",$class,"* ]] || continue
			file=$(make_picture "$line" "$data" "$t" "$class")
			printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$name" "$class" "$(verdict vestrel "$file" "$expected" "$other")" \
				"$(verdict zxing "$file" "$expected" "$other")" "$(verdict zbar "$file" "$expected" "$other")" \
				"$(verdict fast "$file" "$expected" "$other")"
		done
	done
done >"$results"

# The special cases: class|vestrel-cli options|picture maker|expected text. The peers run as they are.
special() { # class, options, expected, zint arguments... -> one results line
	local class=$1 options=$2 expected=$3
	shift 3
	local out=$dir/$class-${#expected}.bmp
	if [ ! -s "$out" ]; then
		zint --scale=2 "$@" --output="$dir/.special.png" >/dev/null
		convert "$dir/.special.png" -bordercolor white -border 30 -type TrueColor "BMP3:$out"
	fi
	read -ra extra <<<"$options"
	printf '%s\t%s\t%s\t%s\t%s\t%s\n' special "$class" "$(verdict vestrel "$out" "$expected" "")" \
		"$(verdict zxing "$out" "$expected" "")" "$(verdict zbar "$out" "$expected" "")" \
		"$(verdict fast "$out" "$expected" "")"
	extra=()
}
sequence() { # class, zint symbology, expected, then the parts' texts: one structured-append sequence side
	# by side, shuffled (QR Code structured append, or a Macro PDF417 file)
	local class=$1 symbology=$2 expected=$3
	shift 3
	local out=$dir/$class-$#-${#expected}.bmp parts=() i=0
	if [ ! -s "$out" ]; then
		for text in "$@"; do
			i=$((i + 1))
			zint -b "$symbology" --scale=4 --structapp="$i,$#,9" -d "$text" --output="$dir/.part$i.png" >/dev/null
			parts=("$dir/.part$i.png" "${parts[@]}")
		done
		convert "${parts[@]}" -bordercolor white -border 20 +append -type TrueColor "BMP3:$out"
	fi
	extra=(--all)
	printf '%s\t%s\t%s\t%s\t%s\t%s\n' special "$class" "$(verdict vestrel "$out" "$expected" "")" \
		"$(verdict zxing "$out" "$expected" "")" "$(verdict zbar "$out" "$expected" "")" \
		"$(verdict fast "$out" "$expected" "")"
	extra=()
}
if [ -z "$only" ] || [[ $only == *",special,"* ]]; then
{
	special addon2 --ean-addon=read 590123412345712 -b 13 -d 590123412345+12
	special addon5 --ean-addon=read 590123412345712345 -b 13 -d 590123412345+12345
	special upc-addon --ean-addon=read 01234567890512 -b 34 -d 01234567890+12
	special code39-ascii --code39=extended "Vestrel ab" -b 9 -d "Vestrel ab"
	special code39-ascii --code39=extended "lower case!" -b 9 -d "lower case!"
	sequence structapp-qr 58 "Part one, part two, part three." "Part one, " "part two, " "part three."
	sequence structapp-qr 58 "Two halves make one." "Two halves " "make one."
	sequence structapp-pdf417 55 "Part one, part two, part three." "Part one, " "part two, " "part three."
	sequence structapp-pdf417 55 "Two halves make one." "Two halves " "make one."
} >>"$results"
fi

# Tables: right/wrong per class and per symbology, each program side by side.
summary() { # column 1 or 2 of results
	local key=$1
	awk -F'\t' -v k="$key" '
		{ g = $k; seen[g] = 1; n[g]++
		  for (i = 3; i <= 6; i++) { if ($i == "right") r[g, i]++; if ($i == "wrong") w[g, i]++ } }
		END {
			printf "%-12s %5s  %-9s %-9s %-9s %-9s\n", (k == 1 ? "symbology" : "class"), "n", "vestrel", "zxing", "zbar", "fast"
			for (g in seen) {
				printf "%-12s %5d ", g, n[g]
				for (i = 3; i <= 6; i++) printf " %3d/%-3d  ", r[g, i], w[g, i]
				printf "\n"; tn += n[g]; for (i = 3; i <= 6; i++) { tr[i] += r[g, i]; tw[i] += w[g, i] }
			}
			printf "%-12s %5d ", "all", tn
			for (i = 3; i <= 6; i++) printf " %3d/%-3d  ", tr[i], tw[i]
			printf "\n"
		}' "$results"
}
echo "right/wrong of n pictures per class"
summary 2
echo
echo "right/wrong of n pictures per symbology"
summary 1
