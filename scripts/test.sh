#!/usr/bin/env bash
# Builds everything and runs every test. BUILD_DIR and extra CMake arguments
# (such as -DQL_SANITIZE=ON) may be given.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja "$@" >/dev/null
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
