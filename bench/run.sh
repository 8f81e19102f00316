#!/bin/sh
# Builds the benchmarks (Release) in build-bench and runs the purge benchmark.
# Arguments are passed to purge_bench (--reps N, --files N, --verbose, ...).
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-bench"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVORLIX_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target purge_bench vorlix
exec "$build/bench/purge_bench" "$@"
