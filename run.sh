#!/usr/bin/env bash
# Builds Quillet (installing missing Debian packages when it can) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-packages g++ cmake make libedit-dev
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DQUILLET_TESTS=OFF >/dev/null
cmake --build build-release -j"$(nproc)" >/dev/null
exec build-release/quillet "$@"
