#!/bin/sh
# Installs what the benchmarks need (scripts/setup-packages.sh --bench: the
# purge benchmark's contenders and strace), builds them (Release) in
# build-bench and runs the purge benchmark. Arguments are passed to
# purge_bench (--quick, --reps N, --case N, --no-strace, --verbose, ...).
# A contender that could not be installed is skipped with a note.
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-bench"
"$here/scripts/setup-packages.sh" --bench || echo "run.sh: some benchmark packages could not be installed" >&2
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVORLIX_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target purge_bench purge_floor vorlix
exec "$build/bench/purge_bench" "$@"
