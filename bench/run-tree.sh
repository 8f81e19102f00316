#!/bin/sh
# Installs what the tree benchmark needs (scripts/setup-packages.sh --bench:
# find, fd-find, tmpreaper, systemd-tmpfiles and strace), builds it, its
# floor and vorlix (Release) in build-bench and runs it. Arguments are
# passed to tree_bench (--quick, --reps N, --case N, --no-strace,
# --without C, --workers N, --verbose, ...). A contender that could not be
# installed, or vorlix before it has --recursive, is skipped with a note.
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/bench/common/build-bench.sh" run-tree.sh tree_bench tree_floor vorlix
exec "$here/build-bench/bench/tree/tree_bench" "$@"
