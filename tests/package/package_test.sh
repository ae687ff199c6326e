#!/usr/bin/env bash
# Builds the .debs from a build tree, unpacks the programs' into a scratch root (dpkg -x, nothing is installed
# on the machine) and runs and checks what it holds; the library's packages are checked by their contents.
# package_test.sh BUILD_DIR SOURCE_DIR VERSION WITH_WINDOW(ON|OFF)
set -euo pipefail
build=$1 source=$2 version=$3 window=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"; fail "cpack"
fi
deb=$(ls "$scratch"/out/vestrel_*.deb)
echo "built $(basename "$deb")"
dpkg-deb -f "$deb" Package Version Architecture Depends Recommends
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version"
# The format libraries are loaded when a file needs them, so no linking names them: the packages must.
needs() {
  local depends
  depends=$(dpkg-deb -f "$1" Depends)
  for library in "${@:2}"; do
    [[ $depends == *"$library "* || $depends == *"$library,"* || $depends == *"$library" ]] ||
      fail "$(basename "$1") Depends lacks $library"
  done
}
format_libraries=(libpng16-16 libjpeg62-turbo libgif7 libtiff6 libwebp7)
needs "$deb" libzxing2 "${format_libraries[@]}"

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

# The library's three packages: the run-time library alone, then what building against it needs, then Python.
for package in libvestrel1 libvestrel-dev python3-vestrel; do
  [ -f "$(ls "$scratch"/out/${package}_*.deb 2>/dev/null)" ] || fail "$package not built"
done
contents() { dpkg -c "$(ls "$scratch"/out/$1_*.deb)" | awk '{print $6}' | sed 's|^\./|/|'; }
has() { contents "$1" | grep -qE "$2" || fail "$1 lacks $2"; }
lacks() { ! contents "$1" | grep -qE "$2" || fail "$1 holds $2"; }
has libvestrel1 '^/usr/lib/(.*/)?libvestrel\.so\.1(\.0\.0)?$'
needs "$(ls "$scratch"/out/libvestrel1_*.deb)" libzxing2 "${format_libraries[@]}"
lacks libvestrel1 '\.h$|\.pc$|libvestrel\.so$|/bin/'
has libvestrel-dev '^/usr/include/vestrel/vestrel\.h$'
has libvestrel-dev '/pkgconfig/vestrel\.pc$'
has libvestrel-dev '/cmake/Vestrel/VestrelConfig\.cmake$'
has libvestrel-dev '/libvestrel\.so$'
lacks libvestrel-dev 'libvestrel\.so\.1'
has python3-vestrel '^/usr/lib/python3/dist-packages/vestrel/__init__\.py$'
has python3-vestrel '^/usr/lib/python3/dist-packages/vestrel/__main__\.py$'
has python3-vestrel '^/usr/lib/python3/dist-packages/vestrel/py\.typed$'
lacks vestrel 'libvestrel|/include/|dist-packages'
for package in libvestrel1 libvestrel-dev python3-vestrel; do
  has $package "/usr/share/doc/$package/copyright"
done
dev_depends=$(dpkg-deb -f "$(ls "$scratch"/out/libvestrel-dev_*.deb)" Depends)
[[ $dev_depends == *"libvestrel1 (= $version)"* ]] || fail "libvestrel-dev does not depend on libvestrel1 $version: $dev_depends"
lib_depends=$(dpkg-deb -f "$(ls "$scratch"/out/libvestrel1_*.deb)" Depends)
[[ $lib_depends == *libzxing2* ]] || fail "libvestrel1 Depends lacks libzxing2: $lib_depends"
echo "package checks passed"
