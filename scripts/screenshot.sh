#!/usr/bin/env bash
# Renders the window's pictures in docs/: docs/screenshot.png (the main dialog after decoding
# samples/qrcode.bmp, off screen, as designed) and, on an X server (Xvfb) of a laptop's 1366 × 768 screen
# (2732 × 1536 at 200 %), the window after decoding a picture with a web address as a QR Code, a Data Matrix
# and a Code 128, in English and in Chinese at 100 % and 200 % scale (docs/window-en.png, window-zh.png,
# window-en@2x.png, window-zh@2x.png). Drawn by the vestrel-screenshot tool (built with the project,
# installed nowhere).
# scripts/screenshot.sh [BUILD_DIR] [PICTURE]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
picture=${2:-samples/qrcode.bmp}
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" --target vestrel-screenshot
mkdir -p docs
QT_QPA_PLATFORM=offscreen LANG=zh_CN.UTF-8 "$dir/app/vestrel-screenshot" "$picture" docs/screenshot.png
echo "wrote docs/screenshot.png"

link=$(mktemp --suffix=.png)
parts=$(mktemp -d)
trap 'rm -rf "$link" "$parts"' EXIT
zint -b 58 --scale=4 -d "https://vestrel.example.com/" -o "$parts/qr.png" >/dev/null
zint -b 71 --square --scale=8 -d "Vestrel 1.0" -o "$parts/dm.png" >/dev/null
zint -b 20 --scale=2 -d "VESTREL-128" -o "$parts/c128.png" >/dev/null
convert "$parts/qr.png" "$parts/dm.png" -bordercolor white -border 20 -background white -gravity center +append \
  "$parts/row.png"
convert "$parts/row.png" "$parts/c128.png" -background white -gravity center -append -bordercolor white -border 20 \
  "$link"
for lang in en zh; do
  if [ "$lang" = en ]; then locale=en_US.UTF-8; else locale=zh_CN.UTF-8; fi
  for scale in 1 2; do
    if [ "$scale" = 2 ]; then out=docs/window-$lang@2x.png; else out=docs/window-$lang.png; fi
    LANG=$locale LANGUAGE= LC_ALL= LC_MESSAGES= QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale \
      xvfb-run -a -s "-screen 0 $((1366 * scale))x$((768 * scale))x24" "$dir/app/vestrel-screenshot" "$link" "$out"
    echo "wrote $out"
  done
done
