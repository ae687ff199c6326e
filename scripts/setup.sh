#!/usr/bin/env bash
# Installs the Debian 12 packages Vestrel needs; only what is missing, so with everything present
# this does nothing.
#   setup.sh run    what building and running the programs needs
#   setup.sh test   that, and the test toolchain (sanitizers, fuzzers, test inputs, packaging checks)
set -euo pipefail

run_packages=(
  # build
  cmake ninja-build g++ pkg-config
  # libraries
  libzxing-dev qt6-base-dev libv4l-dev
  # the window's translations (Qt Linguist's lrelease and its CMake functions)
  qt6-l10n-tools qt6-tools-dev
  # picture formats of vestrel-cli
  libpng-dev libjpeg62-turbo-dev libgif-dev libtiff-dev libwebp-dev
  # the manual page of vestrel-cli
  scdoc
  # fonts for the Chinese captions
  fonts-noto-cjk
)
test_packages=(
  # sanitizer and fuzzer builds, the layout check
  clang libclang-rt-14-dev llvm clang-format
  # test and benchmark frameworks
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  # test inputs and the offscreen window
  zint imagemagick xauth xvfb
  # the window's screen scan against a stand-in desktop portal on a private session bus
  dbus
  # the package and desktop metadata checks
  dpkg-dev file desktop-file-utils appstream man-db
  # rendering the icon's PNGs from its SVG (res/icons/render.sh)
  librsvg2-bin
  # the Python module's tests and the Dask batch example; pip, setuptools and venv for its offline install
  python3-pytest python3-numpy python3-pil python3-distributed python3-pip python3-setuptools python3-venv
)

case "${1:-test}" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: setup.sh run|test" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
