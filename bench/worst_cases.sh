#!/usr/bin/env bash
# bench/worst_cases.sh [-n RUNS] [-c CLI] [-d DIR] [-B] [-s REGEX]
#
# Peak resident memory and time of vestrel-cli on the files that cost the most for their size:
# tools/bmp_worst_cases.py (bitmaps at and just over the 100-megapixel cap, a small RLE8 file declaring a huge
# picture, a large file that is no picture), tools/format_worst_cases.py (per format, metadata that a reader
# could hold or work through: PNG text chunks declaring 2 GiB or inflating to gigabytes, hundreds of JPEG
# APP markers, a long TIFF directory chain, thousands of GIF comments, large WebP chunks; and headers declaring
# 10000 x 10000 pixels that their few bytes of data cannot hold), 700 MB on standard input, and unless -B the
# batches: four 100-megapixel PNGs with -j 4, under the default memory budget and under --memory=1G; two deflated
# TIFFs and two interlaced RGBA PNGs of 100 megapixels, whose readers hold the most beside the picture, with -j 2
# under --memory=1400M (its peak must stay below 1400 MiB); eight pictures of zeros in files of kilobytes, two of
# 100 megapixels among them, with -j 2 under --memory=512M (the two are refused, the peak stays below). Per case it
# prints the input's size, what the program did (its exit status: 0 decoded, 1 no symbol in a picture it read,
# 2 refused), and the median over RUNS runs of the wall-clock and processor seconds and of the peak memory. The
# files are written once into DIR. -s skips the cases whose names match REGEX (an older build may need minutes
# and gigabytes for some).
set -euo pipefail

runs=3
here=$(cd "$(dirname "$0")/.." && pwd)
cli=$here/build/cli/vestrel-cli
dir=${TMPDIR:-/tmp}/vestrel-worst-cases
batch=1
skip='^$'
while getopts "n:c:d:Bs:" opt; do
	case $opt in
	n) runs=$OPTARG ;;
	c) cli=$OPTARG ;;
	d) dir=$OPTARG ;;
	B) batch=0 ;;
	s) skip=$OPTARG ;;
	*) sed -n '2,17p' "$0" >&2; exit 2 ;;
	esac
done

for tool in /usr/bin/python3 /usr/bin/time; do
	command -v "$tool" >/dev/null || { echo "worst_cases.sh: $tool is missing" >&2; exit 2; }
done
[ -x "$cli" ] || { echo "worst_cases.sh: no vestrel-cli at $cli (build it first)" >&2; exit 2; }

python=/usr/bin/python3
mapfile -t cases < <("$python" "$here/tools/bmp_worst_cases.py" "$dir"; "$python" "$here/tools/format_worst_cases.py" "$dir")
[ "$batch" = 1 ] && mapfile -t batch_files < <("$python" "$here/tools/format_worst_cases.py" "$dir" --batch | cut -f1)
[ "$batch" = 1 ] && mapfile -t mixed_files < <("$python" "$here/tools/format_worst_cases.py" "$dir" --mixed-batch | cut -f1)
[ "$batch" = 1 ] && mapfile -t bomb_files < <("$python" "$here/tools/format_worst_cases.py" "$dir" --bombs | cut -f1)
stdin_file=$dir/stdin-700M.bin
[ -e "$stdin_file" ] || truncate -s 700M "$stdin_file"

# One run of vestrel-cli with the arguments, standard input from $stdin (a pipe): "wall_seconds cpu_seconds
# peak_kib exit_status".
measure() {
	local res=$dir/time.txt status=0
	cat "${stdin:-/dev/null}" | /usr/bin/time -o "$res" -f "%e %U %S %M" "$cli" "$@" >/dev/null 2>&1 || status=$?
	tail -n 1 "$res" | awk -v s="$status" '{ printf "%.2f %.2f %d %d\n", $1, $2 + $3, $4, s }'
}

median() { sort -g | awk '{ v[NR] = $0 } END { print v[int((NR + 1) / 2)] }'; }

# One table row: name, expected outcome, input bytes, then vestrel-cli's arguments.
row() {
	local name=$1 expected=$2 bytes=$3
	shift 3
	[ -n "${cold:-}" ] || measure "$@" >/dev/null # warm the file cache
	local results=() i
	for ((i = 0; i < runs; ++i)); do
		results+=("$(measure "$@")")
	done
	local wall cpu peak status size
	wall=$(printf '%s\n' "${results[@]}" | awk '{ print $1 }' | median)
	cpu=$(printf '%s\n' "${results[@]}" | awk '{ print $2 }' | median)
	peak=$(printf '%s\n' "${results[@]}" | awk '{ print $3 }' | median)
	status=$(printf '%s\n' "${results[@]}" | awk '{ print $4 }' | sort -u | paste -sd/)
	size=$(numfmt --to=iec --suffix=B "$bytes")
	awk -v n="$name" -v e="$expected" -v z="$size" -v s="$status" -v w="$wall" -v c="$cpu" -v p="$peak" \
		'BEGIN { printf "| %-34s | %-9s | %8s | %6s | %8.2f | %7.2f | %8.1f |\n", n, e, z, s, w, c, p / 1024 }'
}

printf '| %-34s | %-9s | %-8s | %-6s | %8s | %7s | %8s |\n' case expected size status "wall s" "cpu s" "peak MiB"
printf '|%s|%s|%s|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..36})" "-----------" "----------" "--------" \
	"----------" "---------" "----------"
for line in "${cases[@]}"; do
	IFS=$'\t' read -r name expected _ <<<"$line"
	[[ $name =~ $skip ]] && continue
	row "$name" "$expected" "$(stat -c %s "$dir/$name")" "$dir/$name"
done
stdin=$stdin_file row "stdin 700M (-)" refused "$(stat -c %s "$stdin_file")" -
if [ "$batch" = 1 ]; then
	paths=("${batch_files[@]/#/$dir/}")
	total=$(stat -c %s "${paths[@]}" | awk '{ s += $1 } END { print s }')
	# Small files decoded for minutes: the file cache needs no warming.
	cold=1 row "4 x 100 MP PNG, -j 4" loads "$total" -j 4 "${paths[@]}"
	cold=1 row "4 x 100 MP PNG, -j 4 --memory=1G" loads "$total" -j 4 --memory=1G "${paths[@]}"
	cold=1 row "4 x 100 MP PNG, -j 1" loads "$total" -j 1 "${paths[@]}"
	paths=("${mixed_files[@]/#/$dir/}")
	total=$(stat -c %s "${paths[@]}" | awk '{ s += $1 } END { print s }')
	cold=1 row "2 TIFF + 2 RGBA PNG, -j 2 --memory=1400M" loads "$total" -j 2 --memory=1400M "${paths[@]}"
	paths=("${bomb_files[@]/#/$dir/}")
	total=$(stat -c %s "${paths[@]}" | awk '{ s += $1 } END { print s }')
	cold=1 row "8 bombs, -j 2 --memory=512M" "2 refused" "$total" -j 2 --memory=512M "${paths[@]}"
fi
