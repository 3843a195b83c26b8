#!/usr/bin/env bash
# Builds Quillet with its tests (installing missing Debian packages when it can) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-packages g++ cmake make libgtest-dev
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
