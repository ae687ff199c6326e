#!/usr/bin/env bash
# Installs a build tree into a scratch prefix and uses the library as its users would: a C program built with
# pkg-config, a CMake project with find_package(Vestrel), and the Python module, each decoding a sample.
# install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 source=$(cd "$2" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
prefix=$scratch/prefix
sample=$source/samples/qrcode.bmp
expected="QRCode: Vestrel reads QR Codes: https://example.com/vestrel"

# The library's parts only: the programs' are checked by package_test.sh.
for component in lib dev python; do
  cmake --install "$build" --prefix "$prefix" --component $component >>"$scratch/install.log" ||
    { cat "$scratch/install.log"; fail "install $component"; }
done
lib=$(dirname "$(find "$prefix" -name libvestrel.so.1 | head -n 1)")
[ -n "$lib" ] || fail "libvestrel.so.1 not installed"
[ "$(objdump -p "$lib/libvestrel.so.1" | awk '/SONAME/ {print $2}')" = libvestrel.so.1 ] || fail "soname"
# Only the C API leaves the library.
others=$(nm -D --defined-only "$lib/libvestrel.so.1" | awk '$2 != "A" && $3 !~ /^vestrel_/')
[ -z "$others" ] || fail "symbols beyond the API exported: $(echo "$others" | head -n 5)"
# The first functions keep the version programs were linked against; later ones carry their own.
version_of() { objdump -T "$lib/libvestrel.so.1" | awk -v name="$1" '$NF == name {print $(NF - 1)}'; }
[ "$(version_of vestrel_decode_file)" = VESTREL_1 ] || fail "vestrel_decode_file's version"
[ "$(version_of vestrel_options_set_max_symbols)" = VESTREL_1.1 ] || fail "vestrel_options_set_max_symbols's version"
[ "$(version_of vestrel_escape_text)" = VESTREL_1.1 ] || fail "vestrel_escape_text's version"

cat >"$scratch/tiny.c" <<'C'
#include <vestrel/vestrel.h>
#include <stdio.h>

int main(int argc, char** argv)
{
	vestrel_result* result = NULL;
	vestrel_status status = vestrel_decode_file(NULL, argc > 1 ? argv[1] : NULL, &result);
	if (status != VESTREL_OK || vestrel_result_count(result) == 0) {
		fprintf(stderr, "%s: %s\n", vestrel_status_name(status), vestrel_result_detail(result));
		vestrel_result_free(result);
		return 1;
	}
	printf("%s: %s\n", vestrel_result_format(result, 0), vestrel_result_text(result, 0, NULL));
	vestrel_result_free(result);
	return 0;
}
C

export LD_LIBRARY_PATH=$lib
# pkg-config, with a strict C compiler.
flags=$(PKG_CONFIG_PATH=$lib/pkgconfig pkg-config --cflags --libs vestrel) || fail "pkg-config"
cc -std=c99 -Wall -Wextra -Werror -pedantic "$scratch/tiny.c" $flags -o "$scratch/tiny-pc" || fail "building with pkg-config"
[ "$("$scratch/tiny-pc" "$sample")" = "$expected" ] || fail "the pkg-config program's output"

# find_package(Vestrel), from C++ this time.
mkdir -p "$scratch/project"
cp "$scratch/tiny.c" "$scratch/project/tiny.cpp"
cat >"$scratch/project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(tiny LANGUAGES CXX)
find_package(Vestrel 1 REQUIRED)
add_executable(tiny tiny.cpp)
target_link_libraries(tiny PRIVATE Vestrel::vestrel)
CMAKE
cmake -S "$scratch/project" -B "$scratch/project/build" -DCMAKE_PREFIX_PATH="$prefix" >"$scratch/cmake.log" 2>&1 ||
  { cat "$scratch/cmake.log"; fail "find_package"; }
cmake --build "$scratch/project/build" >"$scratch/cmake.log" 2>&1 || { cat "$scratch/cmake.log"; fail "building with CMake"; }
[ "$("$scratch/project/build/tiny" "$sample")" = "$expected" ] || fail "the CMake program's output"

# The Python module finds the library it was installed with, with no help from the environment.
unset LD_LIBRARY_PATH
module=$(dirname "$(find "$prefix" -path '*dist-packages/vestrel/__init__.py')")
[ -n "$module" ] || fail "Python module not installed"
text=$(cd "$scratch" && env -u VESTREL_LIBRARY PYTHONPATH="$(dirname "$module")" /usr/bin/python3 -c \
  'import sys, vestrel; s = vestrel.read(sys.argv[1]).symbols[0]; print(s.format + ": " + s.text)' "$sample") ||
  fail "Python module"
[ "$text" = "$expected" ] || fail "the Python module's output"
text=$(cd "$scratch" && env -u VESTREL_LIBRARY PYTHONPATH="$(dirname "$module")" /usr/bin/python3 -m vestrel \
  --show-format "$sample") || fail "python3 -m vestrel"
[ "$text" = "$expected" ] || fail "python3 -m vestrel's output"
[ -f "$module/py.typed" ] || fail "the module's type hints not installed"
echo "install checks passed"
