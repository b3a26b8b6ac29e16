#!/usr/bin/env bash
# Installs the Debian packages the toolchain needs to build and test, when they
# are missing. Run as root (or with sudo available).
set -euo pipefail

packages=(
  build-essential cmake ninja-build
  googletest libgtest-dev
  cpp                      # GNU C preprocessor behind pelk
  libunicorn-dev           # 68000 emulation in qlrun
  binutils-m68k-linux-gnu  # independent reference assembler for tests
  gcc-m68k-linux-gnu       # independent reference compiler for tests
  libc6-dev-m68k-cross     # its C library, for the benchmark's GCC builds
  qemu-user                # runs those builds (qemu-m68k)
  bc                       # arithmetic in the benchmark scripts
  csmith creduce           # random programs for the differential tests, and their reduction
  python3                  # benchmark and checking scripts run by the tests
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
