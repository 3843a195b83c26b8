#!/usr/bin/env bash
# Builds Quillet with its tests (installing missing Debian packages when it can) and runs every test:
# once in the ordinary build, once built with AddressSanitizer and UndefinedBehaviorSanitizer; and
# the browser page, built with Emscripten and tried in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-packages g++ cmake make nlohmann-json3-dev libgtest-dev libedit-dev tmux groff-base texlive-latex-base texlive-science librsvg2-bin libxml2-utils
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
scripts/ensure-packages emscripten chromium nodejs || true  # without them web/test.sh says it skips
command -v npm >/dev/null || scripts/ensure-packages npm || true  # a Node.js from elsewhere brings its own
status=0
web/test.sh build/quillet || status=$?
if [ "$status" -eq 77 ]; then echo "The browser page's tests were skipped."; elif [ "$status" -ne 0 ]; then exit "$status"; fi
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLET_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-asan --output-on-failure -j"$jobs"
