#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
# the normal build, then a clang AddressSanitizer + UndefinedBehaviorSanitizer build of every
# test (the dialog ones offscreen) with the fuzzers run for a bounded time, then a clang
# ThreadSanitizer build of the live-decoding tests. First, the layout of the files the latest change
# touched.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
jobs=$(nproc)

echo "== layout (clang-format) of the changed files"
bash scripts/check-format.sh

echo "== build and test (gcc)"
bash scripts/build.sh build
ctest --test-dir build --output-on-failure -j "$jobs" -LE fuzz

echo "== AddressSanitizer + UndefinedBehaviorSanitizer (clang), fuzzers"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
CC=clang CXX=clang++ bash scripts/build.sh build-asan -DVESTREL_SANITIZE="address;undefined" \
  -DVESTREL_BENCH=OFF -DVESTREL_FUZZ=ON
ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== ThreadSanitizer (clang), live decoding and the library's threads"
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
CC=clang CXX=clang++ cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVESTREL_SANITIZE=thread -DVESTREL_GUI=OFF -DVESTREL_BENCH=OFF >/dev/null
cmake --build build-tsan --target vestrel_live_tests lib_api_threads_test cli_file_jobs_test
ctest --test-dir build-tsan --output-on-failure -j "$jobs" -L 'live|threads'
