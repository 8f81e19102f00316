#!/bin/sh
# Installs what the tree benchmark needs (scripts/setup-packages.sh --bench:
# find, fd-find, tmpreaper, systemd-tmpfiles and strace), builds it, its
# floor and vorlix (Release) in build-bench and runs it. Arguments are
# passed to tree_bench (--quick, --reps N, --case N, --no-strace,
# --without C, --workers N, --verbose, ...). A contender that could not be
# installed, or vorlix before it has --recursive, is skipped with a note.
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-bench"
"$here/scripts/setup-packages.sh" --bench || echo "run-tree.sh: some benchmark packages could not be installed" >&2
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVORLIX_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target tree_bench tree_floor vorlix
exec "$build/bench/tree/tree_bench" "$@"
