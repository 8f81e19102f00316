#!/usr/bin/env bash
# Builds vorlix (installing what the build needs) and runs it with the given
# parameters in the current directory, e.g.: scripts/run.sh '*.tmp' 30 A
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/scripts/setup-packages.sh"
build="$top/build-release"
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVORLIX_TESTS=OFF -DVORLIX_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j"$(nproc)" >/dev/null
exec "$build/vorlix" "$@"
