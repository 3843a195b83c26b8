#!/usr/bin/env bash
# Builds the release binary and the benchmark driver, then prints the table: bench/run.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-packages g++ cmake make coreutils
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DQUILLET_TESTS=OFF -DQUILLET_BENCH=ON >/dev/null
cmake --build build-release -j"$(nproc)" --target quillet quillet_bench >/dev/null
build-release/bench/quillet_bench build-release/quillet "${1:-3}"
