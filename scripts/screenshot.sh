#!/usr/bin/env bash
# Renders docs/screenshot.png: the main dialog after decoding samples/qrcode.bmp, drawn off screen
# by the vestrel-screenshot tool (built with the project, installed nowhere).
# scripts/screenshot.sh [BUILD_DIR] [PICTURE]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
picture=${2:-samples/qrcode.bmp}
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" --target vestrel-screenshot
mkdir -p docs
QT_QPA_PLATFORM=offscreen "$dir/app/vestrel-screenshot" "$picture" docs/screenshot.png
echo "wrote docs/screenshot.png"
