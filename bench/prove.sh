#!/usr/bin/env bash
# Builds the release search benchmark and prints its table: bench/prove.sh [SAMPLES] [LIMIT-SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-packages g++ cmake make
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DQUILLET_TESTS=OFF -DQUILLET_BENCH=ON >/dev/null
cmake --build build-release -j"$(nproc)" --target prove_bench >/dev/null
build-release/bench/prove_bench "${1:-10}" "${2:-1}"
