#!/usr/bin/env bash
# Builds the release binary and times `quillet prove` on generated structures, one whole process per
# structure, and prints the table: bench/prove.sh [SAMPLES] [LIMIT-SECONDS] [KIND...]
# (10 samples and 1 s by default; 5 x LIMIT from 500 atoms, and for near-misses from 300, which take
# 20 samples at least from 100 atoms; KIND: derivable, derivable-6, typed,
# near-miss, near-miss-refuted, negated-bot, random, classic, typed-units, typed-chain, wide-chain,
# deep-identity, deep-identity-2, balanced, balanced-6, balanced-near-miss, balanced-near-miss-refuted, ones-chain,
# wide-par; deep-identity and those after it at the limits of their targets, 1 x to 30 x LIMIT).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-packages g++ cmake make
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DQUILLET_TESTS=OFF -DQUILLET_BENCH=ON >/dev/null
cmake --build build-release -j"$(nproc)" --target quillet prove_bench >/dev/null
build-release/bench/prove_bench build-release/quillet "${1:-10}" "${2:-1}" "${@:3}"
