#!/usr/bin/env bash
# Installs what is missing, builds Vestrel and opens its window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh run
bash scripts/build.sh build -DVESTREL_TESTS=OFF -DVESTREL_BENCH=OFF
exec build/app/vestrel
