#!/usr/bin/env bash
# bench/wrong_text.sh [-n COUNT] [-p PLAIN] [-s SEED] [-r READERS] [-o RESULTDIR] [-j JOBS] [-c CLI] WORKDIR
#
# How often vestrel-cli, vestrel-cli --fast and ZXingReader print a text that is not the symbol's, on hard
# photo-like pictures where readers guess: COUNT pictures (default 2000) of each of UPC-A, UPC-E, EAN-8, EAN-13,
# Code 39, Code 128 and ITF, strongly blurred, shaded, low resolution, low-quality JPEG, covered, two symbols
# close together, noisy, tilted, several at once; and PLAIN pictures (default 2000) of text lines, stripes, bar
# fences, EAN patterns whose check digit fails, wood, fabric and grids, where every text is a false positive.
# tools/make_wrong_text_set.py makes them into WORKDIR with the SEED (default 1). A WORKDIR that already holds a
# set is kept as it is unless -n, -p or -s ask for another one, so the readers alone run again on the same pictures.
# Prints right / wrong / none per symbology, per attempt (the --json "attempt") and per damage, the false positives,
# and every wrong reading (file, expected, got, attempt), also in RESULTDIR/wrong.tsv and report.md (default
# WORKDIR/results/<the worktree the vestrel-cli was built in>, so builds can be measured on one set side by side).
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
seed=1
readers=vestrel,fast,zxing
jobs=2
results=
asked= # a set was asked for by -n, -p or -s
while getopts "n:p:s:r:o:j:c:" opt; do
	case $opt in
	n) count=$OPTARG asked=1 ;;
	p) plain=$OPTARG asked=1 ;;
	s) seed=$OPTARG asked=1 ;;
	r) readers=$OPTARG ;;
	o) results=$OPTARG ;;
	j) jobs=$OPTARG ;;
	c) cli=$OPTARG ;;
	*) sed -n '2,17p' "$0" >&2; exit 2 ;;
	esac
done
shift $((OPTIND - 1))
[ $# -eq 1 ] || { sed -n '2,17p' "$0" >&2; exit 2; }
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
stamp="seed=$seed count=$count plain=$plain generator=$(sha256sum "$generator" | cut -c1-16)"
if [ -s "$work/manifest.jsonl" ] && [ -s "$work/set.stamp" ] &&
	{ [ -z "$asked" ] || [ "$(cat "$work/set.stamp")" = "$stamp" ]; }; then
	echo "wrong_text.sh: keeping the pictures in $work ($(cat "$work/set.stamp"))" >&2
else
	exec 9>"$work/.making"
	flock -n 9 || { echo "wrong_text.sh: another run is making the pictures in $work" >&2; exit 2; }
	echo "wrong_text.sh: making the pictures in $work ($stamp)" >&2
	rm -f "$work/set.stamp"
	start=$(date +%s)
	"$python" "$generator" "$work" --seed "$seed" --count "$count" --plain "$plain" --jobs "$jobs"
	echo "$stamp" >"$work/set.stamp"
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
	vestrel) xargs -0 -n 400 "$cli" -j "$jobs" --json <"$files" >"$results/vestrel.jsonl" 2>/dev/null || true ;;
	fast) xargs -0 -n 400 "$cli" -j "$jobs" --fast --json <"$files" >"$results/fast.jsonl" 2>/dev/null || true ;;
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
