#!/usr/bin/env bash
# bench/compare.sh [-n RUNS] [-c CLI] [-o CLI_OPTION]... [-d PICTURE_DIR] [SIZE ...]
#
# Vestrel's still procedure (vestrel-cli) against ZXingReader on photo-like 24-bit bitmaps, with and without
# a QR Code, at 0.3, 1, 4, 12 and 24 megapixels (or the SIZEs given, as WxH). Per picture it prints the
# median processor time (user + sys) and peak resident memory of each program over RUNS runs, the ratios
# Vestrel / ZXingReader, Vestrel's bytes of peak memory per source pixel, and whether each program read
# the code. The pictures are made once with ImageMagick and zint and kept in PICTURE_DIR. -o passes an
# option to vestrel-cli (-o --fast: the five attempts alone, without the thorough stage).
set -euo pipefail

runs=3
here=$(cd "$(dirname "$0")/.." && pwd)
cli=$here/build/cli/vestrel-cli
dir=${TMPDIR:-/tmp}/vestrel-compare
options=()
while getopts "n:c:o:d:" opt; do
	case $opt in
	n) runs=$OPTARG ;;
	c) cli=$OPTARG ;;
	o) options+=("$OPTARG") ;;
	d) dir=$OPTARG ;;
	*) sed -n '2,10p' "$0" >&2; exit 2 ;;
	esac
done
shift $((OPTIND - 1))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(640x480 1152x864 2304x1728 4000x3000 6000x4000)

for tool in convert zint ZXingReader /usr/bin/time; do
	command -v "$tool" >/dev/null || { echo "compare.sh: $tool is missing" >&2; exit 2; }
done
[ -x "$cli" ] || { echo "compare.sh: no vestrel-cli at $cli (build it first)" >&2; exit 2; }
mkdir -p "$dir"

readonly text="https://example.com/vestrel/compare?id=0123456789"

# A photo-like scene: a smooth fractal plasma (lighting and texture), enlarged, with sensor noise; and the
# same scene with a QR Code a third of the picture's height printed on it, slightly grey and noisy.
make_pictures() {
	local size=$1 w=${1%x*} h=${1#*x}
	local plain=$dir/$size-plain.bmp code=$dir/$size-code.bmp
	if [ ! -s "$plain" ]; then
		convert -seed 7 -size "$((w / 8))x$((h / 8))" plasma:fractal -blur 0x1 -resize "${w}x${h}!" \
			-seed 7 -attenuate 0.4 +noise Gaussian -type TrueColor "BMP3:$plain"
	fi
	if [ ! -s "$code" ]; then
		local side=$((h / 3)) qr=$dir/qr.png
		zint -b 58 --quietzones -d "$text" --output="$qr" >/dev/null
		convert "$plain" \( "$qr" -filter point -resize "${side}x${side}" -fill '#202020' -opaque black \
			-fill '#e8e8e8' -opaque white \) -gravity center -composite -seed 3 -attenuate 0.2 +noise Gaussian \
			-type TrueColor "BMP3:$code"
	fi
}

# One measurement: "cpu_seconds peak_kib found" of the command run $reps times in a row (small pictures
# take a few hundredths of a second, below the clock's resolution), its output checked for the code's text.
measure() {
	local out=$dir/out.txt res=$dir/time.txt
	/usr/bin/time -o "$res" -f "%U %S %M" sh -c 'n=$1; shift; for _ in $(seq "$n"); do "$@"; done' sh "$reps" "$@" \
		>"$out" 2>&1 || true
	local found=no
	grep -qF "$text" "$out" && found=yes
	tail -n 1 "$res" | awk -v f=$found -v n="$reps" '{ printf "%.4f %d %s\n", ($1 + $2) / n, $3, f }'
}

# Median over the runs of "cpu peak found", the programs taking turns so that drift hits both alike.
median() { sort -g | awk '{ v[NR] = $0 } END { print v[int((NR + 1) / 2)] }'; }

printf '%-10s %-5s | %9s %9s %6s | %9s %9s %6s | %5s | %s\n' size code "vestrel s" "peer s" "cpu×" \
	"vestrel MiB" "peer MiB" "mem×" "B/px" "found (vestrel/peer)"
for size in "${sizes[@]}"; do
	make_pictures "$size"
	pixels=$(( ${size%x*} * ${size#*x} ))
	reps=$(( 4000000 / pixels )); [ "$reps" -ge 1 ] || reps=1
	for kind in code plain; do
		file=$dir/$size-$kind.bmp
		ours=() peers=()
		measure "$cli" ${options[@]+"${options[@]}"} "$file" >/dev/null # warm the file cache
		for ((i = 0; i < runs; ++i)); do
			ours+=("$(measure "$cli" ${options[@]+"${options[@]}"} "$file")")
			peers+=("$(measure ZXingReader "$file")")
		done
		read -r oc om of < <(printf '%s\n' "${ours[@]}" | median)
		read -r pc _ pf < <(printf '%s\n' "${peers[@]}" | median)
		pm=$(printf '%s\n' "${peers[@]}" | awk '{ print $2 }' | sort -g | median)
		om=$(printf '%s\n' "${ours[@]}" | awk '{ print $2 }' | sort -g | median)
		awk -v s="$size" -v k="$kind" -v oc="$oc" -v pc="$pc" -v om="$om" -v pm="$pm" -v px="$pixels" \
			-v of="$of" -v pf="$pf" 'BEGIN {
				printf "%-10s %-5s | %9.3f %9.3f %6.2f | %11.1f %9.1f %6.2f | %5.1f | %s/%s\n", s, k, oc, pc,
					(pc > 0 ? oc / pc : 0), om / 1024, pm / 1024, (pm > 0 ? om / pm : 0), om * 1024 / px, of, pf }'
	done
done
