#!/usr/bin/env bash
# bench/worst_cases.sh [-n RUNS] [-c CLI] [-d DIR]
#
# Peak resident memory and time of vestrel-cli on the files that cost the most for their size
# (tools/bmp_worst_cases.py: bitmaps at and just over the 100-megapixel cap, a small RLE8 file declaring a
# huge picture, a large file that is no picture). Per file it prints the file's size, what the program did
# (its exit status: 0 decoded, 1 no symbol in a picture it read, 2 refused), and the median over RUNS runs
# of the wall-clock and processor seconds and of the peak memory. The files are written once into DIR.
set -euo pipefail

runs=3
here=$(cd "$(dirname "$0")/.." && pwd)
cli=$here/build/cli/vestrel-cli
dir=${TMPDIR:-/tmp}/vestrel-worst-cases
while getopts "n:c:d:" opt; do
	case $opt in
	n) runs=$OPTARG ;;
	c) cli=$OPTARG ;;
	d) dir=$OPTARG ;;
	*) sed -n '2,8p' "$0" >&2; exit 2 ;;
	esac
done

for tool in python3 /usr/bin/time; do
	command -v "$tool" >/dev/null || { echo "worst_cases.sh: $tool is missing" >&2; exit 2; }
done
[ -x "$cli" ] || { echo "worst_cases.sh: no vestrel-cli at $cli (build it first)" >&2; exit 2; }

mapfile -t cases < <(python3 "$here/tools/bmp_worst_cases.py" "$dir")

# One run: "wall_seconds cpu_seconds peak_kib exit_status".
measure() {
	local res=$dir/time.txt status=0
	/usr/bin/time -o "$res" -f "%e %U %S %M" "$cli" "$1" >/dev/null 2>&1 || status=$?
	tail -n 1 "$res" | awk -v s="$status" '{ printf "%.2f %.2f %d %d\n", $1, $2 + $3, $4, s }'
}

median() { sort -g | awk '{ v[NR] = $0 } END { print v[int((NR + 1) / 2)] }'; }

printf '| %-34s | %-9s | %-8s | %-6s | %8s | %7s | %8s |\n' file expected size status "wall s" "cpu s" "peak MiB"
printf '|%s|%s|%s|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..36})" "-----------" "----------" "--------" \
	"----------" "---------" "----------"
for line in "${cases[@]}"; do
	IFS=$'\t' read -r name expected _ <<<"$line"
	file=$dir/$name
	measure "$file" >/dev/null # warm the file cache
	results=()
	for ((i = 0; i < runs; ++i)); do
		results+=("$(measure "$file")")
	done
	wall=$(printf '%s\n' "${results[@]}" | awk '{ print $1 }' | median)
	cpu=$(printf '%s\n' "${results[@]}" | awk '{ print $2 }' | median)
	peak=$(printf '%s\n' "${results[@]}" | awk '{ print $3 }' | median)
	status=$(printf '%s\n' "${results[@]}" | awk '{ print $4 }' | sort -u | paste -sd/)
	size=$(stat -c %s "$file" | numfmt --to=iec --suffix=B)
	awk -v n="$name" -v e="$expected" -v z="$size" -v s="$status" -v w="$wall" -v c="$cpu" -v p="$peak" \
		'BEGIN { printf "| %-34s | %-9s | %8s | %6s | %8.2f | %7.2f | %8.1f |\n", n, e, z, s, w, c, p / 1024 }'
done
