#!/usr/bin/env bash
# Renders icon 128 from vestrel.svg at the sizes the program and the desktop use.
# Run by hand after editing the artwork; the PNGs are committed.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 24 32 48 256; do
	if command -v rsvg-convert >/dev/null; then
		rsvg-convert -w "$size" -h "$size" vestrel.svg -o "vestrel-$size.png"
	else
		/usr/bin/convert -background none -density 1200 vestrel.svg -resize "${size}x${size}" "vestrel-$size.png"
	fi
done
