#!/usr/bin/env bash
# Builds the toolchain and runs it on the example in examples/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build
echo "== vonk examples/hello.c"
build/bin/vonk examples/hello.c /tmp/hello.s && echo "status 0"
