#!/usr/bin/env bash
# bench/wrong_text.sh [-n COUNT] [-p PLAIN] [-C CUT] [-S SMALL] [-s SEED] [-r READERS] [-o RESULTDIR] [-j JOBS]
#                     [-c CLI] WORKDIR
#
# How often vestrel-cli, vestrel-cli --fast and ZXingReader print a text that is not the symbol's, on hard
# photo-like pictures where readers guess: COUNT pictures (default 2000) of each of UPC-A, UPC-E, EAN-8, EAN-13,
# Code 39, Code 128 and ITF, strongly blurred, shaded, low resolution, low-quality JPEG, covered, two symbols
# close together, noisy, tilted, several at once; PLAIN pictures (default 2000) of text lines, stripes, bar
# fences, EAN patterns whose check digit fails, wood, fabric and grids, where every text is a false positive;
# CUT pictures (default 2700, a third of them ITF) of 1-D symbols whose one end the picture's edge cuts, or a
# finger, a sticker, another label, a fold or glare covers, from the quiet zone to a third of the symbol; and SMALL
# pictures (default 300) of small 1-D symbols (modules of 1 to 1.5 pixels, or bars a few times 8 pixels high) on
# shelf photographs and page scans of 1.5 to 12 megapixels and on scanner strips 8 to 20 pixels high.
# tools/make_wrong_text_set.py makes them into WORKDIR with the SEED (default 1), in two parts stamped apart: the
# symbologies with the pictures without a symbol, and the cut and small pictures. A part WORKDIR holds is kept as
# it is unless -n, -p or -s (the first part), -C, -S or -s (the second) ask for another one, so the readers alone
# run again on the same pictures; a part asked for with the counts and seed it was made with is kept too when the
# generator makes its first and last pictures byte for byte as they are (a newer generator that leaves them
# alone). A part WORKDIR lacks, as in a set made before the cut and small classes, is made with the other's seed
# (unless -s) and added to it.
# Prints right / wrong / none per symbology, per attempt (the --json "attempt") and per damage, the false positives,
# the same per symbology, attempt and damage for the cut and the small pictures apart, and every wrong reading (file,
# expected, got, attempt), also in RESULTDIR/wrong.tsv and report.md (default WORKDIR/results/<the worktree the
# vestrel-cli was built in>, so builds can be measured on one set side by side).
# READERS: a comma list of vestrel, fast, zxing (default all three; the others keep their last readings in
# RESULTDIR, so -r vestrel measures a new build beside the peer's readings made once). CLI (default $VESTREL_CLI, else
# build/cli/vestrel-cli) lets another build be measured; vestrel-cli runs with -j JOBS (default 2), ZXingReader
# as JOBS processes, reading the symbologies vestrel-cli reads.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
cli=${VESTREL_CLI:-$here/build/cli/vestrel-cli}
python=${PYTHON:-/usr/bin/python3} # numpy and PIL come with Debian's python3
count=2000
plain=2000
cut=2700
small=300
seed=1
readers=vestrel,fast,zxing
jobs=2
results=
asked_main='' asked_added='' seeded='' # what the options ask for: the first part, the second, a seed
usage() { awk 'NR > 1 && !/^#/ { exit } NR > 1' "$0" >&2; exit 2; }
while getopts "n:p:C:S:s:r:o:j:c:" opt; do
	case $opt in
	n) count=$OPTARG asked_main=1 ;;
	p) plain=$OPTARG asked_main=1 ;;
	C) cut=$OPTARG asked_added=1 ;;
	S) small=$OPTARG asked_added=1 ;;
	s) seed=$OPTARG asked_main=1 asked_added=1 seeded=1 ;;
	r) readers=$OPTARG ;;
	o) results=$OPTARG ;;
	j) jobs=$OPTARG ;;
	c) cli=$OPTARG ;;
	*) usage ;;
	esac
done
shift $((OPTIND - 1))
[ $# -eq 1 ] || usage
mkdir -p "$1"
work=$(cd "$1" && pwd)

IFS=, read -ra chosen <<<"$readers"
for reader in "${chosen[@]}"; do
	[[ $reader =~ ^(vestrel|fast|zxing)$ ]] ||
		{ echo "wrong_text.sh: no reader $reader (vestrel, fast, zxing)" >&2; exit 2; }
done
for tool in zint convert "$python"; do
	command -v "$tool" >/dev/null || { echo "wrong_text.sh: $tool is missing" >&2; exit 2; }
done
[[ ,$readers, != *,zxing,* ]] || command -v ZXingReader >/dev/null ||
	{ echo "wrong_text.sh: ZXingReader is missing" >&2; exit 2; }
[[ ,$readers, != *,vestrel,* && ,$readers, != *,fast,* ]] || [ -x "$cli" ] ||
	{ echo "wrong_text.sh: no vestrel-cli at $cli (build it first, or set VESTREL_CLI)" >&2; exit 2; }

generator=$here/tools/make_wrong_text_set.py
hash=$(sha256sum "$generator" | cut -c1-16)
# set.stamp: the first line stamps the symbologies and the pictures without a symbol (the only line of a set made
# before the cut and small classes), the second the cut and small pictures; an empty line, a part not made.
have_main='' have_added=''
if [ -s "$work/manifest.jsonl" ] && [ -s "$work/set.stamp" ]; then
	have_main=$(sed -n 1p "$work/set.stamp")
	have_added=$(sed -n 2p "$work/set.stamp")
	# A part made now beside one kept takes the kept one's seed unless -s asks for another.
	[ -n "$seeded" ] || seed=$(sed -n 's/^seed=\([0-9]*\) .*/\1/p' "$work/set.stamp" | head -1 | grep . || echo "$seed")
fi
want_main="seed=$seed count=$count plain=$plain"
want_added="seed=$seed cut=$cut small=$small"
main_args=(--count "$count" --plain "$plain") main_none=(--count 0 --plain 0)
added_args=(--cut "$cut" --small "$small") added_none=(--cut 0 --small 0)

stamp='' # the stamp line of the part keep kept
keep() { # stamp line, wanted line, asked, the generator's counts for the part: succeeds when the part is kept
	local have=$1 want=$2 asked=$3
	shift 3
	stamp=$have
	[ -n "$have" ] || return 1
	[ -z "$asked" ] || [ "$have" = "$want generator=$hash" ] && return 0
	[ "${have% generator=*}" = "$want" ] || return 1
	stamp="$want generator=$hash"
	echo "wrong_text.sh: checking the pictures of $want in $work against the generator" >&2
	"$python" "$generator" "$work" --check --seed "$seed" --jobs "$jobs" "$@"
}
# The stamp lines of the parts kept; empty, a part to make.
new_main='' new_added=''
if keep "$have_main" "$want_main" "$asked_main" "${main_args[@]}" "${added_none[@]}"; then new_main=$stamp; fi
if keep "$have_added" "$want_added" "$asked_added" "${main_none[@]}" "${added_args[@]}"; then new_added=$stamp; fi
if [ -n "$new_main" ] && [ -n "$new_added" ]; then
	[ "$new_main$new_added" = "$have_main$have_added" ] || printf '%s\n' "$new_main" "$new_added" >"$work/set.stamp"
	echo "wrong_text.sh: keeping the pictures in $work ($new_main; $new_added)" >&2
else
	exec 9>"$work/.making"
	flock -n 9 || { echo "wrong_text.sh: another run is making the pictures in $work" >&2; exit 2; }
	# While the pictures are made, the stamp holds the part kept alone, and the manifest its entries (--keep).
	printf '%s\n' "$new_main" "$new_added" >"$work/set.stamp"
	args=(--seed "$seed" --jobs "$jobs") made=()
	if [ -z "$new_main" ]; then
		args+=("${main_args[@]}") new_main="$want_main generator=$hash" made+=("$want_main")
	else
		args+=("${main_none[@]}" --keep "symbols,plain")
	fi
	if [ -z "$new_added" ]; then
		args+=("${added_args[@]}") new_added="$want_added generator=$hash" made+=("$want_added")
	else
		args+=("${added_none[@]}" --keep "cut,small")
	fi
	printf -v list '%s; ' "${made[@]}"
	echo "wrong_text.sh: making the pictures in $work (${list%; })" >&2
	start=$(date +%s)
	"$python" "$generator" "$work" "${args[@]}"
	printf '%s\n' "$new_main" "$new_added" >"$work/set.stamp"
	echo "wrong_text.sh: made in $(($(date +%s) - start)) s" >&2
fi

# Each build's readings apart (results/<worktree of the build>), so that builds can be measured side by side.
if [ -z "$results" ]; then
	results=$work/results/$(basename "$(cd "$(dirname "$cli")/../.." && pwd)")
fi
mkdir -p "$results"
results=$(cd "$results" && pwd)
cd "$work"
files=$results/files.txt
"$python" -c 'import json, sys
for line in open("manifest.jsonl"):
    sys.stdout.write(json.loads(line)["file"] + "\0")' >"$files"
# ZXingReader reads the symbologies vestrel-cli reads, so that both are asked the same question.
formats=QRCode,DataMatrix,PDF417,UPC-A,UPC-E,EAN-8,EAN-13,Code39,Code128,ITF

run() { # reader name
	local reader=$1 start cpu
	start=$(date +%s%N)
	rm -f "$results/$reader".{jsonl,txt}
	# The processor time of the reader's processes (user + system), as the shell's "times" counts its children.
	cpu=$( (read_with "$reader"; times) | awk -F'[ms ]+' 'END { print $1 * 60 + $2 + $3 * 60 + $4 }')
	# The readers not run now keep their times.
	{
		grep -v "^$reader	" "$results/times.tsv" 2>/dev/null || true
		printf '%s\t%d\t%.0f\n' "$reader" $((($(date +%s%N) - start + 500000000) / 1000000000)) "$cpu"
	} >"$results/times.new" && mv "$results/times.new" "$results/times.tsv"
	echo "wrong_text.sh: $reader done" >&2
}
read_with() { # reader name: its output into $results
	case $1 in
	vestrel | fast)
		# A crash would stop xargs, and cut its batch's output: that batch is read again file by file, the file
		# it crashes on written as an error ("crashed"), which the report counts as none.
		: >"$results/$1.jsonl"
		# shellcheck disable=SC2016 # the inner shell expands them
		xargs -0 -n 400 sh -c '
			out=$1 cli=$2 jobs=$3 fast=$4
			shift 4
			if "$cli" -j "$jobs" $fast --json "$@" >"$out.part" 2>/dev/null || [ $? -lt 128 ]; then
				cat "$out.part" >>"$out"
			else
				for file; do
					if "$cli" $fast --json "$file" >"$out.part" 2>/dev/null || [ $? -lt 128 ]; then
						cat "$out.part" >>"$out"
					else
						printf "{\"file\": \"%s\", \"status\": \"error\", \"reason\": \"crashed\"}\n" "$file" >>"$out"
					fi
				done
			fi
			rm -f "$out.part"' sh "$results/$1.jsonl" "$cli" "$jobs" "$([ "$1" = fast ] && echo --fast)" <"$files"
		;;
	zxing)
		# One output file per batch: two processes writing into one pipe could interleave their lines. An
		# abort (zxing-cpp 1.4 fails an assertion on some pictures) loses its batch's output: that batch is read
		# again file by file, and the file it aborts on marked "FILE aborted".
		rm -rf "$results/zxing.parts" && mkdir "$results/zxing.parts"
		# shellcheck disable=SC2016 # the inner shell expands them
		xargs -0 -n 100 -P "$jobs" sh -c '
			f=$1 out=$(mktemp "$0/XXXXXX")
			shift
			ZXingReader -1 -format "$f" "$@" >"$out" 2>/dev/null
			[ $? -lt 128 ] && exit 0
			: >"$out"
			for file; do
				ZXingReader -1 -format "$f" "$file" >>"$out" 2>/dev/null
				[ $? -lt 128 ] || echo "$file aborted" >>"$out"
			done
			true' "$results/zxing.parts" "$formats" <"$files"
		cat "$results/zxing.parts"/* >"$results/zxing.txt"
		rm -rf "$results/zxing.parts"
		;;
	esac
}
for reader in "${chosen[@]}"; do
	run "$reader"
done
"$python" "$here/tools/wrong_text_report.py" "$work" "$results" | tee "$results/report.md"
