#!/usr/bin/env bash
# bench/library.sh [-n RUNS] [-d PICTURE_DIR] [-p PART]
#
# The library beside the command line: the C API on raw RGB pixels against the same search on a loaded
# picture (lib_bench) at 1 and 12 megapixels; vestrel.read on a NumPy array against the C API; vestrel.read with
# a list of symbologies against none; and examples/batch_dask.py on two local workers against vestrel-cli -j 2
# over 200 pictures; camera frames (part "frames": 640 x 480 with a QR Code, 4000 x 3000 without) as grey, RGB
# and BGR arrays, with and without a list of symbologies and the thorough stage, beside zxing-cpp's Python module
# (python3-zxing-cpp) on the same arrays. Prints the medians and their ratios. The pictures are made once with
# ImageMagick and zint and kept in PICTURE_DIR. PART runs one part alone: pixels, python, formats, frames or
# batch. VESTREL_LIBRARY, when set, names the library the Python parts load (an older build to compare with).
set -euo pipefail

runs=5
part=all
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build
dir=${TMPDIR:-/tmp}/vestrel-library-bench
while getopts "n:d:p:" opt; do
	case $opt in
	n) runs=$OPTARG ;;
	d) dir=$OPTARG ;;
	p) part=$OPTARG ;;
	*) sed -n '2,12p' "$0" >&2; exit 2 ;;
	esac
done
for need in "$build/bench/lib/lib_bench" "$build/lib/libvestrel.so.1" "$build/cli/vestrel-cli"; do
	[ -e "$need" ] || { echo "library.sh: $need is missing (build first)" >&2; exit 2; }
done
mkdir -p "$dir"
export VESTREL_LIBRARY=${VESTREL_LIBRARY:-$build/lib/libvestrel.so.1} PYTHONPATH=$here/python
wanted() { [ "$part" = all ] || [ "$part" = "$1" ]; }

# A photo-like scene with a QR Code a third of its height printed on it.
picture() {
	local size=$1 w=${1%x*} h=${1#*x} out=$dir/$1.png
	if [ ! -s "$out" ]; then
		zint -b 58 --quietzones -d "https://example.com/vestrel/library-bench" --output="$dir/qr.png" >/dev/null
		convert -seed 7 -size "$((w / 8))x$((h / 8))" plasma:fractal -blur 0x1 -resize "${w}x${h}!" \
			\( "$dir/qr.png" -filter point -resize "$((h / 3))x$((h / 3))" \) -gravity center -composite \
			-seed 3 -attenuate 0.3 +noise Gaussian "$out"
	fi
	echo "$out"
}
one=$(picture 1152x864)
twelve=$(picture 4000x3000)

if wanted pixels; then
echo "== C API on raw pixels against the search on a loaded picture (median of $runs)"
"$build/bench/lib/lib_bench" "$one" "$twelve" --benchmark_repetitions="$runs" \
	--benchmark_report_aggregates_only=true 2>/dev/null | grep -E 'median'
fi

# vestrel.read on a NumPy array against the C API (part "python"), or with a list of symbologies against none
# (part "formats": the list narrows the readers, so a short one should cost less, found or not).
python_part() {
/usr/bin/python3 - "$1" "$runs" "$one" "$twelve" <<'PY'
import ctypes, statistics, sys, time
import numpy
from PIL import Image
import vestrel
from vestrel import _decode_pixels, _result_free

part, runs = sys.argv[1], int(sys.argv[2])


def median_ms(call):
    samples = []
    for _ in range(runs):
        start = time.process_time()
        call()
        samples.append(time.process_time() - start)
    return statistics.median(samples) * 1000


for path in sys.argv[3:]:
    array = numpy.asarray(Image.open(path).convert("RGB"))
    height, width = array.shape[:2]
    name = path.rsplit("/", 1)[-1]
    if part == "formats":
        line = []
        for formats in (None, "QRCode", "EAN-13"):
            found = len(vestrel.read(array, formats=formats).symbols)
            line.append(f"{formats or 'all'} {median_ms(lambda: vestrel.read(array, formats=formats)):.1f} ms "
                        f"({found} found)")
        print(f"{name}: " + ", ".join(line))
        continue

    def c_call():
        result = ctypes.c_void_p()
        _decode_pixels(None, array.ctypes.data_as(ctypes.c_void_p), width, height, width * 3, 1, ctypes.byref(result))
        _result_free(result)

    c_api, python = median_ms(c_call), median_ms(lambda: vestrel.read(array))
    print(f"{name}: C API {c_api:.1f} ms, Python {python:.1f} ms, ratio {python / c_api:.3f}")
PY
}
if wanted python; then
	echo "== vestrel.read on a NumPy array against the C API (ctypes call of vestrel_decode_pixels), median processor ms"
	python_part python
fi
if wanted formats; then
	echo "== vestrel.read with a list of symbologies against none, median processor ms"
	python_part formats
fi

# Calls per second on camera frames, the first symbol as a camera loop wants it. The grey frame is the colour
# one's luma (ITU-R 601, as cameras and PIL make it), so all three are the same frame.
if wanted frames; then
echo "== camera frames: calls/s (median of $runs), vestrel.read(max_symbols=1) beside zxingcpp.read_barcodes"
frame=$dir/frame640.png
if [ ! -s "$frame" ]; then
	zint -b 58 --quietzones -d "https://example.com/vestrel/camera-frame" --output="$dir/frameqr.png" >/dev/null
	convert -seed 11 -size 80x60 plasma:fractal -blur 0x1 -resize 640x480! \( "$dir/frameqr.png" -filter point \
		-resize 160x160 \) -gravity center -composite -seed 3 -attenuate 0.3 +noise Gaussian "$frame"
fi
plain=$dir/frame4000.png
[ -s "$plain" ] || convert -seed 5 -size 500x375 plasma:fractal -blur 0x1 -resize 4000x3000! -seed 3 \
	-attenuate 0.3 +noise Gaussian "$plain"
/usr/bin/python3 - "$runs" "$frame" "$plain" <<'PY'
import statistics, sys, time
import numpy
from PIL import Image
import vestrel
import zxingcpp

runs = int(sys.argv[1])


def per_second(call):
    call()  # the first call loads what later ones find loaded
    samples = []
    for _ in range(runs):
        start = time.perf_counter()
        call()
        samples.append(time.perf_counter() - start)
    return 1 / statistics.median(samples)


columns = [
    ("thorough", lambda a, c: vestrel.read(a, channels=c, max_symbols=1)),
    ("thorough QR", lambda a, c: vestrel.read(a, channels=c, max_symbols=1, formats="QRCode")),
    ("fast", lambda a, c: vestrel.read(a, channels=c, max_symbols=1, thorough=False)),
    ("fast QR", lambda a, c: vestrel.read(a, channels=c, max_symbols=1, thorough=False, formats="QRCode")),
    ("zxing-cpp", lambda a, c: zxingcpp.read_barcodes(a)),
    ("zxing-cpp QR", lambda a, c: zxingcpp.read_barcodes(a, formats=zxingcpp.BarcodeFormat.QRCode)),
]
print(f"{'frame':<16}" + "".join(f"{name:>14}" for name, _ in columns))
for path in sys.argv[2:]:
    image = Image.open(path).convert("RGB")
    rgb = numpy.asarray(image)
    # zxing-cpp takes 3 channels as BGR; it has no RGB input, so that cell stays empty.
    frames = {"grey": (numpy.asarray(image.convert("L")), "rgb"), "RGB": (rgb, "rgb"),
              "BGR": (numpy.ascontiguousarray(rgb[..., ::-1]), "bgr")}
    size = f"{rgb.shape[1]}x{rgb.shape[0]}"
    for kind, (array, order) in frames.items():
        cells = []
        for name, call in columns:
            if name.startswith("zxing") and kind == "RGB":
                cells.append(f"{'-':>14}")
                continue
            found = call(array, order)
            cells.append(f"{per_second(lambda: call(array, order)):>10.2f} ({len(found)})")
        print(f"{size + ' ' + kind:<16}" + "".join(cells))
PY
fi

wanted batch || exit 0
# 200 small pictures (where a task per file would cost more than its decoding) and 20 large ones (12 MP).
batch_run() {
	local name=$1 folder=$2
	local files=("$folder"/*.png)
	local start cli dask
	start=$(date +%s.%N)
	"$build/cli/vestrel-cli" -j 2 --json "${files[@]}" >"$dir/cli-$name.jsonl" || true
	cli=$(echo "$(date +%s.%N) - $start" | bc)
	start=$(date +%s.%N)
	/usr/bin/python3 "$here/examples/batch_dask.py" --workers 2 "$folder" >"$dir/dask-$name.jsonl" 2>/dev/null || true
	dask=$(echo "$(date +%s.%N) - $start" | bc)
	local same=differ
	cmp -s "$dir/cli-$name.jsonl" "$dir/dask-$name.jsonl" && same="the same bytes"
	echo "$name: vestrel-cli -j 2: ${cli} s, batch_dask.py --workers 2: ${dask} s (cluster start included)," \
		"ratio $(echo "scale=3; $dask / $cli" | bc); lines: $same"
}
echo "== Dask batch on two local workers against vestrel-cli -j 2 (seconds)"
batch=$dir/batch
if [ ! -d "$batch" ]; then
	mkdir -p "$batch"
	for i in $(seq 0 199); do
		zint -b 58 --quietzones --scale=4 -d "batch picture $i" --output="$batch/$(printf %04d "$i").png" >/dev/null
	done
fi
large=$dir/batch-large
if [ ! -d "$large" ]; then
	mkdir -p "$large"
	for i in $(seq 0 19); do cp "$twelve" "$large/$(printf %02d "$i").png"; done
fi
batch_run "200 small" "$batch"
batch_run "20 large (4000x3000)" "$large"
