#!/usr/bin/env bash
# Builds vorlix and its tests (installing what they need) and runs the tests.
# With --sanitize the build uses AddressSanitizer and UBSan. With --tsan it
# uses ThreadSanitizer and runs the tests of the scan and of the file
# system, where threads meet: the program's and the purge tests' own walks
# over real directories.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/scripts/setup-packages.sh" --tests
build="$top/build"
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [[ "${1:-}" == "--sanitize" ]]; then
  build="$top/build-sanitize"
  flags=(-DCMAKE_BUILD_TYPE=Debug -DVORLIX_SANITIZE=ON -DVORLIX_BENCH=OFF)
fi
tests=()
if [[ "${1:-}" == "--tsan" ]]; then
  build="$top/build-tsan"
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLIX_TSAN=ON -DVORLIX_BENCH=OFF)
  tests=(-R '(^|/)(ParallelWalk|TreeRun|ScanOptions|OptionRuns|FileScan|ScanDeletion|FileRaces|LinuxSubdirectories|LinuxDeletionErrors|JudgedDeletion|LocalDates)\.')
  export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
fi
cmake -S "$top" -B "$build" "${flags[@]}" >/dev/null
if ((${#tests[@]})); then
  cmake --build "$build" -j"$(nproc)" --target vorlix purge_tests linux_tests
else
  cmake --build "$build" -j"$(nproc)"
fi
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "${tests[@]}"
