#!/usr/bin/env bash
# Builds the .deb from a build tree, unpacks it into a scratch root (dpkg -x, nothing is installed
# on the machine) and runs and checks what it holds.
# package_test.sh BUILD_DIR SOURCE_DIR VERSION WITH_WINDOW(ON|OFF)
set -euo pipefail
build=$1 source=$2 version=$3 window=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"; fail "cpack"
fi
deb=$(ls "$scratch"/out/*.deb)
echo "built $(basename "$deb")"
dpkg-deb -f "$deb" Package Version Architecture Depends Recommends
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libzxing2 libpng16-16 libjpeg62-turbo libgif7 libtiff6 libwebp7; do
  [[ $depends == *"$library "* || $depends == *"$library," || $depends == *"$library" ]] || fail "Depends lacks $library"
done

root=$scratch/root
dpkg -x "$deb" "$root"
cli=$root/usr/bin/vestrel-cli
[ "$("$cli" --version)" = "vestrel-cli $version" ] || fail "--version"
expected="Vestrel reads QR Codes: https://example.com/vestrel"
[ "$("$cli" "$source/samples/qrcode.bmp")" = "$expected" ] || fail "decoding a bitmap"
[ "$(convert "$source/samples/qrcode.bmp" png:- | "$cli" -)" = "$expected" ] || fail "decoding a PNG from standard input"
file "$cli" | grep -q ', stripped' || fail "vestrel-cli is not stripped"
gzip -t "$root/usr/share/man/man1/vestrel-cli.1.gz" || fail "manual page"
man -l "$root/usr/share/man/man1/vestrel-cli.1.gz" 2>/dev/null | grep -q -- '--try-rotate' || fail "manual page text"
grep -q 'Copyright (c) 2026 The Vestrel developers' "$root/usr/share/doc/vestrel/copyright" || fail "copyright"

if [ "$window" = ON ]; then
  [ -x "$root/usr/bin/vestrel" ] || fail "vestrel missing"
  file "$root/usr/bin/vestrel" | grep -q ', stripped' || fail "vestrel is not stripped"
  for size in 16x16 24x24 32x32 48x48 256x256; do
    [ -f "$root/usr/share/icons/hicolor/$size/apps/vestrel.png" ] || fail "icon $size"
  done
  [ -f "$root/usr/share/icons/hicolor/scalable/apps/vestrel.svg" ] || fail "scalable icon"
  desktop-file-validate "$root/usr/share/applications/vestrel.desktop" || fail "desktop entry"
  appstreamcli validate --no-net "$root/usr/share/metainfo/org.vestrel.Vestrel.metainfo.xml" || fail "metainfo"
fi
echo "package checks passed"
