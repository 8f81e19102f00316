#!/bin/sh
# Installs what the benchmarks need (scripts/setup-packages.sh --bench: the
# purge benchmark's contenders and strace), builds them (Release) in
# build-bench and runs the purge benchmark. Arguments are passed to
# purge_bench (--quick, --reps N, --case N, --no-strace, --verbose, ...).
# A contender that could not be installed is skipped with a note.
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/bench/common/build-bench.sh" run.sh purge_bench purge_floor vorlix
exec "$here/build-bench/bench/purge_bench" "$@"
