#!/usr/bin/env bash
# Builds the Debian package of vorlix with CPack from a Release build
# (installing what that needs) and prints the package's path as its last
# line. Install it with: sudo apt-get install ./build-release/package/vorlix_*.deb
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/scripts/setup-packages.sh" --package
build="$top/build-release"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVORLIX_TESTS=OFF -DVORLIX_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
rm -rf "$build/package"
if ! log="$(cd "$build" && cpack -G DEB -B "$build/package" 2>&1)"; then
  echo "$log" >&2
  exit 1
fi
debs=("$build"/package/*.deb)
[[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || { echo "package.sh: no single .deb in $build/package" >&2; exit 1; }
echo "${debs[0]}"
