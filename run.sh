#!/usr/bin/env bash
# Builds Quillet (installing missing Debian packages when it can) and starts it. The two lines about
# the build go to standard error, so that standard output holds only the program's dialogue.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-packages g++ cmake make nlohmann-json3-dev libedit-dev
echo "Building build-release/quillet (about 20 s the first time) ..." >&2
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DQUILLET_TESTS=OFF >/dev/null
cmake --build build-release -j"$(nproc)" >/dev/null
echo "Built. Starting build-release/quillet." >&2
exec build-release/quillet "$@"
