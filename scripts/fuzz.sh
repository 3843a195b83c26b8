#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time (seconds, default 60):
# parse_fuzz from tests/fuzz/corpus/parse, dialogue_fuzz from the transcripts' inputs tests/golden/*.in.
# New inputs and the fuzzers' own files go to a temporary folder, removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
scripts/ensure-packages clang libclang-rt-14-dev cmake make
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLET_FUZZ=ON -DQUILLET_TESTS=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target parse_fuzz dialogue_fuzz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/seeds-parse" "$work/seeds-dialogue"
cp tests/fuzz/corpus/parse/* "$work/seeds-parse/"
cp tests/golden/*.in "$work/seeds-dialogue/"
for target in parse_fuzz dialogue_fuzz; do
  found="$work/found-$target"
  log="$work/$target.log"
  mkdir "$found" "$work/tmp-$target"
  echo "== $target for ${seconds}s"
  status=0
  TMPDIR="$work/tmp-$target" build-fuzz/tests/fuzz/$target -max_total_time="$seconds" -timeout=25 \
    -rss_limit_mb=6144 -max_len=4096 -print_final_stats=1 "$found" "$work/seeds-${target%_fuzz}" >"$log" 2>&1 ||
    status=$?
  grep -E "DONE|stat::number_of_executed_units|stat::peak_rss" "$log" || true
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$log"
    echo "$target found a failure (exit $status); the input is in $(pwd)"
    exit 1
  fi
done
