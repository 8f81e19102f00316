#!/usr/bin/env bash
# Installs from Debian's packages whatever the build needs and the machine
# lacks. Usage: setup-packages.sh [--tests | --package | --fuzz | --bench]
# --bench adds the programs the purge benchmark runs against vorlix (its
# contenders, and strace to count their system calls).
set -euo pipefail

packages=(g++ cmake make pkg-config libtermkey-dev libunibilium-dev)
if [[ "${1:-}" == "--tests" ]]; then
  # python3's json module reads a --json run's every line in the tests.
  packages+=(libvterm-dev libgtest-dev python3)
  # systemd-analyze verifies the example units; most machines have it already.
  command -v systemd-analyze >/dev/null || packages+=(systemd)
fi
# The Debian package: dpkg-shlibdeps (dpkg-dev) finds the libraries it
# depends on, among the files that file(1) tells are programs; lintian
# checks the built package against Debian's policy.
if [[ "${1:-}" == "--package" ]]; then
  packages+=(dpkg-dev file lintian)
fi
if [[ "${1:-}" == "--fuzz" ]]; then
  packages+=(clang libclang-rt-14-dev)  # libFuzzer and the sanitizers for Debian 12's clang
fi
if [[ "${1:-}" == "--bench" ]]; then
  packages+=(findutils coreutils strace tmpreaper fd-find)  # fd-find: the tree benchmark's fdfind
  # systemd-tmpfiles comes with systemd; without it, the standalone package.
  command -v systemd-tmpfiles >/dev/null || packages+=(systemd-standalone-tmpfiles)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}" >&2
sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq "${missing[@]}" >/dev/null
