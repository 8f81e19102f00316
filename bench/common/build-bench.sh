#!/bin/sh
# Installs what the benchmarks need (scripts/setup-packages.sh --bench: the
# contenders and strace) and builds the targets named (Release) in
# build-bench. Called by bench/run.sh and bench/run-tree.sh:
#   build-bench.sh CALLER TARGET...
# CALLER names the script in the note when some packages could not be
# installed; a contender that is missing is skipped by its benchmark.
set -e
caller=$1
shift
here=$(cd "$(dirname "$0")/../.." && pwd)
build="$here/build-bench"
"$here/scripts/setup-packages.sh" --bench || echo "$caller: some benchmark packages could not be installed" >&2
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVORLIX_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target "$@"
