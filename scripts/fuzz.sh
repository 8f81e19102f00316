#!/usr/bin/env bash
# Builds the fuzz targets under fuzz/ with clang's libFuzzer (installing what
# that needs) and runs each for SECONDS seconds (default 60), one line per
# target. A crash, a failed check, a leak or a hang is kept under
# fuzz/findings/<target>/ and makes the script end with status 1.
# Usage: fuzz.sh [SECONDS]
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
"$top/scripts/setup-packages.sh" --fuzz
build="$top/build-fuzz"
CXX=clang++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLIX_FUZZ=ON \
  -DVORLIX_TESTS=OFF -DVORLIX_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

found=0
while read -r target; do
  [[ -z "$target" ]] && continue
  findings="$top/fuzz/findings/$target"
  seeds="$top/fuzz/corpus/$target"
  work="$build/corpus/$target"  # what the run adds stays out of the tree
  mkdir -p "$findings" "$work" "$seeds"
  log="$build/$target.log"
  if "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -max_len=4096 \
       -artifact_prefix="$findings/" -print_final_stats=1 "$work" "$seeds" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    echo "$target: ok, ${runs:-?} runs in ${seconds} s"
  else
    found=1
    echo "$target: FINDING in $(ls -t "$findings" | head -1 | sed "s|^|fuzz/findings/$target/|"), log $log"
  fi
  rmdir "$findings" 2>/dev/null || true
done <"$build/fuzz/targets.txt"
exit "$found"
